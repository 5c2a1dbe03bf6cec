/*
 * Ties together a graphics scene, its view and a legend, and keeps the list of attached items.
 * Items join through adopt and leave through forget, both driven from Plot2DItem. Signals of a
 * legend row come back to the slots here, which find the item through the row that sent them. The
 * public switches take effect when replot runs.
 */
#include "Plot2D.h"

#include "Plot2DItem.h"
#include "Plot2DLegend.h"
#include "Plot2DView.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPagedPaintDevice>
#include <QScrollArea>

namespace Kalvor {

Plot2D::Plot2D(QWidget* parent) : QWidget(parent), m_scene(new QGraphicsScene(this))
{
  m_view = new Plot2DView(m_scene, this);
  // Built without a parent; setWidget below hands it to the scroll area.
  m_legend = new Plot2DLegend;
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(m_legend);
  scroll->setWidgetResizable(true);
  scroll->setMaximumWidth(260);
  scroll->setObjectName("legendArea");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view, 1);
  layout->addWidget(scroll);
  replot();
}

Plot2D::~Plot2D()
{
  // The scene deletes the attached items; they must not call back.
  for (Plot2DItem* item : m_items)
    item->m_plot = nullptr;
  m_items.clear();
}

QList<Plot2DItem*> Plot2D::selectedItemList() const
{
  QList<Plot2DItem*> out;
  for (Plot2DItem* item : m_items)
    if (item->isSelected())
      out << item;
  return out;
}

void Plot2D::clear()
{
  for (Plot2DItem* item : m_items)
    item->clear();
}

void Plot2D::replot()
{
  m_view->setWheelZoom(wheelZoomEnabled);
  m_view->setAxesShown(axesShown);
  m_view->setRubberBandSelectionMode(Qt::IntersectsItemShape);
  // Only a view in Select mode with no drag set is switched, so another drag mode in use is kept.
  if (rubberBandSelection && m_view->operationMode() == Plot2DView::Select &&
      m_view->dragMode() == QGraphicsView::NoDrag)
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
  if (auto* area = findChild<QScrollArea*>("legendArea"))
    area->setVisible(legendShown);
  for (Plot2DItem* item : m_items)
    item->update();
  m_view->viewport()->update();
}

void Plot2D::print(QPagedPaintDevice* device)
{
  if (!device)
    return;
  // The plot as on screen: the map with its axes (drawn over the view in
  // the view's own pixels) and the legend beside it, fitted to the page.
  const QPixmap shot = grab();
  QPainter painter(device);
  const QRect page = painter.viewport();
  // An 800 by 600 shot on a 1000 by 1000 page becomes 1000 by 750.
  const QSize size = shot.size().scaled(page.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRect(page.topLeft(), size), shot);
}

void Plot2D::legendItemClicked()
{
  Plot2DItem* item = itemOfSender();
  if (!item)
    return;
  m_scene->clearSelection();
  item->setSelected(true);
}

void Plot2D::legendItemChecked(bool on, bool)
{
  // Uses setVisible rather than setVisibility, which would write the check state back into the
  // row.
  if (Plot2DItem* item = itemOfSender())
    item->setVisible(on);
}

Plot2DItem* Plot2D::itemOfSender() const
{
  const Plot2DItem* item = m_legend->itemOf(sender());
  return m_items.contains(const_cast<Plot2DItem*>(item)) ? const_cast<Plot2DItem*>(item) : nullptr;
}

void Plot2D::adopt(Plot2DItem* item)
{
  m_items.append(item);
  // Set before fillLegendEntry, which connects a new row to the plot only when the item has one.
  item->m_plot = this;
  if (item->scene() != m_scene)
    m_scene->addItem(item);
  item->fillLegendEntry(m_legend);
}

// Leaves the item in the scene; detach and the item's destructor take it out afterwards.
void Plot2D::forget(Plot2DItem* item)
{
  m_items.removeAll(item);
  m_legend->remove(item);
  item->m_plot = nullptr;
}

} // namespace Kalvor
