#pragma once
// The attribute-grid filter's data: a folder of text grids (rows, columns,
// then one value per line, row after row), their value ranges and
// 1000-bin histograms, percentile thresholds, and the "*.tlf" filter file.

#include <QString>
#include <QStringList>

#include <vector>

namespace Kalvor {

struct HuxAttributeGridFilterRow {
  QString name;
  bool on = true;
  float min = 0.0f; // fractions 0 to 1
  float max = 1.0f;
};

class HuxAttributeGridSet {
public:
  static constexpr int Bins = 1000;

  // Reads every "*.s" grid of the folder, by name. Throws std::runtime_error
  // for a file that cannot be read or whose size differs from the first's.
  void scan(const QString& folder);

  const QStringList& names() const { return m_names; }
  int rows() const { return m_rows; }
  int columns() const { return m_columns; }
  int cellCount() const { return m_rows * m_columns; }
  // Cell c = row * columns + column of attribute a.
  float value(int attribute, int cell) const { return m_values[std::size_t(attribute) + m_names.size() * std::size_t(cell)]; }
  float minimum(int attribute) const { return m_min[attribute]; }
  float maximum(int attribute) const { return m_max[attribute]; }
  int binCount(int attribute, int bin) const { return m_histogram[std::size_t(attribute) * Bins + bin]; }
  // The cells of the attribute that hold a value (see definedCell).
  int countedCells(int attribute) const { return m_counted[attribute]; }
  // A finite value at or below the undefined level.
  static bool definedCell(float value);

  // The value below which the fraction x (0 to 1) of the attribute's
  // counted cells lie, linear inside a histogram bin.
  double percentileValue(int attribute, double x) const;

  static void writeFilter(const QString& fileName, const QList<HuxAttributeGridFilterRow>& rows);
  // Throws std::runtime_error when the file cannot be read.
  static QList<HuxAttributeGridFilterRow> readFilter(const QString& fileName);

private:
  QStringList m_names;
  int m_rows = 0, m_columns = 0;
  std::vector<float> m_values, m_min, m_max;
  std::vector<int> m_histogram, m_counted;
};

} // namespace Kalvor
