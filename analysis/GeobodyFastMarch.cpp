#include "GeobodyFastMarch.h"

#include "CubeCoord.h"
#include "GeobodyBand.h"
#include "RandomBrickReader.h"
#include "RandomBrickWriter.h"
#include "UndefinedValue.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Kalvor {

namespace {

constexpr std::int32_t kInfinite = std::numeric_limits<std::int32_t>::max();
// The time of a voxel not reached yet.
constexpr std::int32_t kUnseen = -1;

struct SubVolume {
  std::int64_t ni, nj, nk;
  std::int64_t count() const { return ni * nj * nk; }
  std::int64_t index(const GeobodyVoxel& v) const { return (v.i * nj + v.j) * nk + v.k; }
  bool contains(const GeobodyVoxel& v) const
  {
    return v.i >= 0 && v.i < ni && v.j >= 0 && v.j < nj && v.k >= 0 && v.k < nk;
  }
};

std::int64_t checkedIndex(const SubVolume& sub, const GeobodyVoxel& v, const char* what)
{
  if (!sub.contains(v))
    throw std::invalid_argument(std::string("The ") + what + " voxel (" + std::to_string(v.i) + ", " +
                                std::to_string(v.j) + ", " + std::to_string(v.k) +
                                ") lies outside the sub-volume");
  return sub.index(v);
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

// The march keeps, per voxel of the sub-volume, its slowness (read once, in
// brick order, before the march) and, apart so that the neighbour tests
// touch less memory, its time (-1 until reached), and one bit per voxel for
// the accepted ones. The accepted voxels are written when
// the march ends, however it ends: the cube's content is the same as if each
// were written when accepted, and the reads and writes go through the bricks
// in order instead of jumping along the front.
template <class Index>
class March {
public:
  March(RandomBrickReader& reader, float maximumAmplitude, const GeobodyGeometry& geometry, const SubVolume& sub,
        const double steps[3], RandomBrickWriter& writer, float thresholdValue)
      : m_max(maximumAmplitude), m_geometry(geometry), m_sub(sub), m_weights(steps), m_writer(writer),
        m_threshold(thresholdValue), m_time(static_cast<std::size_t>(sub.count()), kUnseen),
        m_slowness(static_cast<std::size_t>(sub.count())),
        m_accepted(static_cast<std::size_t>((sub.count() + 63) / 64), 0)
  {
    int n = 0;
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 1; ++b)
        for (int c = -1; c <= 1; ++c)
          if (a != 0 || b != 0 || c != 0) {
            m_offset[n] = (a * sub.nj + b) * sub.nk + c;
            m_weight[n++] = m_weights.w[(a + 1) * 9 + (b + 1) * 3 + (c + 1)];
          }
    float* v = m_slowness.data();
    for (std::int64_t i = 0; i < sub.ni; ++i)
      for (std::int64_t j = 0; j < sub.nj; ++j)
        for (std::int64_t k = 0; k < sub.nk; ++k, ++v)
          *v = reader.get_voxel(hostCoordinate(geometry, i, j, k));
    // The march needs the bricks no more.
    reader.release();
  }

  void seed(std::int64_t index)
  {
    // A seed listed again is accepted again (both entries stay).
    std::int32_t& time = m_time[static_cast<std::size_t>(index)];
    if (time == 0)
      ++m_repeats[index];
    time = 0;
    m_band.push(0, index);
  }
  void stop(std::int64_t index) { m_stops.insert(index); }

  bool run(const GeobodyProgress& progress)
  {
    try {
      const bool complete = march(progress);
      writeAccepted();
      return complete;
    } catch (...) {
      writeAccepted();
      throw;
    }
  }

  float largest() const { return m_largest / 1000.0f; }

private:
  bool isAccepted(std::int64_t n) const { return (m_accepted[static_cast<std::size_t>(n >> 6)] >> (n & 63)) & 1u; }
  void accept(std::int64_t n) { m_accepted[static_cast<std::size_t>(n >> 6)] |= std::uint64_t(1) << (n & 63); }

  bool march(const GeobodyProgress& progress)
  {
    std::int64_t accepted = 0;
    while (!m_band.empty()) {
      const typename GeobodyBand<Index>::Entry e = m_band.pop();
      if (!takeEntry(e))
        continue;
      if (accepted % 1000 == 0 && progress && !progress(accepted))
        return false;
      ++accepted;
      if (!m_stops.empty() && m_stops.erase(e.index) > 0) {
        if (m_stops.empty())
          break;
        continue;
      }
      float s = m_slowness[static_cast<std::size_t>(e.index)];
      if (m_threshold > s)
        s = 0.0f;
      if (static_cast<double>(s) > UndefinedThreshold || std::isnan(s) || e.time >= kInfinite)
        continue;
      expand(e, cost(s));
    }
    return true;
  }

  void writeAccepted()
  {
    const std::int32_t* time = m_time.data();
    std::int64_t n = 0;
    for (std::int64_t i = 0; i < m_sub.ni; ++i)
      for (std::int64_t j = 0; j < m_sub.nj; ++j)
        for (std::int64_t k = 0; k < m_sub.nk; ++k, ++time, ++n)
          if (isAccepted(n))
            m_writer.set_voxel(hostCoordinate(m_geometry, i, j, k),
                               *time == kInfinite ? static_cast<double>(std::numeric_limits<float>::max())
                                                  : static_cast<double>(static_cast<float>(*time) / 1000.0f));
  }

  // False for an entry left behind by a drop of its voxel's time.
  bool takeEntry(const typename GeobodyBand<Index>::Entry& e)
  {
    if (!isAccepted(e.index)) {
      accept(e.index);
      return true;
    }
    if (e.time != 0 || m_repeats.empty())
      return false;
    const auto it = m_repeats.find(e.index);
    if (it == m_repeats.end())
      return false;
    if (--it->second == 0)
      m_repeats.erase(it);
    return true;
  }

  std::int32_t cost(float s) const
  {
    const float c = s * 1000.0f / m_max;
    if (!(c < 2147483648.0f))
      overflow();
    // Only a negative threshold lets a negative value through; it cannot
    // make the front faster than free.
    return c > 0.0f ? static_cast<std::int32_t>(c) : 0;
  }

  // One neighbour at distance w: its candidate time, kept when it is better.
  void offer(std::int64_t n, double w, std::int32_t c, double t)
  {
    const double sum = w * c + t;
    if (!(sum < 2147483648.0))
      overflow();
    const std::int32_t nt = static_cast<std::int32_t>(sum);
    if (static_cast<float>(nt) > m_largest)
      m_largest = static_cast<float>(nt);
    if (isAccepted(n))
      return;
    std::int32_t& time = m_time[static_cast<std::size_t>(n)];
    if (time >= 0 && nt >= time)
      return;
    time = nt;
    m_band.push(nt, n);
  }

  void expand(const typename GeobodyBand<Index>::Entry& e, std::int32_t c)
  {
    const std::int64_t nk = m_sub.nk, njk = m_sub.nj * nk;
    const std::int64_t i = e.index / njk, j = (e.index - i * njk) / nk, k = e.index - i * njk - j * nk;
    const double t = e.time;
    if (i > 0 && i + 1 < m_sub.ni && j > 0 && j + 1 < m_sub.nj && k > 0 && k + 1 < nk) {
      for (int n = 0; n < 26; ++n)
        offer(e.index + m_offset[n], m_weight[n], c, t);
      return;
    }
    const int a0 = i > 0 ? -1 : 0, a1 = i + 1 < m_sub.ni ? 1 : 0;
    const int b0 = j > 0 ? -1 : 0, b1 = j + 1 < m_sub.nj ? 1 : 0;
    const int c0 = k > 0 ? -1 : 0, c1 = k + 1 < nk ? 1 : 0;
    for (int da = a0; da <= a1; ++da)
      for (int db = b0; db <= b1; ++db)
        for (int dc = c0; dc <= c1; ++dc) {
          const int w = (da + 1) * 9 + (db + 1) * 3 + (dc + 1);
          if (w != 13)
            offer(e.index + da * njk + db * nk + dc, m_weights.w[w], c, t);
        }
  }

  float m_max;
  GeobodyGeometry m_geometry;
  SubVolume m_sub;
  Weights m_weights;
  std::int64_t m_offset[26];
  double m_weight[26];
  RandomBrickWriter& m_writer;
  float m_threshold;
  std::vector<std::int32_t> m_time;
  std::vector<float> m_slowness;
  std::vector<std::uint64_t> m_accepted;
  GeobodyBand<Index> m_band;
  std::unordered_map<std::int64_t, int> m_repeats;
  std::unordered_set<std::int64_t> m_stops;
  float m_largest = 0.0f;
};

template <class Index>
bool runMarch(RandomBrickReader& reader, float maximumAmplitude, const GeobodyGeometry& geometry, const SubVolume& sub,
              const double steps[3], RandomBrickWriter& writer, float thresholdValue,
              const std::vector<std::int64_t>& seeds, const std::vector<std::int64_t>& stops,
              const GeobodyProgress& progress, float& largestTime)
{
  March<Index> march(reader, maximumAmplitude, geometry, sub, steps, writer, thresholdValue);
  for (std::int64_t i : seeds)
    march.seed(i);
  for (std::int64_t i : stops)
    march.stop(i);
  const bool complete = march.run(progress);
  largestTime = march.largest();
  return complete;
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
  std::vector<std::int64_t> seedIndex, stopIndex;
  for (const GeobodyVoxel& v : seeds)
    seedIndex.push_back(checkedIndex(sub, v, "start"));
  for (const GeobodyVoxel& v : stops)
    stopIndex.push_back(checkedIndex(sub, v, "stop"));
  if (seeds.empty())
    return true;
  // Entries of 32-bit indexes take half the memory of 64-bit ones.
  if (sub.count() <= std::int64_t(std::numeric_limits<std::uint32_t>::max()) + 1)
    return runMarch<std::uint32_t>(reader, maximumAmplitude, geometry, sub, steps, writer, thresholdValue, seedIndex,
                                   stopIndex, progress, largestTime);
  return runMarch<std::uint64_t>(reader, maximumAmplitude, geometry, sub, steps, writer, thresholdValue, seedIndex,
                                 stopIndex, progress, largestTime);
}

} // namespace Kalvor
