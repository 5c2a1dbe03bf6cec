/*
 * Plays the surfaces of a dataset one after another in the host's 3D view, driven by a timer or by
 * the step buttons. Play loads the surfaces when an input has changed since the last full load,
 * then each timer tick advances m_currentIndex and calls displayCurrentSurface, which draws the
 * surface, its boundary and its contours. The states are stopped, playing and paused: setPaused
 * and resetMovieState keep the buttons in line with them, and the 3D cursor is listened to only
 * while paused. An index of -1 means that no surface has been shown yet. Surfaces can be tagged
 * while paused and are then handed to a HuxSurfaceProcessor dialog.
 */
#include "HuxSurfMovieDlg.h"

#include "ColorPaletteWidget.h"
#include "ColorTableModel.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "GridData.h"
#include "HuxCubeRotationAngle.h"
#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxHostCommands.h"
#include "HuxScopedDatabase.h"
#include "KvCursor.h"
#include "KvDisplayQueue.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "Projects.h"
#include "StaticWrapper.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace Kalvor {

namespace {

QToolButton* toolButton(QWidget* parent, const QString& icon, const QString& tip, bool checkable = false)
{
  auto* b = new QToolButton(parent);
  b->setIcon(QIcon(icon));
  b->setToolTip(tip);
  b->setCheckable(checkable);
  return b;
}

// The host's 3D view tells which key made its cursor signal by the key code
// of its render window's interactor.
vtkRenderWindowInteractor* activeInteractor()
{
  // Null when there is no active renderer or it has no window; callers must check.
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  return renderer && renderer->GetRenderWindow() ? renderer->GetRenderWindow()->GetInteractor() : nullptr;
}

void renderActive()
{
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
}

// The values are the row numbers of the display type box and the page numbers of m_displayPages,
// so all three must keep the same order.
enum DisplayType { Monochrome, Cyclic, Map };

} // namespace

