/*
 * Shows the tracked surface under the 3D cursor when the user presses a key, and computes trial
 * attributes for it that can be stored or dropped. The browser's signals open the database and
 * fill the attribute list; Begin then connects the shared cursor, whose points reach the picking
 * code through the key last pressed. A pick sets the current id, on which tagging, attribute
 * stepping and evaluation all depend. A trial attribute may already sit in the database row, so it
 * has to be discarded before the database is closed or the dataset changes. Displays either
 * replace the one held before or pile up in a queue, depending on the show type.
 */
#include "HuxSurfaceDisplayDlg.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributeNames.h"
#include "HuxSeismicAttributesParaPage.h"
#include "HuxSurfaceProcessor.h"
#include "HuxTrialAttribute.h"

#include "ColorPaletteWidget.h"
#include "ColorTable.h"
#include "ColorTableModel.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "GridData.h"
#include "HuxCubeRotationAngle.h"
#include "HuxDataBrowser.h"
#include "HuxDatasetParameters.h"
#include "HuxSurface.h"
#include "JobProgressEvent.h"
#include "JobProgressEventType.h"
#include "KvCursor.h"
#include "KvDisplayQueue.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "StaticWrapper.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <limits>

namespace Kalvor {

namespace {

// The key that made the host cursor signal: the interactor's of the active view.
char cursorKey()
{
  // Each link of the chain from renderer to interactor may be missing. The result is then 0, which
  // matches neither of the keys handled here.
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  vtkRenderWindow* window = renderer ? renderer->GetRenderWindow() : nullptr;
  vtkRenderWindowInteractor* interactor = window ? window->GetInteractor() : nullptr;
  return interactor ? interactor->GetKeyCode() : 0;
}

// Tests against both ends inclusively and takes them in either order: with range {300, 100, ...} a
// line of 200 passes, as do 100 and 300. The third element is not used.
bool withinRange(int line, const int range[3])
{
  return line >= std::min(range[0], range[1]) && line <= std::max(range[0], range[1]);
}

// Where a cursor point lies in the cube and the amplitude of the sample
// there; inside is false when the point is off the cube's lines or outside
// its traces, so no sample is read at an index the trace does not have.
struct CubePick {
  bool inside = false;
  int iline = 0;
  int crossline = 0;
  float amplitude = 0.0f;
};

// Rejects the point in stages and returns early with inside still false. The line numbers may
// already be filled in by then, so callers must test inside before using the amplitude.
CubePick cubePick(const DBaseRef<DBaseObject>& object, double x, double y, double z)
{
  CubePick pick;
  // The two cube classes are handled side by side, as each is cast to separately; an object that
  // is neither gives an empty pick.
  auto* cube = dynamic_cast<DBaseSeismicCube*>(object.object());
  auto* bricks = dynamic_cast<DBaseSeismicBrickCube*>(object.object());
  if (!cube && !bricks)
    return pick;
  const SeismicCubeGeometry& g = cube ? cube->geometry() : bricks->geometry();
  pick.iline = g.inL(x, y, false);
  pick.crossline = g.crL(x, y, false);
  // Turns the time into a fractional sample position: with a start of 1000 and a step of 4, z =
  // 1010 gives 2.5. A step of zero or less gives -1, which the range test below refuses, so there
  // is no division by zero.
  const double step = g.timesliceRange[2];
  const double offset = step > 0.0 ? (z - g.timesliceRange[0]) / step : -1.0;
  // Written as a negated comparison so that a NaN offset is refused too; converting NaN to int
  // would be undefined. The upper test keeps the index at nSamples() - 1 or below.
  if (!withinRange(pick.iline, g.inlineRange) || !withinRange(pick.crossline, g.crosslineRange) ||
      !(offset >= 0.0) || offset >= g.nSamples())
    return pick;
  // Truncates rather than rounds, so a position of 2.5 reads sample 2.
  const int index = static_cast<int>(offset);
  // A line between two of the grid's lines reads the trace nearest to it.
  const int iline = g.inL(x, y, true);
  const QList<int> crosslines{g.crL(x, y, true)};
  const QList<double> times{g.sampleTime(index)};
  QList<float> values;
  const bool read = cube ? cube->amp(iline, crosslines, times, values, false)
                         : bricks->amp(iline, crosslines, times, values, false);
  // One line, one crossline and one time were asked for, so anything but a single value counts as
  // a failed read.
  if (!read || values.size() != 1)
    return pick;
  pick.amplitude = values[0];
  pick.inside = true;
  return pick;
}

} // namespace

// The queue gets the largest int as its limit, so displays collected in Multi mode are not pushed
// out by newer ones in practice.
HuxSurfaceDisplayDlg::HuxSurfaceDisplayDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_hooks(HuxDialogHooks::modal(this)),
      m_kept(std::make_unique<KvDisplayQueue>(std::numeric_limits<int>::max()))
{
  setWindowTitle(tr("HUX Surface Interactive Display"));

  m_browser = new HuxDataBrowser(this);
  m_browser->objectKind = 0;
  m_browser->setTrackingTypeVisible(false);
  m_browser->setTrackingType(5);
  // Connected after the browser has been set up, because the slots use widgets that are created
  // further down.
  connect(m_browser, &HuxDataBrowser::seismicDataChanged, this, &HuxSurfaceDisplayDlg::seismicDatasetChanged);
  connect(m_browser, &HuxDataBrowser::trackingDataChanged, this, &HuxSurfaceDisplayDlg::surfaceDatasetChanged);

  auto* parameters = new QGroupBox(tr("Parameters"), this);
  auto* grid = new QGridLayout(parameters);
  m_displayType = new QComboBox(parameters);
  m_displayType->addItems({tr("Monochrome"), tr("Cyclic"), tr("Map")});
  m_colour = new ColorPaletteWidget;
  m_colour->set_color(QColor(255, 255, 0));
  m_mapAttribute = new QComboBox;
  // The pages must stay in the order of the display type entries, since the combo's index selects
  // the page directly. Index 1, Cyclic, has nothing to set and gets a blank page. pickSurface and
  // nextAttribute also rely on index 2 being Map.
  m_displaySettings = new QStackedWidget(parameters);
  m_displaySettings->addWidget(m_colour);
  m_displaySettings->addWidget(new QWidget);
  m_displaySettings->addWidget(m_mapAttribute);
  m_displaySettings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(m_displayType, QOverload<int>::of(&QComboBox::currentIndexChanged), m_displaySettings,
          &QStackedWidget::setCurrentIndex);
  m_showType = new QComboBox(parameters);
  // holderFor takes index 0 as Single, so the order of these entries matters.
  m_showType->addItems({tr("Single"), tr("Multi")});
  m_colourTable = new QComboBox(parameters);
  ColorTableModel* tables = ColorTableModel::instance();
  m_colourTable->setModel(tables);
  m_colourTable->setCurrentIndex(tables->indexOf(QStringLiteral("Default")));
  m_maxOffset = new QSpinBox(parameters);
  m_maxOffset->setRange(2, 1000);
  m_maxOffset->setSuffix(QStringLiteral(" ms"));
  m_maxOffset->setValue(20);
  m_maxOffset->setToolTip(tr("Set maximum offset allowed in picking."));
  grid->addWidget(new QLabel(tr("Display Type:")), 0, 0);
  grid->addWidget(m_displayType, 0, 1);
  grid->addWidget(m_displaySettings, 0, 2);
  grid->addWidget(new QLabel(tr("Show Type:")), 1, 0);
  grid->addWidget(m_showType, 1, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Color Table:")), 2, 0);
  grid->addWidget(m_colourTable, 2, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Maximum Offset:")), 3, 0);
  grid->addWidget(m_maxOffset, 3, 1, 1, 2);

  m_status = new QLineEdit(this);
  m_status->setReadOnly(true);
  QFont bold = m_status->font();
  bold.setWeight(75);
  m_status->setFont(bold);

  auto* evaluation = new QGroupBox(QStringLiteral("Attribute Evaluation"), this);
  evaluation->setFlat(true);
  evaluation->setCheckable(true);
  evaluation->setChecked(false);
  auto* generate = new QGroupBox(tr("Generate Attribute for Current Surface"), this);
  generate->hide();
  // Uses clicked, which setChecked does not emit; the group is therefore hidden by hand above to
  // match the unchecked start.
  connect(evaluation, &QGroupBox::clicked, generate, &QWidget::setVisible);
  m_para = new HuxSeismicAttributesParaPage(generate);
  m_evaluate = new QPushButton(QIcon(QStringLiteral(":/seismic_attribute")), QStringLiteral("Attribute Evaluation"),
                               generate);
  m_evaluate->setToolTip(tr("Genereate attribute for current surface"));
  m_evaluate->setEnabled(false);
  connect(m_evaluate, &QPushButton::clicked, this, &HuxSurfaceDisplayDlg::generateAttributeForCurrentSurface);
  // Keeping the shown trial: without it the trial leaves the stored surface.
  m_storeName = new QLineEdit(generate);
  m_storeName->setToolTip(tr("Name under which the trial attribute is kept with the surface"));
  m_store = new QPushButton(tr("Store Attribute"), generate);
  m_store->setToolTip(tr("Keep the trial attribute with the current surface"));
  m_store->setEnabled(false);
  connect(m_store, &QPushButton::clicked, this, &HuxSurfaceDisplayDlg::storeTrialAttribute);
  // textActivated fires only on a choice by the user, so the first name is set separately below.
  // Choosing another type overwrites a name typed earlier.
  connect(m_para->attributeTypeBox(), &QComboBox::textActivated, m_storeName, &QLineEdit::setText);
  m_storeName->setText(m_para->attributeTypeBox()->currentText());
  auto* storeRow = new QHBoxLayout;
  storeRow->addWidget(new QLabel(tr("Attribute Name:")));
  storeRow->addWidget(m_storeName, 1);
  storeRow->addWidget(m_store);
  auto* generateLayout = new QVBoxLayout(generate);
  generateLayout->addWidget(m_para);
  generateLayout->addWidget(m_evaluate);
  generateLayout->addLayout(storeRow);

  m_tag = new QPushButton(QIcon(QStringLiteral(":/tag")), QString(), this);
  m_tag->setEnabled(false);
  connect(m_tag, &QPushButton::clicked, this, &HuxSurfaceDisplayDlg::tagCurrentSurface);
  m_begin = new QPushButton(tr("Begin"), this);
  m_begin->setCheckable(true);
  // Uses toggled rather than clicked so that unchecking the button from code, as reset and
  // closeEvent do, also stops the picking.
  connect(m_begin, &QPushButton::toggled, this, &HuxSurfaceDisplayDlg::startSurfaceInterpretationToggled);
  m_close = new QPushButton(tr("Close"), this);
  connect(m_close, &QPushButton::clicked, this, &HuxSurfaceDisplayDlg::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_tag);
  buttons->addWidget(m_begin);
  buttons->addWidget(m_close);
  // In no layout and never shown, as the tag dialog opens itself.
  m_process = new QPushButton(QIcon(QStringLiteral(":/process_taged_surfaces")), QString(), this);
  m_process->hide();
  connect(m_process, &QPushButton::clicked, this, &HuxSurfaceDisplayDlg::processTagedSurfaces);

  // Any accepted close unchecks Begin, so a hidden dialog does not go on listening to the cursor.
  connect(this, &QDialog::accepted, this, &HuxSurfaceDisplayDlg::reset);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(parameters);
  layout->addWidget(evaluation);
  layout->addWidget(generate);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  // Run last because it hands the hooks on to the browser, which has to exist by then.
  setDialogHooks(m_hooks);
}

HuxSurfaceDisplayDlg::~HuxSurfaceDisplayDlg()
{
  // Cuts every cursor connection first, so no point can arrive while the dialog is being taken
  // apart. The database is closed last because discarding a trial needs it open.
  disconnect(activeKvCursor(), nullptr, this, nullptr);
  activeKvCursor()->release(this);
  // Nothing may leave a destructor; the trial is best left out of the surface.
  try {
    discardTrial();
  } catch (...) {
  }
  m_surfaceHolder = nullptr;
  m_labelHolder = nullptr;
  m_tagList.clear();
  m_database.close();
}

// Passes the hooks on to the browser and to an open tag dialog; dialogs created later receive them
// when they are made.
void HuxSurfaceDisplayDlg::setDialogHooks(const HuxDialogHooks& hooks)
{
  m_hooks = hooks;
  m_browser->hooks = hooks;
  if (m_tagDialog)
    m_tagDialog->setDialogHooks(hooks);
}

double HuxSurfaceDisplayDlg::rotationAngle() const { return cubeRotationAngle(m_browser->object()); }

void HuxSurfaceDisplayDlg::setSurfaceButtons(bool enabled)
{
  m_evaluate->setEnabled(enabled);
  m_tag->setEnabled(enabled);
}

// A null reference is ignored and leaves the current database as it is.
void HuxSurfaceDisplayDlg::seismicDatasetChanged(DBaseRef<DBaseObject> ref)
{
  if (ref.null())
    return;
  huxGuarded(m_hooks, windowTitle(), [&] {
    // Must come before the close: a trial stored in the old database can only be taken out while
    // that is still open.
    forgetSurfaces();
    if (m_database.isOpen())
      m_database.close();
    m_database.setObject(HuxSeismicObject(ref));
    m_database.open(false);
    m_para->seismic = ref;
  });
}

void HuxSurfaceDisplayDlg::surfaceDatasetChanged(QString name)
{
  huxGuarded(m_hooks, windowTitle(), [&] {
    forgetSurfaces();
    m_mapAttribute->clear();
    if (!m_database.isOpen() || name.isEmpty())
      return;
    m_status->setText(tr("%1 surfs loaded").arg(m_database.maxId(name)));
    // The attribute names are held in one string separated by slashes. A text such as "A/B/"
    // splits into "A", "B" and an empty part, which is skipped.
    for (const QString& attribute :
         getInfoValue(m_database.parameters(name), QStringLiteral("ATTRIBUTES")).split(QLatin1Char('/')))
      if (!attribute.isEmpty())
        m_mapAttribute->addItem(attribute);
  });
}

void HuxSurfaceDisplayDlg::forgetSurfaces()
{
  // Works on the dataset remembered with the trial, not the one now selected in the browser, so it
  // still finds the right row after a change of dataset.
  discardTrial();
  m_currentId = -1;
  setSurfaceButtons(false);
  // Tags name rows of the dataset they were made on: a tag dialog left on it
  // would act on the rows of the next one with the same ids.
  m_tagList.clear();
  if (m_tagDialog) {
    m_tagDialog->close();
    m_tagDialog->deleteLater();
    // Cleared at once although the deletion is deferred, so the next tag builds a dialog for the
    // new dataset.
    m_tagDialog = nullptr;
  }
}

void HuxSurfaceDisplayDlg::startSurfaceInterpretationToggled(bool b)
{
  if (!b) {
    disconnect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxSurfaceDisplayDlg::surfaceInteractiveDisplay);
    activeKvCursor()->release(this);
    m_begin->setText(tr("Begin"));
    return;
  }
  if (m_browser->trackingDataset().isEmpty()) {
    HuxMessage m;
    m.title = QStringLiteral("kalvor");
    m.text = tr("No projects or surface database loaded");
    m_hooks.message(m);
    return;
  }
  // Closed by an earlier Close: picking needs it again.
  huxGuarded(m_hooks, windowTitle(), [&] {
    if (!m_database.isOpen() && !m_browser->object().null())
      m_database.open(false);
  });
  // UniqueConnection keeps a repeated start from connecting twice, which would run each pick
  // twice.
  connect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxSurfaceDisplayDlg::surfaceInteractiveDisplay,
          Qt::UniqueConnection);
  activeKvCursor()->listen(this, tr("Surface Interactive"),
                           tr("y shows the surface under the mouse, n its next attribute (Stop ends)"));
  m_begin->setText(tr("Stop"));
}

// The cursor is shared, so a point counts only while the cursor is listening to this dialog. Keys
// other than y and n do nothing.
void HuxSurfaceDisplayDlg::surfaceInteractiveDisplay(double x, double y, double z)
{
  if (m_browser->object().null() || !activeKvCursor()->listensTo(this))
    return;
  const char key = cursorKey();
  huxGuarded(m_hooks, windowTitle(), [&] {
    if (key == 'y')
      pickSurface(x, y, z);
    else if (key == 'n')
      nextAttribute();
  });
}

// Chooses where a display goes. In Single mode the member holder is reused, so the new display
// takes the place of the old, and the caller's fresh holder stays empty. In Multi mode the fresh
// holder is filled and has to be passed to keep, or it would go when the caller returns.
PropHolder& HuxSurfaceDisplayDlg::holderFor(PropHolder& single, PropHolder& fresh) const
{
  return m_showType->currentIndex() == 0 ? single : fresh;
}

void HuxSurfaceDisplayDlg::keep(const PropHolder& holder)
{
  // An empty holder means the display went to the member holder, so there is nothing to queue.
  if (holder)
    m_kept->push(holder);
}

// Finds the surface near the point, makes it the current one and draws it with its id as a label.
// A point outside the cube is not searched for at all and ends as an invalid pick.
void HuxSurfaceDisplayDlg::pickSurface(double x, double y, double z)
{
  if (!m_database.isOpen())
    return;
  const DBaseRef<DBaseObject> object = m_browser->object();
  const QString dataset = m_browser->trackingDataset();
  const CubePick at = cubePick(object, x, y, z);
  int id = -1;
  vtkSmartPointer<vtkStructuredPoints> grid;
  if (at.inside)
    grid = m_database.findSurfaceAtPoint(dataset, x, y, z, double(m_maxOffset->value()), &id);
  // Forces the id to -1 whatever the search may have written to it, since the code below and other
  // methods take a negative id as no surface.
  if (!grid)
    id = -1;
  // Moving on from a surface takes its trial attribute out of it.
  if (m_trialId >= 0 && id != m_trialId)
    discardTrial();
  // Set for failed picks too. Picking the same surface again keeps its trial, while a different
  // one or a miss has just discarded it.
  m_currentId = id;
  if (!grid) {
    setSurfaceButtons(false);
    m_status->setText(tr("Invalid pick"));
    return;
  }

  auto raster = boost::make_shared<GridData>(grid);
  raster->setRotationAngleDegrees(rotationAngle());
  const QString label = QString::number(id);
  PropHolder freshSurface, freshLabel;
  PropHolder& surfaceHolder = holderFor(m_surfaceHolder, freshSurface);
  PropHolder& labelHolder = holderFor(m_labelHolder, freshLabel);
  const QString attribute = m_mapAttribute->currentText();
  // The attribute list belongs to the whole dataset, so this surface's grid may lack the chosen
  // array. It is then drawn in a plain colour instead.
  if (m_displayType->currentIndex() == 2 && !attribute.isEmpty() &&
      grid->GetPointData()->GetArray(attribute.toUtf8().constData())) {
    displayRasterAttribute(raster, surfaceHolder, attribute,
                           ColorTableModel::instance()->cTable(m_colourTable->currentIndex()));
  } else {
    // Only Monochrome uses the chosen colour. Cyclic, and Map without a usable attribute, take one
    // from getColor.
    const QColor colour = m_displayType->currentIndex() == 0 ? m_colour->get_color() : KvVtkDisplay::getColor(true);
    displayRaster(raster, surfaceHolder, &colour);
  }
  displayText(x, y, z, label, labelHolder);
  // Called after the drawing, because that is what fills the holders.
  keep(freshSurface);
  keep(freshLabel);

  m_status->setText(tr("Surf %1 picked! INL: %2 CRL: %3 TIME: %4 Amp: %5")
                        .arg(id)
                        .arg(at.iline)
                        .arg(at.crossline)
                        .arg(z, 0, 'g', 6)
                        .arg(double(at.amplitude), 0, 'g', 6));
  setSurfaceButtons(true);
}

// Moves the attribute choice on by one and wraps round: with three entries, index 2 gives (2 + 1)
// % 3 = 0. The count test avoids a modulo by zero. The choice advances in every display type, but
// only Map redraws.
void HuxSurfaceDisplayDlg::nextAttribute()
{
  if (m_currentId < 0 || !m_database.isOpen())
    return;
  if (m_mapAttribute->count() > 0)
    m_mapAttribute->setCurrentIndex((m_mapAttribute->currentIndex() + 1) % m_mapAttribute->count());
  vtkSmartPointer<vtkStructuredPoints> grid =
      m_database.loadSurfaceVtkDataById(m_browser->trackingDataset(), m_currentId);
  if (!grid || m_displayType->currentIndex() != 2)
    return;
  PropHolder fresh;
  displayImageAttribute(grid, holderFor(m_surfaceHolder, fresh), m_mapAttribute->currentText(), rotationAngle(),
                        nullptr);
  keep(fresh);
}

// Clears only what the dialog remembers and leaves the database untouched; discardTrial is the one
// that also removes the stored data.
void HuxSurfaceDisplayDlg::forgetTrial()
{
  m_trialId = -1;
  m_trialDataset.clear();
  m_trialGrid = nullptr;
  m_trialStored = false;
  m_store->setEnabled(false);
}

void HuxSurfaceDisplayDlg::discardTrial()
{
  if (m_trialId < 0)
    return;
  // The values are copied and the state cleared before the database call, so if that throws, the
  // dialog no longer holds a trial and does not try the same removal again.
  const int id = m_trialId;
  const QString dataset = m_trialDataset;
  const bool stored = m_trialStored;
  forgetTrial();
  // Only a trial that a job wrote into the row needs removing; the others exist just in the grid
  // in memory.
  if (stored && m_database.isOpen())
    HuxTrialAttribute::discard(m_database, dataset, id);
}

void HuxSurfaceDisplayDlg::generateAttributeForCurrentSurface()
{
  if (m_currentId < 0 || !m_database.isOpen())
    return;
  // Disabled while the job runs, so a second evaluation cannot be started from the button in the
  // meantime.
  m_evaluate->setEnabled(false);
  huxGuarded(m_hooks, windowTitle(), [&] {
    // A new trial replaces the one shown.
    discardTrial();
    HuxAttributeJobSettings settings;
    m_para->fillSettings(settings);
    const QString dataset = m_browser->trackingDataset();
    settings.surfaceDataset = dataset;
    const int id = m_currentId;
    // Loaded after the old trial is discarded, so the grid does not carry that trial's array into
    // the new calculation.
    vtkSmartPointer<vtkStructuredPoints> grid = m_database.loadSurfaceVtkDataById(dataset, id);
    const HuxSurface surface = m_database.loadSurfaceById(dataset, id);
    const QString tracking =
        getInfoValue(m_database.parameters(dataset), QStringLiteral("INLINE_TRACKING_DATASET"));
    const QString attribute = HuxTrialAttribute::Name;
    const DBaseRef<DBaseObject> seismic = m_browser->object();
    const double angle = rotationAngle();
    HuxAttributeCalJob job(nullptr);
    // Progress events of the job come back to this dialog and are shown by customEvent.
    job.setEventReceiver(this);
    // Limits the job to the current row: for id 42 the clause is WHERE id='42'.
    const QString clause = QStringLiteral("WHERE id='%1'").arg(id);
    bool stored = false;
    switch (settings.attributeType) {
    case HuxSeismicAttributeType::RMS:
      // This case and the next pass in the grid itself, and the result is looked for in that same
      // grid, so nothing is reloaded.
      job.calculateRmsForSurface(seismic, grid, surface, settings, attribute, this);
      break;
    case HuxSeismicAttributeType::Facies:
      job.calculateFaciesForSurface(seismic, tracking, grid, surface, settings, attribute, this);
      break;
    case HuxSeismicAttributeType::AmplitudeAnomaly:
      // Stored in the row by the job: it must leave again unless kept.
      m_trialId = id;
      m_trialDataset = dataset;
      m_trialStored = stored = true;
      // The trial fields are set before the job starts, so if it fails halfway, a later discard
      // still cleans the row.
      job.calculateAmplitudeAnomaly(seismic, dataset, clause, attribute);
      // The result went to the database row, so the grid loaded earlier does not have it and must
      // be read again.
      grid = m_database.loadSurfaceVtkDataById(dataset, id);
      break;
    case HuxSeismicAttributeType::UserDefined:
      job.calculateUserDefined(seismic, dataset, clause, settings);
      grid = m_database.loadSurfaceVtkDataById(dataset, id);
      break;
    case HuxSeismicAttributeType::ExternalCube:
      return;
    }
    // Covers a failed reload as well as a missing array. m_trialGrid stays null here, which keeps
    // storeTrialAttribute from saving anything.
    if (!grid || !grid->GetPointData()->GetArray(attribute.toUtf8().constData())) {
      m_status->setText(tr("No attribute computed for surface %1").arg(id));
      return;
    }
    m_trialId = id;
    m_trialDataset = dataset;
    // The grid is kept because storing the attribute later takes the data from it.
    m_trialGrid = grid;
    m_trialStored = stored;
    PropHolder fresh;
    // Draws into a fresh holder whatever the show type, so even in Single mode the picked
    // surface's own display is not replaced.
    displayImageAttribute(grid, fresh, attribute, angle, nullptr);
    keep(fresh);
    m_store->setEnabled(true);
  });
  // Stands outside the lambda, so the early returns inside it, which leave only the lambda, still
  // come through here.
  m_evaluate->setEnabled(m_currentId >= 0);
}

// Keeps the shown trial under the user's name. The name must pass both refusal checks, and a name
// the dataset already lists needs a confirmation before anything is written.
void HuxSurfaceDisplayDlg::storeTrialAttribute()
{
  if (m_trialId < 0 || !m_trialGrid || !m_database.isOpen())
    return;
  const QString name = m_storeName->text();
  QString refused = HuxTrialAttribute::refusal(name);
  // Asked only when the name itself was acceptable, so the first refusal is the one the user sees.
  if (refused.isEmpty())
    refused = huxAttributeColumnClash(m_database, m_trialDataset, name);
  if (!refused.isEmpty()) {
    HuxMessage m;
    m.kind = HuxMessage::Warning;
    m.title = windowTitle();
    m.text = refused;
    m_hooks.message(m);
    return;
  }
  if (getInfoValue(m_database.parameters(m_trialDataset), QStringLiteral("ATTRIBUTES"))
          .split(QLatin1Char('/'))
          .contains(name)) {
    HuxMessage m;
    m.kind = HuxMessage::Warning;
    m.title = windowTitle();
    m.text = tr("Surface %1 may already hold an attribute %2. Replace it?").arg(m_trialId).arg(name);
    m.buttons = QStringList{tr("Yes"), tr("No")};
    m.defaultButton = 1;
    // The answer is the index of the button: Yes is 0, and every other result, including the
    // default No, cancels.
    if (m_hooks.message(m) != 0)
      return;
  }
  huxGuarded(m_hooks, windowTitle(), [&] {
    HuxTrialAttribute::store(m_database, m_trialDataset, m_trialId, m_trialGrid, name);
    // Copied because forgetTrial resets the id to -1, and the status text below still needs it.
    // Should the store throw, neither line is reached and the trial stays available for another
    // attempt.
    const int id = m_trialId;
    // Kept: nothing of the trial is left to take out.
    forgetTrial();
    // Added only when missing, so replacing an attribute does not list it twice.
    if (m_mapAttribute->findText(name) < 0)
      m_mapAttribute->addItem(name);
    m_status->setText(tr("Attribute %1 stored with surface %2").arg(name).arg(id));
  });
}

void HuxSurfaceDisplayDlg::customEvent(QEvent* event)
{
  // The type has to be checked before the cast below, which is unchecked.
  if (event->type() != static_cast<QEvent::Type>(JobProgressInStep))
    return;
  m_status->setText(tr("%1: %2% completed").arg(m_currentId).arg(static_cast<JobProgressEvent*>(event)->percentage()));
  // Paints at once, since the job runs inside the button's slot and the event loop gets no turn
  // for an ordinary update until it ends.
  m_status->repaint();
}

// Each surface is tagged once; a repeat is ignored. The same dialog is reused for later tags and
// reloaded with the whole list.
void HuxSurfaceDisplayDlg::tagCurrentSurface()
{
  if (m_currentId < 0 || m_tagList.contains(m_currentId))
    return;
  m_tagList.append(m_currentId);
  if (!m_tagDialog) {
    m_tagDialog = new HuxSurfaceProcessor(m_browser->object(), m_browser->trackingDataset(), m_tagList, this);
    m_tagDialog->setDialogHooks(m_hooks);
  }
  m_tagDialog->loadTaggedSurfaces(m_tagList);
  m_tagDialog->show();
  m_status->setText(tr("Tag %1").arg(m_currentId));
}

void HuxSurfaceDisplayDlg::processTagedSurfaces()
{
  if (m_tagList.isEmpty())
    return;
  auto* processor = new HuxSurfaceProcessor(m_browser->object(), m_browser->trackingDataset(), m_tagList, this);
  // Every call makes a new dialog, so each has to delete itself when closed; otherwise they would
  // collect under this parent until it goes.
  processor->setAttribute(Qt::WA_DeleteOnClose);
  processor->setDialogHooks(m_hooks);
  processor->loadTaggedSurfaces(m_tagList);
  processor->show();
}

// The trial goes first, while the database is still open. The database then stays closed until
// Begin or a new seismic dataset opens it, and the base call emits accepted, which runs reset.
void HuxSurfaceDisplayDlg::accept()
{
  huxGuarded(m_hooks, windowTitle(), [&] { discardTrial(); });
  if (m_database.isOpen())
    m_database.close();
  QDialog::accept();
}

// Emits toggled only if the button was checked, so calling it again when picking has already
// stopped has no effect.
void HuxSurfaceDisplayDlg::reset() { m_begin->setChecked(false); }

void HuxSurfaceDisplayDlg::closeEvent(QCloseEvent* event)
{
  // Stops the picking before accept closes the database, so the window's own close button ends in
  // the same state as Close.
  m_begin->setChecked(false);
  accept();
  QDialog::closeEvent(event);
}

} // namespace Kalvor
