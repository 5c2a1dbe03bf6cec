// Growing surfaces point by point: neighbour steps, the U-turn test, scores
// and the queue of one grow step, and whole runs on stored horizons.

#include "PlaneHorizons.h"
#include "SurfaceFixture.h"

#include "HuxPickCubeSurf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Kalvor;

namespace {

// A time function returns this where the plane has a hole, and the horizon breaks there.
const double Nan = std::nan("");

// The lists keep the order used by store(): inlines at 0, crosslines at 1, then the inline and
// crossline diagonals. Tests clear a direction by that index.
HuxKindLists lists(const std::array<QList<HuxHorizon>, 4>& kinds) { return kinds; }

// A tilted plane: one inline changes the time by 0.5 and one crossline by 0.25, so trace (10, 10)
// lies at 107.5. The horizon number is ignored; a test with several planes adds its own offset.
double flat(int, int il, int xl) { return 100.0 + 0.5 * il + 0.25 * xl; }

// Searches the inline horizons alone and returns the first hit, so with two planes at one trace
// the one listed first wins. The caller keeps the lists alive while it uses the reference.
const HuxPoint& pointAt(const HuxKindLists& l, int il, int xl)
{
  for (const HuxHorizon& h : l[0])
    for (const HuxPoint& p : h.points())
      if (p.iline() == il && p.crossline() == xl)
        return p;
  throw std::runtime_error("no such point");
}

// A pick on a cube of the plane grid's ranges, without database use.
class GrowPick : public SurfaceFixture {
protected:
  void SetUp() override
  {
    SurfaceFixture::SetUp();
    // 9 inlines by 60 crosslines make 540 traces with inline 5 in the middle; the expected point
    // counts below build on these numbers.
    useGrid(PlaneGrid{{1, 9, 1}, {1, 60, 1}});
  }

  // A cube of the grid's ranges, named after them so that several fit one project.
  void useGrid(const PlaneGrid& g)
  {
    m_grid = g;
    const SeismicVolumeData v = namedSamplesVolume(g.il[0], g.il[1], g.il[2], g.xl[0], g.xl[1], g.xl[2], 5);
    const QString name = QStringLiteral("grid_%1_%2_%3_%4_%5_%6")
                             .arg(g.il[0]).arg(g.il[1]).arg(g.il[2]).arg(g.xl[0]).arg(g.xl[1]).arg(g.xl[2]);
    m_cube = DBaseSeismicCube::createFromVolume(project().root(), name, v);
    // A new pick goes with the new cube, so criteria set for an earlier grid do not carry over.
    m_pick = std::make_unique<HuxPickCubeSurf>(DBaseRef<DBaseObject>(m_cube));
    m_pick->updateRanges();
  }

  // Stores the horizons as the four tracking datasets of the cube, one slice
  // per line as a tracking run would.
  void store(const std::array<QList<HuxHorizon>, 4>& kinds)
  {
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    const TrackingDatasetNames names;
    for (int kind = 0; kind < 4; ++kind) {
      // Gaps and stacked planes put several horizons on one line. The map gathers them under the
      // line's ids, so a line is written as one slice.
      std::map<std::pair<int, int>, HuxSlice> slices;
      for (const HuxHorizon& h : kinds[std::size_t(kind)]) {
        const HuxPoint& p = h.points().first();
        // An inline or crossline slice needs one number and gets -1 as its second id; a diagonal
        // is named by the trace where it enters the grid.
        const std::pair<int, int> id = kind == 0 ? std::make_pair(p.iline(), -1)
                                       : kind == 1 ? std::make_pair(p.crossline(), -1)
                                                   : diagonalStart(kind, p);
        HuxSlice& s = slices[id];
        s.setIds(id.first, id.second);
        s.setTrackingType(kind);
        s.horizons().append(h);
      }
      db.createTrackingTable(names.of(kind));
      static const char* const types[] = {"INLINE_TRACKING", "CROSSLINE_TRACKING", "INLINE_DIAGONAL_TRACKING",
                                          "CROSSLINE_DIAGONAL_TRACKING"};
      db.setParameters(names.of(kind), QStringLiteral("DATASET_TYPE=%1;").arg(QLatin1String(types[kind])));
      for (auto& entry : slices)
        db.addSlice(names.of(kind), entry.second);
    }
  }

