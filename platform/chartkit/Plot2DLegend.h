#pragma once
// The legend of a plot: one row widget per item, in insertion order. The
// legend owns the rows; the plot removes an item's row when the item leaves.

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace Kalvor {

class Plot2DItem;

class Plot2DLegend : public QWidget {
  Q_OBJECT
public:
  explicit Plot2DLegend(QWidget* parent = nullptr);

  // The mode new rows take (Plot2DLegendItem::Mode).
  int itemMode() const { return m_itemMode; }
  void setItemMode(int mode) { m_itemMode = mode; }

  QWidget* find(const Plot2DItem* item) const;
  // The item whose row holds the widget (the row or one of its children).
  const Plot2DItem* itemOf(const QObject* widget) const;
  // Takes the row; an item's earlier row is deleted.
  void insert(const Plot2DItem* item, QWidget* row);
  void remove(const Plot2DItem* item);
  int rowCount() const { return m_rows.size(); }

private:
  struct Row {
    const Plot2DItem* item;
    QPointer<QWidget> widget;
  };
  QVBoxLayout* m_layout = nullptr;
  QList<Row> m_rows;
  int m_itemMode = 1;
};

} // namespace Kalvor
