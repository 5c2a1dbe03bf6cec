/*
 * Keeps the table in one block, line after line, and derives ranges, histograms and thresholds
 * from it. The calls build on each other: resize() clears everything, setValue() fills the table,
 * updateRanges() finds the ends, and buildHistograms() sorts values into bins between those ends.
 * valueAtFraction() reads only the ranges and bins, so it does not notice values changed after
 * they were built.
 */
#include "TracklineAttributeValues.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

// Negative sizes count as 0, and all earlier values, ranges and counts are lost.
void TracklineAttributeValues::resize(long long lineCount, int attributeCount)
{
  m_lineCount = std::max(lineCount, 0LL);
  m_attributeCount = std::max(attributeCount, 0);
  m_values.assign(std::size_t(m_lineCount) * std::size_t(m_attributeCount), 0.0f);
  m_minima.assign(std::size_t(m_attributeCount), 0.0f);
  m_maxima.assign(std::size_t(m_attributeCount), 0.0f);
  m_histograms.assign(std::size_t(m_attributeCount) * Bins, 0);
}

void TracklineAttributeValues::setValue(long long line, int attribute, float value)
{
  if (std::isnan(value))
    throw std::runtime_error("TracklineAttributeValues::setValue NaN");
  if (std::isinf(value))
    throw std::runtime_error("TracklineAttributeValues::setValue Inf");
  if (line < 0 || line >= m_lineCount || attribute < 0 || attribute >= m_attributeCount)
    throw std::out_of_range("TracklineAttributeValues::setValue index");
  m_values[std::size_t(line) * std::size_t(m_attributeCount) + std::size_t(attribute)] = value;
}

float TracklineAttributeValues::value(long long line, int attribute) const
{
  return m_values[std::size_t(line) * std::size_t(m_attributeCount) + std::size_t(attribute)];
}

void TracklineAttributeValues::updateRanges()
{
  for (int a = 0; a < m_attributeCount; ++a) {
    // Without lines there is no first value to start from; the ranges stay at the 0 set by
    // resize().
    if (m_lineCount == 0)
      continue;
    float lo = value(0, a), hi = lo;
    for (long long l = 1; l < m_lineCount; ++l) {
      lo = std::min(lo, value(l, a));
      hi = std::max(hi, value(l, a));
    }
    m_minima[std::size_t(a)] = lo;
    m_maxima[std::size_t(a)] = hi;
  }
}

void TracklineAttributeValues::buildHistograms()
{
  for (int a = 0; a < m_attributeCount; ++a) {
    const float range = m_maxima[std::size_t(a)] - m_minima[std::size_t(a)];
    // A nearly constant attribute gets width 1, which avoids a division by zero. A range of 0 to
    // 10000 also gives width 1, so 2500.7 falls into bin 2500.
    const float w = std::abs(range) < 1e-9f ? 1.0f : range / 1e4f;
    for (long long l = 0; l < m_lineCount; ++l) {
      // The maximum itself divides to about 10000, one past the last bin, and is clamped into bin
      // 9999.
      const int bin = std::clamp(int((value(l, a) - m_minima[std::size_t(a)]) / w), 0, Bins - 1);
      // Counts are added to those present and only resize() zeroes them, so build once for each
      // resize().
      ++m_histograms[std::size_t(a) * Bins + std::size_t(bin)];
    }
  }
}

float TracklineAttributeValues::valueAtFraction(int attribute, float fraction, int scale) const
{
  if (attribute < 0 || attribute >= m_attributeCount)
    return -1.0f;
  const float lo = m_minima[std::size_t(attribute)], hi = m_maxima[std::size_t(attribute)];
  if (scale != Linear && scale != Histogram)
    return -1.0f;
  // The ends are the range's own values, so that full sliders keep every
  // trackline whatever the rounding inside.
  if (fraction <= 0.0f)
    return lo;
  if (fraction >= 1.0f)
    return hi;
  if (scale == Linear)
    return float(double(lo) + (double(hi) - double(lo)) * fraction);
  const long long target = (long long)(float(m_lineCount) * fraction);
  const float w = (hi - lo) / 1e4f;
  long long total = 0;
  for (int b = 0; b < Bins; ++b) {
    const int c = binCount(attribute, b);
    const long long before = total;
    total += c;
    if (total >= target) {
      // Interpolates inside the bin that reaches the target. With 100 lines and fraction 0.5 the
      // target is 50; if 40 lines lie before a bin of 20, the share is 0.5 and the result is the
      // bin's middle.
      const float share = c > 0 ? float(double(target - before) / c) : 0.0f;
      return float(double(b) * w * (1.0 - share) + lo + double(b + 1) * w * share);
    }
  }
  return -1.0f;
}

} // namespace Kalvor
