#pragma once
// "Run command…" on a project object: the commands that apply to it, the
// chosen command's editor, and Run. The run shows the command's progress;
// a failure shows its message in a warning box and keeps the dialog open;
// new data set objects are shown in the 3D view.

#include "AbstractCommand.h"
#include "DBaseRef.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace Kalvor {

class CommandEditor;

class HostRunCommandDialog : public QDialog {
  Q_OBJECT
public:
  HostRunCommandDialog(const DBaseRef<DBaseObject>& target, QWidget* parent = nullptr);
  ~HostRunCommandDialog() override;

  QComboBox* commandChooser() const { return m_chooser; }
  CommandEditor* editor() const { return m_editor; }
  AbstractCommand* command() const { return m_command.get(); }
  // Paths (PROJECT/PATH) of the objects the last run created.
  QStringList created() const { return m_created; }

  // Adds "Run command…" to the project tree's context menu.
  static void installInProjectTree();

public slots:
  void chooseCommand(int index);
  // Copies the editor into the command and runs it; false on a failure
  // (shown in a warning box).
  bool run();

private:
  DBaseRef<DBaseObject> m_target;
  QComboBox* m_chooser = nullptr;
  QVBoxLayout* m_editorArea = nullptr;
  CommandEditor* m_editor = nullptr;
  std::unique_ptr<AbstractCommand> m_command;
  QStringList m_created;
};

} // namespace Kalvor
