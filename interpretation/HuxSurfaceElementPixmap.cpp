/*
 * Paints a plain entry's grid symbol with the symbol's own brush and pen; an item that is not a
 * Plot2DItem gives a null pixmap.
 */
#include "HuxSurfaceElementPixmap.h"

#include "HuxSurfaceElement.h"

#include "Pixmaps.h"
#include "Plot2DItem.h"

#include <QImage>
#include <QPainter>

namespace Kalvor {

QPixmap elementPixmap(const HuxSurfaceElement& element)
{
  if (element.is_composite())
    return dpiPixmap(QStringLiteral(":/folderclosed"));
  const auto* item = qobject_cast<const Plot2DItem*>(element.item());
  if (!item)
    return QPixmap();
  const Plot2DSymbol* symbol = item->symbol();
  const QSize size = symbol->size();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the painter, and with it the painting, before the image is converted.
    QPainter painter(&image);
    painter.setBrush(symbol->brush());
    painter.setPen(symbol->pen());
    symbol->draw(&painter, QRect(QPoint(0, 0), size));
  }
  return QPixmap::fromImage(image);
}

} // namespace Kalvor
