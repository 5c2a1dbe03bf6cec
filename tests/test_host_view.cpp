// The host's view machinery without drawing: section reads of cubes and
// bricked cubes, the section bar moving a section, grids of times as
// surfaces, gridded horizons from a synthetic truth, the "Displayed" list,
// the project tree's context menu and the host's icons.

#include "ActiveView.h"
#include "BrickSectionCache.h"
#include "DBaseSeismicCube.h"
#include "HostHorizonGrids.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostSeismicCommands.h"
#include "KvDisplayFunctions.h"
#include "KvDisplayedList.h"
#include "KvHostData.h"
#include "KvSectionBar.h"
#include "KvSeismicDisplay.h"
#include "KvWorkspace.h"
#include "MainWindow.h"
#include "ProjectFixture.h"
#include "ProjectTreeMenu.h"
#include "ProjectTreeModel.h"
#include "SeismicSection.h"
#include "SurfaceCubes.h"
#include "SyntheticTruth.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeView>
#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace Kalvor;

namespace {

float firstValue(vtkImageData* image) { return image->GetPointData()->GetScalars()->GetComponent(0, 0) ; }

// Point (i, j) of a section or slice. The first axis runs fastest, so the value lies at j *
// dims[0] + i.
float valueAt(vtkImageData* image, int i, int j)
{
  int dims[3];
  image->GetDimensions(dims);
  return float(image->GetPointData()->GetScalars()->GetComponent(vtkIdType(j) * dims[0] + i, 0));
}

// Inlines 100..120 by 2, crosslines 400..430, 50 samples from 100 ms by 4.
class SeismicSlices : public ProjectFixture, public ActiveView {
protected:
  // Both cubes are built from the same volume, so a read of one can be checked against the other
  // and against namedSample, which gives the value for an inline, a crossline and a sample index.
  void SetUp() override
  {
    ProjectFixture::SetUp();
    activateView();
    volume = namedSamplesVolume(100, 120, 2, 400, 430, 1, 50);
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
    bricks = brickCubeFromVolume(project().root(), "bricks", volume);
  }
  // Undoes SetUp in reverse: the view goes first, while the project its sections come from is
  // still there.
  void TearDown() override
  {
    deactivateView();
    ProjectFixture::TearDown();
  }
  SeismicVolumeData volume;
  DBaseRef<DBaseSeismicCube> cube;
  DBaseRef<DBaseSeismicBrickCube> bricks;
};

TEST_F(SeismicSlices, TimeSlicesAndCrosslinesWithoutTheCopyHoldTheSamplesOfTheirPlace)
{
  // A time takes its nearest sample, up to half an interval (2 ms) away, also beyond both ends. So
  // 101.9 gives sample 0 and 102.1 sample 1; 297.9 still gives the last one at 296, while 298.1
  // and 97.0 give none. 198.0 lies halfway between samples 24 and 25 and goes to the later one.
  const struct {
    double time;
    int sample; // -1: none
  } times[] = {{100.0, 0}, {101.9, 0}, {102.1, 1}, {296.0, 49}, {297.9, 49}, {298.1, -1}, {97.0, -1}, {198.0, 25}};
  for (const auto& c : times) {
    vtkSmartPointer<vtkImageData> regular = cube->timeslice(c.time);
    vtkSmartPointer<vtkImageData> bricked = bricks->timeslice(c.time);
    if (c.sample < 0) {
      EXPECT_EQ(regular, nullptr) << c.time;
      EXPECT_EQ(bricked, nullptr) << c.time;
      continue;
    }
    ASSERT_NE(regular, nullptr) << c.time;
    ASSERT_NE(bricked, nullptr) << c.time;
    int dims[3];
    regular->GetDimensions(dims);
    // Crosslines run along the first axis, 400 to 430 making 31, and inlines along the second, 100
    // to 120 by 2 making 11.
    EXPECT_EQ(dims[0], 31);
    EXPECT_EQ(dims[1], 11);
    // The slice lies at the time of its sample and not at the time asked for: 102.1 gives a slice
    // at 104.
    EXPECT_DOUBLE_EQ(regular->GetOrigin()[2], 100.0 + 4.0 * c.sample);
    for (int il = 100; il <= 120; il += 2)
      for (int xl = 400; xl <= 430; xl += 3) {
        // The volume's inline step is 2, so inline 106 is row 3 of the image. Going by line
        // numbers here would read the wrong row.
        const float want = namedSample(il, xl, c.sample);
        EXPECT_FLOAT_EQ(valueAt(regular, xl - 400, (il - 100) / 2), want) << c.time << " " << il << " " << xl;
        EXPECT_FLOAT_EQ(valueAt(bricked, xl - 400, (il - 100) / 2), want) << c.time << " " << il << " " << xl;
      }
  }

  // The crossline from the inline-ordered samples equals the optimised copy's.
  EXPECT_EQ(cube->crossline(417), nullptr);
  // This must be read before optimize(): until then crossline() has no copy to read from and
  // returns null, and this path must give the section without it.
  vtkSmartPointer<vtkImageData> plain = cube->crosslineFromInlines(417);
  cube->optimize();
  vtkSmartPointer<vtkImageData> copy = cube->crossline(417);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(copy, nullptr);
  int pd[3], cd[3];
  plain->GetDimensions(pd);
  copy->GetDimensions(cd);
  ASSERT_EQ(std::vector<int>(pd, pd + 3), std::vector<int>(cd, cd + 3));
  // Compared without a tolerance: both images hold the same stored samples, only reached by
  // different ways.
  for (vtkIdType k = 0; k < plain->GetNumberOfPoints(); ++k)
    ASSERT_EQ(plain->GetPointData()->GetScalars()->GetComponent(k, 0), copy->GetPointData()->GetScalars()->GetComponent(k, 0));
  // The first axis of a crossline section is in inline numbers, so it starts at 100 and goes by 2.
  EXPECT_DOUBLE_EQ(plain->GetOrigin()[0], 100.0);
  EXPECT_DOUBLE_EQ(plain->GetSpacing()[0], 2.0);
  // Crossline 431 is one past the last, which gives null and not the nearest section.
  EXPECT_EQ(cube->crosslineFromInlines(431), nullptr);
}

TEST_F(SeismicSlices, BrickedReadsThroughACacheEqualFreshReads)
{
  // The order matters, since each read finds in the cache what the reads before it left. The moves
  // stay within bricks, cross into others, change the direction of the section and at last come
  // back to the first inline.
  const struct {
    int type;
    double number;
  } moves[] = {
      {KvPropCollection::InlineSlice, 100}, {KvPropCollection::InlineSlice, 102},   // the same bricks
      {KvPropCollection::InlineSlice, 112}, {KvPropCollection::InlineSlice, 120},   // the next brick row
      {KvPropCollection::CrosslineSlice, 405}, {KvPropCollection::CrosslineSlice, 406},
      {KvPropCollection::CrosslineSlice, 420}, {KvPropCollection::TimeSlice, 120},
      {KvPropCollection::TimeSlice, 124},     {KvPropCollection::InlineSlice, 100},
  };
  // One cache serves all the moves. A new one for each move would never be asked for bricks of
  // another section.
  BrickSectionCache cache;
  // A null cache makes the read take its bricks anew, which gives the section to compare with.
  auto read = [&](int type, double number, BrickSectionCache* with) {
    if (type == KvPropCollection::InlineSlice)
      return bricks->iline(int(number), with);
    if (type == KvPropCollection::CrosslineSlice)
      return bricks->crossline(int(number), with);
    return bricks->timeslice(number, with);
  };
  for (const auto& m : moves) {
    vtkSmartPointer<vtkImageData> cached = read(m.type, m.number, &cache);
    vtkSmartPointer<vtkImageData> fresh = read(m.type, m.number, nullptr);
    ASSERT_NE(cached, nullptr) << m.type << " " << m.number;
    ASSERT_NE(fresh, nullptr) << m.type << " " << m.number;
    ASSERT_EQ(cached->GetNumberOfPoints(), fresh->GetNumberOfPoints());
    // The differing points are counted, so a wrong section gives one message with its type and
    // number instead of one for each point.
    vtkIdType differ = 0;
    for (vtkIdType k = 0; k < fresh->GetNumberOfPoints(); ++k)
      differ += cached->GetPointData()->GetScalars()->GetComponent(k, 0) != fresh->GetPointData()->GetScalars()->GetComponent(k, 0);
    EXPECT_EQ(differ, 0) << m.type << " " << m.number;
  }
}

TEST_F(SeismicSlices, TheSectionBarMovesTheSectionToAnySliceOnTheGrid)
{
  KvSectionBar bar;
  // Inline 110 is the sixth of the eleven inlines. The slider counts positions on the grid and not
  // line numbers, so it stands at 5 and ends at 10.
  KvSeismicSection* section = KvSeismicDisplay::showSection(cube, KvPropCollection::InlineSlice, 110);
  ASSERT_NE(section, nullptr);
  bar.refresh(handling);
  ASSERT_EQ(bar.section(), section);
  EXPECT_EQ(bar.slider()->maximum(), 10);
  EXPECT_EQ(bar.slider()->value(), 5);
  EXPECT_EQ(bar.label()->text(), QStringLiteral("Inline 110"));

  // The steps run in order on one section, each starting from where the last one left it. A step
  // put in or taken out changes what the relative ones after it must give.
  struct Step {
    std::function<void()> act;
    int type;
    int number;
    float firstSample; // of the shown image
  };
  // Slider position 3 is inline 100 + 3 * 2 = 106. A typed number goes down to the grid: 113
  // becomes inline 112, and 151 becomes 148 although 152 is nearer. A step of 10 from inline 114
  // would end past 120, so the section does not move. A change of type opens the middle slice,
  // crossline 415 or time 196 = 100 + 24 * 4. The chooser's signal is emitted by hand, because
  // QComboBox sends activated only for a choice by the user.
  const Step steps[] = {
      {[&] { bar.slider()->setValue(3); }, KvPropCollection::InlineSlice, 106, namedSample(106, 400, 0)},
      {[&] { bar.numberBox()->setValue(113); }, KvPropCollection::InlineSlice, 112, namedSample(112, 400, 0)},
      {[&] { bar.step(1); }, KvPropCollection::InlineSlice, 114, namedSample(114, 400, 0)},
      {[&] { bar.step(10); }, KvPropCollection::InlineSlice, 114, namedSample(114, 400, 0)}, // past the end: stays
      {[&] { emit bar.typeChooser()->activated(1); }, KvPropCollection::CrosslineSlice, 415, namedSample(100, 415, 0)},
      {[&] { bar.slider()->setValue(30); }, KvPropCollection::CrosslineSlice, 430, namedSample(100, 430, 0)},
      {[&] { emit bar.typeChooser()->activated(2); }, KvPropCollection::TimeSlice, 196, namedSample(100, 400, 24)},
      {[&] { bar.numberBox()->setValue(151); }, KvPropCollection::TimeSlice, 148, namedSample(100, 400, 12)},
      {[&] { bar.step(-12); }, KvPropCollection::TimeSlice, 100, namedSample(100, 400, 0)},
  };
  int k = 0;
  for (const Step& s : steps) {
    // After each step the section, the number box and the image must agree. The first image value
    // shows that new samples were read and not only the number changed; for a time slice it
    // belongs to inline 100 and crossline 400.
    s.act();
    EXPECT_EQ(section->sliceType(), s.type) << "step " << k;
    EXPECT_EQ(section->sliceNumber(), s.number) << "step " << k;
    EXPECT_EQ(bar.numberBox()->value(), s.number) << "step " << k;
    ASSERT_NE(section->image(), nullptr);
    EXPECT_FLOAT_EQ(firstValue(section->image()), s.firstSample) << "step " << k;
    ++k;
  }

  // A second section becomes the bar's; removing it gives the bar the first one back.
  KvSeismicSection* other = KvSeismicDisplay::showSection(bricks, KvPropCollection::CrosslineSlice, 401);
  ASSERT_NE(other, nullptr);
  // The bar learns of added and removed sections through refresh(), so one follows each change
  // before the bar is asked.
  bar.refresh(handling);
  EXPECT_EQ(bar.section(), other);
  EXPECT_EQ(bar.sectionChooser()->count(), 2);
  handling->RemovePropCollection(other);
  bar.refresh(handling);
  EXPECT_EQ(bar.section(), section);
  // With no section left the bar must let go of its last one and switch its slider off.
  handling->RemoveAllPropCollections();
  bar.refresh(handling);
  EXPECT_EQ(bar.section(), nullptr);
  EXPECT_FALSE(bar.slider()->isEnabled());
}

// Makes nx by ny nodes with a time each; times must hold nx * ny values, the first axis running
// fastest. TIME becomes the active array. AMP is only added beside it, with a hundredth of each
// time, so a test can tell which array was chosen.
vtkSmartPointer<vtkImageData> timeGrid(int nx, int ny, const std::vector<float>& times)
{
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(nx, ny, 1);
  grid->SetOrigin(1000.0, 2000.0, 0.0);
  grid->SetSpacing(50.0, 25.0, 1.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  auto amp = vtkSmartPointer<vtkFloatArray>::New();
  amp->SetName("AMP");
  for (float t : times) {
    time->InsertNextValue(t);
    amp->InsertNextValue(t / 100.0f);
  }
  grid->GetPointData()->SetScalars(time);
  grid->GetPointData()->AddArray(amp);
  return grid;
}

TEST(SurfaceDisplay, GridNodesLieAtTheirTimesAndHolesLeaveNoCells)
{
  // Three ways in which a node can be marked as having no time. Each must be taken as a hole.
  const float inf = std::numeric_limits<float>::infinity();
  const float fmax = std::numeric_limits<float>::max();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    // Six nodes span two grid squares of two triangles each, so a full grid has 4 cells. A hole in
    // a corner touches one square and leaves 2. The middle hole is node (1, 0), which belongs to
    // both squares, and leaves none.
    std::vector<float> times; // 3 x 2 nodes
    double rotation;
    int cells;
  } cases[] = {
      {"full", {100, 110, 120, 200, 210, 220}, 0.0, 4},
      {"a corner hole", {inf, 110, 120, 200, 210, 220}, 0.0, 2},
      {"a middle hole", {100, fmax, 120, 200, 210, 220}, 0.0, 0},
      {"NaN", {100, 110, 120, 200, 210, nan}, 0.0, 2},
      {"turned", {100, 110, 120, 200, 210, 220}, 90.0, 4},
  };
  for (const auto& c : cases) {
    vtkSmartPointer<vtkPolyData> surface = surfaceForDisplay(timeGrid(3, 2, c.times), QString(), c.rotation);
    ASSERT_NE(surface, nullptr) << c.what;
    EXPECT_EQ(surface->GetNumberOfPolys(), c.cells) << c.what;
    double b[6];
    surface->GetBounds(b);
    // The earliest time in the grids is 100, so a lower bound under that would come from a hole
    // that was given a time of its own.
    EXPECT_GE(b[4], 100.0) << c.what << ": holes do not pull the surface to time 0";
    double p[3];
    // Point 4 is node (1, 1) of a grid 3 nodes wide. It keeps that number in the cases with holes
    // too, so a hole takes away cells but must not renumber the points.
    surface->GetPoint(4, p); // node (1, 1)
    if (c.rotation == 0.0) {
      EXPECT_DOUBLE_EQ(p[0], 1050.0) << c.what;
      EXPECT_DOUBLE_EQ(p[1], 2025.0) << c.what;
    } else {
      // Node (1, 1) lies 50 along x and 25 along y from the origin. Turned by 90 degrees about the
      // origin this becomes -25 and 50, and the time stays as it is.
      EXPECT_NEAR(p[0], 1000.0 - 25.0, 1e-9) << c.what;
      EXPECT_NEAR(p[1], 2000.0 + 50.0, 1e-9) << c.what;
    }
    EXPECT_DOUBLE_EQ(p[2], 210.0) << c.what;
    EXPECT_STREQ(surface->GetPointData()->GetScalars()->GetName(), "TIME") << c.what;
  }
  // An empty name left the active array, TIME, in place; a name picks the array to colour by.
  vtkSmartPointer<vtkPolyData> byAmp = surfaceForDisplay(timeGrid(3, 2, cases[0].times), QStringLiteral("AMP"), 0.0);
  EXPECT_STREQ(byAmp->GetPointData()->GetScalars()->GetName(), "AMP");
  auto plain = vtkSmartPointer<vtkImageData>::New();
  plain->SetDimensions(2, 2, 1);
  // An image without any point array has no times to make a surface from, and the answer is null
  // instead of a flat surface.
  EXPECT_EQ(surfaceForDisplay(plain, QString(), 0.0), nullptr);
}

// A truth of one reflector on the cube's grid, with a hole.
SyntheticTruth truthFor(const SeismicCubeGeometry& g)
{
  // Takes its line numbers from the geometry, so the truth fits the grid it is checked with.
  SyntheticTruth truth;
  truth.firstInline = g.inlineRange[0];
  truth.nInlines = g.nInlines();
  truth.firstCrossline = g.crosslineRange[0];
  truth.nCrosslines = g.nCrosslines();
  SyntheticTruth::Reflector r;
  // Times are stored inline by inline with the crosslines running fastest. They change by 7 from
  // one inline to the next and by 1 between crosslines, so a node that took its time from an
  // adjacent trace is found out. With inlines from 100 by 2 and crosslines from 400, the hole is
  // at inline 104, crossline 403.
  for (int i = 0; i < g.nInlines(); ++i)
    for (int x = 0; x < g.nCrosslines(); ++x)
      r.times.push_back(i == 2 && x == 3 ? std::numeric_limits<float>::quiet_NaN() : float(300 + 7 * i + x));
  truth.reflectors.push_back(r);
  return truth;
}

TEST(HorizonGrids, EveryNodeTakesTheTimeOfItsNearestTrace)
{
  const struct {
    const char* what;
    double angle; // of the inline direction
    bool inlinesAlongY;
    bool lattice; // one node per trace
  } cases[] = {
      {"along the axes", 0.0, false, true},
      {"inlines along y", 0.0, true, true},
      {"turned 30 degrees", 30.0, false, false},
  };
  for (const auto& c : cases) {
    SeismicCubeGeometry g;
    g.inlineRange[0] = 100; g.inlineRange[1] = 120; g.inlineRange[2] = 2;
    g.crosslineRange[0] = 400; g.crosslineRange[1] = 430; g.crosslineRange[2] = 1;
    g.timesliceRange[0] = 0; g.timesliceRange[1] = 1000; g.timesliceRange[2] = 4;
    const double a = vtkMath::RadiansFromDegrees(c.angle);
    // The first coefficients of transX and transY make a step 25 long, the second ones a step 12.5
    // long at right angles to it, and the last ones the origin (100, 200). At 30 degrees the steps
    // are about (21.65, 12.5) and (-6.25, 10.83). The other branch puts the long step along y and
    // the short one along x.
    if (c.inlinesAlongY) {
      g.transX[0] = 0.0; g.transX[1] = 12.5; g.transX[2] = 100.0;
      g.transY[0] = 25.0; g.transY[1] = 0.0; g.transY[2] = 200.0;
    } else {
      g.transX[0] = 25.0 * std::cos(a); g.transX[1] = -12.5 * std::sin(a); g.transX[2] = 100.0;
      g.transY[0] = 25.0 * std::sin(a); g.transY[1] = 12.5 * std::cos(a); g.transY[2] = 200.0;
    }
    const SyntheticTruth truth = truthFor(g);
    vtkSmartPointer<vtkStructuredPoints> grid = horizonGrid(g, truth, 0);
    vtkDataArray* times = grid->GetPointData()->GetScalars();
    ASSERT_STREQ(times->GetName(), "TIME");
    int defined = 0, holes = 0;
    std::set<std::pair<int, int>> traces;
    for (vtkIdType k = 0; k < grid->GetNumberOfPoints(); ++k) {
      double p[3];
      grid->GetPoint(k, p);
      const float t = float(times->GetComponent(k, 0));
      // Nodes without a time are only counted. In the turned case the grid may also have nodes
      // that belong to no trace, so they are not looked up in the truth.
      if (!std::isfinite(t)) {
        ++holes;
        continue;
      }
      ++defined;
      // The node's position is turned back into line numbers, and the truth is read at that trace.
      // The check thus does not depend on how horizonGrid laid out its nodes.
      const int il = g.inL(p[0], p[1], true), xl = g.crL(p[0], p[1], true);
      // For inline 104 and crossline 403 this is 2 * 31 + 3 = 65, the place of the hole.
      const std::size_t at = std::size_t(g.inlineIndex(il)) * std::size_t(g.nCrosslines()) + std::size_t(g.crosslineIndex(xl));
      EXPECT_FLOAT_EQ(t, truth.reflectors[0].times[at]) << c.what << " at " << il << " " << xl;
      traces.insert({il, xl});
    }
    EXPECT_EQ(traces.count({104, 403}), 0u) << c.what << ": the truth's hole stays a hole";
    if (c.lattice) {
      // Along the axes there is one node for each of the 11 * 31 = 341 traces, so 340 have a time
      // and one is the hole.
      EXPECT_EQ(defined, 11 * 31 - 1) << c.what;
      EXPECT_EQ(holes, 1) << c.what;
    } else {
      // In the turned case nodes and traces do not coincide: two nodes may share a trace and a
      // trace may be left without one. More than 306 of the 341 traces must still be met.
      EXPECT_GT(traces.size(), std::size_t(11 * 31 * 9 / 10)) << c.what << ": nearly every trace has a node";
    }
  }
  // A truth made for another geometry than the grid's must be refused, since its times would land
  // on the wrong traces.
  SeismicCubeGeometry small;
  small.inlineRange[1] = 3;
  EXPECT_THROW(horizonGrid(small, truthFor(SeismicCubeGeometry()), 0), std::invalid_argument);
}

// Sets up a project, an interpreter with the seismic commands and the display of project objects,
// so a test can act by command and look at the result in a window.
class HostWindow : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    registerHostSeismicCommands(host.interp());
    registerHostProjectDisplay();
  }
  // The workspace is one instance shared by all tests of the program, so whatever is still shown
  // is cleared here. It goes before the project is taken down, and the next test starts with an
  // empty list.
  void TearDown() override
  {
    KvWorkspace::instance().clear();
    ProjectFixture::TearDown();
  }
  HostInterp host{"test_host_view"};
};

