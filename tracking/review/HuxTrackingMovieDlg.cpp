/*
 * Lets the user pick a cube, a tracking type and a dataset, loads the chosen slices into m_slices
 * and plays them in the host's 3D view. The choices have to come in that order, because changing
 * an earlier one locks the load button or the film controls until the later ones are made again.
 * Timer ticks and the two step buttons all end in step, which moves m_film and calls
 * showCurrentSlice; the slider sets the index itself. Each slice drawn goes into m_queue while
 * m_slices keeps the data, so displays can be cleared without another load.
 */
#include "HuxTrackingMovieDlg.h"

#include "HuxTrackingParameters.h"

#include "ColorPaletteWidget.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "HuxDatasetParameters.h"
#include "HuxScopedDatabase.h"
#include "HuxTrackingScanLoader.h"
#include "KvHostData.h"
#include "ProgressBar.h"
#include "Projects.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"
#include "HuxDisplay.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <vtkPropCollection.h>

namespace Kalvor {

namespace {

// Made without a parent: the layout it is added to later hands it to its group box, which then
// deletes it.
QPushButton* iconButton(const char* icon)
{
  auto* b = new QPushButton(QIcon(QString::fromLatin1(icon)), QString());
  return b;
}

// The range has to be set before the value, since a new QSpinBox would clip it to its default 0 to
// 99. No slot runs for this value, because the caller can connect only after the return.
QSpinBox* spin(int min, int max, int value, const QString& tip)
{
  auto* s = new QSpinBox;
  s->setRange(min, max);
  s->setValue(value);
  s->setToolTip(tip);
  return s;
}

} // namespace

HuxTrackingMovieDlg::HuxTrackingMovieDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_slices(vtkSmartPointer<vtkCollection>::New())
{
  hooks = HuxDialogHooks::modal(this);
  setWindowTitle(tr("HUX Tracking Scan"));
  buildWidgets();
  layoutWidgets();
  connect(&m_timer, &QTimer::timeout, this, &HuxTrackingMovieDlg::updateDisplay);
  // Reads the spin boxes and sets the slider, so it can only run once buildWidgets has made them.
  rewind();
  // The spin boxes got their first values before their signals were connected, so the queue,
  // created with a length of 1000, and the timer have to be given them by hand here.
  m_queue.setMaxLength(m_maximum->value());
  m_timer.setInterval(m_interval->value());
}

HuxTrackingMovieDlg::~HuxTrackingMovieDlg() = default;

void HuxTrackingMovieDlg::buildWidgets()
{
  m_seismicEdit = new QLineEdit;
  m_seismicBrowse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"));
  m_seismicBrowse->setToolTip(tr("Select seismic dataset from project"));
  m_typeCombo = new QComboBox;
  // The item data is the type number that ends up in m_type and in the loader: 0 and 1 select
  // straight slices, 2 and 3 the diagonals.
  m_typeCombo->addItem(tr("INLINE TRACKING"), 0);
  m_typeCombo->addItem(tr("CROSSLINE TRACKING"), 1);
  m_typeCombo->addItem(tr("INLINE DIAGONAL TRACKING"), 2);
  m_typeCombo->addItem(tr("CROSSLINE DIAGONAL TRACKING"), 3);
  m_datasetEdit = new QLineEdit;
  // Read-only for the user: the dataset browser fills it, and loadData takes its text as the name
  // of the dataset to read.
  m_datasetEdit->setEnabled(false);
  m_datasetBrowse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QStringLiteral("Browse"));
  m_datasetBrowse->setToolTip(tr("Select tracking dataset from project"));
  m_start = new QSpinBox;
  m_end = new QSpinBox;
  m_load = new QPushButton(QStringLiteral("Load Data"));
  m_load->setEnabled(false);
  m_status = new QStatusBar;
  m_maximum = spin(1, 50000, 10, tr("maximum number of trackings displayed in the windows at the same time"));
  m_step = spin(1, 10000, 10, tr("tracking interval between trackings display"));
  // Never placed: owned by the dialog only so that it is released with it.
  m_step->setParent(this);
  m_step->hide();
  m_interval = spin(1, 10000, 10, tr("time interval between surfaces display"));
  m_interval->setSuffix(tr(" ms"));
  m_order = new QComboBox;
  m_order->addItems({tr("Min->Max"), tr("Max->Min")});
  m_displayType = new QComboBox;
  m_displayType->addItems({tr("Monochrome"), tr("Cyclic"), tr("Map")});
  m_stack = new QStackedWidget;
  m_colour = new ColorPaletteWidget;
  m_colour->set_color(QColor(255, 255, 0));
  // The pages follow the order of m_displayType, whose index selects the page directly: the colour
  // chooser for Monochrome, then an empty page for each of the other two. A new display type needs
  // a page at the same position.
  m_stack->addWidget(m_colour);
  m_stack->addWidget(new QWidget);
  m_stack->addWidget(new QWidget);
  m_slider = new QSlider(Qt::Horizontal);
  m_number = new QLCDNumber;
  QPalette palette = m_number->palette();
  palette.setColor(QPalette::Active, QPalette::Light, Qt::black);
  palette.setColor(QPalette::Active, QPalette::Dark, Qt::black);
  m_number->setPalette(palette);
  m_play = iconButton(":/ftplay");
  m_faster = iconButton(":/ftplus");
  m_slower = iconButton(":/ftminus");
  m_loop = iconButton(":/ftloop");
  m_loop->setCheckable(true);
  m_backward = iconButton(":/goto_first_command");
  m_backward->setShortcut(Qt::Key_Left);
  m_backward->setEnabled(false);
  m_forward = iconButton(":/goto_last_command");
  m_forward->setShortcut(Qt::Key_Right);
  m_forward->setEnabled(false);
  m_clear = new QPushButton(tr("Clear"));

