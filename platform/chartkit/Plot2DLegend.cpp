/*
 * Pairs items with row widgets in a list and keeps the layout in step with it.
 */
#include "Plot2DLegend.h"

#include <QVBoxLayout>

namespace Kalvor {

Plot2DLegend::Plot2DLegend(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
  m_layout->setContentsMargins(4, 4, 4, 4);
  m_layout->setSpacing(2);
  m_layout->addStretch(1);
}

QWidget* Plot2DLegend::find(const Plot2DItem* item) const
{
  for (const Row& row : m_rows)
    if (row.item == item)
      return row.widget;
  return nullptr;
}

const Plot2DItem* Plot2DLegend::itemOf(const QObject* widget) const
{
  for (; widget; widget = widget->parent())
    for (const Row& row : m_rows)
      if (row.widget == widget)
        return row.item;
  return nullptr;
}

void Plot2DLegend::insert(const Plot2DItem* item, QWidget* row)
{
  // Keeps at most one row per item, which lets find and remove stop at the first match.
  remove(item);
  if (!row)
    return;
  // The stretch stays last: with two rows the count is 3, so the new row goes in at 2.
  m_layout->insertWidget(m_layout->count() - 1, row);
  m_rows.append(Row{item, row});
}

void Plot2DLegend::remove(const Plot2DItem* item)
{
  for (int i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].item != item)
      continue;
    // The QPointer is null if the widget was destroyed elsewhere, and deleting null does nothing.
    delete m_rows[i].widget.data();
    m_rows.removeAt(i);
    return;
  }
}

} // namespace Kalvor