  // A gap can make a horizon start in mid-diagonal, yet its slice id must match that of the piece
  // before the gap. On the default grid (5, 26) of kind 2 goes back to (1, 22), while (5, 58) of
  // kind 3 stops at (3, 60), since crossline 61 lies outside.
  std::pair<int, int> diagonalStart(int kind, const HuxPoint& p) const
  {
    // Walk back along the diagonal to the first inline or the border crossline.
    int a = p.iline(), b = p.crossline();
    // Inline falls on the way back for both kinds; crossline falls with it for kind 2 and rises
    // for kind 3.
    const int db = kind == 2 ? -m_grid.xl[2] : m_grid.xl[2];
    while (a > m_grid.il[0] && b + db >= m_grid.xl[0] && b + db <= m_grid.xl[1]) {
      a -= m_grid.il[2];
      b += db;
    }
    return {a, b};
  }

  // Runs the pick over the datasets that store() wrote, so store() has to come first, and loads
  // the result back from the database. Criteria not set here, such as the U-turn length, keep the
  // values the pick already has.
  std::vector<HuxSurface> grow(bool dedupe, QStringList* lines = nullptr, bool merge = false)
  {
    LineCollector page;
    m_pick->setRunningPage(&page);
    const TrackingDatasetNames names;
    m_pick->inlineDataset = names.inlines;
    m_pick->crosslineDataset = names.crosslines;
    m_pick->inlineDiagonalDataset = names.inlineDiagonals;
    m_pick->crosslineDiagonalDataset = names.crosslineDiagonals;
    m_pick->outputDataset = QStringLiteral("GROWN");
    // An interior neighbour scores 5 and a corner at most 3, so a minimum of 4 takes a whole plane
    // except its four corners.
    m_pick->criteria().minConnectionsPoint = 4;
    m_pick->criteria().deleteSmall = 20;
    m_pick->criteria().deleteDuplicates = dedupe;
    if (merge)
      m_pick->mergeSurfaces();
    else
      m_pick->growSurfaces();
    // Assignment replaces the caller's list, so after two runs it holds the lines of the second
    // one.
    if (lines)
      *lines = page.lines();
    return storedSurfaces(QStringLiteral("GROWN"));
  }

  PlaneGrid m_grid;
  std::unique_ptr<HuxPickCubeSurf> m_pick;
};

} // namespace

TEST(SurfaceGrowing, NeighbourStepsFollowTheHorizonOfEachDirection)
{
  PlaneGrid g;
  const HuxKindLists l = lists(planeHorizons(g, 1, flat));
  const HuxPoint& centre = pointAt(l, 10, 10);
  // Directions turn from higher crossline towards higher inline: even numbers are the axes, odd
  // ones the diagonals, and d + 4 is opposite to d for d below 4.
  const int offsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  for (int d = 0; d < 8; ++d)
    for (int n : {1, 3}) {
      // The last argument counts steps along the horizon: direction 3 with n = 3 goes from (10,
      // 10) to (13, 7), where the plane's time is 108.25.
      const HuxPoint* p = HuxPickCubeSurf::neighbourInDirection(d, l, centre, n);
      ASSERT_TRUE(p) << d;
      EXPECT_EQ(p->iline(), 10 + n * offsets[d][0]) << d;
      EXPECT_EQ(p->crossline(), 10 + n * offsets[d][1]) << d;
      EXPECT_DOUBLE_EQ(p->time(), flat(0, p->iline(), p->crossline()));
    }
  // Nothing lies before the first trace of a line, and the walk answers null instead of going on
  // to another line.
  const HuxPoint& corner = pointAt(l, 1, 1);
  EXPECT_EQ(HuxPickCubeSurf::previousOnInline(l, corner, 1), nullptr);
  EXPECT_EQ(HuxPickCubeSurf::previousOnInlineDiagonal(l, corner, 1), nullptr);
  EXPECT_EQ(HuxPickCubeSurf::nextOnCrosslineDiagonal(l, corner, 1), nullptr); // a single-trace diagonal
  EXPECT_EQ(HuxPickCubeSurf::nextOnInline(l, pointAt(l, 1, 20), 1), nullptr);
  // The same trace as the centre, but at 108.5 instead of 107.5: coordinates alone do not place a
  // point on a horizon.
  HuxPoint elsewhere = centre;
  elsewhere.setTime(centre.time() + 1.0);
  EXPECT_EQ(HuxPickCubeSurf::nextOnInline(l, elsewhere, 1), nullptr); // another time: not on the horizon
}