  connect(m_seismicBrowse, &QPushButton::clicked, this, &HuxTrackingMovieDlg::seismicDatasetBrowserClicked);
  connect(m_typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &HuxTrackingMovieDlg::trackingTypeChanged);
  // A change of dataset, start, end or step means that the loaded slices no longer match the
  // input, so reloadNeeded locks the film controls until loadData unlocks them.
  connect(m_datasetEdit, &QLineEdit::textChanged, this, &HuxTrackingMovieDlg::reloadNeeded);
  connect(m_datasetBrowse, &QPushButton::clicked, this, &HuxTrackingMovieDlg::trackingDatasetBrowserClicked);
  for (QSpinBox* s : {m_start, m_end, m_step})
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxTrackingMovieDlg::reloadNeeded);
  connect(m_load, &QPushButton::clicked, this, &HuxTrackingMovieDlg::loadData);
  connect(m_maximum, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxTrackingMovieDlg::maxTrackingsChanged);
  connect(m_interval, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxTrackingMovieDlg::timeIntervalChanged);
  connect(m_order, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HuxTrackingMovieDlg::movieTurn);
  connect(m_displayType, QOverload<int>::of(&QComboBox::currentIndexChanged), m_stack,
          &QStackedWidget::setCurrentIndex);
  connect(m_slider, &QSlider::valueChanged, this, &HuxTrackingMovieDlg::sliderValueChanged);
  connect(m_play, &QPushButton::clicked, this, &HuxTrackingMovieDlg::moviePlay);
  connect(m_faster, &QPushButton::clicked, this, &HuxTrackingMovieDlg::movieSpeedUp);
  connect(m_slower, &QPushButton::clicked, this, &HuxTrackingMovieDlg::movieSlowDown);
  connect(m_backward, &QPushButton::clicked, this, &HuxTrackingMovieDlg::movieStepBackward);
  connect(m_forward, &QPushButton::clicked, this, &HuxTrackingMovieDlg::movieStepForward);
  connect(m_clear, &QPushButton::clicked, this, &HuxTrackingMovieDlg::movieReset);
}

