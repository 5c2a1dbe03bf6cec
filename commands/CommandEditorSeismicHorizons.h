#pragma once
// The seismic horizons command's editor: its result folder.

#include "CommandEditor.h"
#include "HuxDialogHooks.h"

class QLineEdit;

namespace Kalvor {

class CommandSeismicHorizons;

class CommandEditorSeismicHorizons : public CommandEditor {
  Q_OBJECT
public:
  CommandEditorSeismicHorizons(CommandSeismicHorizons* command, DBaseRef<DBaseObject> object,
                               QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~CommandEditorSeismicHorizons() override;

  bool updateCommand() override;
  void update_gui_from_object() override;

  // The user's answers; tests replace them.
  HuxDialogHooks hooks;

public slots:
  void resultDirBrowserClicked();

private:
  CommandSeismicHorizons* command_;
  QLineEdit* resultDir_;
};

} // namespace Kalvor