TEST(SurfaceGrowing, UTurnTestNeedsAWayRoundOnEitherSide)
{
  PlaneGrid g;
  HuxKindLists l = lists(planeHorizons(g, 1, flat));
  const HuxPoint& centre = pointAt(l, 10, 10);
  const HuxPoint& east = *HuxPickCubeSurf::neighbourInDirection(0, l, centre, 1);
  EXPECT_TRUE(HuxPickCubeSurf::passesUTurnTest(0, l, centre, east, 2));
  EXPECT_TRUE(HuxPickCubeSurf::passesUTurnTest(0, l, centre, east, 0));
  // A step along the inline needs crossline horizons to leave the line and come back, so clearing
  // just this list blocks both sides. A U-turn length of 0 switches the test off, which is why the
  // same step then passes.
  HuxKindLists noCrosslines = l;
  noCrosslines[1].clear();
  EXPECT_FALSE(HuxPickCubeSurf::passesUTurnTest(0, noCrosslines, pointAt(noCrosslines, 10, 10), east, 2));
  EXPECT_TRUE(HuxPickCubeSurf::passesUTurnTest(0, noCrosslines, pointAt(noCrosslines, 10, 10), east, 0));
  // Near the first inline only the side towards higher inlines goes round.
  const HuxPoint& low = pointAt(l, 1, 10);
  EXPECT_TRUE(HuxPickCubeSurf::passesUTurnTest(0, l, low, *HuxPickCubeSurf::nextOnInline(l, low, 1), 2));
}

TEST_F(GrowPick, ScoresCountBaseAndConfirmingPaths)
{
  PlaneGrid g;
  const HuxKindLists full = lists(planeHorizons(g, 1, flat));
  HuxKindLists axisOnly = full;
  axisOnly[2].clear();
  axisOnly[3].clear();
  std::vector<unsigned char> visited(9 * 60, 0);
  HuxSurface s;
  struct Case {
    const HuxKindLists* lists;
    // The last number counts the neighbours whose score reaches the minimum: a score of 5 passes
    // at 5 and fails at 6. Without diagonal horizons the four axis neighbours keep their base
    // score of 1, so they pass at a minimum of 1 and fail at 4.
    int minimum, uTurn, confirmed;
  };
  // Every neighbour of an interior point of a plane scores 5: axis 1 + 4
  // paths, diagonal 3 + 2 paths. Without diagonal horizons no path confirms.
  const Case cases[] = {{&full, 4, 2, 8}, {&full, 5, 2, 8}, {&full, 6, 2, 0},
                        {&axisOnly, 4, 0, 0}, {&axisOnly, 1, 0, 4}, {&axisOnly, 1, 2, 4}};
  for (const Case& c : cases) {
    m_pick->criteria().minConnectionsPoint = c.minimum;
    m_pick->criteria().uTurnLength = c.uTurn;
    // With a null queue the step returns its count and leaves no trace, so the cases can share one
    // visited array and one surface.
    EXPECT_EQ(m_pick->growStep(pointAt(*c.lists, 5, 10), *c.lists, visited, s, nullptr), c.confirmed)
        << c.minimum << " " << c.uTurn;
  }
  EXPECT_EQ(s.pointCount(), 0); // scoring alone marks and adds nothing
  EXPECT_TRUE(std::all_of(visited.begin(), visited.end(), [](unsigned char v) { return v == 0; }));
}

