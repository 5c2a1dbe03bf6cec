/*
 * Builds the dialog, copies its widgets into the settings object and runs that object on the
 * calling thread. The chosen line reaches the settings as soon as the chooser reports it, while
 * the dataset name and the numbers are read only when Generate is pressed. Messages, progress and
 * result geometry come back through callbacks that generate() installs for the run.
 */
#include "HuxGenerateTracklinesAttributes.h"

#include "GeobodyDialogRows.h"
#include "HuxTrackingReference.h"
#include "KvHostData.h"
#include "Progress.h"
#include "ProjectInputConnector.h"
#include "ScopedWaitCursor.h"
#include "TracklineDialogRows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Kalvor {

namespace {

const QString kTitle = QStringLiteral("HUX Generate Trackline Attributes");

QSpinBox* spin(int lo, int hi, int step, int value)
{
  auto* box = new QSpinBox;
  // The range has to come before the value: a new QSpinBox stops at 99, so a default of 150 set
  // first would be cut to 99.
  box->setRange(lo, hi);
  box->setSingleStep(step);
  box->setValue(value);
  return box;
}

} // namespace

HuxGenerateTracklinesAttributes::HuxGenerateTracklinesAttributes(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this)), m_seismic(new QLineEdit),
      m_tracking(new QLineEdit), m_maxDist(new QLineEdit(QStringLiteral("2000"))),
      m_browse(new QPushButton(QStringLiteral("..."))), m_generate(new QPushButton(tr("Generate")))
{
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);

  QPushButton* seismicButton = addLineTrackingRows(layout, m_seismic, m_tracking, m_browse);

  auto* group = new QGroupBox(tr("Onlap and Down/Top-lap"));
  auto* groupRow = new QHBoxLayout(group);
  groupRow->addWidget(new QLabel(QStringLiteral("MaxDist=")));
  groupRow->addWidget(m_maxDist);
  const char* labels[4] = {"minSizeEndpointLine", "minSizeIntersectedLine", "EndpointTangentLength",
                           "IntersectionpointTangentLength"};
  const int defaults[4] = {150, 150, 40, 40};
  // Labels, defaults and the reads in generate() share this index, so they must be reordered
  // together. Index 2, for example, is labelled EndpointTangentLength, starts at 40 and ends up in
  // settings.endpointTangentLength.
  for (int i = 0; i < 4; ++i) {
    m_spins[i] = spin(1, 1000, 1, defaults[i]);
    groupRow->addWidget(new QLabel(QString::fromLatin1(labels[i])));
    groupRow->addWidget(m_spins[i]);
  }
  layout->addWidget(group);

  auto* windowRow = new QHBoxLayout;
  // The arrows step by two, from 11 to 13 or 9, but an even number such as 12 can still be typed.
  m_spins[4] = spin(1, 100, 2, 11);
  m_spins[5] = spin(1, 100, 2, 11);
  windowRow->addWidget(new QLabel(tr("Window width #shots:")));
  windowRow->addWidget(m_spins[4]);
  windowRow->addWidget(new QLabel(tr("Window height #samples:")));
  windowRow->addWidget(m_spins[5]);
  layout->addLayout(windowRow);

  auto* buttons = new QHBoxLayout;
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(m_generate);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // The chooser takes 2D lines only; another kind of object arrives through refused, whose reason
  // is shown with a hint added.
  m_chooser = connect_project_input_button(seismicButton, m_seismic, {DBaseSeismicLine::staticTypeName()});
  connect(m_chooser, &ProjectInputConnector::valueChanged, this, &HuxGenerateTracklinesAttributes::seismicChanged);
  connect(m_chooser, &ProjectInputConnector::refused, this, [this](const QString& why) {
    geobodyTell(hooks, HuxMessage::Warning, kTitle,
                why + QStringLiteral("\nTrackline attributes are computed on 2D lines: choose a 2D seismic line."));
  });
  connect(m_browse, &QPushButton::pressed, this, &HuxGenerateTracklinesAttributes::browseTracking);
  connect(m_generate, &QPushButton::pressed, this, &HuxGenerateTracklinesAttributes::generate);
  connect(close, &QPushButton::pressed, this, &QDialog::reject);
}

// The text is what the user sees and what browseTracking() searches with; the run itself works on
// the reference kept in settings.line.
void HuxGenerateTracklinesAttributes::seismicChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, kTitle, [&] {
    m_seismic->setText(objectReferenceText(ref));
    settings.line = DBaseRef<DBaseSeismicLine>(ref);
  });
}

void HuxGenerateTracklinesAttributes::browseTracking()
{
  huxGuarded(hooks, kTitle, [&] {
    DBaseRef<DBaseObject> object;
    QString name;
    // Only the dataset name is taken over; the object found along with it is not used, and a
    // cancelled choice leaves the field unchanged.
    if (chooseLineTracking(hooks, m_seismic->text(), object, name))
      m_tracking->setText(name);
  });
}

// The two checks on the line return with the dialog still open for correction. Once the run has
// been tried the dialog closes, and lastRunStored tells the caller whether attributes were stored.
void HuxGenerateTracklinesAttributes::generate()
{
  const auto warn = [this](const QString& text) { geobodyTell(hooks, HuxMessage::Warning, kTitle, text); };
  if (m_seismic->text().isEmpty()) {
    warn(QStringLiteral("Seismic text is empty"));
    return;
  }
  if (settings.line.null()) {
    warn(QStringLiteral("Seismic text is not a valid SeismicLine"));
    return;
  }
  settings.tracking = m_tracking->text();
  settings.maxDist = m_maxDist->text().toDouble();
  settings.minSizeEndpointLine = m_spins[0]->value();
  settings.minSizeIntersectedLine = m_spins[1]->value();
  settings.endpointTangentLength = m_spins[2]->value();
  settings.intersectionTangentLength = m_spins[3]->value();
  settings.windowWidth = m_spins[4]->value();
  settings.windowHeight = m_spins[5]->value();
  // Keeps the user from changing inputs or pressing Generate again if events are handled during
  // the run.
  setEnabled(false);
  huxGuarded(hooks, kTitle, [&] {
    ScopedWaitCursor wait;
    Progress progress(kTitle, 0, 100);
    settings.progress = [&progress](int percent) {
      progress.setValue(percent);
      return !progress.wasCanceled();
    };
    settings.show = [](const QString& name, vtkPolyData* data) { Mhi(name, data, 0); };
    settings.warn = warn;
    lastRunStored = settings.run();
  });
  // The callback holds a reference to the Progress object, which ended with the block above, so it
  // must not outlive the run.
  settings.progress = nullptr;
  setEnabled(true);
  accept();
}

} // namespace Kalvor
