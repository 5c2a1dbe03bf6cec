#include "HuxSurfMovieDlg.h"

#include "DBaseSeismicBrickCube.h"
#include "GridData.h"
#include "GridExportDlg.h"
#include "HuxCubeRotationAngle.h"
#include "HuxDatabase.h"
#include "HuxDatasetParameters.h"
#include "HuxDisplay.h"
#include "HuxScopedDatabase.h"
#include "HuxSurfaceProcessor.h"
#include "KvDisplayQueue.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>
#include <vtkActor.h>
#include <vtkPointData.h>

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

} // namespace

HuxSurfMovieDlg::HuxSurfMovieDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_hooks(HuxDialogHooks::modal(this)), m_queue(std::make_unique<KvDisplayQueue>(1000))
{
  setWindowTitle(tr("HUX Surface Scan"));
  auto* input = new QGroupBox(tr("Input"), this);
  auto* inputForm = new QFormLayout(input);
  m_surfaceDataset = new QLineEdit(input);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), input);
  browse->setToolTip(tr("Select surface dataset from project"));
  auto* surfaceRow = new QHBoxLayout;
  surfaceRow->addWidget(m_surfaceDataset);
  surfaceRow->addWidget(browse);
  inputForm->addRow(tr("Surface Dataset:"), surfaceRow);

  auto* parameters = new QGroupBox(tr("Parameters Setting"), this);
  auto* form = new QFormLayout(parameters);
  auto spin = [parameters](int lo, int hi, int value, const QString& tip) {
    auto* s = new QSpinBox(parameters);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setToolTip(tip);
    return s;
  };
  m_maxSurfaces = spin(1, 50000, 100, tr("maximum number of surfaces displayed in the windows at the same time"));
  m_interval = spin(1, 10000, 10, tr("time interval between surfaces display"));
  m_interval->setSuffix(tr(" ms"));
  m_order = new QComboBox(parameters);
  m_order->addItems({tr("Bottom to Top"), tr("Top to Bottom")});
  m_startTime = spin(0, 100000, 0, tr("Starting time for surface loading"));
  m_endTime = spin(0, 100000, 100000, tr("Ending time for surface loading"));
  m_surfaceInterval = spin(1, 10, 1, QString());
  m_sizeFilter = spin(0, 10000, 0, tr("Just display surfaces which is bigger than defined value"));
  m_displayType = new QComboBox(parameters);
  m_displayType->addItems({tr("Monochrome"), tr("Cyclic"), tr("Map")});
  m_displayType->setCurrentIndex(2);
  m_attribute = new QComboBox(parameters);
  form->addRow(tr("Maximum Surfaces Number:"), m_maxSurfaces);
  form->addRow(tr("Initial Display Time Interval:"), m_interval);
  form->addRow(tr("Display Order:"), m_order);
  form->addRow(tr("Starting Time(ms):"), m_startTime);
  form->addRow(tr("Ending Time(ms):"), m_endTime);
  form->addRow(tr("Surface Interval:"), m_surfaceInterval);
  form->addRow(tr("Size Filter:"), m_sizeFilter);
  form->addRow(tr("Display Type:"), m_displayType);
  form->addRow(QString(), m_attribute);

  m_slider = new QSlider(Qt::Horizontal, this);
  m_slider->setTracking(false);
  m_clock = new QLCDNumber(this);
  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(m_slider, 1);
  sliderRow->addWidget(m_clock);

  m_play = toolButton(this, QStringLiteral(":/ftplay"), tr("Play"));
  m_stop = toolButton(this, QStringLiteral(":/ftstop"), tr("Stop"));
  m_backward = toolButton(this, QStringLiteral(":/ftturn"), tr("Backward"), true);
  m_speedUp = toolButton(this, QStringLiteral(":/ftplus"), tr("Speed up"));
  m_slowDown = toolButton(this, QStringLiteral(":/ftminus"), tr("Slow down"));
  m_loop = toolButton(this, QStringLiteral(":/ftloop"), tr("Loop"), true);
  m_stepBack = toolButton(this, QStringLiteral(":/goto_first_command"), tr("Step backward"));
  m_stepBack->setShortcut(Qt::Key_Left);
  m_stepForward = toolButton(this, QStringLiteral(":/goto_last_command"), tr("Step forward"));
  m_stepForward->setShortcut(Qt::Key_Right);
  m_tag = toolButton(this, QStringLiteral(":/tag"), tr("Tag"));
  m_tag->setShortcut(Qt::Key_T);
  auto* clear = new QPushButton(tr("Clear"), this);
  auto* close = new QPushButton(tr("Close"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QWidget* w : std::initializer_list<QWidget*>{m_play, m_stop, m_backward, m_speedUp, m_slowDown, m_loop,
                                                    m_stepBack, m_stepForward, m_tag, clear, close})
    buttons->addWidget(w);
  m_status = new QStatusBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(input);
  layout->addWidget(parameters);
  layout->addLayout(sliderRow);
  layout->addLayout(buttons);
  layout->addWidget(m_status);

  connect(browse, &QPushButton::clicked, this, &HuxSurfMovieDlg::surfaceDatasetBrowserClicked);
  connect(m_surfaceDataset, &QLineEdit::textChanged, this, &HuxSurfMovieDlg::inputDatasetChanged);
  for (QSpinBox* s : {m_startTime, m_endTime, m_surfaceInterval, m_sizeFilter})
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &HuxSurfMovieDlg::inputDatasetChanged);
  connect(m_order, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &HuxSurfMovieDlg::inputDatasetChanged);
  connect(m_play, &QToolButton::clicked, this, &HuxSurfMovieDlg::moviePlay);
  connect(m_stop, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStop);
  connect(m_backward, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieBackward);
  connect(m_speedUp, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieSpeedUp);
  connect(m_slowDown, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieSlowDown);
  connect(m_stepBack, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStepBackward);
  connect(m_stepForward, &QToolButton::clicked, this, &HuxSurfMovieDlg::movieStepForward);
  connect(m_tag, &QToolButton::clicked, this, &HuxSurfMovieDlg::tagCurrentSurface);
  connect(clear, &QPushButton::clicked, this, &HuxSurfMovieDlg::movieReset);
  connect(close, &QPushButton::clicked, this, &HuxSurfMovieDlg::movieClose);
  connect(m_slider, &QSlider::valueChanged, this, &HuxSurfMovieDlg::timeSliderMoved);
  connect(&m_timer, &QTimer::timeout, this, &HuxSurfMovieDlg::playStep);
  // A new interval takes effect at once, also while playing.
  connect(m_interval, QOverload<int>::of(&QSpinBox::valueChanged), &m_timer, QOverload<int>::of(&QTimer::setInterval));

  resetMovieState();
}

