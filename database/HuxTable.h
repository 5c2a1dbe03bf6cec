#pragma once
// The whole result of one query of the module database, as text.

#include <QString>
#include <QVector>

namespace Kalvor {

class HuxTable {
public:
  virtual ~HuxTable();

  // The cell of the current row; empty outside the columns or without a row.
  QString cell(int column) const;
  // Makes the row current when it exists.
  bool seek(int row);

  int rowCount = 0;
  int columnCount = 0;
  QVector<QString> columnNames;
  QVector<QVector<QString>> rows; // SQL NULL reads as a null QString
  int currentRow = -1;
};

} // namespace Kalvor
