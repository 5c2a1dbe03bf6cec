#pragma once
// The seismic extrema command's editor: the GeoTime cube, the result folder
// and the result name.

#include "CommandEditor.h"
#include "HuxDialogHooks.h"

class QComboBox;
class QLineEdit;

namespace Kalvor {

class CommandSeismicExtrema;

class CommandEditorSeismicExtrema : public CommandEditor {
  Q_OBJECT
public:
  CommandEditorSeismicExtrema(CommandSeismicExtrema* command, DBaseRef<DBaseObject> object, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
  ~CommandEditorSeismicExtrema() override;

  bool updateCommand() override;
  void update_gui_from_object() override;

  // The user's answers; tests replace them.
  HuxDialogHooks hooks;

public slots:
  void resultDirBrowserClicked();
  void idtBrowserClicked();

private:
  CommandSeismicExtrema* command_;
  QComboBox* type_;
  QLineEdit* geoTime_;
  QLineEdit* resultDir_;
  QLineEdit* resultName_;
};

} // namespace Kalvor
