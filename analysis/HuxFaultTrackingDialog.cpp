/*
 * Runs fault tracking on a chosen seismic object and displays trackings, termination points or
 * faults from one menu. Changes to the input or the parameters raise stale flags, and loading and
 * tracking wait until a menu action is triggered. loadPoints reads slices from the open database
 * and filters them by point type, both for the points display and for the faults. Points can come
 * from a 2D line or a cube, but faults are built and drawn for lines only.
 */
#include "HuxFaultTrackingDialog.h"

#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HuxDataBrowser.h"
#include "HuxTrackingSliceRange.h"
#include "HuxFaultSet.h"
#include "HuxPointFilterType.h"
#include "HuxPointSet.h"
#include "KvPropCollection.h"
#include "Progress.h"
#include "StaticWrapper.h"
#include "TclBridge.h"
#include "kvVtkDataPainter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace Kalvor {

namespace {

QSpinBox* spinBox(int maximum, int value, const QString& tip)
{
  auto* box = new QSpinBox;
  // The lower bound of 0 keeps the spans from being negative, which HuxFault::track rejects by
  // throwing. The range is set before the value, which would otherwise be clamped to the spin
  // box's default range of 0 to 99.
  box->setRange(0, maximum);
  box->setValue(value);
  box->setToolTip(tip);
  return box;
}

// The filtered points of one slice or point set go into the caller's set.
void appendFiltered(HuxPointSet& input, int mask, HuxPointSet& points)
{
  HuxPointFilterType filter(2);
  filter.setMask(mask);
  filter.setDataSet(&input);
  HuxDataSet* result = filter.result();
  // A result other than the input is a new set that is owned here and freed once its points are
  // appended; the input is the caller's and must not be deleted.
  if (result && result != &input) {
    std::unique_ptr<HuxPointSet> kept(static_cast<HuxPointSet*>(result));
    points.appendPoints(kept->points());
  }
}

} // namespace

