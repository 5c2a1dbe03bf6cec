#pragma once
// A table of one float per trackline (or grid node) and attribute, with the
// range and a 10000-bin histogram of every attribute: slider fractions
// become thresholds, linearly over the range or as percentiles.

#include <vector>

namespace Kalvor {

class TracklineAttributeValues {
public:
  static constexpr int Bins = 10000;
  enum Scale { Linear = 0, Histogram = 1 };

  void resize(long long lineCount, int attributeCount);
  // Throws std::runtime_error for a value that is not finite; nothing is
  // stored then. Out-of-range indexes throw std::out_of_range.
  void setValue(long long line, int attribute, float value);
  float value(long long line, int attribute) const;
  void updateRanges();
  void buildHistograms();
  // The value at fraction (0 to 1) of the range (Linear) or of the
  // tracklines (Histogram); -1 for another scale.
  float valueAtFraction(int attribute, float fraction, int scale) const;

  long long lineCount() const { return m_lineCount; }
  int attributeCount() const { return m_attributeCount; }
  float minimum(int attribute) const { return m_minima[std::size_t(attribute)]; }
  float maximum(int attribute) const { return m_maxima[std::size_t(attribute)]; }
  int binCount(int attribute, int bin) const
  {
    return m_histograms[std::size_t(attribute) * Bins + std::size_t(bin)];
  }

private:
  long long m_lineCount = 0;
  int m_attributeCount = 0;
  std::vector<int> m_histograms;
  std::vector<float> m_values;
  std::vector<float> m_minima, m_maxima;
};

} // namespace Kalvor
