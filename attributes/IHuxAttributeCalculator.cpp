#include "IHuxAttributeCalculator.h"

#include "GridData.h"
#include "HuxHorizon.h"

#include <algorithm>
#include <cmath>

namespace Kalvor {

namespace {

const char* const valueNames[] = {"Sum[x]", "Min[x]", "Max[x]", "Avg[x]", "Avg[Abs[x]]", "Var[x]"};
constexpr int valueNameCount = 6;

int position(const HuxPoint& point, int mode)
{
  return mode == 1 ? point.iline() : point.crossline();
}

} // namespace

QString attributeValueName(int valueIndex)
{
  return valueIndex >= 0 && valueIndex < valueNameCount ? QString::fromLatin1(valueNames[valueIndex]) : QString();
}

int attributeValueIndex(const QString& name)
{
  for (int i = 0; i < valueNameCount; ++i)
    if (name == QLatin1String(valueNames[i]))
      return i;
  return valueNameCount;
}

void IHuxAttributeCalculator::calculate(const QList<HuxHorizon>& lines, const HuxAttributeGridParameters& parameters,
                                        GridData& grid, int valueIndex)
{
  m_parameters = parameters;
  const int step = std::max(1, m_parameters.traceStep);
  m_bins.assign(std::max(0, m_parameters.traceCount), {});
  for (const HuxHorizon& line : lines) {
    if (line.size() < m_parameters.minimumLineSize)
      continue;
    for (int j = 0; j < line.size(); ++j) {
      const HuxPoint& point = line.points().at(j);
      const int bin = (position(point, m_parameters.mode) - m_parameters.firstTrace) / step;
      // Truncation toward zero puts a point just before the first trace in
      // bin 0; only points on or after it belong there.
      if (position(point, m_parameters.mode) < m_parameters.firstTrace)
        continue;
      if (bin >= 0 && bin < int(m_bins.size()))
        m_bins[bin].push_back({&line, j, point.time()});
    }
  }
  for (auto& bin : m_bins)
    std::stable_sort(bin.begin(), bin.end(),
                     [](const HuxTraceBinEntry& a, const HuxTraceBinEntry& b) { return a.time < b.time; });

  for (int c = 0; c < m_parameters.columnCount; ++c)
    for (int r = 0; r < m_parameters.rowCount; ++r)
      grid.setValue(r, c, cellValue(c, r, valueIndex));
  m_bins.clear();
  m_bins.shrink_to_fit();
}

void IHuxAttributeCalculator::forEachWindowEntry(
    int column, int row, const std::function<void(const std::vector<HuxTraceBinEntry>&, int)>& visit) const
{
  const HuxAttributeGridParameters& p = m_parameters;
  const double centre = (row + 0.5) * p.cellHeight + p.firstTime;
  const double half = p.windowHeight / 2.0;
  const double low = centre - half, high = centre + half;
  const int nw = p.cellWidth / std::max(1, p.traceStep);
  const double xc = double(column) * nw;
  const int first = int(std::trunc(xc - p.windowWidth / 2.0 + 0.5));
  const int last = int(std::trunc(xc + p.windowWidth / 2.0));
  for (int b = std::max(0, first); b <= last && b < int(m_bins.size()); ++b) {
    const std::vector<HuxTraceBinEntry>& bin = m_bins[b];
    for (int e = 0; e < int(bin.size()); ++e) {
      if (bin[e].time < low)
        continue;
      if (bin[e].time > high)
        break;
      visit(bin, e);
    }
  }
}

} // namespace Kalvor