// Builds the widgets first and connects them afterwards, so the initial values set here reach none
// of the slots. resetMovieState comes last because it touches the buttons, the slider and the
// queue.
HuxSurfMovieDlg::HuxSurfMovieDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_hooks(HuxDialogHooks::modal(this)), m_queue(std::make_unique<KvDisplayQueue>(1000))
{
  setWindowTitle(tr("HUX Surface Scan"));
  auto* input = new QGroupBox(tr("Input"), this);
  auto* inputForm = new QFormLayout(input);
  // Stores the line edit in the member passed by reference and returns the layout with its button,
  // which is connected further down.
  auto browseRow = [input](QLineEdit*& edit, const QString& tip) {
    edit = new QLineEdit(input);
    auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), input);
    browse->setToolTip(tip);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    return std::make_pair(row, browse);
  };
  const auto seismicRow = browseRow(m_seismicDataset, tr("Select seismic dataset from project"));
  const auto surfaceRow = browseRow(m_surfaceDataset, tr("Select surface dataset from project"));
  inputForm->addRow(tr("Seismic Dataset:"), seismicRow.first);
  inputForm->addRow(tr("Surface Dataset:"), surfaceRow.first);

  auto* parameters = new QGroupBox(tr("Parameters Setting"), this);
  auto* form = new QFormLayout(parameters);
  // The range must be set before the value: a new spin box ends at 99 and would cut a larger value
  // down.
  auto spin = [](QWidget* owner, int lo, int hi, int value, const QString& tip) {
    auto* s = new QSpinBox(owner);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setToolTip(tip);
    return s;
  };
  m_maxSurfaces = spin(parameters, 1, 50000, 100, tr("maximum number of surfaces displayed in the windows at the same time"));
  m_interval = spin(parameters, 1, 10000, 10, tr("time interval between surfaces display"));
  m_interval->setSuffix(tr(" ms"));
  m_order = new QComboBox(parameters);
  m_order->addItems({tr("Bottom to Top"), tr("Top to Bottom")});
  // Until a seismic dataset gives its time range.
  m_startTime = spin(parameters, 0, 100000, 0, tr("Starting time for surface loading"));
  m_endTime = spin(parameters, 0, 100000, 100000, tr("Ending time for surface loading"));
  m_surfaceInterval = spin(parameters, 1, 10, 1, QString());
  m_sizeFilter = spin(parameters, 0, 10000, 0, tr("Just display surfaces which is bigger than defined value"));
  m_displayType = new QComboBox(parameters);
  m_displayType->addItems({tr("Monochrome"), tr("Cyclic"), tr("Map")});

  m_displayPages = new QStackedWidget(parameters);
  m_colour = new ColorPaletteWidget(m_displayPages);
  m_colour->set_color(QColor(255, 255, 0));
  m_displayPages->addWidget(m_colour);
  // Cyclic has nothing to set, but its empty page keeps the page numbers equal to the display
  // types.
  m_displayPages->addWidget(new QWidget(m_displayPages));
  auto* mapPage = new QGroupBox(m_displayPages);
  mapPage->setFlat(true);
  auto* mapForm = new QFormLayout(mapPage);
  m_attribute = new QComboBox(mapPage);
  m_colourTable = new QComboBox(mapPage);
  m_colourTable->setModel(ColorTableModel::instance());
  m_colourTable->setCurrentIndex(ColorTableModel::instance()->indexOf(QStringLiteral("Default")));
  mapForm->addRow(tr("Attribute:"), m_attribute);
  mapForm->addRow(tr("Color Table:"), m_colourTable);
  m_displayPages->addWidget(mapPage);
  // The box is not yet connected to the pages, so both are set by hand.
  m_displayType->setCurrentIndex(Map);
  m_displayPages->setCurrentIndex(Map);

  form->addRow(tr("Maximum Surfaces Number:"), m_maxSurfaces);
  form->addRow(tr("Initial Display Time Interval:"), m_interval);
  form->addRow(tr("Display Order:"), m_order);
  form->addRow(tr("Starting Time(ms):"), m_startTime);
  form->addRow(tr("Ending Time(ms):"), m_endTime);
  form->addRow(tr("Surface Interval:"), m_surfaceInterval);
  form->addRow(tr("Size Filter:"), m_sizeFilter);
  form->addRow(tr("Display Type:"), m_displayType);
  form->addRow(m_displayPages);

  m_contourGroup = new QGroupBox(tr("&Show Contour"), this);
  m_contourGroup->setCheckable(true);
  m_contourGroup->setChecked(false);
  auto* contourForm = new QFormLayout(m_contourGroup);
  m_contourType = new QComboBox(m_contourGroup);
  m_contourType->addItems({tr("Normal"), tr("Orthogonal")});
  auto* contourPages = new QStackedWidget(m_contourGroup);
  auto* normalPage = new QWidget(contourPages);
  auto* normalForm = new QFormLayout(normalPage);
  normalForm->setContentsMargins(0, 0, 0, 0);
  m_levels = new QComboBox(normalPage);
  m_levels->setEditable(true);
  // 10 stands first, out of numeric order, because a combo box selects the first item it receives.
  m_levels->addItems({QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("20"), QStringLiteral("25"),
                      QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("250"), QStringLiteral("500"),
                      QStringLiteral("1000")});
  normalForm->addRow(QStringLiteral("Number of Levels:"), m_levels);
  auto* orthogonalPage = new QWidget(contourPages);
  auto* orthogonalForm = new QFormLayout(orthogonalPage);
  orthogonalForm->setContentsMargins(0, 0, 0, 0);
  m_frequency = spin(orthogonalPage, 1, 10, 6, tr("range from 1-10 where 1 is many contours, and 10 is few"));
  orthogonalForm->addRow(tr("Frequency:"), m_frequency);
  contourPages->addWidget(normalPage);
  contourPages->addWidget(orthogonalPage);
  m_contourWidth = spin(m_contourGroup, 1, 100, 1, QString());
  m_contourColour = new ColorPaletteWidget(m_contourGroup);
  m_contourColour->set_color(Qt::black);
  contourForm->addRow(tr("Contour Type:"), m_contourType);
  contourForm->addRow(contourPages);
  contourForm->addRow(tr("Contour Line Width:"), m_contourWidth);
  contourForm->addRow(tr("Contour Line Color:"), m_contourColour);

  m_slider = new QSlider(Qt::Horizontal, this);
  // The slider then reports a drag only on release, so timeSliderMoved searches the surfaces once
  // per drag.
  m_slider->setTracking(false);
  m_clock = new QLCDNumber(this);
  QPalette lcd = m_clock->palette();
  lcd.setColor(QPalette::Light, Qt::black);
  lcd.setColor(QPalette::Dark, Qt::black);
  m_clock->setPalette(lcd);
  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(m_slider, 1);
  sliderRow->addWidget(m_clock);

  m_play = toolButton(this, QStringLiteral(":/ftplay"), tr("Play"));
  m_stop = toolButton(this, QStringLiteral(":/ftstop"), tr("Stop"));
  m_backward = toolButton(this, QStringLiteral(":/ftturn"), tr("Backward"), true);
  m_speedUp = toolButton(this, QStringLiteral(":/ftplus"), tr("Speed up"));
  m_slowDown = toolButton(this, QStringLiteral(":/ftminus"), tr("Slow down"));
  m_highlight = toolButton(this, QStringLiteral(":/highlight"), tr("Highlight boundary"), true);
  m_loop = toolButton(this, QStringLiteral(":/ftloop"), tr("Loop"), true);
  m_stepBack = toolButton(this, QStringLiteral(":/goto_first_command"), tr("Step backward"));
  m_stepBack->setShortcut(Qt::Key_Left);
  m_stepForward = toolButton(this, QStringLiteral(":/goto_last_command"), tr("Step forward"));
  m_stepForward->setShortcut(Qt::Key_Right);
  m_tag = toolButton(this, QStringLiteral(":/tag"), tr("Tag"));
  m_tag->setShortcut(Qt::Key_T);
  // Connected but in no layout: never shown.
  m_process = toolButton(this, QStringLiteral(":/process_taged_surfaces"), QString());
  m_process->setObjectName(QStringLiteral("processTagedSurfaces"));
  m_process->hide();
  auto* clear = new QPushButton(tr("Clear"), this);
  auto* close = new QPushButton(tr("Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{m_play, m_stop, m_backward, m_speedUp, m_slowDown, m_highlight,
                                                    m_loop, m_stepBack, m_stepForward, m_tag, clear, close})
    buttons->addWidget(w);
  m_status = new QStatusBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(input);
  layout->addWidget(parameters);
  layout->addWidget(m_contourGroup);
  layout->addLayout(sliderRow);
  layout->addLayout(buttons);
  layout->addWidget(m_status);

  connect(seismicRow.second, &QPushButton::clicked, this, &HuxSurfMovieDlg::seismicDatasetBrowserClicked);
  connect(surfaceRow.second, &QPushButton::clicked, this, &HuxSurfMovieDlg::surfaceDatasetBrowserClicked);
  // Typing into the fields also counts as a change, not only picking through the browse buttons.
  for (QLineEdit* e : {m_seismicDataset, m_surfaceDataset})
    connect(e, &QLineEdit::textChanged, this, &HuxSurfMovieDlg::inputDatasetChanged);
  for (QSpinBox* s : {m_startTime, m_endTime, m_surfaceInterval, m_sizeFilter})
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxSurfMovieDlg::inputDatasetChanged);
  // The order is part of what is loaded.
  connect(m_order, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HuxSurfMovieDlg::inputDatasetChanged);
  connect(m_displayType, QOverload<int>::of(&QComboBox::currentIndexChanged), m_displayPages,
          &QStackedWidget::setCurrentIndex);
  connect(m_contourType, QOverload<int>::of(&QComboBox::currentIndexChanged), contourPages,
          &QStackedWidget::setCurrentIndex);
  connect(m_contourGroup, &QGroupBox::toggled, this, &HuxSurfMovieDlg::contourStateToggled);
  connect(m_play, &QToolButton::clicked, this, &HuxSurfMovieDlg::moviePlay);
  connect(m_stop, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStop);
  connect(m_backward, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieBackward);
  connect(m_speedUp, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieSpeedUp);
  connect(m_slowDown, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieSlowDown);
  connect(m_stepBack, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStepBackward);
  connect(m_stepForward, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStepForward);
  connect(m_tag, &QToolButton::clicked, this, &HuxSurfMovieDlg::tagCurrentSurface);
  connect(m_process, &QToolButton::clicked, this, &HuxSurfMovieDlg::processTagedSurfaces);
  connect(clear, &QPushButton::clicked, this, &HuxSurfMovieDlg::movieReset);
  connect(close, &QPushButton::clicked, this, &HuxSurfMovieDlg::movieClose);
  connect(m_slider, &QSlider::valueChanged, this, &HuxSurfMovieDlg::timeSliderMoved);
  connect(&m_timer, &QTimer::timeout, this, &HuxSurfMovieDlg::playStep);
  // A new interval takes effect at once, also while playing.
  connect(m_interval, QOverload<int>::of(&QSpinBox::valueChanged), &m_timer, QOverload<int>::of(&QTimer::setInterval));

  resetMovieState();
}

