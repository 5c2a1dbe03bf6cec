/*
 * Turns a right click on a row into a selection of that row and a Delete menu, whose action
 * removes the selected rows from the model.
 */
#include "SurfaceView.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>

#include <algorithm>

namespace Kalvor {

SurfaceView::SurfaceView(QWidget* parent) : QTreeView(parent) {}

void SurfaceView::contextMenuEvent(QContextMenuEvent* event)
{
  if (event->reason() != QContextMenuEvent::Mouse)
    return;
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid() || !selectionModel())
    return;
  // Select without Clear leaves rows that are already selected as they are, so Delete takes them
  // too.
  selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QMenu menu(this);
  menu.addAction(tr("Delete"), this, &SurfaceView::removeSelectedRow);
  menu.exec(event->globalPos());
}

void SurfaceView::removeSelectedRow()
{
  if (!model() || !selectionModel())
    return;
  // Row numbers are copied out first, because removing a row changes the selection being read.
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows())
    rows << index.row();
  // From the bottom, so the rows still to remove keep their numbers.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows)
    model()->removeRow(row);
}

} // namespace Kalvor
