#pragma once
// A command of the host's command framework: something the user runs on a
// project object. The host creates it by its command type, shows its editor,
// copies it with subclone and executes it on a target; the command records
// the object it ran on as its output. Its settings are Qt properties.

#include "DBaseRef.h"
#include "EditableComponent.h"
#include "dbase_named_op_arg.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>

#include <functional>

class QWidget;

namespace Kalvor {

class CommandEditor;

class AbstractCommand : public EditableComponent {
  Q_OBJECT
public:
  using EditorFactory = std::function<CommandEditor*(AbstractCommand*, DBaseRef<DBaseObject>, QWidget*)>;

  AbstractCommand();
  explicit AbstractCommand(const QString& name);
  ~AbstractCommand() override;

  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  QString commandType() const { return m_commandType; }
  void setCommandType(const QString& type) { m_commandType = type; }

  void set_output(DBaseRef<DBaseObject> output) { m_output = std::move(output); }
  DBaseRef<DBaseObject> get_output() const { return m_output; }
  // The host's run state; execute resets it to 0.
  int runState() const { return m_runState; }
  void setRunState(int state) { m_runState = state; }

  // The resource path of the command's icon.
  virtual QString defaultPixmap() const;
  virtual QString module() const;
  virtual QString output_object_type_name() const;
  virtual boost::shared_ptr<dbase_named_op_arg> execute(DBaseRef<DBaseObject> target) = 0;
  virtual boost::shared_ptr<AbstractCommand> subclone() const = 0;
  // The editor of this command on that object; the host's property form
  // unless a command brings its own.
  virtual CommandEditor* createEditor(DBaseRef<DBaseObject> object, QWidget* parent);

  // References to project objects that scripts may set (members, not Qt
  // properties: subclone leaves them null). setReference throws
  // DBaseException for an object of the wrong kind and std::invalid_argument
  // for a name that is none of referenceNames.
  virtual QStringList referenceNames() const;
  virtual void setReference(const QString& name, const DBaseRef<DBaseObject>& object);

  // The host's widget library installs the property form here.
  static EditorFactory setDefaultEditorFactory(EditorFactory factory);

private:
  QString m_name;
  QString m_commandType;
  DBaseRef<DBaseObject> m_output;
  int m_runState = 0;
};

// Runs the command on the object (AbstractCommand::execute).
boost::shared_ptr<dbase_named_op_arg> execute_ref_impl(DBaseRef<DBaseObject> object, AbstractCommand* command);
// Runs the command on each child of the object in the project's order; the
// children's results are dropped and the result is empty.
boost::shared_ptr<dbase_named_op_arg> children_execute_ref_impl(DBaseRef<DBaseObject> object,
                                                                AbstractCommand* command);

} // namespace Kalvor
