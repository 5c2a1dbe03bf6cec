#pragma once
// A pick on one section held in memory, standing in for the module's picks of
// host objects: it hands out the section whatever slice is asked for.

#include "HuxPick.h"

#include <vector>

namespace Kalvor {

class SectionPick : public HuxPick {
public:
  SectionPick(std::vector<float> amplitudes, unsigned samples, unsigned traces, double start, double step)
      : m_amplitudes(std::move(amplitudes)), m_samples(samples), m_traces(traces)
  {
    setTimeRangeValues(start, start + step * (samples - 1), step);
    setCrosslineRange(0, int(traces) - 1, 1);
    setInlineRange(0, int(traces) - 1, 1);
  }

  void sliceData(std::vector<float>& amplitudes, unsigned int& nx, unsigned int& ny, int, int, double,
                 double) override
  {
    amplitudes = m_amplitudes;
    nx = m_samples;
    ny = m_traces;
  }

  void track(HuxSlice& slice) { HuxPick::trackSlice(timeRange()[0], timeRange()[1], timeRange()[2], &slice); }

  using HuxPick::setCrosslineRange;
  using HuxPick::setInlineRange;
  using HuxPick::setLineSpacings;

private:
  std::vector<float> m_amplitudes;
  unsigned m_samples;
  unsigned m_traces;
};

} // namespace Kalvor
