#include "GeobodyFastMarch.h"

#include "CubeCoord.h"
#include "GeobodyBand.h"
#include "GeobodyBuckets.h"
#include "HuxHugePageAllocator.h"
#include "RandomBrickReader.h"
#include "RandomBrickWriter.h"
#include "UndefinedValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kalvor {

namespace {

constexpr std::int32_t kInfinite = std::numeric_limits<std::int32_t>::max();

struct SubVolume {
  std::int64_t ni, nj, nk;
  bool contains(const GeobodyVoxel& v) const
  {
    return v.i >= 0 && v.i < ni && v.j >= 0 && v.j < nj && v.k >= 0 && v.k < nk;
  }
};

void checkInside(const SubVolume& sub, const GeobodyVoxel& v, const char* what)
{
  if (!sub.contains(v))
    throw std::invalid_argument(std::string("The ") + what + " voxel (" + std::to_string(v.i) + ", " +
                                std::to_string(v.j) + ", " + std::to_string(v.k) +
                                ") lies outside the sub-volume");
}

CubeCoord hostCoordinate(const GeobodyGeometry& g, std::int64_t i, std::int64_t j, std::int64_t k)
{
  const float time = static_cast<float>(k) * g.timeStep + g.timeFirst;
  return CubeCoord(static_cast<int>(i * g.inlineStep + g.inlineFirst),
                   static_cast<int>(j * g.crosslineStep + g.crosslineFirst), static_cast<double>(time));
}

[[noreturn]] void overflow() { throw std::runtime_error("FMM: overflow"); }

// Distances to the 27 offsets (da, db, dc) in -1..1, index (da+1)*9+(db+1)*3+(dc+1).
struct Weights {
  double w[27];
  explicit Weights(const double steps[3])
  {
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b)
        for (int c = -1; c <= 1; ++c)
          w[(a + 1) * 9 + (b + 1) * 3 + (c + 1)] =
              std::sqrt((a * steps[0]) * (a * steps[0]) + (b * steps[1]) * (b * steps[1]) +
                        (c * steps[2]) * (c * steps[2]));
  }
};

// The march reads its arrays at random: large pages where the system gives
// them, or nearly every read also misses the address translation cache.
template <class T>
using VoxelArray = std::vector<T, HuxHugePageAllocator<T>>;

// The cost of a voxel: (int)(value * 1000 / maximum), or one of these.
constexpr std::uint32_t kBarrier = 0xFFFFFFFFu;     // undefined: written, never expanded
constexpr std::uint32_t kCostTooLarge = 0xFFFFFFFEu; // expanding it overflows
// The time of a voxel not reached yet; above every time, so one unsigned
// test tells both a first arrival and a better one.
constexpr std::uint32_t kUnseen = 0xFFFFFFFFu;
// The bucket band is used when a step adds at most this much time (its
// ring then holds up to 2^14 block buckets); beyond it the radix heap,
// whose size does not grow with the costs.
constexpr std::uint32_t kLargestBucketSpan = 1u << 22;

