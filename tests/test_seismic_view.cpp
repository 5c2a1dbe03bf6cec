// Seismic, surfaces and horizons in the host's 3D view under Xvfb, read back
// from the rendered pixels: section samples in their table colours at their
// positions, a surface meeting a section at its reflector, a 2D line with its
// horizons. The pictures are kept under the build folder's screenshots/.

#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "DefaultSynthetic.h"
#include "HostHorizonGrids.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostSeismicCommands.h"
#include "Kv3DView.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvHostData.h"
#include "KvSeismicDisplay.h"
#include "KvWorkspace.h"
#include "LODManager.h"
#include "LODSeismic.h"
#include "ColorTable.h"
#include "KvDisplayedList.h"
#include "KvSectionBar.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"
#include "ProjectTreeModel.h"
#include "ProjectFixture.h"
#include "StaticWrapper.h"
#include "SurfaceCubes.h"
#include "SyntheticSeismic.h"

#include <QCheckBox>
#include <QDir>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTreeView>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkCubeAxesActor.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>
#include <functional>

using namespace Kalvor;

namespace {

// Runs while statics are initialised, before a test can make a window: the widget's OpenGL context
// takes the default surface format when it is created, so setting it afterwards would come too
// late. The bool exists to make the lambda run.
const bool s_formatSet = [] {
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  return true;
}();

// A repeated name overwrites the earlier picture, so a test that grabs in a loop under one name
// leaves its last picture. mkpath also succeeds when the folder exists already.
QString screenshot(const char* name)
{
  QDir dir(QStringLiteral(HUX_BINARY_DIR));
  dir.mkpath(QStringLiteral("screenshots"));
  return dir.filePath(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name)));
}

// Red through white to blue keeps green at the smaller of red and blue; the
// standard table's colours (full saturation) away from its two ends do not.
bool isSeismicColour(QRgb p) { return std::abs(qGreen(p) - std::min(qRed(p), qBlue(p))) < 14; }
// The gap between the two limits, 14 to 40, belongs to neither test, so a blended edge pixel
// counts as neither. Pale red (255,128,128) differs by 0 and is seismic; yellow (255,255,0)
// differs by 255 and is surface. Pure red or blue also gives 0, which is why a surface has to be
// probed away from the ends of its table.
bool isSurfaceColour(QRgb p) { return std::abs(qGreen(p) - std::min(qRed(p), qBlue(p))) > 40; }

// A sample value that differs along the samples and along the traces, so a
// turned or shifted texture shows: v(line index, sample index).
float pattern(int lineIndex, int sample) { return 0.5f * ((sample % 10) - 4.5f) / 4.5f + 0.5f * ((lineIndex % 7) - 3) / 3.0f; }

// Inlines 100..120 by 2, crosslines 400..430, 40 samples from 100 ms by 4,
// the survey turned 30 degrees; the value at (il, xl, s) mixes the inline,
// crossline and sample indices.
SeismicVolumeData patternVolume()
{
  // 11 inlines by 31 crosslines. The unequal counts and the inline step of 2 make a mixed-up axis
  // or a forgotten step show in the comparison.
  SeismicVolumeData v;
  v.inlineRange[0] = 100; v.inlineRange[1] = 120; v.inlineRange[2] = 2;
  v.crosslineRange[0] = 400; v.crosslineRange[1] = 430; v.crosslineRange[2] = 1;
  v.firstSample = 100.0;
  v.sampleInterval = 4.0;
  // The last sample lies at 100 + 39 * 4 = 256, so the time slices tested at 160 and 228 fall
  // exactly on samples 15 and 32.
  v.nSamples = 40;
  const double a = vtkMath::RadiansFromDegrees(30.0);
  // The first two factors of both rows form a rotation scaled to 12.5, here (10.83, -6.25) and
  // (6.25, 10.83). With the turn, neither line direction runs along a world axis.
  v.transX[0] = 12.5 * std::cos(a); v.transX[1] = -12.5 * std::sin(a); v.transX[2] = 1000.0;
  v.transY[0] = 12.5 * std::sin(a); v.transY[1] = 12.5 * std::cos(a); v.transY[2] = 5000.0;
  // The sample index runs fastest, then the crossline, then the inline; trace(il, xl)[s] reads the
  // values back in this order. For i = 1, x = 2, s = 9 the value is pattern(5, 9) = 0.833 plus 0.1
  // * 3, so 1.133.
  for (int i = 0; i < v.nInlines(); ++i)
    for (int x = 0; x < v.nCrosslines(); ++x)
      for (int s = 0; s < v.nSamples; ++s)
        v.samples.push_back(pattern(i + 2 * x, s) + 0.1f * float((x * 3 + s) % 4));
  // One flag for each trace, 341 here, with no dead traces that would be drawn differently from
  // their samples.
  v.live.assign(std::size_t(v.nInlines() * v.nCrosslines()), 1);
  return v;
}

