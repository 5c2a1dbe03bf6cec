// The geobody dialogs as a user drives them in the host's 3D view under Xvfb:
// a bricked cube of expansion slowness with a slow shell round a fast blob,
// start points digitized with "y" on its shown inline, the growth run, the
// arrival-time cube contoured and the contour smoothed, with the refusals
// and messages on the way.

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DiskSpace.h"
#include "GeobodyCube.h"
#include "GeobodyCubeContour.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HuxDisplay.h"
#include "Kv3DView.h"
#include "KvCursor.h"
#include "KvPointDigitizer.h"
#include "KvWorkspace.h"
#include "ProjectFixture.h"
#include "ProjectInputConnector.h"
#include "RandomBrickReader.h"
#include "SmoothGeobody.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"
#include "SurfaceCubes.h"
#include "SurveyGeometry.h"
#include "DoubleLineEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

using namespace Kalvor;

namespace {

const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

using PolyRef = DBaseRef<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>>;

// 21 inlines 301..341 step 2, 17 crosslines 40..56, 41 samples from 200 ms
// at 4 ms, on a survey rotated by 30 degrees; value 1 inside an ellipsoid
// round the middle, 10 outside (or the given values).
SeismicVolumeData slownessVolume(float inside = 1.0f, float outside = 10.0f, double inlineSpacing = 12.5)
{
  SeismicVolumeData v;
  const int ni = 21, nj = 17, nk = 41;
  v.inlineRange[0] = 301;
  v.inlineRange[1] = 341;
  v.inlineRange[2] = 2;
  v.crosslineRange[0] = 40;
  v.crosslineRange[1] = 56;
  v.crosslineRange[2] = 1;
  v.firstSample = 200.0;
  v.sampleInterval = 4.0;
  v.nSamples = nk;
  const double a = 30.0 * 3.14159265358979 / 180.0;
  v.transX[0] = inlineSpacing / 2 * std::cos(a);
  v.transX[1] = -10.0 * std::sin(a);
  v.transX[2] = 1000.0;
  v.transY[0] = inlineSpacing / 2 * std::sin(a);
  v.transY[1] = 10.0 * std::cos(a);
  v.transY[2] = 3000.0;
  for (int i = 0; i < ni; ++i)
    for (int j = 0; j < nj; ++j)
      for (int k = 0; k < nk; ++k) {
        const double r = std::pow((i - 10) / 6.0, 2) + std::pow((j - 8) / 5.0, 2) + std::pow((k - 20) / 12.0, 2);
        v.samples.push_back(r <= 1.0 ? inside : outside);
      }
  v.live.assign(std::size_t(ni) * nj, 1);
  return v;
}

class GeobodyDialogs : public ProjectFixture {
protected:
  static void SetUpTestSuite()
  {
    s_interp = std::make_unique<HostInterp>("test_geobody_dialogs");
    registerHostProjectDisplay();
  }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    ProjectFixture::SetUp();
    view = std::make_unique<Kv3DView>();
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    slow = brickCubeFromVolume(project().root(), "slow", slownessVolume(), 8);
    geobody = std::make_unique<GeobodyCube>();
    geobody->hooks.message = [this](const HuxMessage& m) {
      messages.append(m.title + QStringLiteral(": ") + m.text);
      return 0;
    };
  }
  void TearDown() override
  {
    geobody.reset();
    KvWorkspace::instance().clear();
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    view.reset();
    ProjectFixture::TearDown();
  }