// Each point gets a vertex cell of its own, as VTK draws cells and not bare points. The third
// coordinate, from 100 upwards, serves as the time they are coloured by.
vtkSmartPointer<vtkPolyData> points(int n)
{
  auto p = vtkSmartPointer<vtkPoints>::New();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int i = 0; i < n; ++i) {
    const vtkIdType id = p->InsertNextPoint(i, 0.0, 100.0 + i);
    cells->InsertNextCell(1, &id);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(p);
  poly->SetVerts(cells);
  return poly;
}

TEST_F(HostWindow, TheDisplayedListShowsHidesAndRemovesWhatTheViewShows)
{
  MainWindow window;
  KvDisplayedList* list = window.displayedList();
  ASSERT_NE(list, nullptr);
  // Rows come in the order in which the objects were shown, which the row numbers below rely on.
  Mhi(QStringLiteral("first"), points(3), 0);
  Mhi(QStringLiteral("second"), points(4), 0);
  ASSERT_EQ(list->list()->count(), 2);
  EXPECT_EQ(list->list()->item(0)->text(), QStringLiteral("first"));
  KvPropCollection* first = list->collectionAt(0);
  KvPropCollection* second = list->collectionAt(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->legendTitle(), QStringLiteral("TIME")) << "points with times are coloured by them";

  // Visibility must agree both ways: unchecking a row hides its object, and hiding an object by
  // command unchecks its row.
  list->list()->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(first->isVisible());
  QString result;
  ASSERT_TRUE(host.eval("dhi second", &result)) << qPrintable(result);
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(list->list()->item(1)->checkState(), Qt::Unchecked) << "a hide by command shows in the list";

  // The buttons act on the selected rows and not on the checked ones. Both rows are hidden at this
  // point and come back with one click.
  list->list()->item(0)->setSelected(true);
  list->list()->item(1)->setSelected(true);
  list->showButton()->click();
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());
  list->list()->clearSelection();
  list->list()->item(1)->setSelected(true);
  list->hideButton()->click();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(second->isVisible());
  // The second row is still selected from the hide before, so it is the one that goes, and the
  // first object moves neither its row nor its state.
  list->removeButton()->click();
  ASSERT_EQ(list->list()->count(), 1);
  EXPECT_EQ(list->collectionAt(0), first);
  EXPECT_TRUE(Mhi(QStringLiteral("second"), points(2), 0)) << "a removed object can be shown again";
  EXPECT_EQ(list->list()->count(), 2);
}