void HuxTrackingMovieDlg::layoutWidgets()
{
  auto* input = new QGroupBox(tr("Input"));
  auto* inputGrid = new QGridLayout(input);
  inputGrid->addWidget(new QLabel(tr("Seismic Dataset:")), 0, 0);
  inputGrid->addWidget(m_seismicEdit, 0, 1);
  inputGrid->addWidget(m_seismicBrowse, 0, 2);
  inputGrid->addWidget(new QLabel(tr("Tracking Dataset Type:")), 1, 0);
  inputGrid->addWidget(m_typeCombo, 1, 1);
  inputGrid->addWidget(new QLabel(tr("Tracking Dataset:")), 2, 0);
  inputGrid->addWidget(m_datasetEdit, 2, 1);
  inputGrid->addWidget(m_datasetBrowse, 2, 2);
  inputGrid->addWidget(new QLabel(tr("Starting Tracking Slice:")), 3, 0);
  inputGrid->addWidget(m_start, 3, 1);
  inputGrid->addWidget(new QLabel(tr("Ending Tracking Slice:")), 4, 0);
  inputGrid->addWidget(m_end, 4, 1);
  inputGrid->addWidget(m_load, 5, 1);
  inputGrid->addWidget(m_status, 6, 0, 1, 3);

  m_displayGroup = new QGroupBox(tr("Display Parameters"));
  auto* displayGrid = new QGridLayout(m_displayGroup);
  displayGrid->addWidget(new QLabel(tr("Maximum trackings Number:")), 0, 0);
  displayGrid->addWidget(m_maximum, 0, 1);
  displayGrid->addWidget(new QLabel(tr("Initial Display Time Interval:")), 1, 0);
  displayGrid->addWidget(m_interval, 1, 1);
  displayGrid->addWidget(new QLabel(tr("Display Order:")), 2, 0);
  displayGrid->addWidget(m_order, 2, 1);
  displayGrid->addWidget(new QLabel(tr("Display Type:")), 3, 0);
  displayGrid->addWidget(m_displayType, 3, 1);
  displayGrid->addWidget(m_stack, 4, 0, 1, 2);

  m_sliderGroup = new QGroupBox;
  m_sliderGroup->setFlat(true);
  auto* sliderRow = new QHBoxLayout(m_sliderGroup);
  sliderRow->addWidget(m_slider);
  sliderRow->addWidget(m_number);
  m_buttonGroup = new QGroupBox;
  m_buttonGroup->setFlat(true);
  auto* buttonRow = new QHBoxLayout(m_buttonGroup);
  for (QPushButton* b : {m_play, m_faster, m_slower, m_loop, m_backward, m_forward, m_clear})
    buttonRow->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(input);
  layout->addWidget(m_displayGroup);
  layout->addWidget(m_sliderGroup);
  layout->addWidget(m_buttonGroup);
  // There is nothing to play yet; loadData enables these groups after a load.
  setDisplayGroupsEnabled(false);
}

void HuxTrackingMovieDlg::guarded(const std::function<void()>& work)
{
  huxGuarded(hooks, QStringLiteral("kalvor"), work);
}

void HuxTrackingMovieDlg::setDisplayGroupsEnabled(bool enabled)
{
  m_displayGroup->setEnabled(enabled);
  m_sliderGroup->setEnabled(enabled);
  m_buttonGroup->setEnabled(enabled);
}

void HuxTrackingMovieDlg::seismicDatasetBrowserClicked()
{
  guarded([this] {
    // Switched off before anything can return, so loading stays locked on every way out of here,
    // even a cancelled one, until a tracking dataset is chosen again.
    m_load->setEnabled(false);
    HuxMessage m;
    m.title = QStringLiteral("kalvor");
    if (Projects::empty()) {
      m.text = QStringLiteral("No projects loaded");
      hooks.message(m);
      return;
    }
    const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
    if (!choice.valid || choice.project.isEmpty())
      return;
    if (!choice.ref.is_a(dbase_typename<DBaseSeismicCube>()) &&
        !choice.ref.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
      m.kind = HuxMessage::Warning;
      m.text = QStringLiteral("You did not select a seismic dataset.\n") + QStringLiteral("Selection cancelled");
      hooks.message(m);
      return;
    }
    m_object = choice.ref;
    m_seismicEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
    m_datasetEdit->clear();
    // Clearing the edit calls this through textChanged only if it held text, so the explicit call
    // covers the case where it was already empty.
    reloadNeeded();
  });
}

// Drops the dataset because it was chosen for the former type. m_type itself is not touched here:
// it is read from the combo box when the next dataset is chosen, so type and dataset change
// together.
void HuxTrackingMovieDlg::trackingTypeChanged()
{
  m_load->setEnabled(false);
  setDisplayGroupsEnabled(false);
  m_datasetEdit->clear();
}