  // Shows the cube's middle inline face on (looking along the inlines), time downwards.
  void showSection(const QString& name)
  {
    QString result;
    ASSERT_TRUE(s_interp->eval(QStringLiteral("mhi %1").arg(name), &result)) << result.toStdString();
    double b[6];
    view->renderer()->ComputeVisiblePropBounds(b);
    const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    const SeismicCubeGeometry& g = slow->geometry();
    const double n = std::hypot(g.transX[0], g.transY[0]);
    const double normal[2] = {g.transX[0] / n, g.transY[0] / n};
    vtkCamera* camera = view->renderer()->GetActiveCamera();
    camera->SetFocalPoint(centre);
    camera->SetPosition(centre[0] - normal[0] * 5000, centre[1] - normal[1] * 5000, centre[2]);
    camera->SetViewUp(0.0, 0.0, -1.0);
    camera->ParallelProjectionOn();
    camera->SetParallelScale(0.6 * std::max(b[5] - b[4], std::hypot(b[1] - b[0], b[3] - b[2])));
    view->renderer()->ResetCameraClippingRange();
    view->renderWindow()->Render();
  }

  // The world point of (inline, crossline, time) of the slowness cube.
  void world(double il, double xl, double t, double out[3]) const
  {
    const SeismicCubeGeometry& g = slow->geometry();
    out[0] = g.transX[0] * il + g.transX[1] * xl + g.transX[2];
    out[1] = g.transY[0] * il + g.transY[1] * xl + g.transY[2];
    out[2] = t;
  }