TEST_F(HostWindow, TheProjectTreeMenuShowsObjectsInTheView)
{
  MainWindow window;
  QString result;
  ASSERT_TRUE(host.eval("seismic synthetic survey Cube -size {6 8 40}", &result)) << qPrintable(result);
  // The cube was made by a command after the window was built, so the tree is refreshed before the
  // cube is looked up in it.
  window.refreshProjectTree();
  auto* model = qobject_cast<ProjectTreeModel*>(window.projectTree()->model());
  const QModelIndex cubeIndex = model->indexOf(QStringLiteral("survey"), {QStringLiteral("Seismic"), QStringLiteral("Cube")});
  ASSERT_TRUE(cubeIndex.isValid());

  // The window is shown first, so that the tree is laid out and visualRect gives the place where
  // the row really is.
  window.show();
  QTreeView* tree = window.projectTree();
  // The caller owns the menu. It is returned without being run, so the test can look at its
  // actions and trigger one without a user.
  std::unique_ptr<QMenu> menu(ProjectTreeMenu::menuAt(tree, tree->visualRect(cubeIndex).center()));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Show in 3D view"));
  menu->actions().first()->trigger();
  ASSERT_EQ(window.displayedList()->list()->count(), 1);
  auto* section = KvSeismicSection::SafeDownCast(window.displayedList()->collectionAt(0));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->sliceType(), KvPropCollection::InlineSlice);
  // The section opens in the middle of the cube's six inlines.
  EXPECT_EQ(section->sliceNumber(), 3);
  EXPECT_EQ(window.displayedList()->list()->item(0)->text(), QStringLiteral("Cube: Inline 3"));

  // Three pixels above the lower edge of the tree there is no row, so no object to make a menu
  // for.
  EXPECT_EQ(ProjectTreeMenu::menuAt(tree, QPoint(5, tree->viewport()->height() - 3)), nullptr) << "no menu off the rows";
}