// The working state of one march. Per voxel, on the sub-volume grown by one
// voxel on every side (so that no neighbour needs a bounds test): the time
// (0 on the border, which no candidate beats), the cost (read once, in
// brick order, before the march) and one bit for the accepted voxels. The
// times apart from the costs: the neighbour tests read only the times, in
// fewer cache lines.
// Indexes into this grid follow the same order as the sub-volume's own
// voxel indexes, so the band's tie order is unchanged. The accepted voxels
// are written when the march ends, however it ends: the cube's content is
// the same as if each were written when accepted, and the reads and writes
// go through the bricks in order instead of jumping along the front.
class Grid {
public:
  Grid(RandomBrickReader& reader, float maximumAmplitude, const GeobodyGeometry& geometry, const SubVolume& sub,
       const double steps[3], float thresholdValue)
      : m_geometry(geometry), m_sub(sub), m_pk(sub.nk + 2), m_pjk((sub.nj + 2) * m_pk),
        m_count((sub.ni + 2) * m_pjk), m_time(static_cast<std::size_t>(m_count), 0u),
        m_cost(static_cast<std::size_t>(m_count), kBarrier),
        m_accepted(static_cast<std::size_t>((m_count + 63) / 64), std::uint64_t(0))
  {
    // The neighbour offsets; none along an axis of one voxel, so that the
    // farthest one listed is there for every voxel.
    const Weights weights(steps);
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b)
        for (int c = -1; c <= 1; ++c)
          if ((a != 0 || b != 0 || c != 0) && (a == 0 || sub.ni > 1) && (b == 0 || sub.nj > 1) &&
              (c == 0 || sub.nk > 1)) {
            m_offset[m_directions] = a * m_pjk + b * m_pk + c;
            m_weight[m_directions] = weights.w[(a + 1) * 9 + (b + 1) * 3 + (c + 1)];
            m_farthest = std::max(m_farthest, m_weight[m_directions]);
            ++m_directions;
          }
    for (std::int64_t i = 0; i < sub.ni; ++i)
      for (std::int64_t j = 0; j < sub.nj; ++j) {
        const std::int64_t row = index(i, j, 0);
        for (std::int64_t k = 0; k < sub.nk; ++k) {
          const std::uint32_t c = cost(reader.get_voxel(hostCoordinate(geometry, i, j, k)), maximumAmplitude,
                                       thresholdValue);
          m_time[static_cast<std::size_t>(row + k)] = kUnseen;
          m_cost[static_cast<std::size_t>(row + k)] = c;
          if (c < kCostTooLarge)
            m_largestCost = std::max(m_largestCost, c);
        }
      }
    // The march needs the bricks no more.
    reader.release();
  }

  std::int64_t count() const { return m_count; }
  std::int64_t index(std::int64_t i, std::int64_t j, std::int64_t k) const
  {
    return ((i + 1) * (m_sub.nj + 2) + (j + 1)) * m_pk + (k + 1);
  }

  // The most a step from one voxel to a neighbour can add to the time (one
  // more for the rounding of the sum); 0 when it would not fit.
  std::uint32_t largestStep() const
  {
    const double step = std::ceil(m_farthest * static_cast<double>(m_largestCost)) + 2.0;
    return step < double(kLargestBucketSpan) ? static_cast<std::uint32_t>(step) : 0;
  }

  template <class Band>
  void seed(Band& band, std::int64_t p)
  {
    // A seed listed again is accepted again (both entries stay).
    std::uint32_t& time = m_time[static_cast<std::size_t>(p)];
    if (time == 0)
      ++m_repeats[p];
    time = 0;
    band.push(0, p);
  }
  void stop(std::int64_t p) { m_stops.insert(p); }

  template <class Band>
  bool run(Band& band, const GeobodyProgress& progress, RandomBrickWriter& writer)
  {
    try {
      const bool complete = march(band, progress);
      writeAccepted(writer);
      return complete;
    } catch (...) {
      writeAccepted(writer);
      throw;
    }
  }

  float largest() const { return static_cast<float>(m_largest) / 1000.0f; }