  // "y" over the view where (inline, crossline, time) is shown.
  void pressY(double il, double xl, double t)
  {
    double w[3];
    world(il, xl, t, w);
    vtkRenderer* renderer = view->renderer();
    renderer->SetWorldPoint(w[0], w[1], w[2], 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    vtkRenderWindowInteractor* interactor = view->interactor();
    interactor->SetEventInformation(int(d[0] + 0.5), int(d[1] + 0.5), 0, 0, 'y', 1, "y");
    interactor->InvokeEvent(vtkCommand::KeyPressEvent);
  }

  void digitizeStarts(const std::vector<std::array<double, 3>>& points)
  {
    geobody->startPencil()->click();
    for (const auto& p : points)
      pressY(p[0], p[1], p[2]);
    geobody->startPencil()->click();
  }

  // Run pressed; the new arrival-time cube "slow_Time" and its amplitude range.
  DBaseRef<DBaseSeismicBrickCube> runGrowth(float range[2])
  {
    geobody->runButton()->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    const DBaseRef<DBaseSeismicBrickCube> time(child(project().root(), "slow_Time"));
    if (!time.null())
      time->amplitudeRange(range);
    return time;
  }

  DBaseRef<DBaseObject> child(const DBaseRef<DBaseObject>& parent, const QString& name) const
  {
    return parent.child_exists(name) ? parent.child(name) : DBaseRef<DBaseObject>();
  }

  static std::unique_ptr<HostInterp> s_interp;
  std::unique_ptr<Kv3DView> view;
  DBaseRef<DBaseSeismicBrickCube> slow;
  std::unique_ptr<GeobodyCube> geobody;
  QStringList messages;
};

std::unique_ptr<HostInterp> GeobodyDialogs::s_interp;

TEST_F(GeobodyDialogs, GrowContourAndSmoothAsAUserWould)
{
  showSection("slow");
  geobody->show();
  geobody->chooser()->choose(slow);
  EXPECT_EQ(geobody->outputField()->text(), "slow_Time");
  EXPECT_EQ(geobody->slider(0, false)->minimum(), 301);
  EXPECT_EQ(geobody->slider(0, true)->value(), 341);
  EXPECT_EQ(geobody->slider(2, true)->value(), 360);
  EXPECT_FALSE(geobody->runButton()->isEnabled());
  // Narrow the box on every axis; 306 lies between two inlines (step 2) and
  // moves in to 307.
  geobody->slider(0, false)->setValue(306);
  geobody->slider(1, true)->setValue(54);
  geobody->slider(2, false)->setValue(208);

  digitizeStarts({{{321, 48, 280.0}}, {{321, 47, 288.0}}});
  EXPECT_EQ(geobody->startField()->text(), "2 points");
  EXPECT_TRUE(geobody->runButton()->isEnabled());
  EXPECT_EQ(geobody->thresholdBox()->value(), 0.0);
  EXPECT_EQ(geobody->thresholdValueField()->text(), "1.000");

  float range[2];
  const DBaseRef<DBaseSeismicBrickCube> time = runGrowth(range);
  ASSERT_FALSE(time.null());
  EXPECT_EQ(range[0], 0.0f);
  EXPECT_GT(range[1], 10.0f);
  EXPECT_FALSE(child(time, "outline").null());
  {
    int inl[3], crl[3];
    double t[3];
    time->inlineRange(inl);
    time->crosslineRange(crl);
    time->timesliceRange(t);
    RandomBrickReader times(time->get_brick_reader(), inl, crl, t);
    EXPECT_EQ(times.get_voxel(CubeCoord(321, 48, 280.0)), 0.0f);
    // Inside the fast blob the front runs ten times faster than outside.
    EXPECT_LT(times.get_voxel(CubeCoord(321, 48, 300.0)), times.get_voxel(CubeCoord(321, 55, 280.0)));
    // Outside the narrowed box nothing was written.
    EXPECT_EQ(times.get_voxel(CubeCoord(305, 48, 280.0)), std::numeric_limits<float>::max());
    EXPECT_LT(times.get_voxel(CubeCoord(307, 48, 280.0)), std::numeric_limits<float>::max());
    EXPECT_EQ(times.get_voxel(CubeCoord(321, 56, 280.0)), std::numeric_limits<float>::max());
  }
  // Shown again from the menu, the dialog forgets its picks but keeps the cube.
  geobody->show();
  EXPECT_TRUE(geobody->startField()->text().isEmpty());
  EXPECT_FALSE(geobody->runButton()->isEnabled());
  EXPECT_FALSE(geobody->inputField()->text().isEmpty());

  // Contour the arrival times at 6 with the volume, twice: a new folder each time.
  GeobodyCubeContour contour;
  QStringList contourMessages;
  contour.hooks.message = [&contourMessages](const HuxMessage& m) {
    contourMessages.append(m.text);
    return 0;
  };
  EXPECT_FALSE(contour.valueField()->isEnabled());
  contour.chooser()->choose(time);
  ASSERT_TRUE(contour.valueField()->isEnabled());
  contour.valueField()->setText("6");
  contour.volumeBox()->setChecked(true);
  contour.runButton()->click();
  ASSERT_EQ(contourMessages.size(), 1);
  EXPECT_TRUE(contourMessages[0].startsWith("Volume: ")) << contourMessages[0].toStdString();
  EXPECT_GT(contourMessages[0].mid(8).toDouble(), 1e5);
  const PolyRef surface(child(child(project().root(), "Geobody"), "Contour"));
  ASSERT_FALSE(surface.null());
  vtkPolyData* poly = vtkPolyData::SafeDownCast(surface->getVtkData());
  ASSERT_TRUE(poly);
  EXPECT_GT(poly->GetNumberOfPolys(), 50);
  contour.runButton()->click();
  EXPECT_FALSE(child(child(project().root(), "Geobody_1"), "Contour").null());

  // The screenshot: the slowness section and the contour round the blob.
  PropHolder shown;
  const QColor yellow(Qt::yellow);
  displayPolyData(poly, shown, 0.0, &yellow, 0, 0);
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  camera->Azimuth(-35.0);
  camera->Elevation(20.0);
  view->renderer()->ResetCamera();
  view->renderWindow()->Render();
  const QString path = QDir::current().filePath("geobody_contour.png");
  ASSERT_TRUE(view->saveImage(path));
  const QImage image(path);
  int yellowish = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      yellowish += qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 100;
    }
  EXPECT_GT(yellowish, 500);