HuxSurfMovieDlg::~HuxSurfMovieDlg() = default;

// Without a message hook the text is dropped.
void HuxSurfMovieDlg::inform(const QString& text)
{
  HuxMessage m;
  m.title = QStringLiteral("kalvor");
  m.text = text;
  if (m_hooks.message)
    m_hooks.message(m);
}

// Takes over a cube only after its type and time range are known; a cancelled or unsuitable choice
// leaves the dialog as it was.
void HuxSurfMovieDlg::seismicDatasetBrowserClicked()
{
  if (Projects::empty()) {
    inform(tr("No projects loaded"));
    return;
  }
  if (!m_hooks.browseHost)
    return;
  const HuxHostChoice choice = m_hooks.browseHost(HuxDialogHooks::Seismics, tr("Select seismic dataset"));
  if (!choice.valid || choice.project.isEmpty())
    return;
  double range[3] = {0.0, 0.0, 0.0};
  if (choice.ref.is_a(dbase_typename<DBaseSeismicCube>())) {
    DBaseRef<DBaseSeismicCube>(choice.ref)->timesliceRange(range);
  } else if (choice.ref.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
    DBaseRef<DBaseSeismicBrickCube>(choice.ref)->timesliceRange(range);
  } else {
    HuxMessage m;
    m.kind = HuxMessage::Warning;
    m.title = QStringLiteral("kalvor");
    m.text = tr("You did not select a seismic dataset") + QLatin1Char('\n') + tr("Selection cancelled");
    if (m_hooks.message)
      m_hooks.message(m);
    return;
  }
  // Whole milliseconds that still cover the cube's times.
  const int low = int(std::floor(range[0])), high = int(std::ceil(range[1]));
  // Ranges go before values, since a value outside the old range would be cut to it. Times from
  // 3.5 to 1200.2 give 3 to 1201.
  m_startTime->setRange(low, high);
  m_startTime->setValue(low);
  m_endTime->setRange(low, high);
  m_endTime->setValue(high);
  m_slider->setRange(low, high);
  m_object = choice.ref;
  m_seismicDataset->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  // Set here as well because textChanged is not emitted when the new text equals the old one.
  m_reloadNeeded = true;
}

