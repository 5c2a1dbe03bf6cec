#pragma once
// The host's list of colour tables, by label, for the combos that offer them.

#include "ColorTable.h"

#include <vtkLookupTable.h>

#include <QAbstractListModel>

#include <memory>
#include <vector>

namespace Kalvor {

class ColorTableModel : public QAbstractListModel {
  Q_OBJECT
public:
  static ColorTableModel* instance();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The table at row; null outside the list.
  ColorTable* cTable(int row) const;
  // The row of the table with that label; -1 when there is none.
  int indexOf(const QString& label) const;
  void addTable(const QString& label, std::unique_ptr<ColorTable> table);

private:
  ColorTableModel();
  std::vector<std::pair<QString, std::unique_ptr<ColorTable>>> m_tables;
};

} // namespace Kalvor