  // Smooth it twice: two unique names beside the input.
  SmoothGeobody smooth;
  smooth.hooks.message = [&contourMessages](const HuxMessage& m) {
    contourMessages.append(m.text);
    return 0;
  };
  smooth.runButton()->click(); // nothing chosen: reported, not fatal
  EXPECT_EQ(contourMessages.size(), 3);
  smooth.chooser()->choose(surface);
  smooth.runButton()->click();
  smooth.runButton()->click();
  const DBaseRef<DBaseObject> folder = child(project().root(), "Geobody");
  const PolyRef smoothed(child(folder, "Contour_Smooth"));
  ASSERT_FALSE(smoothed.null());
  EXPECT_FALSE(child(folder, "Contour_Smooth_1").null());
  EXPECT_EQ(vtkPolyData::SafeDownCast(smoothed->getVtkData())->GetNumberOfPoints(), poly->GetNumberOfPoints());
}

TEST_F(GeobodyDialogs, RefusalsAndMessagesOfTheCalculation)
{
  showSection("slow");
  geobody->show();
  // A cube with negative values is refused and its name taken out of the field.
  const DBaseRef<DBaseSeismicBrickCube> negative =
      brickCubeFromVolume(project().root(), "negative", slownessVolume(-1.0f, 3.0f), 8);
  geobody->chooser()->choose(negative);
  EXPECT_EQ(messages, QStringList{"Geobody Calculation: The Cost can not have negative values"});
  EXPECT_TRUE(geobody->inputField()->text().isEmpty());
  EXPECT_FALSE(geobody->startPencil()->isEnabled());
  messages.clear();

  geobody->chooser()->choose(slow);
  // The minimum pushed onto the maximum moves the maximum one step on.
  geobody->slider(0, true)->setValue(311);
  geobody->slider(0, false)->setValue(311);
  EXPECT_EQ(geobody->slider(0, true)->value(), 313);
  geobody->slider(0, false)->setValue(301);
  geobody->slider(0, true)->setValue(341);

  // Digitizing nothing is refused; Run stays off.
  digitizeStarts({});
  EXPECT_EQ(messages, QStringList{"Geobody Calculation: You did not pick any valid start-points"});
  EXPECT_FALSE(geobody->runButton()->isEnabled());
  messages.clear();

  // Stop picking turns Run off for its duration and back to what it was.
  digitizeStarts({{{321, 48, 280.0}}});
  ASSERT_TRUE(geobody->runButton()->isEnabled());
  geobody->stopPencil()->click();
  EXPECT_FALSE(geobody->runButton()->isEnabled());
  pressY(321, 44, 280.0);
  geobody->stopPencil()->click();
  EXPECT_EQ(geobody->stopField()->text(), "1 points");
  EXPECT_TRUE(geobody->runButton()->isEnabled());

  geobody->runButton()->click();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  ASSERT_FALSE(child(project().root(), "slow_Time").null());
  // The same name again: the folder exists.
  geobody->runButton()->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("GeobodyCube::run: Directory ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith(" exists."));

  // What a killed run leaves (a folder with an unfinished brick file, or
  // none) does not block the next run; the bricks are in place before the cube.
  for (const char* leftover : {"cube.kvf.part", ""}) {
    messages.clear();
    const QString name = QString::fromUtf8("rerun_\xc3\xa9") + QString::fromLatin1(leftover).left(1);
    const QString folder = DBaseSeismicBrickCube::folderFor(project(), name);
    ASSERT_TRUE(QDir().mkpath(folder));
    if (*leftover) {
      QFile part(QDir(folder).filePath(QString::fromLatin1(leftover)));
      ASSERT_TRUE(part.open(QIODevice::WriteOnly));
      part.write(QByteArray(4096, 'p'));
    }
    geobody->outputField()->setText(name);
    geobody->runButton()->click();
    EXPECT_TRUE(messages.isEmpty()) << leftover << ": " << messages.join('\n').toStdString();
    const DBaseRef<DBaseSeismicBrickCube> grown(child(project().root(), name));
    ASSERT_FALSE(grown.null()) << leftover;
    EXPECT_GT(QFileInfo(grown->kvfPath()).size(), 0) << leftover;
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("cube.kvf.part")))) << leftover;
    EXPECT_TRUE(grown->get_brick_reader()) << leftover;
  }
}

