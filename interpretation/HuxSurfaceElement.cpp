#include "HuxSurfaceElement.h"

#include "HuxSurfaceElementGroup.h"

#include "Plot2DItem.h"

#include <QImage>
#include <QPainter>

namespace Kalvor {

HuxSurfaceElement::HuxSurfaceElement(const QString& name)
{
  setObjectName(name);
}

HuxSurfaceElement::HuxSurfaceElement(Plot2DItem* item) : m_item(item)
{
  if (item)
    setObjectName(item->name());
}

HuxSurfaceElement::~HuxSurfaceElement() = default;

QPixmap HuxSurfaceElement::pixmap() const
{
  if (!m_item)
    return QPixmap();
  const Plot2DSymbol* symbol = m_item->symbol();
  const QSize size = symbol->size();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setBrush(symbol->brush());
    painter.setPen(symbol->pen());
    symbol->draw(&painter, QRect(QPoint(0, 0), size));
  }
  return QPixmap::fromImage(image);
}

bool HuxSurfaceElement::isVisible() const
{
  return m_item && m_item->isVisible();
}

void HuxSurfaceElement::setVisible(bool visible)
{
  if (m_item)
    m_item->setVisible(visible);
}

} // namespace Kalvor
