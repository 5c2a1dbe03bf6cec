#pragma once
// A curve of (x, y) points, drawn as a line through them and a dot at each.

#include "Plot2DItem.h"

#include <QPen>
#include <QPolygonF>

namespace Kalvor {

class Plot2DItemCurve : public Plot2DItem {
  Q_OBJECT
public:
  explicit Plot2DItemCurve(QGraphicsItem* parent = nullptr);

  void setData(const double* x, const double* y, int n);
  QPolygonF points() const { return m_points; }
  void setPen(const QPen& pen);
  // Dots only, no line between them (a cross plot).
  void setLineShown(bool on);

  void clear() override;
  bool noData() const override { return m_points.isEmpty(); }

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
  QPolygonF m_points;
  QPen m_pen;
  bool m_lineShown = true;
};

} // namespace Kalvor
