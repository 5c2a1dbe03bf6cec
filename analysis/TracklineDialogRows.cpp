/*
 * Builds the shared input rows and turns the chosen seismic text into a tracking dataset choice.
 */
#include "TracklineDialogRows.h"

#include "HuxDatasetType.h"
#include "HuxTrackingReference.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Kalvor {

QPushButton* addLineTrackingRows(QBoxLayout* layout, QLineEdit* seismic, QLineEdit* tracking, QPushButton* browse)
{
  auto* seismicRow = new QHBoxLayout;
  // The new button has no text and no connection yet; both are left to the caller.
  auto* seismicButton = new QPushButton;
  seismicRow->addWidget(new QLabel(QObject::tr("Seismic:")));
  seismicRow->addWidget(seismic);
  seismicRow->addWidget(seismicButton);
  layout->addLayout(seismicRow);
  auto* trackingRow = new QHBoxLayout;
  tracking->setReadOnly(true);
  trackingRow->addWidget(new QLabel(QObject::tr("Tracking:")));
  trackingRow->addWidget(tracking);
  trackingRow->addWidget(browse);
  layout->addLayout(trackingRow);
  return seismicButton;
}

bool chooseLineTracking(const HuxDialogHooks& hooks, const QString& seismicText, DBaseRef<DBaseObject>& object,
                        QString& name)
{
  // Cleared first, so that an early return does not leave the caller's previous object in place.
  object = DBaseRef<DBaseObject>();
  if (seismicText.isEmpty() || !hooks.chooseDataset)
    return false;
  object = resolveTrackingReference(seismicText).object;
  // The null test comes first: for a line that cannot be resolved the choice is not offered at
  // all.
  return !object.null() && hooks.chooseDataset(object, HuxDatasetType::Tracking2D, name);
}

} // namespace Kalvor
