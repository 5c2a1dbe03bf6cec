#pragma once
// Extremum and zero-crossing searches on a grid of traces.
//
// setAmpGrid takes the amplitudes trace by trace (samples fastest) and finds,
// per trace, six families of events, each sorted by position (a fractional
// sample index):
//  - Minima, Maxima: every local extremum, refined to a fractional sample by
//    the parabola through the three samples around it; a flat run of equal
//    samples gives one extremum in its middle with the run's amplitude.
//  - LobeMinima, LobeMaxima ("between zeros"): per stretch of trace between
//    two zero crossings (or a trace end), only the deepest minimum of a
//    negative stretch and the highest maximum of a positive one. They leave
//    out the "camels": positive troughs and negative peaks.
//  - RisingZeros, FallingZeros: zero crossings from negative to positive and
//    from positive to negative, placed by linear interpolation between the
//    two samples, with amplitude 0. Snap mode 4 ("Min to Zero") follows the
//    rising crossing that ends a trough lobe, snap mode 5 ("Max to Zero") the
//    falling crossing that ends a peak lobe, snap mode 6 ("Zero") both.
// Samples above `highest` or below `lowest` (and NaN) are dead: no event is
// taken on them or across them. At most maxPerTrace events per family are
// kept on a trace, the strongest ones. Searches that find nothing return an
// answer for which invalidTimeAmplitude holds. Between-searches exclude both
// end positions. The lookup is not shared between threads.
//
// setAmpGrid can be told to build only some families (a tracking pass needs
// two); a family not built answers as on a trace without events. The
// searches start from a per-trace table of the first event at or after each
// block of samples, so a search near the last one costs one table read and
// a short scan.

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <utility>
#include <vector>

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class HuxSeisLookup {
public:
  // (position in samples, amplitude)
  using TimeAmplitude = std::pair<float, float>;
  enum Family { Minima, Maxima, LobeMinima, LobeMaxima, RisingZeros, FallingZeros, FamilyCount };
  // A set of families, one bit each.
  using Families = unsigned;
  static constexpr Families familyBit(Family family) { return Families(1) << unsigned(family); }
  static constexpr Families AllFamilies = (Families(1) << FamilyCount) - 1;

  void setAmpGrid(const std::vector<float>& amplitudes, int samples, int traces, int maxPerTrace,
                  double highest, double lowest, Families families = AllFamilies);
  Families builtFamilies() const { return m_built; }
  void clear();
  // Where the processor has them, wide vector lanes and bit instructions
  // (the default); the results are the same bit for bit without.
  static void useProcessorExtensions(bool use);

  int samples() const { return m_samples; }
  int traces() const { return m_traces; }

  static TimeAmplitude invalid()
  {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
  }
  static bool invalidTimeAmplitude(const TimeAmplitude& answer) { return std::isnan(answer.first); }

  int count(Family family, int trace) const
  {
    if (trace < 0 || trace >= m_traces || family < 0 || family >= FamilyCount)
      return 0;
    return int(end(family, trace) - begin(family, trace));
  }
  TimeAmplitude point(Family family, int trace, int n) const;
  TimeAmplitude near(Family family, int trace, float position) const;
  // The nearest and the second nearest.
  std::pair<TimeAmplitude, TimeAmplitude> twoNear(Family family, int trace, float position) const;
  // Strictly between the two positions, in position order.
  std::vector<TimeAmplitude> between(Family family, int trace, float from, float to) const;
  // The same as a range of the lookup's own events, valid until it is loaded again.
  std::pair<const TimeAmplitude*, const TimeAmplitude*> range(Family family, int trace, float from, float to) const;

  int getNumberOfMinPoints(int trace) const { return count(Minima, trace); }
  TimeAmplitude getMinPoint(int trace, int n) const { return point(Minima, trace, n); }
  TimeAmplitude getMinNear(int trace, float pos) const { return near(Minima, trace, pos); }
  std::pair<TimeAmplitude, TimeAmplitude> get2MinNear(int trace, float pos) const { return twoNear(Minima, trace, pos); }
  std::vector<TimeAmplitude> getMinBetween(int trace, float a, float b) const { return between(Minima, trace, a, b); }
  int getNumberOfMaxPoints(int trace) const { return count(Maxima, trace); }
  TimeAmplitude getMaxPoint(int trace, int n) const { return point(Maxima, trace, n); }
  TimeAmplitude getMaxNear(int trace, float pos) const { return near(Maxima, trace, pos); }
  std::pair<TimeAmplitude, TimeAmplitude> get2MaxNear(int trace, float pos) const { return twoNear(Maxima, trace, pos); }
  std::vector<TimeAmplitude> getMaxBetween(int trace, float a, float b) const { return between(Maxima, trace, a, b); }

  int getNumberOfMinZeroPoints(int trace) const { return count(LobeMinima, trace); }
  TimeAmplitude getMinBtwZerosPoint(int trace, int n) const { return point(LobeMinima, trace, n); }
  TimeAmplitude getMinBtwZerosNear(int trace, float pos) const { return near(LobeMinima, trace, pos); }
  std::vector<TimeAmplitude> getMinBtwZerosBetween(int trace, float a, float b) const { return between(LobeMinima, trace, a, b); }
  int getNumberOfMaxZeroPoints(int trace) const { return count(LobeMaxima, trace); }
  TimeAmplitude getMaxBtwZerosPoint(int trace, int n) const { return point(LobeMaxima, trace, n); }
  TimeAmplitude getMaxBtwZerosNear(int trace, float pos) const { return near(LobeMaxima, trace, pos); }
  std::vector<TimeAmplitude> getMaxBtwZerosBetween(int trace, float a, float b) const { return between(LobeMaxima, trace, a, b); }

  // One vertex per event of a family: the trace's map position from the
  // outline's point of that trace (a line's outline holds the trace tops
  // first), z = startTime + position * timeStep, the event's amplitude as
  // scalar and the trace index from 0 in the point array "TraceNo".
  vtkSmartPointer<vtkPolyData> familyAsVtkData(Family family, vtkPolyData* outline, double timeStep,
                                               double startTime) const;
  vtkSmartPointer<vtkPolyData> getMaxAsVtkData(vtkPolyData* outline, double timeStep, double startTime) const
  {
    return familyAsVtkData(Maxima, outline, timeStep, startTime);
  }
  vtkSmartPointer<vtkPolyData> getMinAsVtkData(vtkPolyData* outline, double timeStep, double startTime) const
  {
    return familyAsVtkData(Minima, outline, timeStep, startTime);
  }
  vtkSmartPointer<vtkPolyData> getMaxZeroAsVtkData(vtkPolyData* outline, double timeStep, double startTime) const
  {
    return familyAsVtkData(LobeMaxima, outline, timeStep, startTime);
  }
  vtkSmartPointer<vtkPolyData> getMinZeroAsVtkData(vtkPolyData* outline, double timeStep, double startTime) const
  {
    return familyAsVtkData(LobeMinima, outline, timeStep, startTime);
  }

private:
  void addTrace(int trace, const float* s, int maxPerTrace, float top, float bottom);
  TimeAmplitude* room(Family family, int trace, int count);
  const TimeAmplitude* begin(Family family, int trace) const
  {
    return m_events[family].data() + m_offsets[family][size_t(trace)];
  }
  const TimeAmplitude* end(Family family, int trace) const
  {
    return m_events[family].data() + m_offsets[family][size_t(trace) + 1];
  }
  // The first event of a trace not before (lower) or after (upper) the
  // position; the trace has events.
  const TimeAmplitude* firstNotBefore(Family family, int trace, float position) const;
  const TimeAmplitude* firstAfter(Family family, int trace, float position) const;
  const uint16_t* blockIndex(Family family, int trace) const
  {
    return m_indexed ? m_index[family].data() + size_t(trace) * size_t(m_blocks + 1) : nullptr;
  }
  int blockOf(float position) const
  {
    // NaN and everything before the second block start in the first.
    const float q = position > 0.0f ? std::min(position, m_lastBlockStart) : 0.0f;
    return int(q) >> BlockShift;
  }
  void indexTrace(Family family, int trace);

  int m_samples = 0;
  int m_traces = 0;
  Families m_built = 0;
  // Per family and trace, blocks + 1 entries: entry j > 0 counts the
  // trace's events before sample j * 2^BlockShift; entry 0 is 0, or 1 when
  // the trace's positions are not in order (NaN), which the binary search
  // serves as before. Only for traces short enough for 15-bit counts.
  static constexpr int BlockShift = 3;
  static constexpr uint16_t NoEvent = 0x7fff;
  bool m_indexed = false;
  int m_blocks = 0;
  float m_lastBlockStart = 0.0f;
  std::vector<uint16_t> m_index[FamilyCount];
  // Per family all traces' events one after the other; offsets has traces + 1
  // entries. The arrays are longer than their events: they are reused.
  std::vector<TimeAmplitude> m_events[FamilyCount];
  std::vector<int> m_offsets[FamilyCount];

  // Per-trace scratch, kept between traces and grids. The trace is read in
  // blocks of 64 samples, its last blocks from a copy with dead padding
  // after it; one bit per sample says it is live, negative, or lower or
  // higher than the next one.
  std::vector<float> m_padded;
  std::vector<uint64_t> m_live, m_negative, m_rising, m_falling;
  // One bit per candidate sample, and per block the zero crossings before it.
  std::vector<uint64_t> m_lowMarks, m_highMarks, m_zeroMarks;
  std::vector<int> m_zerosBefore;
public:
  // A candidate: the samples before, at and after it (a zero crossing: the
  // two around it and one unused) and its sample index, in one 16-byte block.
  struct Candidate {
    float before, at, after;
    int index;
  };

private:
  struct Candidates {
    std::vector<Candidate> records;
    // Extrema only: the zero crossings before each, and the key by which
    // the lobes are chosen.
    std::vector<int> crossingsBefore, keys;
    // Flat runs are no parabolas: their events replace the refined ones.
    std::vector<int> flat;
    std::vector<TimeAmplitude> flatEvent;
    void resize(size_t n);
  };
  Candidates m_minima, m_maxima, m_zeros;
  // The trace's zero crossings in order, with -inf before and +inf after.
  std::vector<float> m_zeroPositions;
};

} // namespace Kalvor
