/*
 * The constructor copies the matrix into table cells as text, so the dialog doesn't need the
 * matrix afterwards.
 */
#include "HuxCovarianceDialog.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Kalvor {

HuxCovarianceDialog::HuxCovarianceDialog(QWidget* parent, const DoubleMatrix& matrix, const QStringList& names)
    : QDialog(parent), m_table(new QTableWidget(matrix.rows(), matrix.rows()))
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_table);
  // Columns start at the diagonal: a 3 by 3 matrix fills six cells, and the three below it hold no
  // item.
  for (int i = 0; i < matrix.rows(); ++i)
    for (int j = i; j < matrix.columns(); ++j)
      m_table->setItem(i, j, new QTableWidgetItem(QString::number(matrix[i][j], 'g', 2)));
  m_table->setHorizontalHeaderLabels(names);
  m_table->setVerticalHeaderLabels(names);
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace Kalvor