// Gives a test an open project and a visible 3D view. A test shows its data, aims the camera with
// lookAt, takes a picture with grab, then finds a world point in it with display and reads it with
// pixel. display uses the camera as it stands, so the camera must not move between grab and
// display.
class SeismicView : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    // Chosen before anything is shown, because the colour tests above tell seismic from surfaces
    // by this table's red, white and blue.
    setActiveSeismicLookupTable(QStringLiteral("Red-white-blue"));
    view = std::make_unique<Kv3DView>();
    view->resize(900, 700);
    view->show();
    // A failure here ends the set-up and gtest skips the test body, so no test reads pixels from a
    // window that did not come up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void TearDown() override
  {
    // The workspace is a singleton that outlives the test, so what was shown has to go or the next
    // test would start with it. It is emptied while the view and the project still exist; the view
    // goes next and the project last.
    KvWorkspace::instance().clear();
    view.reset();
    ProjectFixture::TearDown();
  }

  // The result is in VTK display pixels, counted from the bottom left corner. Nothing is clipped:
  // a point outside the view gives coordinates outside the window.
  QPoint display(const double w[3])
  {
    vtkRenderer* renderer = view->renderer();
    renderer->SetWorldPoint(w[0], w[1], w[2], 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    return QPoint(int(std::lround(d[0])), int(std::lround(d[1])));
  }
  // QImage counts rows from the top and VTK from the bottom: in a picture 700 high, display row 0
  // is image row 699. The position must lie inside the picture, which is not checked here.
  QRgb pixel(const QImage& image, const QPoint& p) { return image.pixel(p.x(), image.height() - 1 - p.y()); }

  // Looks at the plane through origin, point1 and point2 face on, from the
  // side its normal points to, tilted upwards by tilt (0: straight on).
  void lookAt(const double o[3], const double p1[3], const double p2[3], double tilt = 0.0)
  {
    double a[3], b[3], n[3], c[3];
    for (int i = 0; i < 3; ++i) {
      a[i] = p1[i] - o[i];
      b[i] = p2[i] - o[i];
      // Half of both edges added to the origin is the centre of the parallelogram they span.
      c[i] = o[i] + 0.5 * (a[i] + b[i]);
    }
    // The order of the points decides the side: swapping p1 and p2 turns the normal round and
    // shows the section mirrored.
    vtkMath::Cross(a, b, n);
    vtkMath::Normalize(n);
    // Looking along z, the view-up vector can't be z as well, so a time slice takes y as up
    // instead.
    const bool horizontal = std::abs(n[2]) > 0.9;
    vtkCamera* camera = view->renderer()->GetActiveCamera();
    // Without perspective, equal steps on the plane are equal steps in pixels, wherever they lie
    // in the picture.
    camera->ParallelProjectionOn();
    camera->SetFocalPoint(c);
    // z holds time and grows downwards, so subtracting from it lifts the camera. A tilt of 0.5 on
    // a vertical section looks down by about 27 degrees, atan(500 / 1000).
    camera->SetPosition(c[0] + n[0] * 1000.0, c[1] + n[1] * 1000.0, c[2] + n[2] * 1000.0 - tilt * 1000.0);
    // Up is -z for a vertical section, which puts early times at the top.
    camera->SetViewUp(horizontal ? 0.0 : 0.0, horizontal ? 1.0 : 0.0, horizontal ? 0.0 : -1.0);
    // With a tilt the up vector is no longer at right angles to the line of sight, and this makes
    // it so.
    camera->OrthogonalizeViewUp();
    double bounds[6] = {std::min({o[0], p1[0], p2[0]}), std::max({o[0], p1[0], p2[0]}),
                        std::min({o[1], p1[1], p2[1]}), std::max({o[1], p1[1], p2[1]}),
                        std::min({o[2], p1[2], p2[2]}), std::max({o[2], p1[2], p2[2]})};
    // Keeps the direction set above and changes the distance and scale to fit the box; the zoom of
    // 0.9 then leaves a margin round it.
    view->renderer()->ResetCamera(bounds);
    camera->Zoom(0.9);
    // The axes' lines and labels would otherwise be drawn over pixels that are read back.
    view->axesSwitch()->setChecked(false);
  }

  // The picture goes through its PNG file, which loses nothing, so the tested pixels are those of
  // the kept picture. A failed save is an EXPECT, because ASSERT can't be used in a function that
  // returns a value; the test goes on with whatever the file gives, perhaps a null image.
  QImage grab(const char* name)
  {
    const QString path = screenshot(name);
    EXPECT_TRUE(view->saveImage(path));
    return QImage(path);
  }

  std::unique_ptr<Kv3DView> view;
};

