#include "CommandSeismicSurfaceAttributes.h"

#include "CopyQObject.h"

namespace Kalvor {

CommandSeismicSurfaceAttributes::CommandSeismicSurfaceAttributes() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicSurfaceAttributes::CommandSeismicSurfaceAttributes(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicSurfaceAttributes::~CommandSeismicSurfaceAttributes() = default;

QString CommandSeismicSurfaceAttributes::attributeTypeString(int type)
{
  static const char* const names[] = {"Amplitude", "RMS", "Facies", "Amplitude Anomaly", "User defined"};
  return type >= 0 && type < 5 ? QString::fromLatin1(names[type]) : QString();
}

QString CommandSeismicSurfaceAttributes::defaultPixmap() const { return QStringLiteral(":/seismicfilter"); }

QString CommandSeismicSurfaceAttributes::module() const { return QStringLiteral("Kalvor"); }

QString CommandSeismicSurfaceAttributes::documentation() const
{
  return QStringLiteral("Creates Seismic Surface Attributes from an input Seismic Brick Cube.\n"
                        "The Seismic Surface Attributes cubes have the same geometry as the input Seismic Brick Cube "
                        "and are children of the input Seismic Brick Cube in the project tree.");
}

void CommandSeismicSurfaceAttributes::set_default_values()
{}

boost::shared_ptr<dbase_named_op_arg> CommandSeismicSurfaceAttributes::execute(DBaseRef<DBaseObject> target)
{
  setRunState(0);
  return PrestepCmd<CommandSeismicSurfaceAttributes>::execute(this, std::move(target));
}

boost::shared_ptr<AbstractCommand> CommandSeismicSurfaceAttributes::subclone() const
{
  boost::shared_ptr<CommandSeismicSurfaceAttributes> clone(new CommandSeismicSurfaceAttributes());
  copy_qobject(this, clone.get());
  return clone;
}

// The host's property form stands in until the command has an editor of its own.
CommandEditor* CommandSeismicSurfaceAttributes::createEditor(DBaseRef<DBaseObject> object, QWidget* parent)
{
  return AbstractCommand::createEditor(std::move(object), parent);
}

} // namespace Kalvor
