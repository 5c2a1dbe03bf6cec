#pragma once
// The volume attributes command's editor: category and attribute, the inputs
// the attribute reads, its window and the output name. It finds the edited
// cube's time-dip children and sets them on the command.

#include "CommandEditor.h"
#include "HuxDialogHooks.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class CommandSeismicVolumeAttributes;

class CommandEditorSeismicVolumeAttributes : public CommandEditor {
  Q_OBJECT
public:
  // Throws DBaseException when a time-dip child is not a bricked cube.
  CommandEditorSeismicVolumeAttributes(CommandSeismicVolumeAttributes* command, DBaseRef<DBaseObject> object,
                                       QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CommandEditorSeismicVolumeAttributes() override;

  bool updateCommand() override;
  void update_gui_from_object() override;
  bool hasTimeDips() const { return hasTimeDips_; }

  // The user's answers; tests replace them.
  HuxDialogHooks hooks;

public slots:
  void categoryChanged(int category);
  void attributeChanged(QString attributeName);
  void browseSeismic();
  void browseIT();
  void browseCT();

private:
  void browseTracklines(const QString& seismic, QLineEdit* target, int direction);

  CommandSeismicVolumeAttributes* command_;
  bool hasTimeDips_ = false;
  QComboBox* category_;
  QComboBox* attribute_;
  QLineEdit* seismic_;
  QPushButton* seismicButton_;
  QLineEdit* inlTracklines_;
  QPushButton* inlButton_;
  QLineEdit* crlTracklines_;
  QPushButton* crlButton_;
  QGroupBox* window_;
  QSpinBox* windowX_;
  QSpinBox* windowY_;
  QSpinBox* windowT_;
  QLineEdit* outputName_;
};

} // namespace Kalvor
