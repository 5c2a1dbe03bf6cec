#include "CommandSeismicExtrema.h"

#include "CopyQObject.h"

namespace Kalvor {

CommandSeismicExtrema::CommandSeismicExtrema() : PrestepCmd(QString::fromLatin1(TypeText))
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicExtrema::CommandSeismicExtrema(const QString& name) : PrestepCmd(name)
{
  setCommandType(QString::fromLatin1(TypeText));
}

CommandSeismicExtrema::~CommandSeismicExtrema() = default;

QString CommandSeismicExtrema::defaultPixmap() const { return QStringLiteral(":/seismicfilter"); }

QString CommandSeismicExtrema::module() const { return QStringLiteral("Kalvor"); }

QString CommandSeismicExtrema::documentation() const
{
  return QString();
}

void CommandSeismicExtrema::set_default_values()
{}

boost::shared_ptr<dbase_named_op_arg> CommandSeismicExtrema::execute(DBaseRef<DBaseObject> target)
{
  setRunState(0);
  return PrestepCmd<CommandSeismicExtrema>::execute(this, std::move(target));
}

boost::shared_ptr<AbstractCommand> CommandSeismicExtrema::subclone() const
{
  boost::shared_ptr<CommandSeismicExtrema> clone(new CommandSeismicExtrema());
  copy_qobject(this, clone.get());
  return clone;
}

// The host's property form stands in until the command has an editor of its own.
CommandEditor* CommandSeismicExtrema::createEditor(DBaseRef<DBaseObject> object, QWidget* parent)
{
  return AbstractCommand::createEditor(std::move(object), parent);
}

} // namespace Kalvor