void HuxTrackingMovieDlg::trackingDatasetBrowserClicked()
{
  guarded([this] {
    if (m_object.null())
      return;
    m_type = m_typeCombo->currentData().toInt();
    QString dataset;
    if (!hooks.chooseDataset(m_object, m_type, dataset))
      return;
    if (m_slices->GetNumberOfItems() > 0) {
      HuxMessage m;
      m.kind = HuxMessage::Warning;
      m.title = QStringLiteral("Stop Current Movie");
      m.text = QStringLiteral("There is another tracking movie opened.\n'Yes' will stop current movie. ");
      m.buttons = QStringList{QStringLiteral("Yes"), QStringLiteral("Cancel")};
      // The answer is the position of the button in the list above, so 0 is Yes.
      if (hooks.message(m) == 0) {
        // The slices have to go before rewind: it may move the slider, whose signal runs
        // showCurrentSlice, and a slice still present would be put back into the queue just
        // cleared.
        m_slices->RemoveAllItems();
        m_queue.clear();
        rewind();
      }
    }
    m_datasetEdit->setText(dataset);
    HuxScopedDatabase db(m_object);
    db.open(false);
    const HuxTrackingParameters params = HuxTrackingParameters::fromText(db.parameters(dataset));
    int start = 0, end = 0, step = 0;
    // A stored step of 0 or less counts as 1, because the loader divides by the inline step and
    // multiplies by both.
    m_inlineStep = std::max(1, params.inlines.step);
    m_crosslineStep = std::max(1, params.crosslines.step);
    // Start, end and step belong to the axis the film runs along: crosslines for type 1, inlines
    // for the others. The diagonals also need the crossline range, because they begin along two
    // edges of the cube.
    if (m_type == 1) {
      start = params.crosslines.start;
      end = params.crosslines.end;
      step = params.crosslines.step;
      m_film.indexStep = 1;
    } else if (m_type >= 0 && m_type <= 3) {
      start = params.inlines.start;
      end = params.inlines.end;
      step = params.inlines.step;
      m_film.indexStep = 1;
      if (m_type == 0 && params.hasExtraStep)
        m_film.indexStep = params.extraStep;
      if (m_type >= 2) {
        m_crosslineStart = params.crosslines.start;
        m_crosslineEnd = params.crosslines.end;
      }
    } else {
      return;
    }
    // The ranges come before the values, as a start of 1200 would be clipped by the range of the
    // dataset shown before.
    m_start->setRange(start, end);
    m_end->setRange(start, end);
    m_start->setValue(start);
    m_end->setValue(end);
    m_step->setValue(step);
    m_step->setSingleStep(step);
    m_slider->setRange(start, end);
    m_slider->setSingleStep(step);
    // Needed besides the signals above, which stay silent when the new dataset has the same name
    // and numbers as the last one.
    setDisplayGroupsEnabled(false);
    m_load->setEnabled(true);
  });
}

void HuxTrackingMovieDlg::timeIntervalChanged() { m_timer.setInterval(m_interval->value()); }

void HuxTrackingMovieDlg::reloadNeeded() { setDisplayGroupsEnabled(false); }

void HuxTrackingMovieDlg::maxTrackingsChanged() { m_queue.setMaxLength(m_maximum->text().toInt()); }

// Stepping by hand is offered only while the timer rests, so a click cannot compete with a tick.
// The play icon is not updated here; callers run timerChanged afterwards.
void HuxTrackingMovieDlg::toggleTimer()
{
  if (m_timer.isActive()) {
    m_timer.stop();
    m_backward->setEnabled(true);
    m_forward->setEnabled(true);
  } else {
    m_timer.start();
    m_backward->setEnabled(false);
    m_forward->setEnabled(false);
  }
}

void HuxTrackingMovieDlg::moviePlay()
{
  if (m_object.null())
    return;
  toggleTimer();
  timerChanged();
}

// Derives the icon from the timer's state, so it has to be called after the timer was started or
// stopped, not before.
void HuxTrackingMovieDlg::timerChanged()
{
  m_play->setIcon(QIcon(m_timer.isActive() ? QStringLiteral(":ftpause") : QStringLiteral(":ftplay")));
}

// Works through the spin box, whose signal passes the new interval to the timer. Halving runs 10,
// 5, 2, 1 and stays there, because the 0 that follows is clipped to the minimum of 1.
void HuxTrackingMovieDlg::movieSpeedUp() { m_interval->setValue(m_interval->value() / 2); }