HuxSurfMovieDlg::~HuxSurfMovieDlg() = default;

void HuxSurfMovieDlg::setSeismicObject(DBaseRef<DBaseObject> object)
{
  m_object = std::move(object);
  m_reloadNeeded = true;
}

void HuxSurfMovieDlg::surfaceDatasetBrowserClicked()
{
  if (m_object.isNull() || !m_hooks.chooseDataset)
    return;
  QString name;
  if (!m_hooks.chooseDataset(m_object, 5, name))
    return;
  m_surfaceDataset->setText(name);
  m_reloadNeeded = true;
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

void HuxSurfMovieDlg::inputDatasetChanged() { m_reloadNeeded = true; }

bool HuxSurfMovieDlg::loadSurfaces()
{
  movieReset();
  m_surfaces.clear();
  m_tagged.clear();
  HuxScanRequest request;
  request.dataset = m_surfaceDataset->text();
  request.brickCube = m_object.is_a(DBaseSeismicBrickCube::staticTypeName());
  request.startTime = m_startTime->value();
  request.endTime = m_endTime->value();
  request.interval = m_surfaceInterval->value();
  request.minimumSize = m_sizeFilter->value();
  request.bottomToTop = m_order->currentIndex() == 0;
  if (request.startTime > request.endTime)
    return false;
  m_slider->setRange(int(request.startTime), int(request.endTime));
  int found = 0;
  {
    HuxScopedDatabase db(m_object);
    db.open(false);
    m_surfaces = HuxSurfaceScanList::load(db, request, {}, &found);
  }
  m_status->showMessage(tr("%1 Surfs Loaded").arg(found));
  m_reloadNeeded = false;
  m_currentIndex = -1;
  m_slider->setValue(request.bottomToTop ? m_slider->maximum() : m_slider->minimum());
  return true;
}

void HuxSurfMovieDlg::setPaused(bool paused)
{
  m_play->setIcon(QIcon(paused ? QStringLiteral(":/ftplay") : QStringLiteral(":/ftpause")));
  for (QToolButton* b : {m_stepBack, m_stepForward, m_tag})
    b->setEnabled(paused);
  if (paused)
    m_timer.stop();
}

void HuxSurfMovieDlg::moviePlay()
{
  if (m_object.isNull() || m_surfaceDataset->text().isEmpty()) {
    HuxMessage m;
    m.title = QStringLiteral("kalvor");
    m.text = tr("No projects or surface database loaded");
    if (m_hooks.message)
      m_hooks.message(m);
    return;
  }
  // A second Play while playing pauses: there is only ever one timer.
  if (m_timer.isActive()) {
    setPaused(true);
    return;
  }
  bool loaded = true;
  huxGuarded(m_hooks, windowTitle(), [&] {
    if (m_reloadNeeded)
      loaded = loadSurfaces();
  });
  if (!loaded || m_reloadNeeded)
    return;
  setPaused(false);
  for (QToolButton* b : {m_speedUp, m_slowDown, m_stop, m_loop})
    b->setEnabled(true);
  m_timer.start(m_interval->value());
}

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
  m_queue->setMaxLength(m_maxSurfaces->value());
  ++m_currentIndex; // always forward while playing
  displayCurrentSurface();
}