private:
  static std::uint32_t cost(float s, float maximum, float threshold)
  {
    if (threshold > s)
      s = 0.0f;
    if (static_cast<double>(s) > UndefinedThreshold || std::isnan(s))
      return kBarrier;
    const float c = s * 1000.0f / maximum;
    if (!(c < 2147483648.0f))
      return kCostTooLarge;
    // Only a negative threshold lets a negative value through; it cannot
    // make the front faster than free.
    return c > 0.0f ? static_cast<std::uint32_t>(static_cast<std::int32_t>(c)) : 0u;
  }

  bool isAccepted(std::int64_t p) const { return (m_accepted[static_cast<std::size_t>(p >> 6)] >> (p & 63)) & 1u; }
  void accept(std::int64_t p) { m_accepted[static_cast<std::size_t>(p >> 6)] |= std::uint64_t(1) << (p & 63); }

  template <class Band>
  bool march(Band& band, const GeobodyProgress& progress)
  {
    std::int64_t accepted = 0;
    std::uint32_t* time = m_time.data();
    // Entries left behind by a drop of their voxel's time: the voxel has
    // been accepted since (a seed listed again still counts). The buckets
    // ask this for all the entries of a time at once, before taking them:
    // the cost of each that counts is fetched then, and is in the cache
    // when its turn comes.
    const auto counts = [this](std::int64_t p) {
      if (isAccepted(p) && (m_repeats.empty() || m_repeats.count(p) == 0))
        return false;
      __builtin_prefetch(m_cost.data() + p);
      const std::uint32_t* t = m_time.data() + p;
      for (std::int64_t a = -m_pjk; a <= m_pjk; a += m_pjk)
        for (std::int64_t b = -m_pk; b <= m_pk; b += m_pk) {
          __builtin_prefetch(t + a + b - 1, 1);
          __builtin_prefetch(t + a + b + 1, 1);
        }
      return true;
    };
    typename Band::Entry e;
    while (band.next(e, counts)) {
      if (!take(e.index, e.time))
        continue;
      if (accepted % 1000 == 0 && progress && !progress(accepted))
        return false;
      ++accepted;
      if (!m_stops.empty() && m_stops.erase(e.index) > 0) {
        if (m_stops.empty())
          break;
        continue;
      }
      if (e.time >= kInfinite)
        continue;
      const std::uint32_t c = m_cost[static_cast<std::size_t>(e.index)];
      if (c == kBarrier)
        continue;
      if (c == kCostTooLarge)
        overflow();
      if (m_directions == 0)
        continue;
      // Candidate times grow with the distance: when the farthest neighbour's
      // fits, every one does, and it is the largest.
      const double t = e.time, cost = c;
      const double farthest = m_farthest * cost + t;
      if (!(farthest < 2147483648.0))
        overflow();
      m_largest = std::max(m_largest, static_cast<std::uint32_t>(static_cast<std::int32_t>(farthest)));
      if (m_directions == 26)
        offer<26>(band, time, e.index, cost, t);
      else
        offer<0>(band, time, e.index, cost, t);
    }
    return true;
  }

  // The candidate times first, in a loop the compiler vectorises; then the
  // neighbours they beat. An accepted neighbour's time is not above t, so
  // the test skips it. Directions: 26, known when compiling, or 0 for
  // m_directions.
  template <int Directions, class Band>
  void offer(Band& band, std::uint32_t* time, std::int64_t p, double cost, double t)
  {
    const int directions = Directions > 0 ? Directions : m_directions;
    std::int32_t candidate[26];
    for (int n = 0; n < directions; ++n)
      candidate[n] = static_cast<std::int32_t>(m_weight[n] * cost + t);
    int beaten[26];
    int count = 0;
#pragma GCC unroll 26
    for (int n = 0; n < directions; ++n) {
      std::uint32_t& slot = time[p + m_offset[n]];
      const std::uint32_t nt = static_cast<std::uint32_t>(candidate[n]);
      if (nt < slot) {
        slot = nt;
        beaten[count++] = n;
      }
    }
    for (int b = 0; b < count; ++b)
      band.push(candidate[beaten[b]], p + m_offset[beaten[b]]);
  }

  void writeAccepted(RandomBrickWriter& writer)
  {
    for (std::int64_t i = 0; i < m_sub.ni; ++i)
      for (std::int64_t j = 0; j < m_sub.nj; ++j) {
        const std::int64_t row = index(i, j, 0);
        for (std::int64_t k = 0; k < m_sub.nk; ++k)
          if (isAccepted(row + k)) {
            const std::uint32_t time = m_time[static_cast<std::size_t>(row + k)];
            writer.set_voxel(hostCoordinate(m_geometry, i, j, k),
                             time == static_cast<std::uint32_t>(kInfinite)
                                 ? static_cast<double>(std::numeric_limits<float>::max())
                                 : static_cast<double>(static_cast<float>(time) / 1000.0f));
          }
      }
  }

  // False for an entry left behind by a drop of its voxel's time.
  bool take(std::int64_t p, std::int32_t time)
  {
    if (!isAccepted(p)) {
      accept(p);
      return true;
    }
    if (time != 0 || m_repeats.empty())
      return false;
    const auto it = m_repeats.find(p);
    if (it == m_repeats.end())
      return false;
    if (--it->second == 0)
      m_repeats.erase(it);
    return true;
  }

  GeobodyGeometry m_geometry;
  SubVolume m_sub;
  std::int64_t m_pk, m_pjk, m_count;
  std::int64_t m_offset[26] = {};
  double m_weight[26] = {};
  int m_directions = 0;
  double m_farthest = 0.0;
  VoxelArray<std::uint32_t> m_time;
  VoxelArray<std::uint32_t> m_cost;
  VoxelArray<std::uint64_t> m_accepted;
  std::uint32_t m_largestCost = 0;
  std::unordered_map<std::int64_t, int> m_repeats;
  std::unordered_set<std::int64_t> m_stops;
  std::uint32_t m_largest = 0;
};

