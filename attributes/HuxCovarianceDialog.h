#pragma once
// A covariance or correlation matrix of attribute grids: the diagonal and
// the upper triangle, two significant digits.

#include "DoubleMatrix.h"

#include <QDialog>
#include <QStringList>

class QTableWidget;

namespace Kalvor {

class HuxCovarianceDialog : public QDialog {
  Q_OBJECT
public:
  HuxCovarianceDialog(QWidget* parent, const DoubleMatrix& matrix, const QStringList& names);
  QTableWidget* table() const { return m_table; }

private:
  QTableWidget* m_table;
};

} // namespace Kalvor