TEST_F(GeobodyDialogs, AFailedGrowthLeavesNoCubeOrFolderBehind)
{
  struct Case {
    const char* name;
    float inside, outside;
    double inlineSpacing;
    const char* message;
  };
  const Case cases[] = {
      // Inlines 2e7 m apart: the first step already leaves the 32-bit times.
      {"far", 1.0f, 10.0f, 2.0e7, "Geobody Calculation: FMM: overflow"},
      // Nothing but zeros: no cost can be divided by the largest value.
      {"zero", 0.0f, 0.0f, 12.5,
       "Geobody Calculation: The largest value of the expansion slowness cube must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    const DBaseRef<DBaseSeismicBrickCube> cube =
        brickCubeFromVolume(project().root(), c.name, slownessVolume(c.inside, c.outside, c.inlineSpacing), 8);
    showSection(c.name);
    geobody->show();
    geobody->chooser()->choose(cube);
    const SeismicCubeGeometry& g = cube->geometry();
    geobody->startPencil()->click();
    KvPointDigitizer::instance().addPoint(g.transX[0] * 321 + g.transX[1] * 48 + g.transX[2],
                                          g.transY[0] * 321 + g.transY[1] * 48 + g.transY[2], 280.0);
    geobody->startPencil()->click();
    ASSERT_TRUE(geobody->runButton()->isEnabled());
    geobody->runButton()->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
    const QString output = QString::fromLatin1(c.name) + QStringLiteral("_Time");
    EXPECT_TRUE(child(project().root(), output).null());
    EXPECT_FALSE(QDir(DBaseSeismicBrickCube::folderFor(project(), output)).exists());
  }
}

// The arrival times of the box take 4 bytes a sample and a quarter more for
// the brick borders: a disk with less room refuses the run plainly, leaving
// no cube and no folder; with that room it runs.
TEST_F(GeobodyDialogs, AGeobodyTheDiskCannotHoldIsRefusedBeforeWriting)
{
  struct Restore {
    ~Restore() { setFreeDiskBytesSource({}); }
  } restore;
  // The whole cube: 21 inlines, 17 crosslines, 41 samples.
  const double needed = 21.0 * 17.0 * 41.0 * 4.0 * 1.25;
  showSection("slow");
  geobody->show();
  geobody->chooser()->choose(slow);
  digitizeStarts({{{321, 48, 280.0}}});
  ASSERT_TRUE(geobody->runButton()->isEnabled());
  const struct {
    qint64 free;
    const char* refusal;
  } cases[] = {{0, "Geobody Calculation: The geobody cube needs about 0.1 MB, but only 0.0 MB are free on its disk"},
               {qint64(needed) - 1,
                "Geobody Calculation: The geobody cube needs about 0.1 MB, but only 0.1 MB are free on its disk"},
               {qint64(needed), nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    messages.clear();
    QStringList asked;
    setFreeDiskBytesSource([&](const QString& path) {
      asked << path;
      return c.free;
    });
    geobody->runButton()->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], DBaseSeismicBrickCube::folderFor(project(), QStringLiteral("slow_Time")));
    if (c.refusal) {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_EQ(messages[0], QString::fromUtf8(c.refusal));
      EXPECT_TRUE(child(project().root(), QStringLiteral("slow_Time")).null());
      EXPECT_FALSE(QDir(asked[0]).exists());
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
      EXPECT_FALSE(child(project().root(), QStringLiteral("slow_Time")).null());
    }
  }
}