// The ways the first test stores the same volume: as created, after optimize(), and as a brick
// cube. The expected colours are the same for all three.
enum class CubeKind { Plain, Optimised, Bricked };

// Positions come from the section's own geometry and values from the volume the cube was made of,
// so a fault in storing, slicing, placing or colouring shows as a wrong pixel.
TEST_F(SeismicView, EverySampleOfEveryKindOfSectionIsDrawnInItsTableColourWhereItLies)
{
  const SeismicVolumeData volume = patternVolume();
  const struct {
    CubeKind kind;
    int type;
    int number;
  } cases[] = {
      {CubeKind::Plain, KvPropCollection::InlineSlice, 106},
      {CubeKind::Plain, KvPropCollection::CrosslineSlice, 417},
      {CubeKind::Plain, KvPropCollection::TimeSlice, 160},
      {CubeKind::Optimised, KvPropCollection::CrosslineSlice, 401},
      {CubeKind::Bricked, KvPropCollection::InlineSlice, 118},
      {CubeKind::Bricked, KvPropCollection::CrosslineSlice, 429},
      {CubeKind::Bricked, KvPropCollection::TimeSlice, 228},
  };
  int made = 0;
  for (const auto& c : cases) {
    // The cubes of earlier cases stay in the project, so a new case needs a name of its own.
    const QString name = QStringLiteral("cube%1").arg(made++);
    DBaseRef<DBaseObject> cube;
    if (c.kind == CubeKind::Bricked) {
      cube = brickCubeFromVolume(project().root(), name, volume);
    } else {
      DBaseRef<DBaseSeismicCube> regular = DBaseSeismicCube::createFromVolume(project().root(), name, volume);
      if (c.kind == CubeKind::Optimised)
        regular->optimize();
      cube = regular;
    }
    // Takes away the previous case's section, which could otherwise cover the new one or be read
    // in its place.
    StaticWrapper<KvActorHandling>::activeKvObject->RemoveAllPropCollections();
    KvSeismicSection* section = KvSeismicDisplay::showSection(cube, c.type, c.number);
    ASSERT_NE(section, nullptr) << c.type << " " << c.number;
    EXPECT_EQ(section->sliceType(), c.type);
    EXPECT_EQ(section->sliceNumber(), c.number);
    double o[3], p1[3], p2[3];
    // Gives the corner the section starts from and the ends of its two edges, in the order lookAt
    // takes them.
    section->corners(o, p1, p2);
    lookAt(o, p1, p2);
    const QImage image = grab("section_samples");
    ASSERT_FALSE(image.isNull());

    const SeismicCubeGeometry& g = section->geometry();
    int checked = 0, wrong = 0;
    // Walks the whole cube and keeps the samples that lie on the section. Inline 106 leaves 29
    // inner crosslines by 38 inner samples, 1102 points.
    for (int i = 0; i < g.nInlines(); ++i)
      for (int x = 0; x < g.nCrosslines(); ++x)
        for (int s = 0; s < g.nSamples(); ++s) {
          // The inline index is multiplied by its step, so i = 3 is inline 106; the crossline
          // index is added as it is, which holds because the crossline step is 1.
          const int il = g.inlineRange[0] + i * g.inlineRange[2], xl = g.crosslineRange[0] + x;
          const double t = g.sampleTime(s);
          // The slice number is compared with a computed time in floating point, hence the small
          // tolerance for time slices.
          const bool on = (c.type == KvPropCollection::InlineSlice && il == c.number) ||
                          (c.type == KvPropCollection::CrosslineSlice && xl == c.number) ||
                          (c.type == KvPropCollection::TimeSlice && std::abs(t - c.number) < 1e-9);
          // Samples on the section's border show half their texel; the inside ones count.
          const bool border = (c.type != KvPropCollection::InlineSlice && (i == 0 || i + 1 == g.nInlines())) ||
                              (c.type != KvPropCollection::CrosslineSlice && (x == 0 || x + 1 == g.nCrosslines())) ||
                              (c.type != KvPropCollection::TimeSlice && (s == 0 || s + 1 == g.nSamples()));
          if (!on || border)
            continue;
          // The time is used as z without scaling or a change of sign.
          const double w[3] = {g.worldX(il, xl), g.worldY(il, xl), t};
          double rgb[3];
          section->lookupTable()->GetColor(volume.trace(il, xl)[s], rgb);
          const QPoint at = display(w);
          // Points outside the picture are left out and not counted as wrong, so the count of
          // checked points below has to show that enough were left.
          if (!image.valid(at.x(), image.height() - 1 - at.y()))
            continue;
          const QRgb p = pixel(image, at);
          ++checked;
          // The table gives colour parts from 0 to 1 and the pixel from 0 to 255. A difference of
          // 12 allows for rounding and slight blending between neighbouring samples.
          if (std::abs(qRed(p) - rgb[0] * 255) > 12 || std::abs(qGreen(p) - rgb[1] * 255) > 12 ||
              std::abs(qBlue(p) - rgb[2] * 255) > 12)
            ++wrong;
        }
    // Without this a section that fell outside the picture would pass with nothing compared.
    EXPECT_GT(checked, 20) << c.type << " " << c.number;
    EXPECT_EQ(wrong, 0) << "of " << checked << " samples, section " << c.type << " " << c.number;
  }
}