TEST_F(HostWindow, TheDemoInterpretationFolderHoldsAGridPerReflector)
{
  // The first command writes this file along with the cube, and the horizon command and the test
  // both read it.
  const QString truthFile = QDir(dirPath()).filePath("truth.txt");
  QString result;
  ASSERT_TRUE(host.eval(QStringLiteral("seismic synthetic survey Cube -size {12 10 100} -truth {%1}").arg(truthFile), &result));
  ASSERT_TRUE(host.eval(QStringLiteral("seismic horizons survey /Seismic/Cube {%1}").arg(truthFile), &result)) << qPrintable(result);
  // The number of reflectors is read from the file, so the count below holds however many the
  // synthetic cube is given.
  const SyntheticTruth truth = SyntheticTruth::read(truthFile.toStdString());
  ASSERT_FALSE(truth.reflectors.empty());
  // The result is a Tcl list: the path has a space in it and so comes in braces.
  EXPECT_TRUE(result.startsWith(QStringLiteral("{/Interpretation/Horizon 1}"))) << qPrintable(result);
  // Running it again replaces the grids instead of adding more.
  ASSERT_TRUE(host.eval(QStringLiteral("seismic horizons survey /Seismic/Cube {%1}").arg(truthFile), &result));
  int children = 0;
  project().root().child(QStringLiteral("Interpretation")).for_each_child([&](DBaseRef<DBaseObject>) {
    ++children;
    return true;
  });
  EXPECT_EQ(children, int(truth.reflectors.size()));
  EXPECT_TRUE(Mlo(QStringLiteral("/Interpretation/Horizon 1")));

  // An unknown cube, a truth file that does not exist and missing arguments must each end in an
  // error.
  const char* errors[] = {
      "seismic horizons survey /Seismic/Nothing truth.txt",
      "seismic horizons survey /Seismic/Cube /no/such/truth.txt",
      "seismic horizons survey",
  };
  for (const char* command : errors)
    EXPECT_FALSE(host.eval(QString::fromLatin1(command), &result)) << command;
}