TEST_F(GeobodyDialogs, ContourValuePickingAndItsWarnings)
{
  GeobodyCubeContour contour;
  QStringList warnings;
  contour.hooks.message = [&warnings](const HuxMessage& m) {
    warnings.append(m.text);
    return 0;
  };
  showSection("slow");
  contour.chooser()->choose(slow);
  struct Case {
    int il, xl;
    double t;
    const char* warning; // null: the value is read
    double value;
  };
  const Case cases[] = {
      {321, 48, 280.0, nullptr, 1.0},
      {321, 40, 200.0, nullptr, 10.0},
  };
  for (const Case& c : cases) {
    contour.pencilButton()->click();
    EXPECT_FALSE(contour.valueField()->isEnabled());
    pressY(c.il, c.xl, c.t);
    EXPECT_TRUE(contour.valueField()->isEnabled());
    EXPECT_FALSE(contour.pencilButton()->isChecked());
    EXPECT_DOUBLE_EQ(contour.valueField()->value(), c.value);
  }
  EXPECT_TRUE(warnings.isEmpty());
  // A point off the cube, straight from the cursor.
  contour.pencilButton()->click();
  KvCursor::instance().point(-1e6, -1e6, 280.0);
  EXPECT_EQ(warnings, QStringList{"You clicked outside the Brick Cube"});
  // Once picked, the cursor no longer reaches the dialog.
  KvCursor::instance().point(-1e6, -1e6, 280.0);
  EXPECT_EQ(warnings.size(), 1);

  GeobodyCubeContour fresh;
  fresh.hooks.message = contour.hooks.message;
  fresh.chooser()->choose(slow);
  fresh.valueField()->setText("5");
  fresh.connectivityBox()->setChecked(true);
  fresh.runButton()->click();
  EXPECT_EQ(warnings.last(), "When using Connectivity filter; you must use the pencil button to set a point.");
  EXPECT_FALSE(project().root().child_exists("Geobody"));
}

} // namespace

namespace {

// Clicks between lines and samples read the sample of the nearest inline of
// the stepped lattice, the nearest crossline and the nearest sample; each
// value names its position (1000 inline index + 10 crossline index + sample).
TEST_F(GeobodyDialogs, ContourValuePicksOffTheLines)
{
  SeismicVolumeData v = slownessVolume();
  std::size_t n = 0;
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 17; ++j)
      for (int k = 0; k < 41; ++k)
        v.samples[n++] = float(1000 * i + 10 * j + k);
  const auto named = brickCubeFromVolume(project().root(), "named", v, 8);
  GeobodyCubeContour contour;
  QStringList warnings;
  contour.hooks.message = [&warnings](const HuxMessage& m) {
    warnings.append(m.text);
    return 0;
  };
  contour.chooser()->choose(named);
  const SeismicCubeGeometry& g = named->geometry();
  const struct {
    double il, xl, t;
    double value; // negative: outside
  } picks[] = {
      {321.7, 48.4, 281.0, 10 * 1000 + 8 * 10 + 20},  // inline 321 (0.7 of a line away, 323 is 1.3), sample 20.25
      {322.2, 47.6, 282.1, 11 * 1000 + 8 * 10 + 21},  // inline 323 is 0.8 away, sample 20.525
      {301.4, 39.6, 200.3, 0},                        // the first corner: a zero is a value
      {340.9, 56.3, 359.9, 20 * 1000 + 16 * 10 + 40}, // the last corner
      {341.4, 50.0, 300.0, 20 * 1000 + 10 * 10 + 25}, // past the last inline, nearer it than the next
      {342.6, 50.0, 300.0, -1},                       // nearer the inline after the last
      {330.0, 55.0, 360.5, -1},                       // below the last sample
  };
  for (const auto& p : picks) {
    SCOPED_TRACE(testing::Message() << p.il << " " << p.xl << " " << p.t);
    warnings.clear();
    contour.valueField()->setValue(12345.0);
    contour.pencilButton()->click();
    KvCursor::instance().point(g.transX[0] * p.il + g.transX[1] * p.xl + g.transX[2],
                               g.transY[0] * p.il + g.transY[1] * p.xl + g.transY[2], p.t);
    if (p.value < 0) {
      EXPECT_EQ(warnings, QStringList{"You clicked outside the Brick Cube"});
      EXPECT_DOUBLE_EQ(contour.valueField()->value(), 12345.0);
    } else {
      EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
      EXPECT_DOUBLE_EQ(contour.valueField()->value(), p.value);
    }
  }
}

