#pragma once
// What the trackline dialogs share: the "Seismic:" and "Tracking:" rows, and
// the choice of one of the chosen line's 2D tracking datasets.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

class QBoxLayout;
class QLineEdit;
class QPushButton;

namespace Kalvor {

// Adds the two rows to layout; the tracking field becomes read-only. Returns
// the seismic chooser's button.
QPushButton* addLineTrackingRows(QBoxLayout* layout, QLineEdit* seismic, QLineEdit* tracking, QPushButton* browse);

// A 2D tracking dataset of the line named by the seismic text; false (object
// null) for an empty text, a missing line or a cancelled choice.
bool chooseLineTracking(const HuxDialogHooks& hooks, const QString& seismicText, DBaseRef<DBaseObject>& object,
                        QString& name);

} // namespace Kalvor