template <class Band>
bool runMarch(Grid& grid, Band band, const std::vector<GeobodyVoxel>& seeds, const std::vector<GeobodyVoxel>& stops,
              const GeobodyProgress& progress, RandomBrickWriter& writer, float& largestTime)
{
  for (const GeobodyVoxel& v : seeds)
    grid.seed(band, grid.index(v.i, v.j, v.k));
  for (const GeobodyVoxel& v : stops)
    grid.stop(grid.index(v.i, v.j, v.k));
  const bool complete = grid.run(band, progress, writer);
  largestTime = grid.largest();
  return complete;
}

template <class Index>
bool runMarch(Grid& grid, const std::vector<GeobodyVoxel>& seeds, const std::vector<GeobodyVoxel>& stops,
              const GeobodyProgress& progress, RandomBrickWriter& writer, float& largestTime)
{
  const std::uint32_t step = grid.largestStep();
  if (step > 0)
    return runMarch(grid, GeobodyBuckets<Index>(step), seeds, stops, progress, writer, largestTime);
  return runMarch(grid, GeobodyBand<Index>(), seeds, stops, progress, writer, largestTime);
}

} // namespace

bool geobodyFastMarch(RandomBrickReader& reader, float maximumAmplitude, const GeobodyGeometry& geometry,
                      const std::vector<GeobodyVoxel>& seeds, const std::vector<GeobodyVoxel>& stops,
                      const int dimensions[3], const double steps[3], RandomBrickWriter& writer,
                      float& largestTime, float thresholdValue, const GeobodyProgress& progress)
{
  largestTime = 0.0f;
  if (!(maximumAmplitude > 0.0f) || std::isinf(maximumAmplitude))
    throw std::invalid_argument("The largest value of the expansion slowness cube must be above 0: it divides every "
                                "cost (the cube holds " +
                                std::to_string(maximumAmplitude) + ")");
  if (dimensions[0] <= 0 || dimensions[1] <= 0 || dimensions[2] <= 0)
    throw std::invalid_argument("The sub-volume is empty");
  const SubVolume sub{dimensions[0], dimensions[1], dimensions[2]};
  for (const GeobodyVoxel& v : seeds)
    checkInside(sub, v, "start");
  for (const GeobodyVoxel& v : stops)
    checkInside(sub, v, "stop");
  if (seeds.empty())
    return true;
  Grid grid(reader, maximumAmplitude, geometry, sub, steps, thresholdValue);
  // Entries of 32-bit indexes take half the memory of 64-bit ones.
  if (grid.count() <= std::int64_t(std::numeric_limits<std::uint32_t>::max()) + 1)
    return runMarch<std::uint32_t>(grid, seeds, stops, progress, writer, largestTime);
  return runMarch<std::uint64_t>(grid, seeds, stops, progress, writer, largestTime);
}

} // namespace Kalvor