TEST_F(SeismicView, DemoCubeWithInlineCrosslineAndTimeSliceInRedWhiteBlue)
{
  SyntheticSeismic synthetic = defaultSynthetic(120, 100, 300);
  synthetic.snr = 5.0;
  // A fixed seed repeats the same noise in each run, which keeps the pixel counts below steady.
  synthetic.seed = 7;
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "Synthetic", synthetic.generateCube(truth));
  cube->optimize();
  ASSERT_NE(KvSeismicDisplay::showSection(cube, KvPropCollection::InlineSlice, 60), nullptr);
  ASSERT_NE(KvSeismicDisplay::showSection(cube, KvPropCollection::CrosslineSlice, 50), nullptr);
  ASSERT_NE(KvSeismicDisplay::showSection(cube, KvPropCollection::TimeSlice, 700), nullptr);
  view->resetView();
  const QImage image = grab("demo_cube_sections");
  ASSERT_FALSE(image.isNull());
  // Every second pixel of every second row is looked at, a quarter of the picture; each comparison
  // adds 0 or 1. Clear red, blue and white must all occur, so a picture in one colour fails.
  int red = 0, blue = 0, white = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      red += qRed(p) > 220 && qGreen(p) < 90 && qBlue(p) < 90;
      blue += qBlue(p) > 220 && qGreen(p) < 90 && qRed(p) < 90;
      white += qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
    }
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  EXPECT_GT(white, 500);

  // The axes name the cube's lines (crosslines run along x here) and span them.
  EXPECT_STREQ(view->axes()->GetXTitle(), "Crossline");
  EXPECT_STREQ(view->axes()->GetYTitle(), "Inline");
  // The ranges are line numbers and not world coordinates: 1 to 100 across and 1 to 120 along, the
  // size the cube was made with.
  const double* xr = view->axes()->GetXAxisRange();
  const double* yr = view->axes()->GetYAxisRange();
  EXPECT_NEAR(xr[0], 1.0, 0.01);
  EXPECT_NEAR(xr[1], 100.0, 0.01);
  EXPECT_NEAR(yr[0], 1.0, 0.01);
  EXPECT_NEAR(yr[1], 120.0, 0.01);
}

// One reflector dipping along the crosslines: its time at crossline index j is 300 + 4 j.
SyntheticSeismic dippingPeak(int inlines, int crosslines)
{
  // The dip has no inline part, so the reflector cuts any inline along the same sloping line. With
  // 60 crosslines it runs from 300 to 300 + 4 * 59 = 536.
  SyntheticSeismic model;
  model.nInlines = inlines;
  model.nCrosslines = crosslines;
  model.nSamples = 250;
  SyntheticReflector peak;
  peak.t0 = 300.0;
  peak.dipCrossline = 4.0;
  peak.coefficient = 1.0;
  model.reflectors = {peak};
  return model;
}

