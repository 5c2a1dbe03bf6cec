#pragma once
// An attribute calculator turns the tracklines of one slice into a grid of
// values: columns along the traces, rows along time. Instances are static and
// shared, so two calculations must never run at once.

#include "HuxAttributeGridParameters.h"
#include "HuxTraceBinEntry.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace Kalvor {

class GridData;
class HuxHorizon;

// Names of the value indexes 0 to 5; empty above.
QString attributeValueName(int valueIndex);
// Index of the exactly equal name; 6 when none is.
int attributeValueIndex(const QString& name);

class IHuxAttributeCalculator {
public:
  virtual bool available(int valueIndex) const = 0;
  virtual double cellValue(int column, int row, int valueIndex) = 0;
  // Fills the grid (rowCount rows as first index, columnCount columns second).
  virtual void calculate(const QList<HuxHorizon>& lines, const HuxAttributeGridParameters& parameters,
                         GridData& grid, int valueIndex);

  const HuxAttributeGridParameters& parameters() const { return m_parameters; }

protected:
  // Calls visit for every bin entry of the cell's analysis window; visit gets
  // the bin and the entry's index in it.
  void forEachWindowEntry(int column, int row,
                          const std::function<void(const std::vector<HuxTraceBinEntry>&, int)>& visit) const;

  HuxAttributeGridParameters m_parameters;
  std::vector<std::vector<HuxTraceBinEntry>> m_bins;
};

} // namespace Kalvor