// Needs the seismic object first, as the surface datasets are chosen from it.
void HuxSurfMovieDlg::surfaceDatasetBrowserClicked()
{
  if (m_object.isNull() || !m_hooks.chooseDataset)
    return;
  QString name;
  if (!m_hooks.chooseDataset(m_object, 5, name))
    return;
  m_surfaceDataset->setText(name);
  m_reloadNeeded = true;
  // The attribute list belongs to the dataset and is rebuilt. TIME is added before the database is
  // opened, so it is there even if reading the parameters fails. An ATTRIBUTES value of A/B gives
  // TIME, A, B.
  m_attribute->clear();
  m_attribute->addItem(tr("TIME"));
  huxGuarded(m_hooks, windowTitle(), [&] {
    HuxScopedDatabase db(m_object);
    db.open(false);
    for (const QString& a : getInfoValue(db.parameters(name), QStringLiteral("ATTRIBUTES")).split(QLatin1Char('/')))
      if (!a.isEmpty())
        m_attribute->addItem(a);
  });
}

// Only marks the loaded surfaces as outdated; the reading waits for the next Play.
void HuxSurfMovieDlg::inputDatasetChanged() { m_reloadNeeded = true; }

// Replaces the loaded surfaces with those matching the current inputs. Returns false when nothing
// is to be played, because the times are reversed or the user cancelled; database errors leave as
// exceptions for moviePlay to handle. In all these cases m_reloadNeeded stays set.
bool HuxSurfMovieDlg::loadSurfaces()
{
  // The message has a single button: it announces the reload and offers no way to keep the old
  // movie.
  if (!m_surfaces.isEmpty()) {
    HuxMessage m;
    m.kind = HuxMessage::Warning;
    m.title = tr("Stop Current Movie");
    m.text = tr("Input dataset has been changed, surface movie has to be reloaded.");
    m.buttons = QStringList{tr("Yes")};
    if (m_hooks.message && m_hooks.message(m) == 0)
      movieReset();
  }
  // The old surfaces leave the view before their data is dropped. Tags go too, as they are ids
  // from the earlier load.
  movieReset();
  m_surfaces.clear();
  m_tagged.clear();
  HuxScanRequest request;
  request.dataset = m_surfaceDataset->text();
  request.brickCube = m_object.is_a(DBaseSeismicBrickCube::staticTypeName());
  request.startTime = m_startTime->text().toDouble();
  request.endTime = m_endTime->text().toDouble();
  request.interval = m_surfaceInterval->text().toInt();
  request.minimumSize = m_sizeFilter->text().toInt();
  request.bottomToTop = m_order->currentIndex() == 0;
  if (request.startTime > request.endTime) {
    inform(tr("The starting time lies after the ending time: no surface is loaded."));
    return false;
  }
  // The slider covers exactly the requested times. This may move its value and so call
  // timeSliderMoved, which finds an empty list here; the index is set again after loading.
  m_slider->setRange(int(request.startTime), int(request.endTime));
  int found = 0;
  {
    HuxScopedDatabase db(m_object);
    db.open(false);
    // The dialog is modal to the scan and lets events run, so the user can cancel.
    QProgressDialog progress(tr("Surface Loading"), tr("Cancel"), 1, 1, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Blocks moviePlay while the progress dialog lets events run, so a second load cannot start
    // inside this one. It must be cleared on the exception path too, or Play would stay dead.
    m_loading = true;
    try {
      // The number of rows is known only once the scan reports it, so the maximum is set on each
      // call. The index is raised to at least 1, the bar's minimum. The callback returns false
      // once the user has cancelled.
      m_surfaces = HuxSurfaceScanList::load(db, request, [&progress](int index, int rows) {
        progress.setMaximum(rows);
        progress.setValue(std::max(1, index));
        return !progress.wasCanceled();
      }, &found);
    } catch (...) {
      m_loading = false;
      throw;
    }
    m_loading = false;
    if (progress.wasCanceled()) {
      // What was read stays; the next Play loads again.
      m_status->showMessage(tr("Loading cancelled: %1 of %2 Surfs Loaded").arg(m_surfaces.size()).arg(found));
      return false;
    }
    progress.setValue(progress.maximum());
  }
  m_status->showMessage(tr("%1 Surfs Loaded").arg(found));
  // Cleared only after a complete load, so that every earlier exit makes the next Play read again.
  m_reloadNeeded = false;
  m_currentIndex = -1;
  // The slider starts at the end the movie starts from: the latest time for bottom to top, the
  // earliest otherwise.
  m_slider->setValue(request.bottomToTop ? m_slider->maximum() : m_slider->minimum());
  return true;
}

// Turns the n key in the 3D view on or off for this dialog. The old connection is dropped first,
// so repeated calls with true still leave just one and a key press steps one attribute.
void HuxSurfMovieDlg::listenToCursor(bool on)
{
  disconnect(m_cursorConnection);
  if (on) {
    m_cursorConnection = connect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxSurfMovieDlg::keyPressed);
    activeKvCursor()->listen(this, tr("Surface Scan"), tr("n shows the next attribute of the surface"));
  } else {
    activeKvCursor()->release(this);
  }
}

