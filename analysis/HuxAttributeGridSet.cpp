/*
 * Loads a folder of equally sized text grids into one interleaved array and derives from it the
 * value range and histogram of each attribute. scan collects everything in local variables and
 * replaces the members only after the last file was read, so a bad file leaves the earlier set in
 * place. The percentile search works on the histogram alone and therefore needs a scan first. The
 * filter file functions are static and share no state with the grids.
 */
#include "HuxAttributeGridSet.h"

#include "HuxNumericHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Kalvor {

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

} // namespace

void HuxAttributeGridSet::scan(const QString& folder)
{
  // QDir sorts by name unless told otherwise, and the attribute indices follow this order.
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.s")});
  QStringList names;
  std::vector<std::vector<float>> grids;
  int rows = 0, columns = 0;
  for (const QString& entry : files) {
    const QString path = QDir(folder).filePath(entry);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
      fail(QStringLiteral("Cannot read the attribute grid \"%1\": %2").arg(path, file.errorString()));
    QTextStream in(&file);
    // The row count stands on the first line, the column count on the second. Text that is no
    // number converts to 0 and is refused by the next test.
    const int r = in.readLine().trimmed().toInt(), c = in.readLine().trimmed().toInt();
    if (r <= 0 || c <= 0)
      fail(QStringLiteral("The attribute grid \"%1\" has no rows or columns.").arg(path));
    // Every value takes a line of at least two bytes: a header cannot size
    // arrays beyond what the file holds.
    if (std::uint64_t(r) * std::uint64_t(c) > std::uint64_t(file.size()) / 2)
      fail(QStringLiteral("The attribute grid \"%1\" gives %2 x %3 cells, more than its %4 bytes can hold.")
               .arg(path)
               .arg(r)
               .arg(c)
               .arg(file.size()));
    if (grids.empty()) {
      rows = r;
      columns = c;
    } else if (r != rows || c != columns) {
      // Arrays sized for the first grid cannot hold a larger one.
      fail(QStringLiteral("The attribute grid \"%1\" has %2 x %3 cells, the first grid %4 x %5: all grids of a "
                          "folder must be of one size.")
               .arg(path)
               .arg(r)
               .arg(c)
               .arg(rows)
               .arg(columns));
    }
    std::vector<float> values(std::size_t(r) * c, 0.0f);
    for (float& v : values) {
      if (in.atEnd())
        fail(QStringLiteral("The attribute grid \"%1\" ends before its %2 values.").arg(path).arg(values.size()));
      v = in.readLine().trimmed().toFloat();
    }
    // The name ends at the first dot: "amp.far.s" becomes "amp".
    names << QFileInfo(entry).fileName().section(QLatin1Char('.'), 0, 0);
    grids.push_back(std::move(values));
  }
  m_names = names;
  m_rows = rows;
  m_columns = columns;
  const std::size_t n = std::size_t(rows) * columns, p = grids.size();
  m_values.assign(n * p, 0.0f);
  m_min.assign(p, 0.0f);
  m_max.assign(p, 0.0f);
  m_histogram.assign(p * Bins, 0);
  m_counted.assign(p, 0);
  for (std::size_t a = 0; a < p; ++a) {
    // Cells that are no number, infinite or undefined have no place in the
    // range, the histogram or the thresholds.
    bool any = false;
    for (std::size_t c = 0; c < n; ++c) {
      const float v = grids[a][c];
      // All attributes of one cell lie side by side: with 3 grids, attribute 1 of cell 2 is at 1 +
      // 3 * 2 = 7. value() reads with the same formula, taking the number of names for p, so names
      // and grids must stay equal in number.
      m_values[a + p * c] = v;
      if (!definedCell(v))
        continue;
      // The first defined cell sets both ends; starting from the assigned 0 would pull 0 into a
      // range that does not hold it.
      m_min[a] = any ? std::min(m_min[a], v) : v;
      m_max[a] = any ? std::max(m_max[a], v) : v;
      any = true;
    }
    const float width = (m_max[a] - m_min[a]) / Bins;
    for (std::size_t c = 0; c < n; ++c) {
      const float v = grids[a][c];
      if (!definedCell(v))
        continue;
      // One value throughout: every cell in bin 0, no 0 / 0.
      int bin = width > 0.0f ? int(std::trunc((v - m_min[a]) / width)) : 0;
      // The maximum itself falls just past the last bin: for a range of 0 to 500 the width is 0.5,
      // and 500 gives 1000, which is moved to 999.
      bin = std::clamp(bin, 0, Bins - 1);
      ++m_histogram[a * Bins + bin];
      ++m_counted[a];
    }
  }
}

bool HuxAttributeGridSet::definedCell(float v) { return std::isfinite(v) && !(v > HuxUndefinedThreshold); }

double HuxAttributeGridSet::percentileValue(int a, double x) const
{
  // The target is a number of cells, cut to a whole one: 200 counted cells and x = 0.25 give 50.
  const int target = int(std::trunc(float(m_counted[a]) * float(x)));
  const double lo = m_min[a], hi = m_max[a], w = (hi - lo) / Bins;
  int e = 0;
  for (int k = 0; k < Bins; ++k) {
    const int count = binCount(a, k);
    // Walks the bins until the running count e reaches the target. If 40 cells lie before bin 10
    // and it holds 20, a target of 50 gives h = 0.5 and the value lo + 10.5 * w. Empty bins are
    // passed over, which also avoids a division by 0.
    if (count > 0 && e + count >= target) {
      const double h = double(target - e) / count;
      return lo + w * (k + h);
    }
    e += count;
  }
  // No bin reaches the target (no cells): the top of the range, a value.
  return hi;
}

void HuxAttributeGridSet::writeFilter(const QString& fileName, const QList<HuxAttributeGridFilterRow>& rows)
{
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // keeps the old filter.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    fail(QStringLiteral("Cannot write the filter \"%1\": %2").arg(fileName, file.errorString()));
  QTextStream out(&file);
  for (const HuxAttributeGridFilterRow& row : rows)
    out << row.name << ':' << (row.on ? "On" : "Off") << ':' << row.min << ':' << row.max << '\n';
  // The stream has its own buffer, which must reach the file before the commit.
  out.flush();
  if (out.status() != QTextStream::Ok || !file.commit())
    fail(QStringLiteral("Cannot write the filter \"%1\": %2").arg(fileName, file.errorString()));
}

QList<HuxAttributeGridFilterRow> HuxAttributeGridSet::readFilter(const QString& fileName)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    fail(QStringLiteral("Cannot read the filter \"%1\": %2").arg(fileName, file.errorString()));
  QTextStream in(&file);
  QList<HuxAttributeGridFilterRow> rows;
  while (!in.atEnd()) {
    // The line "amp:On:0.1:0.9" gives an enabled row from 0.1 to 0.9. Parts absent from a short
    // line read as empty, which means off and 0.
    const QStringList parts = in.readLine().split(QLatin1Char(':'));
    HuxAttributeGridFilterRow row;
    row.name = parts.value(0);
    row.on = parts.value(1) == QLatin1String("On");
    row.min = parts.value(2).toFloat();
    row.max = parts.value(3).toFloat();
    rows << row;
  }
  return rows;
}

} // namespace Kalvor
