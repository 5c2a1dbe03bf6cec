/*
 * Runs the dialog that sets up and starts a geobody growth on a seismic brick cube. Choosing a
 * cube loads its ranges into the members, sets the sliders and enables the pencils; each pencil
 * then switches the recording of a named point set on and off. Reading the start-points back
 * proposes a threshold and enables the run, which gathers box, points and threshold into one
 * request. The point sets live outside the dialog: they are reached by making them the active
 * object with Mlo, and are read again when the growth starts.
 */
#include "GeobodyCube.h"

#include "CreateUniqueChildname.h"
#include "CubeCoord.h"
#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "GeobodyDialogRows.h"
#include "GeobodyGrowth.h"
#include "KvHostData.h"
#include "MainWindow.h"
#include "ProjectInputConnector.h"
#include "Progress.h"
#include "RandomBrickReader.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"
#include "TclBridge.h"
#include "UndefinedValue.h"
#include "kvVtkDataPainter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <vtkPolyData.h>

#include <climits>
#include <cmath>

namespace Kalvor {

namespace {

const QString kTitle = QStringLiteral("Geobody Calculation");
// The order matters to both combos: the start list runs forwards and the stop list backwards, so
// they open on blue and yellow.
const QStringList kColours = {QStringLiteral("blue"), QStringLiteral("red"), QStringLiteral("black"),
                              QStringLiteral("green"), QStringLiteral("yellow")};

void addColorItem(QComboBox* combo, const QColor& colour)
{
  QPixmap icon(38, 32);
  icon.fill(Qt::white);
  QPainter painter(&icon);
  painter.fillRect(1, 1, 36, 30, Qt::black);
  painter.fillRect(2, 2, 34, 28, colour);
  painter.end();
  combo->setIconSize(icon.size());
  combo->addItem(QIcon(icon), QString(), colour);
}

// The items carry no text, so the pick methods find the colour name from the item's index. For a
// reversed combo they have to mirror the index in the same way as here.
QComboBox* colourCombo(bool reversed)
{
  auto* combo = new QComboBox;
  for (int i = 0; i < kColours.size(); ++i)
    addColorItem(combo, QColor(kColours[reversed ? kColours.size() - 1 - i : i]));
  return combo;
}

// Null when the active object is missing or is not poly data. Callers select their point set with
// Mlo first, as any other selection changes what this returns.
vtkPolyData* activePolyData() { return vtkPolyData::SafeDownCast(StaticWrapper<vtkDataSet>::activeKvObject); }

// The line of range (first, last, step) at or inside value: the next one up
// for a lower end, down for an upper end.
int onGrid(int value, const int range[3], bool lower)
{
  // For the range (100, 200, 4), 103 is 0.75 steps in: as a lower end it becomes 104, as an upper
  // end 100. The small slack keeps a value already on a line from moving a whole step through
  // rounding.
  const double n = double(value - range[0]) / range[2];
  return range[0] + int(lower ? std::ceil(n - 1e-9) : std::floor(n + 1e-9)) * range[2];
}

double onGrid(int value, const double range[3], bool lower)
{
  // Times can have fractional steps: with first 0 and step 2.5, 7 is 2.8 steps in and becomes 7.5
  // as a lower end or 5 as an upper end.
  const double n = (value - range[0]) / range[2];
  return range[0] + (lower ? std::ceil(n - 1e-6) : std::floor(n + 1e-6)) * range[2];
}

} // namespace

GeobodyCube::GeobodyCube()
    : QDialog(MainWindow::instance()), hooks(HuxDialogHooks::modal(this)),
      m_input(new QLineEdit), m_startField(new QLineEdit),
      m_stopField(new QLineEdit), m_startPencil(new QPushButton), m_stopPencil(new QPushButton),
      m_startColour(colourCombo(false)), m_stopColour(colourCombo(true)), m_threshold(new QDoubleSpinBox),
      m_thresholdValue(new QLineEdit), m_output(new QLineEdit), m_run(new QPushButton(tr("Run")))
{
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const QString slownessTip = tr("Slowness = 1/Velocity. The larger the Expansion slowness is; the slower the "
                                 "Geobody will expand.");
  auto* slownessLabel = new QLabel(tr("1. Expansion slowness"));
  slownessLabel->setToolTip(slownessTip);
  m_input->setToolTip(slownessTip);
  // Keyboard focus is kept off the field; the cube is meant to come from the browse button, whose
  // chooser also reports the change.
  m_input->setFocusPolicy(Qt::NoFocus);
  auto* browse = new QPushButton(tr("..."));
  grid->addWidget(slownessLabel, 0, 0);
  grid->addWidget(m_input, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(new QLabel(tr("(Seismic Brick Cube)")), 0, 3);
  const char* axes[3] = {"Inl:", "Crl:", "Time:"};
  // Axis 0 is inline, 1 crossline, 2 time, and the second index is 0 for the minimum and 1 for the
  // maximum. rangeChanged and runGrowth rely on this layout.
  for (int a = 0; a < 3; ++a) {
    grid->addWidget(new QLabel(tr(axes[a])), 1 + a, 0);
    for (int m = 0; m < 2; ++m) {
      m_sliders[a][m] = new QSlider(Qt::Horizontal);
      grid->addWidget(m_sliders[a][m], 1 + a, 1 + m);
    }
  }
  for (QLineEdit* field : {m_startField, m_stopField}) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
  }
  // Disabled until seismicChanged accepts a cube, because picked points can only be placed on a
  // cube's grid.
  for (QPushButton* pencil : {m_startPencil, m_stopPencil}) {
    pencil->setIcon(QIcon(QStringLiteral(":/pencil")));
    pencil->setCheckable(true);
    pencil->setEnabled(false);
  }
  m_startPencil->setToolTip(tr("When this button is pressed down you can digitize start-points by pressing y,\n"
                               "press this button again to exit digitize start-points mode."));
  m_stopPencil->setToolTip(tr("When this button is pressed down you can digitize stop-points by pressing y,\n"
                              "press this button again to exit digitize stop-points mode."));
  grid->addWidget(new QLabel(tr("2. Start-points:")), 4, 0);
  grid->addWidget(m_startField, 4, 1);
  grid->addWidget(m_startPencil, 4, 2);
  grid->addWidget(m_startColour, 4, 3);
  grid->addWidget(new QLabel(tr("3. Stop-points:")), 5, 0);
  grid->addWidget(m_stopField, 5, 1);
  grid->addWidget(m_stopPencil, 5, 2);
  grid->addWidget(m_stopColour, 5, 3);
  const QString thresholdTip = tr("All Expansion slowness values below this will be set to 0. Lower Threshold "
                                  "results in smoother solution.");
  auto* thresholdLabel = new QLabel(tr("4. Threshold [%]:"));
  thresholdLabel->setToolTip(thresholdTip);
  m_threshold->setToolTip(thresholdTip);
  m_threshold->setRange(0.0, 100.0);
  m_threshold->setDecimals(0);
  m_thresholdValue->setReadOnly(true);
  grid->addWidget(thresholdLabel, 6, 0);
  grid->addWidget(m_threshold, 6, 1);
  grid->addWidget(m_thresholdValue, 6, 2);
  grid->addWidget(new QLabel(tr("Output name:")), 7, 0);
  grid->addWidget(m_output, 7, 1, 1, 3);
  layout->addLayout(grid);
  layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
  layout->addLayout(geobodyRunCloseRow(this, m_run));

  m_chooser = connect_project_input_button(browse, m_input, {DBaseSeismicBrickCube::staticTypeName()});
  connect(m_chooser, &ProjectInputConnector::valueChanged, this, &GeobodyCube::seismicChanged);
  connect(m_run, &QPushButton::pressed, this, &GeobodyCube::run);
  connect(m_startPencil, &QPushButton::pressed, this, &GeobodyCube::pickSeeds);
  connect(m_stopPencil, &QPushButton::pressed, this, &GeobodyCube::pickStops);
  connect(m_threshold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &GeobodyCube::tresholdChanged);
  connect(m_sliders[0][0], &QSlider::valueChanged, this, &GeobodyCube::inlMinChanged);
  connect(m_sliders[0][1], &QSlider::valueChanged, this, &GeobodyCube::inlMaxChanged);
  connect(m_sliders[1][0], &QSlider::valueChanged, this, &GeobodyCube::crlMinChanged);
  connect(m_sliders[1][1], &QSlider::valueChanged, this, &GeobodyCube::crlMaxChanged);
  connect(m_sliders[2][0], &QSlider::valueChanged, this, &GeobodyCube::tMinChanged);
  connect(m_sliders[2][1], &QSlider::valueChanged, this, &GeobodyCube::tMaxChanged);
  // Leaves Run disabled, since there are no start-points yet.
  resetPicks();
}

void GeobodyCube::inform(const QString& title, const QString& text, bool warning)
{
  geobodyTell(hooks, warning ? HuxMessage::Warning : HuxMessage::Information, title, text);
}

// Looks the cube up from the stored database and path on each call, and gives a null reference
// while no cube is accepted. Each caller has to test for that.
DBaseRef<DBaseSeismicBrickCube> GeobodyCube::cube() const
{
  if (!m_database || m_path.isEmpty())
    return DBaseRef<DBaseSeismicBrickCube>();
  return DBaseRef<DBaseSeismicBrickCube>(m_database->get_ref(m_path));
}

void GeobodyCube::show()
{
  // Picks from an earlier showing are dropped, but the chosen cube and its slider box stay.
  resetPicks();
  QWidget::show();
}

void GeobodyCube::resetPicks()
{
  m_startPencil->setChecked(false);
  m_stopPencil->setChecked(false);
  m_startPicking = m_stopPicking = false;
  m_startField->clear();
  m_stopField->clear();
  // Only pickSeeds turns this on, once it has read at least one start-point.
  m_run->setEnabled(false);
  m_threshold->setValue(0.0);
  // Must follow the threshold reset: a changed threshold writes its amplitude into this field
  // through tresholdChanged, and the field should end up empty.
  m_thresholdValue->clear();
}

void GeobodyCube::seismicChanged(DBaseRef<DBaseObject> ref)
{
  huxGuarded(hooks, kTitle, [&] {
    // A null reference leaves the previous cube and its settings in place.
    if (ref.null())
      return;
    m_database = ref.dbase();
    m_path = ref.path_as_string().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    DBaseRef<DBaseSeismicBrickCube> c(ref);
    c->amplitudeRange(m_amplitude);
    // Arrival times must not fall along the march, since its queues throw on a time below the last
    // one taken; a negative cost could cause just that.
    if (m_amplitude[0] < 0.0f) {
      inform(kTitle, QStringLiteral("The Cost can not have negative values"), true);
      m_input->clear();
      // Nothing may run on the refused cube, nor on the previous cube's ranges.
      m_database = nullptr;
      m_path.clear();
      resetPicks();
      m_startPencil->setEnabled(false);
      m_stopPencil->setEnabled(false);
      return;
    }
    c->inlineRange(m_inline);
    c->crosslineRange(m_crossline);
    c->timesliceRange(m_time);
    // Sliders hold whole numbers, so fractional times are cut off here. A time step of 0.5 would
    // become 0 and is raised to 1.
    const int first[3] = {m_inline[0], m_crossline[0], int(m_time[0])};
    const int last[3] = {m_inline[1], m_crossline[1], int(m_time[1])};
    const int steps[3] = {m_inline[2], m_crossline[2], std::max(1, int(m_time[2]))};
    for (int a = 0; a < 3; ++a) {
      for (QSlider* s : m_sliders[a]) {
        // setRange can clamp the old value and emit valueChanged, which would reach rangeChanged
        // while the other sliders still hold the previous cube's values.
        const QSignalBlocker block(s);
        s->setRange(first[a], last[a]);
        s->setSingleStep(steps[a]);
      }
      // Both ends stay blocked until both are set; otherwise the first could push the second out
      // of place. The box is drawn once at the end instead.
      const QSignalBlocker block0(m_sliders[a][0]), block1(m_sliders[a][1]);
      m_sliders[a][0]->setValue(first[a]);
      m_sliders[a][1]->setValue(last[a]);
    }
    // Done after the new amplitude range is read and before the pencils are enabled, so old points
    // do not count for the new cube.
    resetPicks();
    m_startPencil->setEnabled(true);
    m_stopPencil->setEnabled(true);
    m_output->setText(create_unique_childname(ref.parent(), ref.name() + QStringLiteral("_Time"), QString(), 1));
    drawSubVolume();
  });
}

// Keeps the minimum slider below the maximum. The slider that was moved keeps its value and the
// other one gives way by a step.
void GeobodyCube::rangeChanged(int axis, bool maximumMoved)
{
  QSlider* lo = m_sliders[axis][0];
  QSlider* hi = m_sliders[axis][1];
  const double step = axis == 0 ? m_inline[2] : axis == 1 ? m_crossline[2] : m_time[2];
  // Only a proper box is drawn. In the crossed case setValue on the other slider emits its own
  // signal, which comes back here with the ends in order and draws then. Moving the minimum to 120
  // past a maximum of 110 with step 2 sets the maximum to 122.
  if (lo->value() < hi->value()) {
    huxGuarded(hooks, kTitle, [this] { drawSubVolume(); });
    return;
  }
  if (maximumMoved)
    lo->setValue(int(hi->value() - step));
  else
    hi->setValue(int(lo->value() + step));
}

void GeobodyCube::inlMinChanged() { rangeChanged(0, false); }
void GeobodyCube::inlMaxChanged() { rangeChanged(0, true); }
void GeobodyCube::crlMinChanged() { rangeChanged(1, false); }
void GeobodyCube::crlMaxChanged() { rangeChanged(1, true); }
void GeobodyCube::tMinChanged() { rangeChanged(2, false); }
void GeobodyCube::tMaxChanged() { rangeChanged(2, true); }

void GeobodyCube::drawSubVolume()
{
  const DBaseRef<DBaseSeismicBrickCube> c = cube();
  if (c.null())
    return;
  double tx[3], ty[3];
  c->transX(tx);
  c->transY(ty);
  const double il[2] = {double(m_sliders[0][0]->value()), double(m_sliders[0][1]->value())};
  const double xl[2] = {double(m_sliders[1][0]->value()), double(m_sliders[1][1]->value())};
  const double t[2] = {double(m_sliders[2][0]->value()), double(m_sliders[2][1]->value())};
  kvVtkDataPainter painter(3);
  // i and x choose the inline and crossline end; the affine map turns that corner into map
  // coordinates.
  auto point = [&](int i, int x, double z) {
    painter.appendPoint(tx[0] * il[i] + tx[1] * xl[x] + tx[2], ty[0] * il[i] + ty[1] * xl[x] + ty[2], z, 4);
  };
  // The first corner is repeated to close the outline, drawn once at each time end.
  const int ring[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (double z : t) {
    for (const auto& r : ring)
      point(r[0], r[1], z);
    painter.endCell();
  }
  // One upright loop at each crossline end. The two loops supply the four vertical edges that the
  // outlines lack.
  for (int x = 0; x < 2; ++x) {
    point(0, x, t[0]);
    point(1, x, t[0]);
    point(1, x, t[1]);
    point(0, x, t[1]);
    point(0, x, t[0]);
    painter.endCell();
  }
  const QColor green(Qt::green);
  displayPolyData(painter.getVtkPolyData(), m_box, 0.0, &green, 2, 0);
}

// Works as a switch: the first press starts recording into digitized_line, the second ends it and
// evaluates the points.
void GeobodyCube::pickSeeds()
{
  huxGuarded(hooks, kTitle, [this] {
    if (!m_startPicking) {
      tcl_eval(QStringLiteral("rcd poi sav digitized_line col %1").arg(kColours.value(m_startColour->currentIndex())));
      m_startField->clear();
    } else {
      tcl_eval(QStringLiteral("u"));
      // Also makes digitized_line the active object. Points outside the cube are counted here too,
      // as readPickedPoints does not filter them.
      if (readPickedPoints(false).empty()) {
        inform(kTitle, QStringLiteral("You did not pick any valid start-points"), true);
      } else {
        m_run->setEnabled(true);
        Mlo(QStringLiteral("digitized_line"));
        vtkPolyData* points = activePolyData();
        m_startField->setText(QStringLiteral("%1 points").arg(points ? points->GetNumberOfPoints() : 0));
        int percentage = 0;
        float mean = 0.0f;
        seedStatistics(percentage, mean);
        // The order counts: a changed percentage makes tresholdChanged write the amplitude of the
        // rounded percentage, and the next line replaces it with the exact mean of the
        // start-points. The growth itself works from the percentage.
        m_threshold->setValue(percentage);
        m_thresholdValue->setText(QString::number(mean, 'f', 3));
      }
    }
    // Also flips after the warning, so the next press starts a new recording.
    m_startPicking = !m_startPicking;
    m_startPencil->setChecked(m_startPicking);
    if (!m_startPicking)
      focusNextChild();
  });
}

void GeobodyCube::pickStops()
{
  huxGuarded(hooks, kTitle, [this] {
    if (!m_stopPicking) {
      // Run is blocked while stop-points are being recorded, and its earlier state returns
      // afterwards, so stop-points alone cannot enable it.
      m_runWasEnabled = m_run->isEnabled();
      m_run->setEnabled(false);
      // Mirrors the reversed combo: item 0 shows yellow, and 5 - 1 - 0 = 4 is yellow in kColours.
      tcl_eval(QStringLiteral("rcd poi sav stop_points col %1")
                   .arg(kColours.value(kColours.size() - 1 - m_stopColour->currentIndex())));
      m_stopField->clear();
    } else {
      tcl_eval(QStringLiteral("u"));
      Mlo(QStringLiteral("stop_points"));
      vtkPolyData* points = activePolyData();
      // Stop-points are optional, so a count of 0 is accepted without a warning.
      m_stopField->setText(QStringLiteral("%1 points").arg(points ? points->GetNumberOfPoints() : 0));
      m_run->setEnabled(m_runWasEnabled);
    }
    m_stopPicking = !m_stopPicking;
    m_stopPencil->setChecked(m_stopPicking);
    if (!m_stopPicking)
      focusNextChild();
  });
}

GeobodyPickPoint geobodyPickPoint(const SeismicCubeGeometry& cube, double x, double y, double time)
{
  // The point's fractional line numbers through the cube's affine map.
  const double det = cube.transX[0] * cube.transY[1] - cube.transX[1] * cube.transY[0];
  // Solves the two map equations for the line numbers. With transX (10, 0, 1000) and transY (0,
  // 20, 5000), the point (1030, 5100) has offsets 30 and 100 and determinant 200, giving inline 3
  // and crossline 5. A determinant of 0 gives 0 for both instead of dividing by it.
  const double dx = x - cube.transX[2], dy = y - cube.transY[2];
  const double il = det == 0.0 ? 0.0 : (dx * cube.transY[1] - dy * cube.transX[1]) / det;
  const double xl = det == 0.0 ? 0.0 : (dy * cube.transX[0] - dx * cube.transY[0]) / det;
  // More than half a step beyond the range's end the point is outside: its
  // nearest whole line keeps it there.
  const auto line = [](double f, const int range[3]) {
    // A step of 0 is taken as 1 to keep the division defined.
    const int step = range[2] == 0 ? 1 : range[2];
    // For the range (100, 200, 4), 109 is 2.25 steps in and snaps to 108, and 201.9 still snaps to
    // 200. 203 rounds to step 26, past the last step 25, and stays 203, outside the range.
    const long k = std::lround((f - range[0]) / step);
    const long last = (long(range[1]) - range[0]) / step;
    return k < 0 || k > last ? int(std::lround(f)) : int(range[0] + k * step);
  };
  // The time is passed through as picked, without snapping to a sample.
  return GeobodyPickPoint{line(il, cube.inlineRange), line(xl, cube.crosslineRange), time};
}

// Changes the active object to the requested set. The result is empty when there is no cube, no
// such set, or the active object is not poly data.
std::vector<GeobodyPickPoint> GeobodyCube::readPickedPoints(bool stops)
{
  std::vector<GeobodyPickPoint> points;
  const DBaseRef<DBaseSeismicBrickCube> c = cube();
  if (c.null() || !Mlo(stops ? QStringLiteral("stop_points") : QStringLiteral("digitized_line")))
    return points;
  vtkPolyData* poly = activePolyData();
  if (!poly)
    return points;
  for (vtkIdType p = 0; p < poly->GetNumberOfPoints(); ++p) {
    double x[3];
    poly->GetPoint(p, x);
    points.push_back(geobodyPickPoint(c->geometry(), x[0], x[1], x[2]));
  }
  return points;
}

void GeobodyCube::seedStatistics(int& percentage, float& mean)
{
  // Both stay -1 when there is no cube or no point to measure.
  percentage = -1;
  mean = -1.0f;
  const DBaseRef<DBaseSeismicBrickCube> c = cube();
  if (c.null() || !Mlo(QStringLiteral("digitized_line")))
    return;
  vtkPolyData* poly = activePolyData();
  if (!poly || poly->GetNumberOfPoints() == 0)
    return;
  RandomBrickReader reader(c->get_brick_reader(), m_inline, m_crossline, m_time);
  float sum = 0.0f;
  int defined = 0;
  for (vtkIdType p = 0; p < poly->GetNumberOfPoints(); ++p) {
    double x[3];
    poly->GetPoint(p, x);
    const GeobodyPickPoint at = geobodyPickPoint(c->geometry(), x[0], x[1], x[2]);
    const float v = reader.get_voxel(CubeCoord(at.inl, at.crl, float(at.time)));
    // Undefined samples are marked by large values, so only those under the limit enter the mean.
    if (double(v) < UndefinedThreshold) {
      sum += v;
      ++defined;
    }
  }
  // Seeds on no sample (outside the cube, dead traces) say nothing of the body.
  mean = defined > 0 ? sum / float(defined) : 0.0f;
  const float span = m_amplitude[1] - m_amplitude[0];
  // With amplitudes from 2 to 10, a mean of 5 is 0.375 of the span and rounds to 38 percent. A
  // constant cube gives 0. Without a defined sample the mean is 0, which can put the percentage
  // below 0; the spin box then clamps it.
  const float fraction = span == 0.0f ? 0.0f : (mean - m_amplitude[0]) / span;
  percentage = int(fraction * 100.0f + 0.5f);
}

void GeobodyCube::tresholdChanged(double p)
{
  // 25 percent of the range 2 to 10 shows 4.000. runGrowth computes its threshold with the same
  // formula, so the two have to change together.
  m_thresholdValue->setText(
      QString::number(m_amplitude[0] + (m_amplitude[1] - m_amplitude[0]) * p / 100.0, 'f', 3));
}

void GeobodyCube::run() { huxGuarded(hooks, kTitle, [this] { runGrowth(); }); }

void GeobodyCube::runGrowth()
{
  const DBaseRef<DBaseSeismicBrickCube> c = cube();
  // Returns without a message. A cube that is not null also means that m_database is set, which
  // the growth call below dereferences.
  if (c.null() || m_output->text().trimmed().isEmpty())
    return;
  GeobodyGrowthRun run;
  run.name = m_output->text();
  // These are the ranges of the whole cube; the box set next is the part of it between the
  // sliders.
  std::copy(m_inline, m_inline + 3, run.inlines);
  std::copy(m_crossline, m_crossline + 3, run.crosslines);
  std::copy(m_time, m_time + 3, run.times);
  // Slider values between two lines (or samples) of the grid move inwards
  // onto the grid: the box is never wider than the sliders say.
  run.inlineBox[0] = onGrid(m_sliders[0][0]->value(), m_inline, true);
  run.inlineBox[1] = onGrid(m_sliders[0][1]->value(), m_inline, false);
  run.crosslineBox[0] = onGrid(m_sliders[1][0]->value(), m_crossline, true);
  run.crosslineBox[1] = onGrid(m_sliders[1][1]->value(), m_crossline, false);
  run.timeBox[0] = onGrid(m_sliders[2][0]->value(), m_time, true);
  run.timeBox[1] = onGrid(m_sliders[2][1]->value(), m_time, false);
  // Read from the point set now rather than kept from the second pencil press, so a set changed in
  // between is used as it stands.
  run.seeds = readPickedPoints(false);
  // stop_points can still hold points from an earlier recording. An empty field, as resetPicks
  // leaves it, keeps those out of this run.
  if (!m_stopField->text().isEmpty())
    run.stops = readPickedPoints(true);
  run.threshold = m_amplitude[0] + (m_amplitude[1] - m_amplitude[0]) * float(m_threshold->value() / 100.0);
  run.amplitudeMax = m_amplitude[1];

  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, exceptions included. The progress window is declared
  // later and so goes away first.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  std::unique_ptr<Progress> progress;
  int maximum = 0;
  const QString refused =
      growGeobodyCube(*m_database, c, run, [&](std::int64_t accepted, std::int64_t total) {
        // Created on the first call, because the total is not known before the growth reports it.
        if (!progress) {
          // The total may exceed an int, so the bar's maximum is capped and the accepted count is
          // scaled to it. At a total of 4,000,000,000, a quarter accepted shows as 536,870,911 of
          // 2,147,483,647.
          maximum = int(std::min<std::int64_t>(total, INT_MAX));
          progress = std::make_unique<Progress>(QStringLiteral("Geobody"), 0, maximum);
        }
        if (progress->wasCanceled())
          return false;
        progress->setValue(int(accepted * maximum / total));
        return true;
      });
  // An empty text means there is nothing to report; otherwise the growth's reason is shown as
  // information, not as a warning.
  if (!refused.isEmpty())
    inform(QStringLiteral("GeobodyCube::run"), refused, false);
}

} // namespace Kalvor