// Sets the buttons for pausing or playing; the icon shows what the next click on Play would do.
// Stepping and tagging are open only while paused. Pausing stops the timer, but starting it is
// left to moviePlay.
void HuxSurfMovieDlg::setPaused(bool paused)
{
  m_play->setIcon(QIcon(paused ? QStringLiteral(":/ftplay") : QStringLiteral(":/ftpause")));
  for (QToolButton* b : {m_stepBack, m_stepForward, m_tag})
    b->setEnabled(paused);
  if (paused)
    m_timer.stop();
}

// Acts as both Play and Pause. The timer starts only when an up-to-date list of surfaces is there,
// and play goes on from m_currentIndex, so resuming after a pause does not start over.
void HuxSurfMovieDlg::moviePlay()
{
  if (m_loading)
    return;
  if (m_object.isNull() || m_surfaceDataset->text().isEmpty()) {
    inform(tr("No projects or surface database loaded"));
    return;
  }
  // A second Play while playing pauses: there is only ever one timer.
  if (m_timer.isActive()) {
    setPaused(true);
    listenToCursor(true);
    return;
  }
  bool loaded = true;
  huxGuarded(m_hooks, windowTitle(), [&] {
    if (m_reloadNeeded)
      loaded = loadSurfaces();
  });
  // If loading throws, loaded is still true, but m_reloadNeeded is still set; both have to be
  // checked.
  if (!loaded || m_reloadNeeded)
    return;
  listenToCursor(false);
  setPaused(false);
  for (QToolButton* b : {m_speedUp, m_slowDown, m_stop, m_loop, m_highlight})
    b->setEnabled(true);
  // The first surface appears after one interval, not at once.
  m_timer.start(m_interval->value());
}