// Doubling ends at the spin box's maximum of 10000 ms. It does not always undo a halving: 5
// becomes 2, and then 4.
void HuxTrackingMovieDlg::movieSlowDown() { m_interval->setValue(m_interval->value() * 2); }

// Empties only the queue of displays. The slices, the position and the timer stay as they are, so
// a running film goes on from where it was.
void HuxTrackingMovieDlg::movieReset() { m_queue.clear(); }

// Changes the direction but not the position, so a running film turns round at the current slice.
// The comparison relies on the item having been added with the same translated text.
void HuxTrackingMovieDlg::movieTurn() { m_direction = m_order->currentText() == tr("Min->Max") ? 1 : -1; }

void HuxTrackingMovieDlg::step(bool forward)
{
  guarded([this, forward] {
    // Read at each step, so pressing the loop button takes effect in the middle of a film.
    m_film.loop = m_loop->isChecked();
    const int count = m_slices->GetNumberOfItems();
    if (m_film.move(forward, count))
      showCurrentSlice();
    if (m_film.wrap(forward, count)) {
      m_timer.stop();
      timerChanged();
    }
  });
}

void HuxTrackingMovieDlg::movieStepForward() { step(true); }

void HuxTrackingMovieDlg::movieStepBackward() { step(false); }

// A tick follows the chosen display order, whereas the step buttons go forward or backward
// whatever that order is.
void HuxTrackingMovieDlg::updateDisplay() { step(m_direction > 0); }

void HuxTrackingMovieDlg::showCurrentSlice()
{
  const int count = m_slices->GetNumberOfItems();
  // The index can lie outside the collection, for example -1 after a rewind in descending order
  // with nothing loaded; poly is then null and nothing is drawn.
  vtkPolyData* poly = m_film.index >= 0 && m_film.index < count
                          ? vtkPolyData::SafeDownCast(m_slices->GetItemAsObject(m_film.index))
                          : nullptr;
  // An entry without points, as a bricked cube gives for a line without tracks, draws nothing, but
  // the slider and the number below still move on to it.
  if (poly && poly->GetNumberOfPoints() > 0) {
    PropHolder holder;
    const QString type = m_displayType->currentText();
    if (type == tr("Monochrome")) {
      const QColor colour = m_colour->get_color();
      displayDataSet(poly, holder, &colour, 1);
    } else if (type == tr("Map")) {
      displayDataSetScalars(poly, holder, tr("TIME"));
    } else {
      const QColor yellow(Qt::yellow);
      displayDataSet(poly, holder, &yellow, 1);
    }
    Mhi(QStringLiteral("tracklines"), poly, 0);
    m_queue.push(holder);
    if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
      if (vtkRenderWindow* window = renderer->GetRenderWindow())
        window->Render();
  }
  const int value = m_start->value() + m_step->value() * m_film.index;
  {
    // Without the blocker the new value would run sliderValueChanged, which calls this method
    // again and would queue the same slice twice.
    QSignalBlocker block(m_slider);
    m_slider->setValue(value);
  }
  m_number->display(value);
}

// Snaps the slider to the nearest film position at or below it. With start 100, end 200 and step
// 10, a slider at 137 gives index 3 and moves back to 130. The slider spans the whole dataset
// while start and end may be narrower, so its value is first limited to them: with start 120, a
// slider at 105 gives index 0.
void HuxTrackingMovieDlg::sliderValueChanged()
{
  const int start = m_start->value();
  const int step = std::max(1, m_step->value());
  const int v = std::max(m_slider->value(), start);
  const int b = std::min(m_end->value(), v);
  m_film.index = (b - start) / step;
  {
    QSignalBlocker block(m_slider);
    m_slider->setValue(start + step * m_film.index);
  }
  m_number->display(b);
  showCurrentSlice();
}

void HuxTrackingMovieDlg::rewind()
{
  m_play->setIcon(QIcon(QStringLiteral(":ftplay")));
  m_play->setEnabled(true);
  m_backward->setEnabled(false);
  m_forward->setEnabled(false);
  // The slider is not blocked here, so a changed value runs sliderValueChanged, which sets the
  // index too. The index is therefore assigned after the slider in both branches. In descending
  // order it becomes -1 when there are no slices.
  if (m_direction == 1) {
    m_slider->setValue(m_start->value());
    m_film.index = 0;
  } else {
    m_slider->setValue(m_end->value());
    m_film.index = m_slices->GetNumberOfItems() - 1;
  }
}