TEST(HostIcons, EveryIconTheModuleTakesFromTheHostIsDrawn)
{
  // The icons are looked up as Qt resources by name. A missing one gives only a null pixmap and no
  // error, so each name is tried here.
  for (const char* name : {"folderopen", "projectlocator", "seismicfilter", "ftplay", "ftpause", "ftplus", "ftminus",
                           "ftloop", "goto_first_command", "goto_last_command", "arrow_left", "arrow_right",
                           "arrow_leftright", "zuwiggle_min", "zuwiggle_max"}) {
    const QPixmap icon(QStringLiteral(":/%1").arg(QLatin1String(name)));
    EXPECT_FALSE(icon.isNull()) << name;
    EXPECT_EQ(icon.width(), 32) << name;
  }
  EXPECT_FALSE(QPixmap(QStringLiteral(":ftpause")).isNull()) << "the movie's pause icon is named without the slash";
}

} // namespace

TEST(SectionColours, ClipLeavesUndefinedSamplesOut)
{
  // An attribute cube's faces hold the undefined marker: the clip is that of
  // the defined samples alone, whatever marks the rest.
  const float marks[] = {1.05409e14f, std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
  // 900 samples of a sine between -1 and 1. The 100 marks added below are a tenth of all values,
  // so if they were counted, a clip at 99 percent would fall among them.
  auto defined = vtkSmartPointer<vtkFloatArray>::New();
  for (int k = 0; k < 900; ++k)
    defined->InsertNextValue(float(std::sin(0.1 * k)));
  const double want = amplitudeClip(defined, 99.0);
  // Makes sure that the clip to compare with is a real one, near the sine's peak of 1; two clips
  // of zero would agree as well.
  ASSERT_GT(want, 0.9);
  for (float mark : marks) {
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    // A deep copy for each mark keeps the marks out of the defined samples, which the next round
    // starts from again.
    values->DeepCopy(defined);
    for (int k = 0; k < 100; ++k)
      values->InsertNextValue(mark);
    EXPECT_EQ(amplitudeClip(values, 99.0), want) << mark;
  }
}