TEST_F(SeismicView, AGriddedHorizonCutsTheSectionsAtItsReflector)
{
  const SyntheticSeismic model = dippingPeak(40, 60);
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "Dipping", model.generateCube(truth));
  cube->optimize();
  const QStringList grids = storeHorizonGrids(cube, truth, QStringLiteral("Interpretation"));
  // The model has one reflector, so one grid is expected, and first() below needs it.
  ASSERT_EQ(grids.size(), 1);

  KvSeismicSection* inlineSection = KvSeismicDisplay::showSection(cube, KvPropCollection::InlineSlice, 20);
  ASSERT_NE(inlineSection, nullptr);
  HostInterp host("test_seismic_view");
  registerHostProjectDisplay();
  QString result;
  ASSERT_TRUE(host.eval(QStringLiteral("mhi {%1}").arg(grids.first()), &result)) << qPrintable(result);
  // The surface is taken to be the collection added last, so nothing else may be shown between the
  // command and this line.
  KvPropCollection* surface = StaticWrapper<KvActorHandling>::activeKvObject->GetLastPropCollection();
  ASSERT_NE(surface, nullptr);

  // From the side the inline faces, a little from above: the surface in
  // front of the section covers it below the reflector.
  double o[3], p1[3], p2[3];
  inlineSection->corners(o, p1, p2);
  // The reflector is level from inline to inline, so seen straight on the surface would shrink to
  // a thin line. The tilt opens it into an area.
  lookAt(o, p1, p2, 0.5);
  const SeismicCubeGeometry& g = inlineSection->geometry();
  const int columns[] = {10, 30, 50};
  // Projects a time on inline 20 with the camera as it is now; the name says row, but the column
  // is needed as well.
  auto rowOf = [&](int xl, double t) {
    const double w[3] = {g.worldX(20, xl), g.worldY(20, xl), t};
    return display(w);
  };

  // Two pictures from one camera: the section alone, to find its own peak, and then with the
  // surface over it. The same position means the same place in both.
  surface->setVisibility(0);
  const QImage alone = grab("surface_hidden");
  surface->setVisibility(1);
  const QImage cut = grab("surface_cuts_inline");
  for (int column : columns) {
    // Columns count from 0 and crosslines from 1: column 10 is crossline 11, with its reflector at
    // 300 + 4 * 10 = 340.
    const int xl = column + 1;
    const double t = truth.time(0, 20, xl);
    const QPoint at = rowOf(xl, t);
    // The section's peak: the bluest row near the reflector.
    int bluest = -1, best = -1000;
    // Blue minus red can't fall below -255, so the first row already replaces the starting value
    // and bluest is set after the loop. On a tie the lowest row stays.
    for (int dy = -25; dy <= 25; ++dy) {
      const QRgb p = pixel(alone, QPoint(at.x(), at.y() + dy));
      if (qBlue(p) - qRed(p) > best) {
        best = qBlue(p) - qRed(p);
        bluest = at.y() + dy;
      }
    }
    const int pixelsPerSample = std::abs(rowOf(xl, t + 4.0).y() - at.y());
    // The peak may be off by half a sample plus a pixel, and by 2 pixels at least: at 6 pixels a
    // sample the limit is 4, at 1 pixel it is 2.
    EXPECT_LE(std::abs(bluest - at.y()), std::max(2, pixelsPerSample / 2 + 1)) << "crossline " << xl;
    // Going down the column, the surface begins where the reflector is.
    int first = -1;
    // Display rows grow upwards, so going down the column means counting from +25 to -25. The loop
    // ends at the first surface pixel; -1 means none was found.
    for (int dy = 25; dy >= -25 && first < 0; --dy)
      if (isSurfaceColour(pixel(cut, QPoint(at.x(), at.y() + dy))))
        first = at.y() + dy;
    ASSERT_GE(first, 0) << "no surface near crossline " << xl;
    EXPECT_LE(std::abs(first - at.y()), 3) << "crossline " << xl;
    // Shows that the surface's upper edge is a real boundary: 8 rows higher the section is still
    // uncovered.
    EXPECT_TRUE(isSeismicColour(pixel(cut, QPoint(at.x(), at.y() + 8)))) << "above the reflector the section shows";
  }

  // The picture for people: the cube's sections and the surface from above the north-east.
  ASSERT_NE(KvSeismicDisplay::showSection(cube, KvPropCollection::CrosslineSlice, 30), nullptr);
  ASSERT_NE(KvSeismicDisplay::showSection(cube, KvPropCollection::TimeSlice, 800), nullptr);
  // lookAt switched the axes off, and this picture should have them.
  view->axesSwitch()->setChecked(true);
  view->resetView();
  grab("surface_and_sections");
}

