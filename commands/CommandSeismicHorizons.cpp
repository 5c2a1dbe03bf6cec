#include "CommandSeismicHorizons.h"

#include "CopyQObject.h"

namespace Kalvor {

CommandSeismicHorizons::CommandSeismicHorizons() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicHorizons::CommandSeismicHorizons(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicHorizons::~CommandSeismicHorizons() = default;

QString CommandSeismicHorizons::defaultPixmap() const { return QStringLiteral(":/seismicfilter"); }

QString CommandSeismicHorizons::module() const { return QStringLiteral("Kalvor"); }

QString CommandSeismicHorizons::documentation() const
{
  return QString();
}

void CommandSeismicHorizons::set_default_values()
{}

boost::shared_ptr<dbase_named_op_arg> CommandSeismicHorizons::execute(DBaseRef<DBaseObject> target)
{
  setRunState(0);
  return PrestepCmd<CommandSeismicHorizons>::execute(this, std::move(target));
}

boost::shared_ptr<AbstractCommand> CommandSeismicHorizons::subclone() const
{
  boost::shared_ptr<CommandSeismicHorizons> clone(new CommandSeismicHorizons());
  copy_qobject(this, clone.get());
  return clone;
}

// The host's property form stands in until the command has an editor of its own.
CommandEditor* CommandSeismicHorizons::createEditor(DBaseRef<DBaseObject> object, QWidget* parent)
{
  return AbstractCommand::createEditor(std::move(object), parent);
}

} // namespace Kalvor
