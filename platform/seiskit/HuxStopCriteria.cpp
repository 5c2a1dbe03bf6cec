/*
 * Decides whether a seed may start a horizon and whether a tracking step may stand, and turns the
 * settings into text and back. Both window overloads of met hand over to one template, which tests
 * amplitude before time and stops at the first limit broken; the seed overload runs just the range
 * and deviation tests. Windows run from the newest point to the oldest. The deviation test has no
 * effect until setAmplitudeRange or fromString has supplied a nonzero extreme.
 */
#include "HuxStopCriteria.h"

#include "HuxCriteriaText.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

bool zeroCrossingMode(int snapMode)
{
  return snapMode >= 4 && snapMode <= 6;
}

// Mode 3 decides by sign, so an amplitude of 0 there counts as a peak. Mode 1 means trough even
// for a positive amplitude.
bool troughMode(int snapMode, float amplitude)
{
  return snapMode == 1 || (snapMode == 3 && amplitude < 0.0f);
}

// Averages from index first to the oldest point: amplitudes 6, 4, 2 give 4 with first 0, and 3
// with first 1, which leaves out the newest. With no points left the result is 0 instead of a
// division by zero.
template <class Window>
double meanAmplitude(const Window& window, size_t first)
{
  const size_t size = size_t(window.size());
  double sum = 0.0;
  for (size_t i = first; i < size; ++i)
    sum += window[i].amplitude();
  return size > first ? sum / double(size - first) : 0.0;
}

// Keys: none may contain the keys of the data set parameters they are stored with.
const char* const KeyT0 = "STOP_T0";
const char* const KeyAmpMin = "STOP_AMPLITUDE_MIN";
const char* const KeyAmpMax = "STOP_AMPLITUDE_MAX";
const char* const KeyUseAverage = "STOP_USE_AVERAGE";
const char* const KeyAverageSamples = "STOP_AVERAGE_SAMPLES";
const char* const KeyUseDT = "STOP_USE_DT";
const char* const KeyMaxDT = "STOP_MAX_DT";
const char* const KeyDTIncrease = "STOP_DT_INCREASE";
const char* const KeyUseRelAmp = "STOP_USE_RELATIVE_AMPLITUDE";
const char* const KeyRelAmp = "STOP_RELATIVE_AMPLITUDE";
const char* const KeyUseDT2 = "STOP_USE_DT2";
const char* const KeyMinDT2 = "STOP_MIN_DT2";
const char* const KeyUseDDT = "STOP_USE_DDT";
const char* const KeyMaxDDT = "STOP_MAX_DDT";
const char* const KeyUseDeviation = "STOP_USE_DEVIATION";
const char* const KeyDeviation = "STOP_DEVIATION_PERCENT";
const char* const KeyUseMinMax = "STOP_USE_MINMAX";
const char* const KeyMinTrough = "STOP_MIN_TROUGH";
const char* const KeyMaxTrough = "STOP_MAX_TROUGH";
const char* const KeyMinPeak = "STOP_MIN_PEAK";
const char* const KeyMaxPeak = "STOP_MAX_PEAK";
const char* const KeyUseLookAhead = "STOP_USE_LOOK_AHEAD";
const char* const KeyLookAhead = "STOP_LOOK_AHEAD_TRACES";

} // namespace

void HuxStopCriteria::setAmplitudeRange(float minimum, float maximum)
{
  m_ampMin = minimum;
  m_ampMax = maximum;
}

// Values equal to a limit pass; only those beyond it are refused. Being inline and defined here,
// this can be called from this source file alone.
inline bool HuxStopCriteria::amplitudeRefused(int snapMode, float amplitude) const
{
  if (zeroCrossingMode(snapMode))
    return false;
  const bool trough = troughMode(snapMode, amplitude);
  if (useMinMax) {
    const double low = trough ? minTrough : minPeak;
    const double high = trough ? maxTrough : maxPeak;
    if (amplitude < low || amplitude > high)
      return true;
  }
  if (useDeviation) {
    const double extreme = trough ? m_ampMin : m_ampMax;
    // The distance is a share of the extreme: with a minimum of -200, a trough of -150 lies 50
    // away, which is 25 %. An extreme of 0 skips the test, since nothing can be divided by it.
    if (extreme != 0.0 && std::fabs(amplitude - extreme) / std::fabs(extreme) * 100.0 > deviationPercent)
      return true;
  }
  return false;
}

template <class Window>
bool HuxStopCriteria::relativeAmplitudeRefused(const Window& window) const
{
  if (!useRelativeAmplitude || window.size() < 2)
    return false;
  // The mean starts at index 1 so that the newest point is not part of its own reference.
  const double reference = useAverage ? meanAmplitude(window, 1) : window[1].amplitude();
  if (reference == 0.0)
    return false;
  // A front of 88 against a reference of 100 is a change of 12 %, refused at the default limit of
  // 10.
  const double change = std::fabs(window.front().amplitude() - reference) / std::fabs(reference) * 100.0;
  return change > relativeAmplitudeLimit;
}

