#pragma once
// Walks a bricked cube trace by trace, one pillar at a time: a pillar is the
// column of bricks at one (crossline, inline) brick position, all along time,
// and yields every trace of the cube whose own (non-border) samples those
// bricks hold. Only one pillar is loaded at a time; the next one is requested
// from the reader while the caller works on the current one.

#include "Streamer3DGridReader.h"

#include <functional>
#include <memory>
#include <vector>

namespace Kalvor {

class SeismicBrickCubeTraceIterator {
public:
  struct Trace {
    // 0-based indexes within the cube's inline and crossline ranges.
    int inlineIndex = 0;
    int crosslineIndex = 0;
    // nSamples values; samples the cube does not hold (beyond its last
    // sample, or in an undefined brick) are the reader's undefined value.
    std::vector<float> samples;
  };

  SeismicBrickCubeTraceIterator(std::shared_ptr<Streamer3DGridReader> reader, int nSamples);
  // Walks only the pillars that nextIndex hands out, in that order (an index
  // outside 0..pillarCount()-1 ends the walk): several iterators, each on its
  // own reader, share one cube's pillars between threads that way.
  SeismicBrickCubeTraceIterator(std::shared_ptr<Streamer3DGridReader> reader, int nSamples,
                                std::function<int()> nextIndex);

  int pillarCount() const { return m_pillarCount; }
  // The index of the pillar nextPillar delivered last; -1 before the first.
  int currentPillar() const { return m_current; }
  int samplesPerTrace() const { return m_nSamples; }
  // Fills traces with the next pillar's traces (crossline fastest); false
  // when every pillar has been delivered. The vector's buffers are reused.
  bool nextPillar(std::vector<Trace>& traces);
  // The same traces in the same order, handed one at a time to visit with
  // their indexes and nSamples samples (valid during the call only), so that
  // no pillar of traces is held: each is read while still in the cache.
  using TraceVisitor = std::function<void(int inlineIndex, int crosslineIndex, const float* samples)>;
  bool visitNextPillar(const TraceVisitor& visit);

private:
  struct Pillar;
  bool loadPillar(Pillar& pillar);
  void fillTrace(const Pillar& pillar, unsigned int i, unsigned int c, float* samples) const;
  std::vector<BrickKey> pillarKeys(int pillar) const;

  void fetchNext();

  std::shared_ptr<Streamer3DGridReader> m_reader;
  int m_nSamples;
  std::function<int()> m_nextIndex;
  int m_pillarCount = 0;
  int m_next = -1; // requested from the reader, delivered next; -1: none
  int m_current = -1;
};

} // namespace Kalvor
