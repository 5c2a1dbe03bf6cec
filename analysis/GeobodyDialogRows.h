#pragma once
// What the geobody dialogs share: the button row (a stretch, Run, Close)
// and a message to the user through the dialog's hooks.

#include "HuxDialogHooks.h"

class QHBoxLayout;
class QPushButton;

namespace Kalvor {

// Close closes the dialog; the caller connects Run.
QHBoxLayout* geobodyRunCloseRow(QWidget* dialog, QPushButton* run);

void geobodyTell(const HuxDialogHooks& hooks, HuxMessage::Kind kind, const QString& title, const QString& text);

} // namespace Kalvor