template <class Window>
bool HuxStopCriteria::timeRefused(const Window& window, double value, double secondTime) const
{
  const double now = window.front().time();
  // A lone point stands in as its own predecessor, so without a projection dT comes out as 0.
  const double previous = window.size() >= 2 ? window[1].time() : now;
  const double reference = std::fabs(value) >= 1e-6 ? value : previous;
  const double dT = std::fabs(now - reference);
  if (useDT && dT > dTLimit(now))
    return true;
  // With the front at 100, the reference at 98 and the second event at 103, dT is 2 and the second
  // lies 5 away: the lead of 3 ms is below the default 4, so the step is refused. A second time
  // equal to the front's means no rival and skips the test.
  if (useDT2 && std::fabs(secondTime - now) >= 1e-6 && std::fabs(secondTime - reference) - dT < minDT2)
    return true;
  // Comparing two steps takes three points. Times 112, 105, 102 give steps of 7 and 3, a change of
  // 4 ms. The previous point is used here even when dT was measured from a projection.
  if (useDDT && window.size() >= 3) {
    const double before = window[1].time() - window[2].time();
    if (std::fabs((now - previous) - before) > maxDDT)
      return true;
  }
  return false;
}

template <class Window>
bool HuxStopCriteria::windowMet(int snapMode, const Window& window, double value, double secondTime) const
{
  // An empty window counts as a stop, which also keeps front() below from being called on it.
  if (window.size() == 0)
    return true;
  const float amplitude = useAverage ? float(meanAmplitude(window, 0)) : window.front().amplitude();
  // The mode check here is what keeps the relative test out of zero-crossing modes;
  // amplitudeRefused has its own because seeds reach it directly.
  if (!zeroCrossingMode(snapMode) && (amplitudeRefused(snapMode, amplitude) || relativeAmplitudeRefused(window)))
    return true;
  return timeRefused(window, value, secondTime);
}

bool HuxStopCriteria::met(int snapMode, float amplitude) const
{
  return amplitudeRefused(snapMode, amplitude);
}

bool HuxStopCriteria::met(int snapMode, const std::deque<HuxPoint>& window, double value,
                          const HuxPoint& second) const
{
  return windowMet(snapMode, window, value, second.time());
}

bool HuxStopCriteria::met(int snapMode, const HuxPointWindow& window, double value, double secondTime) const
{
  return windowMet(snapMode, window, value, secondTime);
}

std::string HuxStopCriteria::asString(int /*snapMode*/) const
{
  using CriteriaText::put;
  std::string t;
  put(t, KeyT0, m_startTime);
  put(t, KeyAmpMin, double(m_ampMin));
  put(t, KeyAmpMax, double(m_ampMax));
  put(t, KeyUseAverage, useAverage);
  put(t, KeyAverageSamples, averageSamples);
  put(t, KeyUseDT, useDT);
  put(t, KeyMaxDT, maxDT);
  put(t, KeyDTIncrease, dTIncrease);
  put(t, KeyUseRelAmp, useRelativeAmplitude);
  put(t, KeyRelAmp, relativeAmplitudeLimit);
  put(t, KeyUseDT2, useDT2);
  put(t, KeyMinDT2, minDT2);
  put(t, KeyUseDDT, useDDT);
  put(t, KeyMaxDDT, maxDDT);
  put(t, KeyUseDeviation, useDeviation);
  put(t, KeyDeviation, deviationPercent);
  put(t, KeyUseMinMax, useMinMax);
  put(t, KeyMinTrough, minTrough);
  put(t, KeyMaxTrough, maxTrough);
  put(t, KeyMinPeak, minPeak);
  put(t, KeyMaxPeak, maxPeak);
  put(t, KeyUseLookAhead, useLookAhead);
  put(t, KeyLookAhead, lookAheadTraces);
  return t;
}

HuxStopCriteria HuxStopCriteria::fromString(const std::string& text)
{
  using CriteriaText::get;
  HuxStopCriteria c;
  // These start at the class defaults, so an absent key leaves 0. They are doubles because
  // asString writes the range as doubles; setAmplitudeRange takes floats.
  double t0 = 0.0, ampMin = 0.0, ampMax = 0.0;
  get(text, KeyT0, t0);
  get(text, KeyAmpMin, ampMin);
  get(text, KeyAmpMax, ampMax);
  c.m_startTime = t0;
  c.setAmplitudeRange(float(ampMin), float(ampMax));
  get(text, KeyUseAverage, c.useAverage);
  get(text, KeyAverageSamples, c.averageSamples);
  get(text, KeyUseDT, c.useDT);
  get(text, KeyMaxDT, c.maxDT);
  get(text, KeyDTIncrease, c.dTIncrease);
  get(text, KeyUseRelAmp, c.useRelativeAmplitude);
  get(text, KeyRelAmp, c.relativeAmplitudeLimit);
  get(text, KeyUseDT2, c.useDT2);
  get(text, KeyMinDT2, c.minDT2);
  get(text, KeyUseDDT, c.useDDT);
  get(text, KeyMaxDDT, c.maxDDT);
  get(text, KeyUseDeviation, c.useDeviation);
  get(text, KeyDeviation, c.deviationPercent);
  get(text, KeyUseMinMax, c.useMinMax);
  get(text, KeyMinTrough, c.minTrough);
  get(text, KeyMaxTrough, c.maxTrough);
  get(text, KeyMinPeak, c.minPeak);
  get(text, KeyMaxPeak, c.maxPeak);
  get(text, KeyUseLookAhead, c.useLookAhead);
  get(text, KeyLookAhead, c.lookAheadTraces);
  return c;
}

} // namespace Kalvor
