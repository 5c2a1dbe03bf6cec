// Surfaces of bricked cubes: the brick order, neighbours, bounds and border
// matching of the merge, and the merged surfaces of a bricked copy of a
// synthetic cube against the surfaces of the regular cube, both tracked by
// the tracking job.

#include "TrackingJobFixture.h"

#include "HuxBrickMerge.h"
#include "HuxPickBrickCubeSurf.h"
#include "HuxPickCubeSurf.h"
#include "HuxSurface3DDiaGrowJob.h"
#include "HuxSurface3DDiaJob.h"
#include "HuxSurfaceJobInputs.h"
#include "SurfaceFixture.h"

#include "DBaseException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace Kalvor;

namespace {

using Pair = vec<unsigned int, 2>;

std::vector<std::pair<unsigned, unsigned>> spiral(unsigned a, unsigned c)
{
  std::vector<Pair> order;
  spiralBrickOrder(Pair(a, c), order);
  std::vector<std::pair<unsigned, unsigned>> out;
  for (const Pair& p : order)
    out.emplace_back(p[0], p[1]);
  return out;
}

// A grid of the given size in samples, crosslines and inlines.
class Grid : public Streamer3DGridBase {
public:
  Grid(unsigned samples, unsigned crosslines, unsigned inlines, unsigned brickSize, unsigned border)
  {
    grid_.size = vec<unsigned int, 3>(samples, crosslines, inlines);
    grid_.brickSize = brickSize;
    grid_.border = border;
    grid_.makeBrickList();
  }
};

HuxBrickBorder line(int iline, int firstCrossline, int count, double time)
{
  HuxBrickBorder out;
  for (int k = 0; k < count; ++k)
    out.push_back(HuxPoint(iline, firstCrossline + k, time, 1.0f));
  return out;
}

} // namespace

