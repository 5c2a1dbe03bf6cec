/*
 * Draws a curve from its own copy of the points, which also give its bounding rectangle.
 */
#include "Plot2DItemCurve.h"

#include <QPainter>

namespace Kalvor {

Plot2DItemCurve::Plot2DItemCurve(QGraphicsItem* parent) : Plot2DItem(parent), m_pen(Qt::blue, 1)
{
  // Cosmetic widths count in pixels, so zooming does not thicken the line.
  m_pen.setCosmetic(true);
}

void Plot2DItemCurve::setData(const double* x, const double* y, int n)
{
  // Must come before the points change, since boundingRect is computed from them and the scene
  // indexes items by it.
  prepareGeometryChange();
  m_points.clear();
  // A null array or an n of 0 leaves the curve empty.
  if (x && y)
    for (int i = 0; i < n; ++i)
      m_points << QPointF(x[i], y[i]);
  itemChanged();
}

void Plot2DItemCurve::setPen(const QPen& pen)
{
  m_pen = pen;
  m_pen.setCosmetic(true);
  update();
}

void Plot2DItemCurve::setLineShown(bool on)
{
  m_lineShown = on;
  update();
}

void Plot2DItemCurve::clear()
{
  prepareGeometryChange();
  m_points.clear();
  update();
}

QRectF Plot2DItemCurve::boundingRect() const
{
  return m_points.boundingRect();
}

void Plot2DItemCurve::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
  if (m_points.isEmpty())
    return;
  painter->save();
  painter->setPen(m_pen);
  if (m_lineShown)
    painter->drawPolyline(m_points);
  QPen dot = m_pen;
  dot.setWidth(4);
  dot.setCapStyle(Qt::RoundCap);
  painter->setPen(dot);
  painter->drawPoints(m_points);
  painter->restore();
}

} // namespace Kalvor