TEST_F(SeismicView, ALineHangsAlongItsTracesWithItsHorizonsOnIt)
{
  SyntheticSeismic model;
  // A single inline makes the model a 2D line with one trace for each crossline.
  model.nInlines = 1;
  model.nCrosslines = 150;
  model.nSamples = 200;
  SyntheticReflector shallow, deep;
  shallow.t0 = 200.0;
  shallow.dipCrossline = 1.0;
  deep.t0 = 600.0;
  // The horizons draw nearer but don't cross: over the 150 traces the shallow one goes from 200 to
  // 349 and the deep one from 600 to about 481. The seismic probed 40 above either is therefore
  // clear of the other.
  deep.dipCrossline = -0.8;
  deep.coefficient = -1.0;
  model.reflectors = {shallow, deep};
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicLine> line = DBaseSeismicLine::createFromVolume(project().root(), "Line", model.generateLine(truth));
  KvPropCollection* shown = KvSeismicDisplay::showLine(line);
  ASSERT_NE(shown, nullptr);

  for (std::size_t k = 0; k < truth.reflectors.size(); ++k) {
    auto points = vtkSmartPointer<vtkPoints>::New();
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    // The horizon is one polyline through the traces, and the cell needs its number of points
    // before they are inserted.
    cells->InsertNextCell(int(line->traceCount()));
    // Traces are numbered from 1 to traceCount inclusive. InsertNextPoint returns the new point's
    // id, which goes straight into the cell.
    for (unsigned t = 1; t <= line->traceCount(); ++t)
      cells->InsertCellPoint(points->InsertNextPoint(line->x(t), line->y(t), truth.time(k, truth.firstInline, int(t))));
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    poly->SetPoints(points);
    poly->SetLines(cells);
    ASSERT_TRUE(Mhi(QStringLiteral("horizon %1").arg(k + 1), poly, 0));
  }
  const unsigned last = line->traceCount();
  // The top left, top right and bottom left corners of the line's section, with zMin at the top.
  const double o[3] = {line->x(1), line->y(1), line->zMin()};
  const double p1[3] = {line->x(last), line->y(last), line->zMin()};
  const double p2[3] = {line->x(1), line->y(1), line->zMax()};
  lookAt(o, p1, p2);
  const QImage image = grab("line_with_horizons");
  ASSERT_FALSE(image.isNull());
  for (std::size_t k = 0; k < truth.reflectors.size(); ++k) {
    // In the middle of the line each horizon is half way through its times, well inside its table.
    const unsigned t = last / 2 + 1;
    const double w[3] = {line->x(t), line->y(t), truth.time(k, truth.firstInline, int(t))};
    const QPoint at = display(w);
    bool found = false;
    // The horizon is a thin line and its position is rounded to whole pixels, so two rows on
    // either side are searched as well.
    for (int dy = -2; dy <= 2 && !found; ++dy)
      found = isSurfaceColour(pixel(image, QPoint(at.x(), at.y() + dy)));
    EXPECT_TRUE(found) << "horizon " << k + 1;
    // A few samples off the horizon the line's seismic shows.
    const double above[3] = {w[0], w[1], w[2] - 40.0};
    EXPECT_TRUE(isSeismicColour(pixel(image, display(above)))) << "horizon " << k + 1;
  }
}