TEST(BrickMerge, SpiralOrders)
{
  using V = std::vector<std::pair<unsigned, unsigned>>;
  EXPECT_EQ(spiral(3, 3), (V{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(spiral(5, 1), (V{{2, 0}, {3, 0}, {1, 0}, {4, 0}, {0, 0}}));
  EXPECT_EQ(spiral(2, 2), (V{{1, 1}, {0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(spiral(1, 1), (V{{0, 0}}));
  // Every column once, whatever the shape.
  for (auto [a, c] : {std::pair<unsigned, unsigned>{4, 7}, {7, 2}, {1, 6}}) {
    const V order = spiral(a, c);
    const std::set<std::pair<unsigned, unsigned>> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), std::size_t(a * c));
    EXPECT_EQ(order.size(), std::size_t(a * c));
  }
}

TEST(BrickMerge, NeighboursShareAFaceOrAnEdge)
{
  const Grid grid(84, 84, 84, 32, 2); // 3 x 3 x 3 bricks of core 28
  std::vector<int> ids;
  brickNeighbours(grid, vec<unsigned int, 3>(1u, 1u, 1u), ids);
  EXPECT_EQ(ids.size(), 18u);
  for (int id : ids) {
    const vec<unsigned int, 3> p = grid.id2pos(BrickKey(0, unsigned(id)));
    const int changed = (p[0] != 1) + (p[1] != 1) + (p[2] != 1);
    EXPECT_TRUE(changed == 1 || changed == 2) << id;
  }
  ids.clear();
  brickNeighbours(grid, vec<unsigned int, 3>(0u, 0u, 0u), ids);
  EXPECT_EQ(ids.size(), 6u); // 3 faces and 3 edges inside the grid
  ids.clear();
  brickNeighbours(Grid(28, 28, 28, 32, 2), vec<unsigned int, 3>(0u, 0u, 0u), ids);
  EXPECT_TRUE(ids.empty());
}

TEST(BrickMerge, BoundsReachTheNextBricksFirstLineUnclamped)
{
  const int il[3] = {100, 200, 2}, xl[3] = {10, 50, 1};
  const double t[3] = {500.0, 900.0, 4.0};
  int ilOut[2], xlOut[2];
  double tOut[2];
  brickBounds(vec<unsigned int, 3>(1u, 2u, 3u), 28, il, xl, t, ilOut, xlOut, tOut);
  EXPECT_EQ(ilOut[0], 100 + 2 * 3 * 28);
  EXPECT_EQ(ilOut[1], 100 + 2 * 4 * 28); // past the cube's last inline
  EXPECT_EQ(xlOut[0], 10 + 56);
  EXPECT_EQ(xlOut[1], 10 + 84);
  EXPECT_DOUBLE_EQ(tOut[0], 500.0 + 28 * 4.0);
  EXPECT_DOUBLE_EQ(tOut[1], 500.0 + 56 * 4.0);
}

TEST(BrickMerge, BorderMatchesAndMisses)
{
  struct Case {
    double shift;
    unsigned matches, misses;
  };
  // 50 shared positions; the counters are raised, not reset.
  for (const Case& c : {Case{0.0, 50, 0}, Case{0.09, 50, 0}, Case{0.1, 0, 50}, Case{9.9, 0, 50}, Case{10.0, 0, 0}}) {
    unsigned int matches = 1, misses = 1;
    countBorderMatches(line(7, 0, 50, 100.0), line(7, 0, 50, 100.0 + c.shift), matches, misses);
    EXPECT_EQ(matches, c.matches + 1) << c.shift;
    EXPECT_EQ(misses, c.misses + 1) << c.shift;
  }
  // Positions both hold, whatever their times: 50 here, 10 of them 10 ms or more apart.
  {
    HuxBrickBorder far = line(7, 0, 50, 100.0);
    for (int k = 0; k < 10; ++k)
      far[std::size_t(k)] = HuxPoint(7, k, 130.0, 1.0f);
    unsigned int matches = 0, misses = 0, shared = 3;
    countBorderMatches(line(7, 0, 50, 100.0), far, matches, misses, &shared);
    EXPECT_EQ(matches, 40u);
    EXPECT_EQ(misses, 0u);
    EXPECT_EQ(shared, 53u);
    // Out of position order the same counts (compared point by point).
    std::reverse(far.begin(), far.end());
    HuxBrickBorder shuffled = line(7, 0, 50, 100.0);
    std::swap(shuffled[3], shuffled[40]);
    matches = misses = 0;
    shared = 3;
    countBorderMatches(shuffled, far, matches, misses, &shared);
    EXPECT_EQ(matches, 40u);
    EXPECT_EQ(shared, 53u);
    // A border of several points at one position counts every pair.
    HuxBrickBorder twice = line(7, 0, 5, 100.0), once = line(7, 0, 5, 100.0);
    twice.insert(twice.begin() + 2, HuxPoint(7, 1, 105.0, 1.0f));
    sortBorder(twice);
    matches = misses = shared = 0;
    countBorderMatches(twice, once, matches, misses, &shared);
    EXPECT_EQ(matches, 5u);
    EXPECT_EQ(misses, 1u);
    EXPECT_EQ(shared, 6u);
  }
  // Only the same inline and crossline compare.
  unsigned int matches = 0, misses = 0;
  countBorderMatches(line(7, 0, 50, 100.0), line(8, 0, 50, 100.0), matches, misses);
  EXPECT_EQ(matches + misses, 0u);
  HuxBrickBorder a = line(7, 0, 50, 100.0), b = line(7, 0, 50, 100.0);
  for (int k = 0; k < 6; ++k)
    b[std::size_t(k)] = HuxPoint(7, k, 101.0, 1.0f);
  countBorderMatches(a, b, matches, misses);
  EXPECT_EQ(matches, 44u);
  EXPECT_EQ(misses, 6u);
}

TEST(BrickMerge, BoundaryPointsOfTheNextBricksGo)
{
  HuxPointList points;
  for (int il = 0; il < 3; ++il)
    for (int xl = 0; xl < 3; ++xl)
      points.append(HuxPoint(il, xl, 10.0, 1.0f));
  removeBoundaryPoints(points, 2, 2);
  EXPECT_EQ(points.size(), 4);
  for (const HuxPoint& p : points)
    EXPECT_TRUE(p.iline() < 2 && p.crossline() < 2);
}

class BrickSurfaces : public TrackingJobFixture {
protected:
  enum class Criteria { Deletion, User, EditorDefaults };
  // All four directions: the editor's defaults, with the deletion of
  // segments shorter than 10 traces, or a user's run.
  void track(const DBaseRefIFace& object, Criteria criteria = Criteria::Deletion)
  {
    HuxTrackingJob job(nullptr, nullptr);
    prepare(job, object);
    if (criteria == Criteria::User)
      userCriteria(job);
    job.trackCriteria.deletion = criteria != Criteria::EditorDefaults;
    job.inlineEnabled = job.crosslineEnabled = job.inlineDiagonalEnabled = job.crosslineDiagonalEnabled = true;
    job.run();
  }
  template <class Pick>
  void name(Pick& pick)
  {
    pick.setRunningPage(&lines);
    pick.inlineDataset = "INL";
    pick.crosslineDataset = "XL";
    pick.inlineDiagonalDataset = "ILDIA";
    pick.crosslineDiagonalDataset = "XLDIA";
    pick.outputDataset = "SURF";
    pick.criteria().deleteSmall = 20;
    pick.criteria().maxSurfaces = 1000;
  }
  std::unique_ptr<HuxPickBrickCubeSurf> brickPick(const DBaseRef<DBaseSeismicBrickCube>& bricks)
  {
    auto pick = std::make_unique<HuxPickBrickCubeSurf>(DBaseRef<DBaseObject>(bricks));
    pick->updateRanges();
    name(*pick);
    return pick;
  }
  static std::vector<HuxSurface> stored(const DBaseRefIFace& object, std::vector<int>* brickIds = nullptr)
  {
    HuxDatabase db{HuxSeismicObject(object)};
    db.open();
    std::vector<HuxSurface> out;
    const int last = db.maxId("SURF");
    for (int id = 1; id <= last; ++id) {
      out.push_back(db.loadSurfaceById("SURF", id));
      if (brickIds) {
        const HuxTablePtr r = db.query("SELECT BRICK_ID FROM SURF WHERE id=?", {id});
        brickIds->push_back(r->rows.isEmpty() ? -2 : r->rows[0][0].toInt());
      }
    }
    return out;
  }
  // The reflector a surface mostly lies on (within one sample), -1 for none.
  int reflectorOf(const HuxSurface& s, double sampleInterval) const
  {
    for (std::size_t k = 0; k < truth.reflectors.size(); ++k) {
      int near = 0;
      for (const HuxPoint& p : s.points())
        near += std::fabs(p.time() - truth.time(k, p.iline(), p.crossline())) <= sampleInterval;
      if (near * 2 > s.pointCount())
        return int(k);
    }
    return -1;
  }
  LineCollector lines;
};

// The bricked copy of a 56 x 56 cube in bricks of core 28 (2 x 2 columns, 4
// layers) gives the regular cube's reflectors, merged across the bricks with
// the coverage of the cube's surfaces and on the same times.
TEST_F(BrickSurfaces, MergedSurfacesOfABrickedCopyMatchTheCubesSurfaces)
{
  const SeismicVolumeData volume = makeVolume(56, 56, 100, 0.0);
  const auto cube = storeCube(volume, "cube", true);
  const auto bricks = storeBricks(volume, "bricks", 32, 2);
  track(cube);
  track(bricks);

  HuxPickCubeSurf cubePick{DBaseRef<DBaseObject>(cube)};
  cubePick.updateRanges();
  name(cubePick);
  cubePick.mergeSurfaces();
  brickPick(bricks)->mergeSurfaces();

  const std::vector<HuxSurface> fromCube = stored(cube), fromBricks = stored(bricks);
  ASSERT_FALSE(fromBricks.empty()) << lines.lines().join('\n').toStdString();
  for (std::size_t k = 0; k < fromBricks.size(); ++k)
    EXPECT_EQ(QString::fromStdString(fromBricks[k].name()), QString("merge_surf_%1").arg(k + 1));

  // Per reflector: the cells covered and the times of the largest surface.
  using Cells = std::map<std::pair<int, int>, double>;
  auto byReflector = [&](const std::vector<HuxSurface>& all) {
    std::map<int, Cells> covered;
    std::map<int, int> largest;
    for (const HuxSurface& s : all) {
      const int k = reflectorOf(s, volume.sampleInterval);
      if (k < 0)
        continue;
      for (const HuxPoint& p : s.points())
        covered[k].emplace(std::make_pair(p.iline(), p.crossline()), p.time());
      largest[k] = std::max(largest[k], s.pointCount());
    }
    return std::make_pair(covered, largest);
  };
  const auto [cubeCells, cubeLargest] = byReflector(fromCube);
  const auto [brickCells, brickLargest] = byReflector(fromBricks);
  ASSERT_EQ(cubeCells.size(), truth.reflectors.size());
  ASSERT_EQ(brickCells.size(), cubeCells.size()) << "the same reflectors";
  const int area = volume.nInlines() * volume.nCrosslines();
  for (const auto& [k, cells] : cubeCells) {
    const Cells& mine = brickCells.at(k);
    int same = 0, shared = 0;
    for (const auto& [cell, time] : mine) {
      const auto it = cells.find(cell);
      if (it == cells.end())
        continue;
      ++shared;
      same += std::fabs(it->second - time) <= 0.25 * volume.sampleInterval;
    }
    std::printf("reflector %d: cube %zu of %d positions (largest surface %d), bricks %zu (largest %d), "
                "%d shared, %d on the same time\n",
                k, cells.size(), area, cubeLargest.at(k), mine.size(), brickLargest.at(k), shared, same);
    // Next to the fault too: pieces cut short by a brick's side are judged
    // with their continuation, as on the cube.
    EXPECT_GE(double(mine.size()), 0.995 * double(cells.size())) << "reflector " << k;
    EXPECT_GE(double(same), 0.98 * double(shared)) << "reflector " << k;
    // Joined across bricks: far larger than one brick's core of 28 x 28.
    EXPECT_GE(double(brickLargest.at(k)), 0.995 * double(cubeLargest.at(k))) << "reflector " << k;
  }
  EXPECT_EQ(lines.lines().first(), "Surface generation...");
  EXPECT_TRUE(lines.lines().contains("Surface generation and merge ..."));
  EXPECT_EQ(lines.lines().last(), "Done.");
  EXPECT_TRUE(lines.lines().contains("25 % done"));
}

TEST_F(BrickSurfaces, ASingleBrickStoresItsSurfacesInOrderAndTheBrickSurfacesFirst)
{
  const auto bricks = storeBricks(makeVolume(28, 28, 28, 0.0), "one", 32, 2);
  track(bricks);
  auto pick = brickPick(bricks);
  pick->criteria().storeTemporaryBrickSurfaces = true;
  pick->mergeSurfaces();
  std::vector<int> brickIds;
  const std::vector<HuxSurface> all = stored(bricks, &brickIds);
  int temporary = 0, merged = 0;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const QString name = QString::fromStdString(all[k].name());
    if (brickIds[k] == 0) {
      EXPECT_EQ(merged, 0) << "brick surfaces come before the merged ones";
      EXPECT_TRUE(name.startsWith("surface")) << name.toStdString();
      ++temporary;
    } else {
      EXPECT_EQ(brickIds[k], -1);
      EXPECT_EQ(name, QString("merge_surf_%1").arg(++merged));
    }
  }
  EXPECT_GE(temporary, 2);
  EXPECT_GE(merged, 2);
  EXPECT_LE(merged, temporary);
  EXPECT_EQ(pick->criteria().maxSurfs(), 1000) << "set back after the run";
}

TEST_F(BrickSurfaces, AMaximumOfZeroWritesTheEmptyDatasetOnly)
{
  const auto bricks = storeBricks(makeVolume(40, 30, 40, 0.0), "bricks", 32, 2);
  track(bricks);
  auto pick = brickPick(bricks);
  pick->criteria().maxSurfaces = 0;
  pick->mergeSurfaces();
  EXPECT_TRUE(stored(bricks).empty());
  EXPECT_EQ(lines.lines(), (QStringList{"Surface generation and merge ...", "Done."}));
  EXPECT_EQ(parameters(bricks, "SURF"),
            "DATASET_TYPE=SURFACE;INLINE_TRACKING_DATASET=INL;CROSSLINE_TRACKING_DATASET=XL;"
            "INLINE_DIAGONAL_TRACKING_DATASET=ILDIA;CROSSLINE_DIAGONAL_TRACKING_DATASET=XLDIA;"
            "DELTA_INLINE=1;DELTA_CROSSLINE=1;DELETE_SMALL=20");
  EXPECT_EQ(pick->criteria().maxSurfs(), 0);
}

// The maximum holds per snap mode, as on a cube: MinMax tracking gives
// troughs and peaks, and each keeps its own surfaces up to the maximum.
TEST_F(BrickSurfaces, TheMaximumHoldsPerSnapMode)
{
  const auto bricks = storeBricks(makeVolume(40, 30, 60, 0.0), "bricks", 32, 2);
  track(bricks);
  for (int maximum : {1, 2}) {
    auto pick = brickPick(bricks);
    pick->criteria().maxSurfaces = maximum;
    pick->mergeSurfaces();
    std::map<int, int> ofMode;
    const std::vector<HuxSurface> all = stored(bricks);
    for (std::size_t k = 0; k < all.size(); ++k) {
      ++ofMode[all[k].snapMode];
      EXPECT_EQ(QString::fromStdString(all[k].name()), QString("merge_surf_%1").arg(k + 1));
    }
    EXPECT_EQ(ofMode, (std::map<int, int>{{1, maximum}, {2, maximum}}));
  }
}

TEST_F(BrickSurfaces, AMissingTrackingDatasetWritesNothing)
{
  const auto bricks = storeBricks(makeVolume(40, 30, 40, 0.0), "bricks", 32, 2);
  auto pick = brickPick(bricks);
  pick->mergeSurfaces();
  EXPECT_EQ(lines.lines(), QStringList{"Tracking dataset \"INL\" does not exist: no surface is generated."});
  EXPECT_FALSE(datasets(bricks).contains("SURF"));
}

TEST_F(BrickSurfaces, BothJobsRunTheBrickMergeOnABrickedCube)
{
  const auto bricks = storeBricks(makeVolume(40, 30, 40, 0.0), "bricks", 32, 2);
  track(bricks);
  HuxSurfaceJobInputs in;
  in.seismic = reference(bricks);
  const char* const names[] = {"INL", "XL", "ILDIA", "XLDIA"};
  for (int k = 0; k < 4; ++k)
    in.tracking[k] = names[k];
  in.output = "SURF";
  in.values.maxSurfaces = 50;
  in.values.ignoreSmallBrickPercent = 33;
  HuxSurface3DDiaJob job(nullptr);
  job.setInputs(in);
  job.start();
  ASSERT_TRUE(job.wait(600000));
  ASSERT_TRUE(job.brickPick());
  EXPECT_EQ(job.cubePick(), nullptr);
  EXPECT_EQ(job.brickPick()->criteria().ignoreSmallBrickPercent, 33);
  EXPECT_EQ(job.brickPick()->criteria().maxSurfs(), 50);
  const std::vector<HuxSurface> all = stored(bricks);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0].name(), "merge_surf_1");

  // A regular cube afterwards gets a fresh pick of its own family.
  const auto cube = storeCube(makeVolume(20, 20, 40, 0.0), "cube", false);
  job.setupPick(DBaseRef<DBaseObject>(cube));
  EXPECT_TRUE(job.cubePick());
  EXPECT_EQ(job.brickPick(), nullptr);
}

TEST_F(BrickSurfaces, ABrickPickOnARegularCubeIsRefused)
{
  const auto cube = storeCube(makeVolume(20, 20, 40, 0.0), "cube", false);
  try {
    HuxPickBrickCubeSurf pick{DBaseRef<DBaseObject>(cube)};
    ADD_FAILURE() << "no exception";
  } catch (const DBaseException& e) {
    EXPECT_STREQ(e.what(), "Failed to convert DBaseSeismicCube to DBaseSeismicBrickCube");
  }
}

namespace {

// One synthetic model of the comparison table: the default model of the
// generator at the size, then the changes of the case.
struct BrickCase {
  const char* name;
  int inlines, crosslines, samples;
  std::function<void(SyntheticSeismic&)> shape;
  bool alsoGrow = false; // and the grow job on the same tracking
};

constexpr unsigned BrickSize = 32, BrickBorder = 2, Core = BrickSize - 2 * BrickBorder;
constexpr double Dt = 4.0;

// Per reflector and fault block (0 unmoved, 1 moved): the traces where the
// reflector lies in the cube, and the share of them the surface covering
// most of them has within a sample of the reflector's time.
struct Coverage {
  std::map<std::pair<int, int>, int> cells;
  std::map<std::pair<int, int>, double> largest;
};

Coverage coverage(const std::vector<HuxSurface>& surfaces, const SyntheticTruth& truth, const SyntheticSeismic& model)
{
  auto block = [&](int il, int xl) {
    for (const SyntheticFault& f : model.faults)
      if (f.moves(il - truth.firstInline, xl - truth.firstCrossline))
        return 1;
    return 0;
  };
  Coverage out;
  for (std::size_t r = 0; r < truth.reflectors.size(); ++r)
    for (int i = 0; i < truth.nInlines; ++i)
      for (int j = 0; j < truth.nCrosslines; ++j) {
        const int il = truth.firstInline + i, xl = truth.firstCrossline + j;
        if (std::isfinite(truth.time(r, il, xl)))
          ++out.cells[{int(r), block(il, xl)}];
      }
  for (const HuxSurface& s : surfaces) {
    std::map<std::pair<int, int>, int> on;
    for (const HuxPoint& p : s.points())
      for (std::size_t r = 0; r < truth.reflectors.size(); ++r)
        if (std::fabs(p.time() - truth.time(r, p.iline(), p.crossline())) <= Dt)
          ++on[{int(r), block(p.iline(), p.crossline())}];
    for (const auto& [key, n] : on)
      out.largest[key] = std::max(out.largest[key], double(n) / double(out.cells[key]));
  }
  return out;
}

// Pairs of surfaces of one snap mode that share more than 5 % of the
// smaller one's points (same position, times less than 0.1 ms apart).
std::vector<std::pair<int, int>> nearCopies(const std::vector<HuxSurface>& surfaces)
{
  std::vector<std::map<std::pair<int, int>, double>> cells(surfaces.size());
  for (std::size_t k = 0; k < surfaces.size(); ++k)
    for (const HuxPoint& p : surfaces[k].points())
      cells[k].emplace(std::make_pair(p.iline(), p.crossline()), p.time());
  std::vector<std::pair<int, int>> out;
  for (std::size_t a = 0; a < surfaces.size(); ++a)
    for (std::size_t b = a + 1; b < surfaces.size(); ++b) {
      if (surfaces[a].snapMode != surfaces[b].snapMode)
        continue;
      int shared = 0;
      for (const auto& [cell, t] : cells[a]) {
        const auto it = cells[b].find(cell);
        shared += it != cells[b].end() && std::fabs(it->second - t) < 0.1;
      }
      if (shared > 0.05 * double(std::min(cells[a].size(), cells[b].size())))
        out.emplace_back(int(a), int(b));
    }
  return out;
}

} // namespace

class BrickSurfaceTable : public BrickSurfaces {
protected:
  // A run of the surface job (or the grow job) with the page's values.
  void generate(const DBaseRefIFace& object, const HuxSurfGenCriteria& values, bool grow)
  {
    HuxSurfaceJobInputs in;
    in.seismic = reference(object);
    const char* const names[] = {"INL", "XL", "ILDIA", "XLDIA"};
    for (int k = 0; k < 4; ++k)
      in.tracking[k] = names[k];
    in.output = "SURF";
    in.values = values;
    std::unique_ptr<HuxSurface3DDiaJob> job =
        grow ? std::make_unique<HuxSurface3DDiaGrowJob>(nullptr) : std::make_unique<HuxSurface3DDiaJob>(nullptr);
    job->setInputs(in);
    job->start();
    ASSERT_TRUE(job->wait(600000));
  }
};

// The same samples as a cube and as a bricked copy (bricks of 32 with a
// border of 2, cores of 28), SNR 5, the user's tracking criteria: per
// reflector and fault block the largest stored surface covers as much of
// the block on the bricks as on the cube (to 0.01), and no two stored surfaces of a
// snap mode are copies of each other.
TEST_F(BrickSurfaceTable, ABrickedCubeGivesEachReflectorAsWholeAsTheCube)
{
  const std::vector<BrickCase> cases = {
      {"default model", 60, 60, 120, [](SyntheticSeismic&) {}, true},
      // Layer edges lie at 112, 224, ... ms (28 samples of 4 ms).
      {"a reflector on a time-layer edge", 60, 60, 120,
       [](SyntheticSeismic& m) {
         m.reflectors[2].t0 = 2 * Core * Dt;
         m.reflectors[2].dipCrossline = 0.0;
       }},
      // 100 to 230 ms across the inlines, past the edges at 112 and 224 ms;
      // the deepest reflector twice as steep as by default.
      {"steep dips through three layers", 60, 60, 200,
       [](SyntheticSeismic& m) {
         m.reflectors[0].t0 = 100.0;
         m.reflectors[0].dipInline = 2.2;
         m.reflectors[3].dipInline *= 2.0;
         m.reflectors[3].dipCrossline *= 2.0;
       }},
      {"sizes not a multiple of the brick", 45, 71, 120, [](SyntheticSeismic&) {}},
      // Inline indices from 28 on lie in the second inline brick.
      {"a fault at a brick edge", 60, 60, 120,
       [](SyntheticSeismic& m) {
         m.faults[0].normalCrossline = 0.0;
         m.faults[0].offset = 27.5;
       }},
      {"a fault two lines past a brick edge", 60, 60, 120,
       [](SyntheticSeismic& m) {
         m.faults[0].normalCrossline = 0.0;
         m.faults[0].offset = 29.5;
       }},
  };
  for (const BrickCase& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticSeismic model;
    model.nInlines = c.inlines;
    model.nCrosslines = c.crosslines;
    model.nSamples = c.samples;
    model.snr = 5.0;
    model.seed = 11;
    model.addDefaultModel();
    c.shape(model);
    const SeismicVolumeData volume = model.generateCube(truth);
    const QString tag = QString::number(&c - cases.data());
    const auto cube = storeCube(volume, "cube" + tag, true);
    const auto bricks = storeBricks(volume, "bricks" + tag, BrickSize, BrickBorder);
    track(cube, Criteria::User);
    track(bricks, Criteria::User);
    for (const bool grow : {false, true}) {
      if (grow && !c.alsoGrow)
        continue;
      SCOPED_TRACE(grow ? "grow" : "merge");
      HuxSurfGenCriteria values; // the pages' defaults, but for the points kept
      if (grow) {
        values.minConnectionsPoint = 4;
        values.deleteSmall = 100;
      } else {
        values.deleteSmall = 20;
      }
      generate(cube, values, grow);
      generate(bricks, values, grow);
      const std::vector<HuxSurface> fromCube = stored(cube), fromBricks = stored(bricks);
      const Coverage onCube = coverage(fromCube, truth, model), onBricks = coverage(fromBricks, truth, model);
      const int area = c.inlines * c.crosslines;
      for (const auto& [key, cells] : onCube.cells) {
        const double a = onCube.largest.count(key) ? onCube.largest.at(key) : 0.0;
        const double b = onBricks.largest.count(key) ? onBricks.largest.at(key) : 0.0;
        std::printf("%s, %s: reflector %d, block %d of %d traces: cube %.4f, bricks %.4f\n", c.name,
                    grow ? "grow" : "merge", key.first, key.second, cells, a, b);
        if (cells < area / 10)
          continue;
        EXPECT_GE(a, grow ? 0.8 : 0.9) << "reflector " << key.first << " block " << key.second;
        // More is no fault: growing on bricks merges the bricks' surfaces, and
        // a brick may confirm a point that the whole cube's surface lacks.
        EXPECT_GE(b, a - 0.01) << "reflector " << key.first << " block " << key.second;
      }
      for (const auto& [x, y] : nearCopies(fromBricks))
        ADD_FAILURE() << fromBricks[std::size_t(x)].name() << " and " << fromBricks[std::size_t(y)].name()
                      << " share more than 5 % of their points";
    }
  }
}

// The criteria editor's defaults leave many short noise horizons, and the
// surface page's defaults (20 surfaces per snap mode, delete below half the
// cube's traces) drop the small surfaces made of them. The fault leaves the
// larger block two thirds of the cube, so its surface is kept.
TEST_F(BrickSurfaceTable, WithTheEditorsDefaultsEveryReflectorKeepsItsLargerFaultBlock)
{
  SyntheticSeismic model;
  model.nInlines = model.nCrosslines = 60;
  model.nSamples = 160;
  model.snr = 5.0;
  model.seed = 11;
  model.addDefaultModel();
  model.faults[0].offset = 0.8 * model.nInlines;
  const SeismicVolumeData volume = model.generateCube(truth);
  const auto cube = storeCube(volume, "cube", true);
  track(cube, Criteria::EditorDefaults);
  HuxSurfGenCriteria values;
  values.deleteSmall = 500 * model.nInlines * model.nCrosslines / 1000;
  generate(cube, values, false);
  const Coverage covered = coverage(stored(cube), truth, model);
  for (std::size_t r = 0; r < truth.reflectors.size(); ++r) {
    const int larger = covered.cells.at({int(r), 0}) >= covered.cells.at({int(r), 1}) ? 0 : 1;
    const auto it = covered.largest.find({int(r), larger});
    EXPECT_GE(it == covered.largest.end() ? 0.0 : it->second, 0.95) << "reflector " << r;
  }
}
