#include "CommandSeismicVolumeAttributes.h"

#include "CopyQObject.h"

namespace Kalvor {

CommandSeismicVolumeAttributes::CommandSeismicVolumeAttributes() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicVolumeAttributes::CommandSeismicVolumeAttributes(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicVolumeAttributes::~CommandSeismicVolumeAttributes() = default;

QString CommandSeismicVolumeAttributes::defaultPixmap() const { return QStringLiteral(":/seismicfilter"); }

QString CommandSeismicVolumeAttributes::module() const { return QStringLiteral("Kalvor"); }

QString CommandSeismicVolumeAttributes::documentation() const
{
  return QStringLiteral("Creates Seismic Volume Attributes from an input Seismic Brick Cube.\n"
                        "The Seismic Volume Attributes cubes have the same geometry as the input Seismic Brick Cube "
                        "and are children of the input Seismic Brick Cube in the project tree.");
}

void CommandSeismicVolumeAttributes::set_default_values()
{
  windowSizeX_ = windowSizeY_ = windowSizeT_ = 5;
}

boost::shared_ptr<dbase_named_op_arg> CommandSeismicVolumeAttributes::execute(DBaseRef<DBaseObject> target)
{
  setRunState(0);
  return PrestepCmd<CommandSeismicVolumeAttributes>::execute(this, std::move(target));
}

boost::shared_ptr<AbstractCommand> CommandSeismicVolumeAttributes::subclone() const
{
  boost::shared_ptr<CommandSeismicVolumeAttributes> clone(new CommandSeismicVolumeAttributes());
  copy_qobject(this, clone.get());
  return clone;
}

// The host's property form stands in until the command has an editor of its own.
CommandEditor* CommandSeismicVolumeAttributes::createEditor(DBaseRef<DBaseObject> object, QWidget* parent)
{
  return AbstractCommand::createEditor(std::move(object), parent);
}

} // namespace Kalvor
