#pragma once
// When a horizon may not start or must stop. The defaults are those the
// criteria editor starts with.
//
// Amplitude tests (not in the zero-crossing snap modes 4 to 6): the tested
// amplitude is the newest point's, or with useAverage the mean over the
// window. useMinMax keeps troughs inside [minTrough, maxTrough] and peaks
// inside [minPeak, maxPeak]; useDeviation keeps an event within
// deviationPercent % of the extreme amplitude of its kind (the data set's
// minimum for troughs, maximum for peaks, see setAmplitudeRange);
// useRelativeAmplitude keeps the change against the previous point (or the
// mean of the older window points with useAverage) within
// relativeAmplitudeLimit %.
//
// Time tests: dT is the distance of the newest point from the previous one,
// or from the projected time in gradient tracking; its limit maxDT grows by
// dTIncrease ms per ms of time after the start time. dT2 is how much closer
// the best event lies than the second best one: below minDT2 the choice is
// ambiguous. d(dT) is the change of dT from the previous step to this one.
// useLookAhead and lookAheadTraces steer the tracker itself.

#include "HuxPoint.h"
#include "HuxPointWindow.h"

#include <algorithm>
#include <deque>
#include <string>

namespace Kalvor {

class HuxStopCriteria {
public:
  explicit HuxStopCriteria(double startTime = 0.0) : m_startTime(startTime) {}

  bool useAverage = false;
  int averageSamples = 3;
  bool useDT = true;
  double maxDT = 8.0;      // ms
  double dTIncrease = 0.0; // ms of dT per ms of time
  bool useRelativeAmplitude = false;
  int relativeAmplitudeLimit = 10; // %
  bool useDT2 = false;
  double minDT2 = 4.0; // ms
  bool useDDT = false;
  double maxDDT = 3.0; // ms
  bool useDeviation = false;
  double deviationPercent = 100.0;
  bool useMinMax = false;
  double minTrough = -9.999999680285692e37;
  double maxTrough = 9.999999680285692e37;
  double minPeak = -9.999999680285692e37;
  double maxPeak = 9.999999680285692e37;
  bool useLookAhead = false;
  int lookAheadTraces = 30;

  double startTime() const { return m_startTime; }
  void setStartTime(double time) { m_startTime = time; }
  // The smallest and largest amplitude of the data set tracked.
  void setAmplitudeRange(float minimum, float maximum);
  float amplitudeMinimum() const { return m_ampMin; }
  float amplitudeMaximum() const { return m_ampMax; }

  // The dT limit at a time.
  double dTLimit(double time) const { return maxDT + dTIncrease * std::max(0.0, time - m_startTime); }

  // A seed of this amplitude may not start a horizon.
  bool met(int snapMode, float amplitude) const;
  // The step that put window.front() in place must not stand. value is the
  // projected time, or a slope below 1e-6 when no projection was made (the
  // previous point is then the reference); second is the second best event
  // (its time equals the front's when there is none).
  bool met(int snapMode, const std::deque<HuxPoint>& window, double value, const HuxPoint& second) const;
  // The same test on the section tracker's window, with the second best
  // event's time.
  bool met(int snapMode, const HuxPointWindow& window, double value, double secondTime) const;

  // Every field, the start time and the amplitude range as "KEY=value;"
  // entries that fromString reads back. The snap mode is the run's; every
  // amplitude limit is written whatever it is.
  std::string asString(int snapMode = 0) const;
  // Throws std::runtime_error on a bad value; absent keys keep their defaults.
  static HuxStopCriteria fromString(const std::string& text);

private:
  bool amplitudeRefused(int snapMode, float amplitude) const;
  template <class Window>
  bool windowMet(int snapMode, const Window& window, double value, double secondTime) const;
  template <class Window>
  bool relativeAmplitudeRefused(const Window& window) const;
  template <class Window>
  bool timeRefused(const Window& window, double value, double secondTime) const;

  double m_startTime;
  float m_ampMin = 0.0f;
  float m_ampMax = 0.0f;
};

} // namespace Kalvor
