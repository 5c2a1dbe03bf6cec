#pragma once
// The seismic surface attributes command's editor: the cube and surface
// dataset, the attribute type with its window or function, and the name.

#include "CommandEditor.h"
#include "HuxDialogHooks.h"

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace Kalvor {

class CommandSeismicSurfaceAttributes;

class CommandEditorSeismicSurfaceAttributes : public CommandEditor {
  Q_OBJECT
public:
  CommandEditorSeismicSurfaceAttributes(CommandSeismicSurfaceAttributes* command, DBaseRef<DBaseObject> object,
                                        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CommandEditorSeismicSurfaceAttributes() override;

  bool updateCommand() override;
  void update_gui_from_object() override;

  // The user's answers; tests replace them.
  HuxDialogHooks hooks;

public slots:
  void attributeTypeChanged(int index);
  void seismicBrowserClicked();
  void surfaceBrowserClicked();
  void attributeNameChanged(QString name);
  void functionChanged(QString name);

private:
  CommandSeismicSurfaceAttributes* command_;
  const QString reservedWarning_;
  const QString functionHelp_;
  QComboBox* source_;
  QLineEdit* seismic_;
  QLineEdit* surface_;
  QComboBox* type_;
  QStackedWidget* pages_;
  QLineEdit* top_;
  QLineEdit* bottom_;
  QLineEdit* function_;
  QLineEdit* name_;
};

} // namespace Kalvor