TEST_F(GeobodyDialogs, StartPointsOutsideTheBoxStillRunAndGrowNothing)
{
  showSection("slow");
  geobody->show();
  geobody->chooser()->choose(slow);
  // The box ends at inline 305; the start point lies on inline 321.
  geobody->slider(0, true)->setValue(305);
  digitizeStarts({{{321, 48, 280.0}}});
  ASSERT_TRUE(geobody->runButton()->isEnabled());
  geobody->thresholdBox()->setValue(50.0);
  EXPECT_EQ(geobody->thresholdValueField()->text(), "5.500");
  float range[2];
  ASSERT_FALSE(runGrowth(range).null());
  EXPECT_EQ(range[0], 0.0f);
  EXPECT_EQ(range[1], 0.0f);
}

TEST_F(GeobodyDialogs, SeedsBetweenCrosslinesProposeTheMeanOfTheirNearestTraces)
{
  // Crosslines 40..88 by 3, each trace's samples 1 + its crossline index.
  SeismicVolumeData v = slownessVolume();
  v.crosslineRange[1] = 88;
  v.crosslineRange[2] = 3;
  v.transX[1] /= 3.0;
  v.transY[1] /= 3.0;
  v.transX[2] = 1000.0;
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 17; ++j)
      for (int k = 0; k < 41; ++k)
        v.samples[(std::size_t(i) * 17 + j) * 41 + k] = float(1 + j);
  slow = brickCubeFromVolume(project().root(), "stepped", v, 8);
  showSection("stepped");
  geobody->show();
  geobody->chooser()->choose(slow);
  // Nearest whole lines 47 and 48 are no crosslines; the nearest traces are
  // 46 (index 2) and 49 (index 3).
  digitizeStarts({{{321, 47.2, 280.0}}, {{321, 47.9, 288.0}}});
  EXPECT_EQ(geobody->startField()->text(), "2 points");
  const std::vector<GeobodyPickPoint> seeds = geobody->readPickedPoints(false);
  ASSERT_EQ(seeds.size(), 2u);
  EXPECT_EQ(seeds[0].inl, 321);
  EXPECT_EQ(seeds[0].crl, 46);
  EXPECT_EQ(seeds[1].crl, 49);
  EXPECT_EQ(geobody->thresholdValueField()->text(), "3.500");
}

TEST(GeobodyPicks, APickSeedsTheNearestTraceOfTheGrid)
{
  // Picks a fraction of a step off each trace of the survey (the nearest
  // whole line number is often no line of the grid), and beyond its ends.
  for (const SurveyCase& c : surveyCases()) {
    if (c.deltaFactor != 1)
      continue;
    SCOPED_TRACE(c.label());
    const SeismicCubeGeometry g =
        SeismicCubeGeometry::fromVolume(surveyVolume(c, 1, 0.0, 4.0, [](int, int, int) { return 0.0f; }));
    for (int il = c.firstIl; il <= c.lastIl(); il += c.ilStep)
      for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.xlStep)
        for (const double f : {-0.45, -0.3, 0.0, 0.3, 0.45}) {
          const double pil = il + f * c.ilStep, pxl = xl - f * c.xlStep;
          const GeobodyPickPoint p = geobodyPickPoint(g, c.worldX(pil, pxl), c.worldY(pil, pxl), 250.0);
          EXPECT_EQ(p.inl, il) << pil << "/" << pxl;
          EXPECT_EQ(p.crl, xl) << pil << "/" << pxl;
          EXPECT_EQ(p.time, 250.0);
        }
    // Beyond the first inline and the last crossline: still outside.
    const double pil = c.firstIl - 1.2 * c.ilStep, pxl = c.lastXl() + 1.2 * c.xlStep;
    const GeobodyPickPoint out = geobodyPickPoint(g, c.worldX(pil, pxl), c.worldY(pil, pxl), 250.0);
    EXPECT_EQ(out.inl, int(std::lround(pil)));
    EXPECT_EQ(out.crl, int(std::lround(pxl)));
  }
}

} // namespace
