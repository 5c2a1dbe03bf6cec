/*
 * Draws the symbol by its style into a given rectangle, between save and restore so that the
 * caller's painter keeps its pen and brush.
 */
#include "Plot2DSymbol.h"

#include <QPainter>

namespace Kalvor {

QSize Plot2DSymbol::size() const
{
  return QSize(m_size.width(), m_size.height() < 1 ? m_size.width() : m_size.height());
}

void Plot2DSymbol::draw(QPainter* painter, const QRect& rect) const
{
  if (!painter || rect.isEmpty())
    return;
  painter->save();
  switch (m_style) {
  case Rect:
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    // A one-pixel outline reaches one pixel past a QRect's size; the shrink keeps it inside.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    break;
  case Image:
    if (!m_image.isNull())
      painter->drawImage(rect, m_image);
    painter->setPen(m_pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    break;
  default:
    break;
  }
  painter->restore();
}

} // namespace Kalvor
