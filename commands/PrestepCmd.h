#pragma once
// The frame the module's commands share: before a command runs its named
// operation on a target, every pre-step handler installed for its class runs
// in the order of the handlers' names, then the target becomes the output.
// It also gives the four commands their common icon, module, copies and
// editor.

#include "AbstractCommand.h"
#include "CopyQObject.h"

#include <QString>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <utility>

namespace Kalvor {

template <class T>
class PrestepCmd : public AbstractCommand {
public:
  PrestepCmd() = default;
  explicit PrestepCmd(const QString& name) : AbstractCommand(name) {}
  ~PrestepCmd() override = default;

  QString output_object_type_name() const override { return QString(); }
  QString defaultPixmap() const override { return QStringLiteral(":/seismicfilter"); }
  QString module() const override { return QStringLiteral("Kalvor"); }

  boost::shared_ptr<dbase_named_op_arg> execute(DBaseRef<DBaseObject> target) override
  {
    setRunState(0);
    return execute(static_cast<T*>(this), std::move(target));
  }

  // A default command of the same class with this one's properties, nothing else.
  boost::shared_ptr<AbstractCommand> subclone() const override
  {
    boost::shared_ptr<T> clone(new T());
    copy_qobject(this, clone.get());
    return clone;
  }

  // The command's own editor, once the interface library has installed it;
  // the host's property form before that.
  CommandEditor* createEditor(DBaseRef<DBaseObject> object, QWidget* parent) override
  {
    if (editorFactory_)
      return editorFactory_(this, std::move(object), parent);
    return AbstractCommand::createEditor(std::move(object), parent);
  }
  static EditorFactory setEditorFactory(EditorFactory factory)
  {
    std::swap(editorFactory_, factory);
    return factory;
  }

  // Installs handler under name, replacing one installed under that name before.
  static void install_named_ops(const QString& name, boost::function<void(T*)> handler)
  {
    prestep_handler_[name] = std::move(handler);
  }
  static const char* named_op_name() { return T::NamedOp; }

  // An empty handler throws boost::bad_function_call and nothing after it runs.
  virtual boost::shared_ptr<dbase_named_op_arg> execute(T* command, DBaseRef<DBaseObject> target) const
  {
    for (const auto& entry : prestep_handler_)
      entry.second(command);
    command->set_output(target);
    return target.exec_named_op(QString::fromLatin1(named_op_name()), command);
  }

  static std::map<QString, boost::function<void(T*)>> prestep_handler_;
  static inline EditorFactory editorFactory_;
};

template <class T>
std::map<QString, boost::function<void(T*)>> PrestepCmd<T>::prestep_handler_;

} // namespace Kalvor