// One timer tick. With three surfaces the ticks show index 0, 1 and 2. The fourth either ends the
// movie or, with Loop checked, resets the index to -1 and shows 0 in the same tick. An empty list
// ends the movie at once.
void HuxSurfMovieDlg::playStep()
{
  if (m_currentIndex >= m_surfaces.size() - 1) {
    if (m_loop->isChecked() && !m_surfaces.isEmpty()) {
      movieReset();
    } else {
      resetMovieState();
      return;
    }
  }
  // Read at each tick, so a new maximum takes effect while playing.
  m_queue->setMaxLength(m_maxSurfaces->value());
  ++m_currentIndex; // always forward while playing
  displayCurrentSurface();
}

// The loaded surfaces are kept, so the next Play starts from the beginning without reading them
// again unless an input has changed.
void HuxSurfMovieDlg::movieStop()
{
  if (m_timer.isActive())
    setPaused(true);
  resetMovieState();
}

// Swaps the meaning of the two step buttons and empties the view; a second click swaps them back.
// Playing does not use m_stepDirection.
void HuxSurfMovieDlg::movieBackward()
{
  m_queue->clear();
  m_stepDirection = -m_stepDirection;
}

void HuxSurfMovieDlg::movieSpeedUp()
{
  // The timer follows through the spin box's valueChanged. Halving cuts off fractions, so 10 goes
  // to 5, 2 and 1; a further click asks for 0, which the box raises to its minimum of 1.
  m_interval->setValue(int(m_interval->value() * 0.5));
}

void HuxSurfMovieDlg::movieSlowDown()
{
  m_interval->setValue(m_interval->value() * 2);
}

// Empties the view and forgets the position but keeps the loaded surfaces, so playing can start
// over at once.
void HuxSurfMovieDlg::movieReset()
{
  removeDisplay(m_boundary);
  removeDisplay(m_contours);
  m_queue->clear();
  m_currentIndex = -1;
}

void HuxSurfMovieDlg::movieStepForward()
{
  // May leave the list at either end; displayCurrentSurface brings the index back into range. From
  // -1 a forward step shows surface 0.
  m_currentIndex += m_stepDirection;
  displayCurrentSurface();
}

void HuxSurfMovieDlg::movieStepBackward()
{
  m_currentIndex -= m_stepDirection;
  displayCurrentSurface();
}

// Adds the surface on show to the tag dialog, which is created at the first tag and used again for
// later ones.
void HuxSurfMovieDlg::tagCurrentSurface()
{
  if (m_currentIndex < 0 || m_currentIndex >= m_surfaces.size())
    return;
  // Tags are ids of one dataset: the dialog kept for another would look the
  // new ids up in its own dataset, and act on the wrong rows.
  if (m_tagDialog && (m_tagDialog->dataset() != m_surfaceDataset->text() || !m_tagDialog->seismicObject().equal(m_object))) {
    m_tagDialog->deleteLater();
    // Cleared at once, although the deletion comes later, so that the next block creates a dialog
    // for the current dataset.
    m_tagDialog = nullptr;
    m_tagged.clear();
  }
  if (!m_tagDialog) {
    m_tagDialog = new HuxSurfaceProcessor(m_object, m_surfaceDataset->text(), m_tagged, this);
    m_tagDialog->setDialogHooks(m_hooks);
  } else {
    // The dialog's own list is the starting point, so ids it no longer holds do not come back with
    // the next tag.
    m_tagged = m_tagDialog->listedIds();
  }
  const HuxScanSurface& current = m_surfaces[m_currentIndex];
  m_tagged << current.id;
  m_tagDialog->loadTaggedSurfaces(m_tagged);
  m_tagDialog->show();
  m_status->showMessage(tr("Tag %1").arg(current.name));
}