TEST_F(SeismicView, AnImageDrapedAlongALineTakesItsColourTable)
{
  const SyntheticSeismic model = defaultSynthetic(1, 40, 100);
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicLine> line = DBaseSeismicLine::createFromVolume(project().root(), "Line", model.generateLine(truth));
  // SafeDownCast gives null for data of another type, which the next line catches.
  vtkSmartPointer<vtkPolyData> outline = vtkPolyData::SafeDownCast(line->outline()->getVtkData());
  ASSERT_NE(outline, nullptr);
  // 10 rows down the line by 40 traces along it: 0 on the first half of the traces, 1 on the second.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(10, 40, 1);
  image->AllocateScalars(VTK_FLOAT, 1);
  // AllocateScalars leaves the values unset, so all 400 are written here.
  for (int t = 0; t < 40; ++t)
    for (int r = 0; r < 10; ++r)
      image->SetScalarComponentFromFloat(r, t, 0, 0, t < 20 ? 0.0f : 1.0f);
  KvSeismicDisplay seismicDisplay;
  LODSeismic* draped = LODManager::displaySeismic(seismicDisplay, image, outline, view->renderer());
  ASSERT_NE(draped, nullptr);
  auto two = vtkSmartPointer<vtkLookupTable>::New();
  // The number of entries comes first, since SetTableValue needs the entry to exist. Yellow and
  // cyan don't occur in the active red-white-blue table, so seeing them proves that the image uses
  // the table given to it.
  two->SetNumberOfTableValues(2);
  two->SetTableValue(0, 1.0, 1.0, 0.0, 1.0);
  two->SetTableValue(1, 0.0, 1.0, 1.0, 1.0);
  ColorTable colours;
  colours.setVtkTable(two);
  colours.setRangeStyle(ColorTable::AbsoluteRangeStyle);
  // The image's two values are the ends of this range: 0 takes the first entry, yellow, and 1 the
  // second, cyan.
  colours.setAbsoluteRange(0.0, 1.0);
  draped->setColorTable(&colours);

  const double mid = 0.5 * (line->zMin() + line->zMax());
  const double o[3] = {line->x(1), line->y(1), line->zMin()};
  const double p1[3] = {line->x(40), line->y(40), line->zMin()};
  const double p2[3] = {line->x(1), line->y(1), line->zMax()};
  lookAt(o, p1, p2);
  const QImage picture = grab("draped_image");
  // Trace 8 lies well inside the first 20 traces and trace 33 inside the last 20, away from the
  // change between 20 and 21 where colours could mix.
  const double early[3] = {line->x(8), line->y(8), mid};
  const double late[3] = {line->x(33), line->y(33), mid};
  const QRgb yellow = pixel(picture, display(early)), cyan = pixel(picture, display(late));
  EXPECT_TRUE(qRed(yellow) > 200 && qGreen(yellow) > 200 && qBlue(yellow) < 60) << std::hex << yellow;
  EXPECT_TRUE(qRed(cyan) < 60 && qGreen(cyan) > 200 && qBlue(cyan) > 200) << std::hex << cyan;
}

bool insideView(Kv3DView& view, const double bounds[6])
{
  vtkRenderer* renderer = view.renderer();
  const int* size = renderer->GetSize();
  // The three bits of corner pick the low or high end of x, y and z: corner 5, binary 101, is x
  // high, y low, z high, so bounds 1, 2 and 5.
  for (int corner = 0; corner < 8; ++corner) {
    renderer->SetWorldPoint(bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)], 1.0);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    // A corner exactly on the edge counts as inside. The answer holds for the camera and window
    // size at the time of the call.
    if (d[0] < 0 || d[1] < 0 || d[0] > size[0] || d[1] > size[1])
      return false;
  }
  return true;
}

TEST_F(SeismicView, TheCameraFitsNewDataBeyondWhatItShowedAndResetBringsEverythingBack)
{
  const SyntheticSeismic model = dippingPeak(20, 30);
  SyntheticTruth truth;
  DBaseRef<DBaseSeismicCube> cube = DBaseSeismicCube::createFromVolume(project().root(), "Cube", model.generateCube(truth));
  KvSeismicSection* section = KvSeismicDisplay::showSection(cube, KvPropCollection::InlineSlice, 10);
  ASSERT_NE(section, nullptr);
  double b[6];
  section->actor()->GetBounds(b);
  view->render();
  EXPECT_TRUE(insideView(*view, b)) << "the first data is fitted";

  // Far away data widens the view to take both in.
  auto far = vtkSmartPointer<vtkPoints>::New();
  // 20000 beyond the section in x and y, so a camera that stayed where it was could not have both
  // in view.
  far->InsertNextPoint(b[1] + 20000.0, b[3] + 20000.0, 2000.0);
  far->InsertNextPoint(b[1] + 20100.0, b[3] + 20000.0, 2100.0);
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->InsertNextCell(2);
  cells->InsertCellPoint(0);
  cells->InsertCellPoint(1);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(far);
  poly->SetLines(cells);
  ASSERT_TRUE(Mhi(QStringLiteral("far"), poly, 0));
  double all[6];
  KvWorkspace::instance().collection(QStringLiteral("far"))->props()->InitTraversal();
  // The box round the section and the far line together; both parts have to fit.
  std::copy(b, b + 6, all);
  for (int i = 0; i < 3; ++i) {
    all[2 * i] = std::min(all[2 * i], far->GetBounds()[2 * i]);
    all[2 * i + 1] = std::max(all[2 * i + 1], far->GetBounds()[2 * i + 1]);
  }
  view->render();
  EXPECT_TRUE(insideView(*view, all));

  // Moving the section does not move the camera; after zooming in, reset shows everything again.
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  double before[3];
  camera->GetPosition(before);
  ASSERT_TRUE(section->showSlice(KvPropCollection::InlineSlice, 3));
  double after[3];
  camera->GetPosition(after);
  // Compared as vectors, since comparing the two arrays would compare their addresses. The match
  // is exact: the camera must not have moved at all.
  EXPECT_EQ(std::vector<double>(before, before + 3), std::vector<double>(after, after + 3));
  // Arrow and page keys in the view step the section.
  const struct {
    const char* key;
    int inlineNo;
  } keys[] = {{"Up", 4}, {"Prior", 14}, {"Down", 13}, {"Prior", 13}, {"Next", 3}, {"Left", 2}};
  for (const auto& k : keys) {
    // The view reads the key from the interactor, so it has to be set before the event is sent.
    view->interactor()->SetKeySym(k.key);
    view->interactor()->InvokeEvent(vtkCommand::KeyPressEvent);
    EXPECT_EQ(section->sliceNumber(), k.inlineNo) << k.key;
  }
  camera->Zoom(20.0);
  view->render();
  // Makes sure the zoom really lost part of the data; otherwise the check after resetView would
  // prove nothing.
  EXPECT_FALSE(insideView(*view, all));
  view->resetView();
  EXPECT_TRUE(insideView(*view, all));
}

