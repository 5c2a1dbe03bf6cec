#pragma once
// Walks a bricked cube trace by trace, one pillar at a time: a pillar is the
// column of bricks at one (crossline, inline) brick position, all along time,
// and yields every trace of the cube whose own (non-border) samples those
// bricks hold. Only one pillar is loaded at a time; the next one is requested
// from the reader while the caller works on the current one.

#include "Streamer3DGridReader.h"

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

  int pillarCount() const { return m_pillarCount; }
  int samplesPerTrace() const { return m_nSamples; }
  // Fills traces with the next pillar's traces (crossline fastest); false
  // when every pillar has been delivered. The vector's buffers are reused.
  bool nextPillar(std::vector<Trace>& traces);

private:
  std::vector<BrickKey> pillarKeys(int pillar) const;

  std::shared_ptr<Streamer3DGridReader> m_reader;
  int m_nSamples;
  int m_pillarCount = 0;
  int m_next = 0;
};

} // namespace Kalvor