void HuxTrackingMovieDlg::loadData()
{
  guarded([this] {
    // Emptied first, so that a load which fails or is given up leaves no slices of the former
    // dataset among the new ones.
    m_slices->RemoveAllItems();
    HuxScopedDatabase db(m_object);
    db.open(false);
    HuxTrackingScanLoader loader;
    loader.dataset = m_datasetEdit->text();
    loader.type = m_type;
    loader.start = m_start->text().toInt();
    loader.end = m_end->text().toInt();
    loader.step = m_step->text().toInt();
    loader.crosslineStart = m_crosslineStart;
    loader.crosslineEnd = m_crosslineEnd;
    loader.inlineStep = m_inlineStep;
    loader.crosslineStep = m_crosslineStep;
    // A bricked cube keeps its trackings per brick, so the pieces of a slice have to be joined
    // with the help of the brick grid; otherwise each slice is read under its own id.
    if (m_object.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
      if (!loadBricks(db, loader))
        return;
    } else {
      for (const auto& poly : loader.load(db, [this](const QString& id) {
             m_status->showMessage(QStringLiteral("Loading %1").arg(id));
           }))
        m_slices->AddItem(poly);
    }
    m_status->showMessage(QStringLiteral("%1 Tracking lines Loaded").arg(m_slices->GetNumberOfItems()));
    db.close();
    setDisplayGroupsEnabled(true);
    if (!m_object.null()) {
      toggleTimer();
      timerChanged();
    }
  });
}

// Expects m_object to be a brick cube, which loadData has checked. Returns false only when the
// brick file cannot be read; a cancelled load returns true and keeps what was collected so far.
bool HuxTrackingMovieDlg::loadBricks(HuxDatabase& db, const HuxTrackingScanLoader& loader)
{
  const DBaseRef<DBaseSeismicBrickCube> cube(m_object);
  std::shared_ptr<Streamer3DGridReader> reader;
  // Used for the diagonal types, which get no reader: the loader does not look at the grid for
  // them, but the reference below still needs an object.
  Streamer3DGridBase noBricks;
  if (loader.type == 0 || loader.type == 1) {
    reader = cube->get_brick_reader();
    if (!reader) {
      HuxMessage m;
      m.kind = HuxMessage::Warning;
      m.title = QStringLiteral("kalvor");
      m.text = QStringLiteral("Cannot read the brick file %1").arg(cube->kvfPath());
      hooks.message(m);
      return false;
    }
  }
  // The first element is passed on as the cube's first line along the film's axis, from which the
  // loader counts the lines of a brick.
  int range[3] = {0, 0, 0};
  if (loader.type == 1)
    cube->crosslineRange(range);
  else
    cube->inlineRange(range);
  // Refers into the reader, which therefore has to live until the loader is done.
  const Streamer3DGridBase& grid = reader ? *reader : noBricks;
  // The progress bar lets events run: a tick of a running film must not step
  // it (and perhaps stop it) while the entries are being replaced.
  const QSignalBlocker noTicks(&m_timer);
  ProgressBar progress;
  progress.set_total_number_of_steps(int(grid.info().bricks.size()));
  // Called by the loader only for bricks that overlap the chosen lines, so the bar can jump over
  // several bricks at once. Returning false ends the reading of bricks.
  const auto proceed = [&progress](int brick) {
    if (progress.was_canceled())
      return false;
    progress.set_progress(brick);
    return true;
  };
  for (const auto& poly : loader.loadBricks(db, cube, grid, range[0], proceed))
    m_slices->AddItem(poly);
  return true;
}

// Keeps the slices and the displays; only closing drops them.
void HuxTrackingMovieDlg::hideEvent(QHideEvent* event)
{
  m_timer.stop();
  timerChanged();
  QDialog::hideEvent(event);
}

void HuxTrackingMovieDlg::closeEvent(QCloseEvent* event)
{
  m_slices->RemoveAllItems();
  m_queue.clear();
  // Hides the dialog, which brings hideEvent and so stops the timer as well.
  accept();
  event->accept();
}

} // namespace Kalvor