HuxFaultTrackingDialog::HuxFaultTrackingDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), hooks(HuxDialogHooks::modal(this))
{
  auto* layout = new QVBoxLayout(this);
  auto* input = new QGroupBox(tr("Input Data"));
  input->setFlat(true);
  layout->addWidget(input);
  m_browser = new HuxDataBrowser(this);
  m_browser->objectKind = 2;
  m_browser->setTrackingTypeVisible(false);
  m_browser->setTrackingType(6);
  layout->addWidget(m_browser);

  auto* parameters = new QGroupBox(tr("Parameters"));
  parameters->setFlat(true);
  auto* grid = new QGridLayout(parameters);
  m_vertical = spinBox(200, 80, tr("Max vertical span"));
  m_horizontalLabel = new QLabel(tr("Max horizontal span:"));
  m_horizontal = spinBox(99, 3, tr("Max horizontal span"));
  m_inlineLabel = new QLabel(tr("Max inline span:"));
  m_inline = spinBox(99, 3, tr("Max inline span"));
  m_crosslineLabel = new QLabel(tr("Max crossline span:"));
  m_crossline = spinBox(99, 3, tr("Max crossline span"));
  m_pointType = new QComboBox;
  m_pointType->setObjectName(QStringLiteral("pointType"));
  // The item data, not the row, is the mask that loadPoints gives the filter, so the items can be
  // reordered without changing the masks. faultsDisplay also compares it with the point flags.
  m_pointType->addItem(tr("Tracking Starting Points"), 1);
  m_pointType->addItem(tr("Tracking Ending Points"), 2);
  m_pointType->addItem(tr("Tracking Non-Interior Points"), 3);
  m_pointType->setToolTip(tr("Run fault tracking run chosen point type."));
  m_fitting = new QComboBox;
  m_fitting->setObjectName(QStringLiteral("fittingType"));
  m_fitting->addItem(tr("Linear"), 0);
  m_fitting->addItem(tr("Curve"), 1);
  m_fitting->setToolTip(tr("Set fault line fitting method."));
  m_minimalPoints = spinBox(99, 5, tr("Minimal points in fault"));
  grid->addWidget(new QLabel(tr("Max vertical span:")), 0, 0);
  grid->addWidget(m_vertical, 0, 1);
  grid->addWidget(m_horizontalLabel, 1, 0);
  grid->addWidget(m_horizontal, 1, 1);
  grid->addWidget(m_inlineLabel, 2, 0);
  grid->addWidget(m_inline, 2, 1);
  grid->addWidget(m_crosslineLabel, 3, 0);
  grid->addWidget(m_crossline, 3, 1);
  grid->addWidget(new QLabel(tr("Point type:")), 4, 0);
  grid->addWidget(m_pointType, 4, 1);
  grid->addWidget(new QLabel(tr("Fitting type:")), 5, 0);
  grid->addWidget(m_fitting, 5, 1);
  grid->addWidget(new QLabel(tr("Minimal points number:")), 6, 0);
  grid->addWidget(m_minimalPoints, 6, 1);
  layout->addWidget(parameters);
  layout->addStretch();
  // The inline and crossline spans stay hidden until seismicDataChanged reports a cube.
  for (QWidget* w : {static_cast<QWidget*>(m_inlineLabel), static_cast<QWidget*>(m_inline),
                     static_cast<QWidget*>(m_crosslineLabel), static_cast<QWidget*>(m_crossline)})
    w->setVisible(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_display = new QPushButton(tr("Display"));
  m_displayMenu = new QMenu(m_display);
  m_trackings = m_displayMenu->addAction(tr("Trackings"));
  m_terminations = m_displayMenu->addAction(tr("Temination Points"));
  m_faults = m_displayMenu->addAction(tr("Faults"));
  m_display->setMenu(m_displayMenu);
  m_display->setEnabled(false);
  auto* close = new QPushButton(tr("Close"));
  buttons->addWidget(m_display);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // These connections match signals and slots by their signature text at run time, so a renamed
  // slot or a changed parameter type still compiles but no longer connects.
  connect(m_trackings, SIGNAL(triggered()), this, SLOT(trackingDisplay()));
  connect(m_terminations, SIGNAL(triggered()), this, SLOT(terminationPointsDisplay()));
  connect(m_faults, SIGNAL(triggered()), this, SLOT(faultsDisplay()));
  connect(m_browser, SIGNAL(seismicDataChanged(DBaseRef<DBaseObject>)), this,
          SLOT(seismicDataChanged(DBaseRef<DBaseObject>)));
  connect(m_browser, SIGNAL(trackingDataChanged(QString)), this, SLOT(inputDataChanged()));
  for (QSpinBox* box : {m_vertical, m_horizontal, m_inline, m_crossline, m_minimalPoints})
    connect(box, SIGNAL(valueChanged(int)), this, SLOT(faultParaChanged()));
  connect(m_pointType, SIGNAL(currentIndexChanged(int)), this, SLOT(pointTypeChanged()));
  connect(m_fitting, SIGNAL(currentIndexChanged(int)), this, SLOT(fittingMethodChanged()));
  connect(close, SIGNAL(clicked()), this, SLOT(accept()));
}

HuxFaultTrackingDialog::~HuxFaultTrackingDialog()
{
  if (m_database.isOpen())
    m_database.close();
}

void HuxFaultTrackingDialog::tell(const QString& text)
{
  HuxMessage message;
  message.kind = HuxMessage::Information;
  message.title = tr("Fault Tracking");
  message.text = text;
  if (hooks.message)
    hooks.message(message);
}

void HuxFaultTrackingDialog::guarded(const std::function<void()>& work)
{
  huxGuarded(hooks, tr("Fault Tracking"), work);
}

void HuxFaultTrackingDialog::seismicDataChanged(DBaseRef<DBaseObject> object)
{
  guarded([this, object] {
    // An object that is neither line nor cube hides the span fields of both and leaves the menu
    // and the tracking type as they were.
    const bool line = object.is_a(DBaseSeismicLine::staticTypeName());
    const bool cube = object.is_a(DBaseSeismicCube::staticTypeName());
    m_horizontalLabel->setVisible(line);
    m_horizontal->setVisible(line);
    m_browser->setTrackingTypeVisible(cube);
    for (QWidget* w : {static_cast<QWidget*>(m_inlineLabel), static_cast<QWidget*>(m_inline),
                       static_cast<QWidget*>(m_crosslineLabel), static_cast<QWidget*>(m_crossline)})
      w->setVisible(cube);
    if (line) {
      m_browser->setTrackingType(6);
      // The action is missing only after a cube was chosen. It goes back in front of the
      // termination points, which restores the order the constructor gave.
      if (!m_displayMenu->actions().contains(m_trackings))
        m_displayMenu->insertAction(m_terminations, m_trackings);
    } else if (cube) {
      m_browser->setTrackingType(0);
      // removeAction takes the action out of the menu without deleting it, so m_trackings stays
      // valid for the next line.
      m_displayMenu->removeAction(m_trackings);
    }
  });
}

void HuxFaultTrackingDialog::inputDataChanged()
{
  // A new dataset makes all three displays out of date. The flags are set outside the guarded
  // work, so they hold even if opening the database fails.
  m_faultsStale = m_pointsStale = m_trackingStale = true;
  guarded([this] {
    // The database is closed before it gets another object and opened again last, so that
    // loadPoints finds it open.
    if (m_database.isOpen())
      m_database.close();
    m_database.setObject(m_browser->object());
    m_display->setEnabled(!m_browser->trackingDataset().isEmpty());
    m_database.open(false);
  });
}

// The spans and the minimal count affect the faults alone; loaded points and trackings stay
// usable.
void HuxFaultTrackingDialog::faultParaChanged() { m_faultsStale = true; }

// The point type changes which points pass the filter, and with them the faults; the trackings are
// shown unfiltered and stay valid.
void HuxFaultTrackingDialog::pointTypeChanged() { m_faultsStale = m_pointsStale = true; }

void HuxFaultTrackingDialog::fittingMethodChanged() { faultParaChanged(); }

void HuxFaultTrackingDialog::loadPoints(HuxPointSet& points)
{
  const int mask = m_pointType->currentData().toInt();
  const QString dataset = m_browser->trackingDataset();
  const DBaseRef<DBaseObject>& object = m_browser->object();
  if (object.is_a(DBaseSeismicLine::staticTypeName())) {
    // A line's tracking is one slice stored under the line's own name, while a cube's slices are
    // looked up by number.
    const HuxSlice slice = m_database.loadSlice(dataset, object.name());
    HuxPointSet input(&slice);
    appendFiltered(input, mask, points);
    return;
  }
  if (!object.is_a(DBaseSeismicCube::staticTypeName()))
    return;
  HuxTrackingSliceRange range;
  if (!trackingSliceRange(m_database, dataset, range))
    return; // a cube's other datasets have no slice range
  const int first = range.first, last = range.last, step = range.step;
  Progress progress(tr("Sending Data to Workspace..."), first, last);
  HuxPointSet input;
  // With first 100, last 112 and step 5, the slices 100, 105 and 110 are read. Empty slices are
  // left out.
  for (long id = first; id <= last; id += step) {
    progress.setValue(int(id));
    const HuxSlice slice = m_database.loadSlice(dataset, QString::number(id));
    if (slice.size() > 0)
      input.addSlice(&slice);
  }
  // The filter runs once over the joined slices, not once per slice.
  appendFiltered(input, mask, points);
}

void HuxFaultTrackingDialog::trackingDisplay()
{
  guarded([this] {
    const QString dataset = m_browser->trackingDataset();
    if (dataset.isEmpty())
      return;
    // The loaded data are kept, so a second click displays them again without reading the
    // database.
    if (m_trackingStale) {
      m_trackingStale = false;
      m_trackingPoly = m_database.loadVtkData(dataset, m_browser->object().name(), QStringLiteral("SLICE_ID"));
    }
    const QColor yellow(Qt::yellow);
    displayDataSet(m_trackingPoly, m_trackingHolder, &yellow, 1);
  });
}

void HuxFaultTrackingDialog::terminationPointsDisplay()
{
  guarded([this] {
    if (!m_database.isOpen())
      return;
    if (m_pointsStale) {
      HuxPointSet points;
      loadPoints(points);
      points.createDisplayData(m_browser->object());
      m_terminationPoly = points.dataPainter()->getVtkPolyData();
      // Cleared last: if loading or drawing throws, the flag stays up and the next click tries
      // again.
      m_pointsStale = false;
    }
    if (m_terminationPoly) {
      const QColor red(Qt::red);
      displayPoints(m_terminationPoly, m_terminationHolder, &red, 5);
    }
  });
}

void HuxFaultTrackingDialog::faultsDisplay()
{
  guarded([this] {
    if (m_browser->trackingDataset().isEmpty()) {
      tell(tr("No tracking is chosen: nothing was tracked.\nChoose a 2D line and its tracking first."));
      return;
    }
    const int method = m_fitting->currentData().toInt();
    // Faults that are up to date were displayed by an earlier click, so nothing is redone. The
    // early returns below leave the flag set, and another click starts over.
    if (!m_faultsStale)
      return;
    HuxPointSet points;
    loadPoints(points);
    const DBaseRef<DBaseObject>& object = m_browser->object();
    if (!object.is_a(DBaseSeismicLine::staticTypeName())) {
      tell(tr("Faults are tracked on 2D lines only, and %1 is not one: nothing was tracked.\n"
              "Choose a 2D line and its tracking.").arg(object.name()));
      return;
    }
    HuxTraceMap map;
    points.groupByTraceAndTime(map);
    // Every horizon ends at the section's first and last trace: with both
    // kinds of end those are no fault's, and the search over traces with
    // points would join them to the faults nearest the edges. Starts or ends
    // alone keep them, so that a fault next to an edge trace can start.
    if (m_pointType->currentData().toInt() == (HuxPoint::First | HuxPoint::Last)) {
      map.remove(0);
      // Trace numbers start at 0, so a line of 500 traces loses 0 and 499.
      map.remove(int(DBaseRef<DBaseSeismicLine>(object)->traceCount()) - 1);
    }
    HuxFaultParameters parameters;
    parameters.maxVerticalSpan = m_vertical->text().toDouble();
    parameters.maxHorizontalSpan = m_horizontal->text().toDouble();
    parameters.fittingMethod = method;
    parameters.minimalPoints = m_minimalPoints->value();
    HuxFaultSet faults;
    faults.build(map, parameters);
    if (faults.size() == 0) {
      // Faults of an earlier run are taken off the display, as they do not belong to the current
      // parameters.
      removeDisplay(m_faultHolder);
      tell(tr("No faults were found on %1 with %2 termination points, a vertical span of %3, a horizontal span of "
              "%4 and at least %5 points per fault.\nWiden the spans or lower the minimal number of points, and "
              "press Faults again.")
               .arg(object.name())
               .arg(points.points().size())
               .arg(m_vertical->text(), m_horizontal->text())
               .arg(m_minimalPoints->value()));
      return;
    }
    // This gives the set its painter, so it must come before dataPainter is used.
    faults.createDisplayData(object);
    m_faultPoly = faults.dataPainter()->getVtkPolyData();
    const QColor black(Qt::black);
    displayDataSet(m_faultPoly, m_faultHolder, &black, 3);
    // A line L1 with spans 80 and 3 gives the name L1-80-3; fitting method, point type and minimal
    // count do not show in it.
    m_faultName = QStringLiteral("%1-%2-%3").arg(object.name(), m_vertical->text(), m_horizontal->text());
    // The command carries the name alone, so the poly data are made the active object before it is
    // evaluated.
    StaticWrapper<vtkDataSet>::activeKvObject = m_faultPoly;
    TclList command(tcl_interp(), QStringLiteral("mhi"));
    command.app(m_faultName);
    command.eval(false);
    m_faultsStale = false;
  });
}

} // namespace Kalvor