TEST_F(GrowPick, AGrowStepQueuesAxisNeighboursNorthFirstAndVisitsOnce)
{
  PlaneGrid g;
  // The plane is cut to the cube's nine inlines, so its points fit the 9 by 60 visited array.
  g.il[1] = 9;
  g.xl[1] = 30;
  const HuxKindLists l = lists(planeHorizons(g, 1, flat));
  std::vector<unsigned char> visited(9 * 60, 0);
  HuxSurface s;
  HuxGrowQueue queue;
  m_pick->criteria().minConnectionsPoint = 4;
  const HuxPoint& p = pointAt(l, 5, 10);
  // Eight neighbours are confirmed, diagonals included, but the queue takes the four on the axes.
  EXPECT_EQ(m_pick->growStep(p, l, visited, s, &queue), 8);
  ASSERT_EQ(queue.size(), 4);
  const int expected[4][2] = {{6, 10}, {4, 10}, {5, 11}, {5, 9}}; // north, south, east, west
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(queue[i].first->iline(), expected[i][0]);
    EXPECT_EQ(queue[i].first->crossline(), expected[i][1]);
    EXPECT_EQ(queue[i].second, 5);
  }
  EXPECT_EQ(s.pointCount(), 1);
  // The first call marked the point as visited, so this one returns 0 and changes neither queue
  // nor surface.
  EXPECT_EQ(m_pick->growStep(p, l, visited, s, &queue), 0);
  EXPECT_EQ(queue.size(), 4);
  EXPECT_EQ(s.pointCount(), 1);
}

TEST_F(GrowPick, EachSeedHorizonOfTheMiddleInlineGrowsAndIsReported)
{
  // Two parallel planes 100 apart in time give the middle inline two horizons and so two seeds.
  store(planeHorizons(m_grid, 2, [](int s, int il, int xl) { return flat(s, il, xl) + 100.0 * s; }));
  QStringList lines;
  const std::vector<HuxSurface> surfaces = grow(false, &lines);
  ASSERT_EQ(surfaces.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(QString::fromStdString(surfaces[i].name()), QStringLiteral("surface%1").arg(i));
    // Corner points have no confirming path from outside the cube: at most 3.
    EXPECT_EQ(surfaces[i].pointCount(), 9 * 60 - 4);
  }
  EXPECT_TRUE(lines.contains(QStringLiteral("Surface 0 tracked\n")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Surface 1 tracked\n")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Surface surface1 has been created and saved in database, its size is 536.")));
  // Two planes on nine inlines make 18 horizons.
  EXPECT_TRUE(lines.contains(QStringLiteral("N inline horizons for 2: 18")));
}

TEST_F(GrowPick, DuplicateDeletionSkipsASeedAlreadyInAKeptSurface)
{
  // A gap at (5, 25) splits the middle inline's horizon in two; both halves
  // grow into the same plane around it.
  auto withGap = [](int s, int il, int xl) { return il == 5 && xl == 25 ? Nan : flat(s, il, xl); };
  // The halves hold 24 and 35 points, long enough for both to serve as seeds.
  store(planeHorizons(m_grid, 1, withGap));
  QStringList lines;
  EXPECT_EQ(grow(false, &lines).size(), 2u);
  EXPECT_TRUE(lines.contains(QStringLiteral("Surface 1 tracked\n")));
  const std::vector<HuxSurface> kept = grow(true, &lines);
  ASSERT_EQ(kept.size(), 1u);
  // The gap and the four corners are absent: 540 - 5 = 535.
  EXPECT_EQ(kept[0].pointCount(), 9 * 60 - 5);
  EXPECT_FALSE(lines.contains(QStringLiteral("Surface 1 tracked\n"))); // skipped, not reported
}

TEST_F(GrowPick, HorizonsShorterThanTwentyPointsMoveTheSeedsToTheNextInline)
{
  // The middle inline 5 holds only pieces of 14 and 15 points.
  auto pieces = [](int s, int il, int xl) { return il == 5 && xl % 15 == 0 && xl < 60 ? Nan : flat(s, il, xl); };
  // Gaps at crosslines 15, 30 and 45 leave the pieces 1-14, 16-29, 31-44 and 46-60.
  store(planeHorizons(m_grid, 1, pieces));
  QStringList lines;
  const std::vector<HuxSurface> surfaces = grow(false, &lines);
  ASSERT_EQ(surfaces.size(), 1u); // one seed horizon, on inline 6
  EXPECT_FALSE(lines.contains(QStringLiteral("Surface 1 tracked\n")));
  EXPECT_GT(surfaces[0].pointCount(), 500);
}

