/*
 * Supplies the commands' default answers and the ways to run them on project objects. execute_ref
 * ends in the command's own execute, and children_execute_ref goes through execute_ref for each
 * child. exec_named_op instead looks up a handler by the object's type and the operation's name.
 * Editors come from one shared factory, which is empty until setDefaultEditorFactory fills it.
 */
#include "AbstractCommand.h"

#include "DBaseNamedOps.h"

#include <stdexcept>

namespace Kalvor {

namespace {

AbstractCommand::EditorFactory& editorFactory()
{
  static AbstractCommand::EditorFactory instance;
  return instance;
}

} // namespace

AbstractCommand::AbstractCommand() = default;

AbstractCommand::AbstractCommand(const QString& name) : m_name(name) {}

AbstractCommand::~AbstractCommand() = default;

QString AbstractCommand::defaultPixmap() const { return QString(); }

QString AbstractCommand::module() const { return QString(); }

QString AbstractCommand::output_object_type_name() const { return QString(); }

CommandEditor* AbstractCommand::createEditor(DBaseRef<DBaseObject> object, QWidget* parent)
{
  // Without an installed factory the result is null, so callers must check it.
  return editorFactory() ? editorFactory()(this, std::move(object), parent) : nullptr;
}

QStringList AbstractCommand::referenceNames() const
{
  return {};
}

// The base accepts no name at all; a command that lists names in referenceNames must override this
// as well.
void AbstractCommand::setReference(const QString& name, const DBaseRef<DBaseObject>&)
{
  throw std::invalid_argument(QStringLiteral("\"%1\" has no reference \"%2\"").arg(commandType(), name).toStdString());
}

AbstractCommand::EditorFactory AbstractCommand::setDefaultEditorFactory(EditorFactory factory)
{
  // The old factory is moved out before it is overwritten, so the caller can put it back later.
  EditorFactory previous = std::move(editorFactory());
  editorFactory() = std::move(factory);
  return previous;
}

boost::shared_ptr<dbase_named_op_arg> execute_ref_impl(DBaseRef<DBaseObject> object, AbstractCommand* command)
{
  return command ? command->execute(std::move(object)) : boost::shared_ptr<dbase_named_op_arg>();
}

boost::shared_ptr<dbase_named_op_arg> children_execute_ref_impl(DBaseRef<DBaseObject> object,
                                                                AbstractCommand* command)
{
  object.for_each_child([command](DBaseRef<DBaseObject> child) {
    child.execute_ref(command);
    return true;
  });
  return boost::shared_ptr<dbase_named_op_arg>();
}

boost::shared_ptr<dbase_named_op_arg> DBaseRefIFace::exec_named_op(const QString& name,
                                                                   AbstractCommand* command) const
{
  const QString type = type_name();
  const NamedOpHandler handler = DBaseNamedOps::find(type, name);
  // An unknown operation is no error: the result is empty, just as when a handler returns nothing.
  if (!handler)
    return boost::shared_ptr<dbase_named_op_arg>();
  return handler(*this, command);
}

boost::shared_ptr<dbase_named_op_arg> DBaseRefIFace::execute_ref(AbstractCommand* command) const
{
  return execute_ref_impl(DBaseRef<DBaseObject>(*this), command);
}

boost::shared_ptr<dbase_named_op_arg> DBaseRefIFace::children_execute_ref(AbstractCommand* command) const
{
  return children_execute_ref_impl(DBaseRef<DBaseObject>(*this), command);
}

} // namespace Kalvor