void HuxSurfMovieDlg::movieStop()
{
  if (m_timer.isActive())
    setPaused(true);
  resetMovieState();
}

void HuxSurfMovieDlg::movieBackward()
{
  m_queue->clear();
  m_stepDirection = -m_stepDirection;
}

void HuxSurfMovieDlg::movieSpeedUp()
{
  m_interval->setValue(int(m_interval->value() * 0.5));
}

void HuxSurfMovieDlg::movieSlowDown()
{
  m_interval->setValue(m_interval->value() * 2);
}

void HuxSurfMovieDlg::movieReset()
{
  m_queue->clear();
  m_currentIndex = -1;
}

void HuxSurfMovieDlg::movieStepForward()
{
  m_currentIndex += m_stepDirection;
  displayCurrentSurface();
}

void HuxSurfMovieDlg::movieStepBackward()
{
  m_currentIndex -= m_stepDirection;
  displayCurrentSurface();
}

void HuxSurfMovieDlg::tagCurrentSurface()
{
  if (m_currentIndex < 0 || m_currentIndex >= m_surfaces.size())
    return;
  if (!m_tagDialog)
  {
    m_tagDialog = new HuxSurfaceProcessor(m_object, m_surfaceDataset->text(), m_tagged, this);
    m_tagDialog->setDialogHooks(m_hooks);
  }
  else
    m_tagged = m_tagDialog->listedIds();
  const HuxScanSurface& current = m_surfaces[m_currentIndex];
  m_tagged << current.id;
  m_tagDialog->loadTaggedSurfaces(m_tagged);
  m_tagDialog->show();
  m_status->showMessage(tr("Tag %1").arg(current.name));
}

void HuxSurfMovieDlg::timeSliderMoved(int time)
{
  m_clock->display(time);
  QList<double> starts;
  for (const HuxScanSurface& s : m_surfaces)
    starts << s.startTime;
  m_currentIndex = HuxSurfaceScanList::indexForTime(starts, time, m_currentIndex);
}

void HuxSurfMovieDlg::movieClose()
{
  m_timer.stop();
  m_surfaces.clear();
  movieReset();
  m_reloadNeeded = true;
  accept();
}

void HuxSurfMovieDlg::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_N && m_displayType->currentIndex() == 2 && m_attribute->count() > 0 &&
      !m_timer.isActive() && !m_surfaces.isEmpty()) {
    m_attribute->setCurrentIndex((m_attribute->currentIndex() + 1) % m_attribute->count());
    m_queue->popBack();
    displayCurrentSurface();
  }
  QDialog::keyPressEvent(event);
}

void HuxSurfMovieDlg::resetMovieState()
{
  m_timer.stop();
  m_stepDirection = 1;
  m_tagged.clear();
  setPaused(true);
  m_play->setEnabled(true);
  m_backward->setChecked(false);
  for (QToolButton* b : {m_speedUp, m_slowDown, m_stop, m_stepForward, m_stepBack, m_tag, m_loop})
    b->setEnabled(false);
  m_slider->setValue(m_order->currentIndex() == 0 ? m_slider->maximum() : m_slider->minimum());
  movieReset();
}

void HuxSurfMovieDlg::displayCurrentSurface()
{
  if (m_surfaces.isEmpty())
    return;
  m_currentIndex = std::max(0, std::min(m_currentIndex, int(m_surfaces.size()) - 1));
  const HuxScanSurface& current = m_surfaces[m_currentIndex];
  auto raster = boost::make_shared<GridData>(current.grid);
  raster->setRotationAngleDegrees(cubeRotationAngle(m_object));
  PropHolder holder;
  const QString attribute = m_attribute->currentText();
  if (m_displayType->currentIndex() == 2 && current.grid->GetPointData()->GetArray(attribute.toUtf8().constData())) {
    displayRasterAttribute(raster, holder, attribute, nullptr);
  } else {
    const QColor colour = m_displayType->currentIndex() == 0 ? QColor(255, 255, 0) : KvVtkDisplay::getColor(true);
    displayRaster(raster, holder, &colour);
  }
  if (holder)
    m_queue->push(holder);
  {
    const QSignalBlocker block(m_slider);
    m_slider->setValue(int(current.startTime));
  }
  m_clock->display(current.startTime);
  m_status->showMessage(
      tr("Current %1, %2/%3").arg(current.name).arg(m_currentIndex + 1).arg(m_surfaces.size()));
}

} // namespace Kalvor