TEST_F(SeismicView, TheHostWindowShowsTheDemoProjectItsInterpretationAndWhatIsDisplayed)
{
  // The main window brings its own 3D view, so the fixture's view goes first.
  view.reset();
  MainWindow window;
  window.resize(1280, 900);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  HostInterp host("test_seismic_view");
  registerHostSeismicCommands(host.interp());
  registerHostProjectDisplay();
  // The synthetic command writes the true horizons to this file and the horizons command reads
  // them, so the commands must run in this order with the same path.
  const QString truthFile = QDir(dirPath()).filePath("truth.txt");
  QString result;
  ASSERT_TRUE(host.eval(QStringLiteral("seismic synthetic survey Synthetic -size {60 50 200} -snr 5 -seed 7 -truth {%1}").arg(truthFile), &result)) << qPrintable(result);
  ASSERT_TRUE(host.eval("seismic optimize survey /Seismic/Synthetic", &result)) << qPrintable(result);
  ASSERT_TRUE(host.eval(QStringLiteral("seismic horizons survey /Seismic/Synthetic {%1}").arg(truthFile), &result)) << qPrintable(result);
  // The data was made through the interpreter, so the tree is read again before its entries are
  // looked up.
  window.refreshProjectTree();
  auto* model = qobject_cast<ProjectTreeModel*>(window.projectTree()->model());
  for (const QStringList& path : {QStringList{"Seismic", "Synthetic"}, QStringList{"Interpretation", "Horizon 2"}}) {
    const QModelIndex index = model->indexOf(QStringLiteral("survey"), path);
    ASSERT_TRUE(index.isValid()) << qPrintable(path.join('/'));
    QTreeView* tree = window.projectTree();
    std::unique_ptr<QMenu> menu(ProjectTreeMenu::menuAt(tree, tree->visualRect(index).center()));
    ASSERT_NE(menu, nullptr);
    // If no action has this text nothing is triggered, and the checks on the section bar and the
    // displayed list further down fail.
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("Show in 3D view"))
        action->trigger();
  }
  auto* shownView = qobject_cast<Kv3DView*>(window.centralWidget());
  ASSERT_NE(shownView, nullptr);
  ASSERT_NE(shownView->sectionBar()->section(), nullptr);
  // The section bar turns the cube's inline into a crossline.
  emit shownView->sectionBar()->typeChooser()->activated(1);
  EXPECT_EQ(shownView->sectionBar()->section()->sliceType(), KvPropCollection::CrosslineSlice);
  // The cube and the horizon, one entry for each of the two menu actions above.
  ASSERT_EQ(window.displayedList()->list()->count(), 2);
  shownView->resetView();
  // Lets the event loop run so that pending paints are done before the window is grabbed.
  QTest::qWait(50);
  const QString path = screenshot("host_window");
  ASSERT_TRUE(window.grab().save(path));
}

} // namespace