void HuxSurfMovieDlg::processTagedSurfaces()
{
  if (m_tagged.isEmpty())
    return;
  // Each call opens a separate dialog, which deletes itself when closed.
  m_processDialog = new HuxSurfaceProcessor(m_object, m_surfaceDataset->text(), m_tagged, this);
  m_processDialog->setAttribute(Qt::WA_DeleteOnClose);
  m_processDialog->setDialogHooks(m_hooks);
  m_processDialog->show();
}

// Picks the surface for the time but draws nothing: the next tick or step goes on from the new
// index. It also runs when code moves the slider, except from displayCurrentSurface, which blocks
// the signal.
void HuxSurfMovieDlg::timeSliderMoved(int time)
{
  m_clock->display(time);
  QList<double> starts;
  for (const HuxScanSurface& s : m_surfaces)
    starts << s.startTime;
  m_currentIndex = HuxSurfaceScanList::indexForTime(starts, time, m_currentIndex);
}

// Draws the current surface again with or without contours. Drawing pushes it onto the queue once
// more, so its present entry is popped first; otherwise it would stand there twice.
void HuxSurfMovieDlg::contourStateToggled(bool)
{
  if (m_surfaces.isEmpty())
    return;
  m_queue->popBack();
  displayCurrentSurface();
}

// Stops the movie, gives the cursor back and frees the surfaces. The dialog object may be shown
// again, so m_reloadNeeded makes the next Play read them anew.
void HuxSurfMovieDlg::movieClose()
{
  m_timer.stop();
  listenToCursor(false);
  m_surfaces.clear();
  movieReset();
  m_reloadNeeded = true;
  accept();
}

// Refuses the window's own close and points to the Close button, because the clean-up is done in
// movieClose.
void HuxSurfMovieDlg::closeEvent(QCloseEvent* event)
{
  inform(tr("Please click on the close button to exit this dialog"));
  event->ignore();
}

// Answers the cursor's signal from the 3D view. The signal carries no key, so the key code is read
// from the interactor; without one, 0 is passed and nothing happens.
void HuxSurfMovieDlg::keyPressed()
{
  if (!activeKvCursor()->listensTo(this))
    return;
  vtkRenderWindowInteractor* interactor = activeInteractor();
  attributeStep(interactor ? interactor->GetKeyCode() : 0);
}

void HuxSurfMovieDlg::keyPressEvent(QKeyEvent* event)
{
  // Lets n work while the dialog has the focus. The code is also written to the interactor, where
  // a press in the 3D view would leave it; without an interactor the step is still made.
  if (event->key() == Qt::Key_N) {
    vtkRenderWindowInteractor* interactor = activeInteractor();
    if (interactor)
      interactor->SetKeyCode('n');
    attributeStep(interactor ? interactor->GetKeyCode() : 'n');
  }
  QDialog::keyPressEvent(event);
}

void HuxSurfMovieDlg::attributeStep(char keyCode)
{
  if (m_object.isNull() || keyCode != 'n' || m_displayType->currentIndex() != Map || m_attribute->count() == 0 ||
      m_surfaces.isEmpty())
    return;
  // Wraps around: with three attributes, index 2 is followed by 0. The surface's entry is popped
  // because it is drawn and pushed again in the new attribute.
  m_attribute->setCurrentIndex((m_attribute->currentIndex() + 1) % m_attribute->count());
  m_queue->popBack();
  displayCurrentSurface();
}

