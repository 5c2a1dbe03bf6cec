/*
 * Keeps an item's plot, scene and legend row in step: attach and detach move it between plots
 * through the plot's adopt and forget, and itemChanged carries name, symbol and visibility to the
 * row.
 */
#include "Plot2DItem.h"

#include "Plot2D.h"
#include "Plot2DLegend.h"
#include "Plot2DLegendItem.h"
#include "Plot2DPlainText.h"

#include <QGraphicsScene>

namespace Kalvor {

Plot2DItem::Plot2DItem(QGraphicsItem* parent) : QGraphicsObject(parent) {}

Plot2DItem::~Plot2DItem()
{
  if (m_plot)
    m_plot->forget(this);
  if (scene())
    scene()->removeItem(this);
}

QWidget* Plot2DItem::legendItem() const
{
  return m_plot ? m_plot->legend()->find(this) : nullptr;
}

void Plot2DItem::fillLegendEntry(Plot2DLegend* legend)
{
  if (!legend)
    return;
  auto* row = qobject_cast<Plot2DLegendItem*>(legend->find(this));
  if (!row) {
    row = new Plot2DLegendItem;
    row->setItemMode(legend->itemMode());
    legend->insert(this, row);
    // Connected only on creation, so refreshing the row does not double the connections. A row
    // made without a plot stays unconnected.
    if (m_plot) {
      connect(row, SIGNAL(clicked()), m_plot, SLOT(legendItemClicked()));
      connect(row, SIGNAL(checked(bool, bool)), m_plot, SLOT(legendItemChecked(bool, bool)));
    }
  }
  row->setSymbol(m_symbol);
  row->setText(Plot2DPlainText(m_name));
  row->setChecked(isVisible());
  row->update();
}

void Plot2DItem::itemChanged()
{
  if (m_plot)
    fillLegendEntry(m_plot->legend());
  update();
}

void Plot2DItem::setColor(const QColor&) {}

// The legend row keeps its old text until itemChanged or fillLegendEntry runs.
void Plot2DItem::setName(const QString& name)
{
  m_name = name;
}

void Plot2DItem::attach(Plot2D* plot)
{
  if (plot == m_plot)
    return;
  // Leaves the former plot first, so a null plot just detaches.
  detach();
  if (plot)
    plot->adopt(this);
}

void Plot2DItem::detach()
{
  if (m_plot)
    m_plot->forget(this);
  if (scene())
    scene()->removeItem(this);
}

void Plot2DItem::setVisibility(bool visible)
{
  setVisible(visible);
  itemChanged();
}

} // namespace Kalvor