TEST_F(GrowPick, GrowingAndMergingCoverAPlaneOnAnyLineGrid)
{
  struct Case {
    PlaneGrid grid;
    const char* what;
  };
  // Halving the inline range gives 12 for 1 to 23 and 116 for 100 to 133. Neither is a line of its
  // grid, so the seeds have to come from a line that exists.
  const Case cases[] = {
      {PlaneGrid{{1, 12, 1}, {1, 24, 1}}, "equal steps"},
      {PlaneGrid{{1, 12, 1}, {5, 51, 2}}, "crossline step 2"},
      {PlaneGrid{{1, 23, 2}, {5, 28, 1}}, "inline step 2, middle inline 12 off the grid"},
      {PlaneGrid{{1, 25, 2}, {5, 28, 1}}, "inline step 2, middle inline 13 on the grid"},
      {PlaneGrid{{100, 133, 3}, {7, 51, 2}}, "steps 3 and 2, middle inline off the grid"},
  };
  for (const Case& c : cases) {
    useGrid(c.grid);
    store(planeHorizons(m_grid, 1, flat));
    // Both ends count: 100 to 133 by 3 is 12 inlines and 7 to 51 by 2 is 23 crosslines, which
    // makes 276 cells and a grown surface of 272.
    const int cells = ((m_grid.il[1] - m_grid.il[0]) / m_grid.il[2] + 1) * ((m_grid.xl[1] - m_grid.xl[0]) / m_grid.xl[2] + 1);
    QStringList lines;
    const std::vector<HuxSurface> grown = grow(false, &lines);
    ASSERT_EQ(grown.size(), 1u) << c.what << ": " << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(grown[0].pointCount(), cells - 4) << c.what; // corners lack confirming paths
    EXPECT_EQ(grown[0].deltaInline, m_grid.il[2]) << c.what;
    EXPECT_EQ(grown[0].deltaCrossline, m_grid.xl[2]) << c.what;
    // Merging takes in the corners as well, so it reaches the full cell count.
    const std::vector<HuxSurface> merged = grow(false, &lines, true);
    ASSERT_EQ(merged.size(), 1u) << c.what;
    EXPECT_EQ(merged[0].pointCount(), cells) << c.what;
  }
}

TEST_F(GrowPick, ARunThatGrowsNoSurfaceSaysSo)
{
  // Horizons of 15 points at most on every inline: no seed anywhere.
  store(planeHorizons(m_grid, 1, [](int s, int il, int xl) { return xl % 15 == 0 ? Nan : flat(s, il, xl); }));
  QStringList lines;
  EXPECT_TRUE(grow(false, &lines).empty());
  EXPECT_TRUE(lines.filter(QStringLiteral("No surface was generated")).size() == 1) << lines.join(QLatin1Char('|')).toStdString();
}

TEST_F(GrowPick, TheTableOfTemporarySurfacesIsMadeOnlyWhenTheyAreStored)
{
  store(planeHorizons(m_grid, 1, flat));
  for (bool merge : {false, true})
    for (bool temporary : {false, true}) {
      {
        // This handle goes out of scope before the run starts. Dropping the table gives each of
        // the four combinations a start without it, so a table left by the previous one cannot
        // satisfy the check.
        HuxDatabase db{HuxSeismicObject(m_cube)};
        db.open();
        if (db.hasTable(QStringLiteral("TMP_SUR")))
          db.exec(QStringLiteral("DROP TABLE \"TMP_SUR\""));
      }
      m_pick->criteria().storeTemporarySurfaces = temporary;
      grow(false, nullptr, merge);
      HuxDatabase db{HuxSeismicObject(m_cube)};
      db.open();
      EXPECT_EQ(db.hasTable(QStringLiteral("TMP_SUR")), temporary) << (merge ? "merge" : "grow");
    }
}