void HuxSurfMovieDlg::resetMovieState()
{
  m_timer.stop();
  // Stopped, not paused: nothing is redrawn from the 3D view.
  listenToCursor(false);
  m_stepDirection = 1;
  m_tagged.clear();
  setPaused(true);
  m_play->setEnabled(true);
  m_backward->setChecked(false);
  m_highlight->setChecked(false);
  // Must follow setPaused(true), which has just enabled the step and tag buttons. moviePlay and
  // the next pause enable them again.
  for (QToolButton* b : {m_speedUp, m_slowDown, m_stop, m_stepForward, m_stepBack, m_tag, m_loop, m_highlight})
    b->setEnabled(false);
  m_slider->setValue(m_order->currentIndex() == 0 ? m_slider->maximum() : m_slider->minimum());
  // Comes after the slider is set, because timeSliderMoved may have picked an index from the new
  // position; this puts it back to -1.
  movieReset();
}

// Draws the surface at m_currentIndex with everything that belongs to it and brings slider, clock
// and status line up to date. Playing, stepping and changes of attribute or contours all end here.
void HuxSurfMovieDlg::displayCurrentSurface()
{
  if (m_surfaces.isEmpty())
    return;
  // With five surfaces, -1 becomes 0 and 5 becomes 4, so callers may step past either end. The
  // empty list is ruled out above, as it has no valid index.
  m_currentIndex = std::max(0, std::min(m_currentIndex, int(m_surfaces.size()) - 1));
  const HuxScanSurface& current = m_surfaces[m_currentIndex];
  const double angle = cubeRotationAngle(m_object);
  auto raster = boost::make_shared<GridData>(current.grid);
  raster->setRotationAngleDegrees(angle);
  {
    // Without the block, timeSliderMoved would search the index again from a time cut to whole
    // milliseconds and could land on another surface.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(current.startTime));
  }
  PropHolder holder;
  const QString attribute = m_attribute->currentText();
  // A surface that lacks the chosen attribute is drawn in one colour instead, taken from the same
  // source as the cyclic colours.
  if (m_displayType->currentIndex() == Map && current.grid->GetPointData()->GetArray(attribute.toUtf8().constData())) {
    displayRasterAttribute(raster, holder, attribute, ColorTableModel::instance()->cTable(m_colourTable->currentIndex()));
  } else {
    const QColor colour = m_displayType->currentIndex() == Monochrome ? m_colour->get_color() : KvVtkDisplay::getColor(true);
    displayRaster(raster, holder, &colour);
  }
  // An empty holder means that nothing was drawn, so there is nothing to queue.
  if (holder)
    m_queue->push(holder);
  if (m_highlight->isChecked())
    displayGridBoundary(current.grid, m_boundary, angle);
  if (m_contourGroup->isChecked()) {
    vtkSmartPointer<vtkPolyData> lines;
    try {
      lines = m_contourType->currentIndex() == 0
                  ? hostContourDataSet(current.grid, QStringLiteral("n"), m_levels->currentText().toInt())
                  : hostOrthoLines(current.grid, m_frequency->value());
    } catch (const std::exception& e) {
      // Said once: contours stay off until the user asks again.
      const QSignalBlocker block(m_contourGroup);
      // With its signal let through, this would call contourStateToggled, which would draw the
      // surface again from inside this call.
      m_contourGroup->setChecked(false);
      removeDisplay(m_contours);
      // Pauses as a second Play would, so that no further ticks run while the message is open.
      if (m_timer.isActive()) {
        setPaused(true);
        listenToCursor(true);
      }
      HuxMessage m;
      m.kind = HuxMessage::Warning;
      m.title = windowTitle();
      m.text = QString::fromLocal8Bit(e.what());
      if (m_hooks.message)
        m_hooks.message(m);
    }
    const QColor colour = m_contourColour->get_color();
    displayGridLines(lines, current.grid, m_contours, angle, &colour, m_contourWidth->value());
  } else {
    removeDisplay(m_contours);
  }
  // One rendering after all the changes, so surface, boundary and contours appear together.
  renderActive();
  // Set here because the blocked slider did not pass the time on. The status counts from one:
  // index 0 of five surfaces reads 1/5.
  m_clock->display(current.startTime);
  m_status->showMessage(
      tr("Current %1, %2/%3").arg(current.name).arg(m_currentIndex + 1).arg(m_surfaces.size()));
}

} // namespace Kalvor
