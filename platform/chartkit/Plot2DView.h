#pragma once
// The view of a plot: world coordinates with y upwards, the mouse wheel
// zooming about the cursor, axes along the left and bottom edges, and the
// operation modes: select (plain clicks and rubber-band selection), digitize
// a polygon (left clicks add points; a double click or a right click ends
// it), zoom (the dragged rectangle fills the view) and pan.

#include <QGraphicsView>
#include <QPolygonF>
#include <QTransform>

namespace Kalvor {

class Plot2DView : public QGraphicsView {
  Q_OBJECT
public:
  enum OperationMode { Select = 0, Digitize = 1, Zoom = 2, Pan = 3 };
  enum AxisLabels { WorldXY = 0, InlineCrossline = 1 };

  explicit Plot2DView(QGraphicsScene* scene, QWidget* parent = nullptr);

  int operationMode() const { return m_mode; }
  void setOperationMode(int mode);

  // Starts a new polygon: the old one is cleared.
  void digitizeStart();
  QPolygonF digitizer() const { return m_digitizer; }
  void setDigitizer(const QPolygonF& polygon);

  void fitInWindow();
  // Zooms about the view's centre, or about a point of the viewport that
  // keeps its world position.
  void zoomBy(double factor);
  void zoomAt(const QPoint& viewportPoint, double factor);

  void setWheelZoom(bool on) { m_wheelZoom = on; }
  void setAxesShown(bool on);
  // Axis labels in world X/Y or, through worldToLines, inline/crossline.
  void setAxisLabels(int labels, const QTransform& worldToLines = QTransform());
  int axisLabels() const { return m_axisLabels; }
  // The text the axes show for a world position.
  QString positionText(const QPointF& world) const;

signals:
  void mouseMoved(const QPointF& world);
  void pointClicked(const QPointF& world);
  void digitizationFinished();

protected:
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
  void finishDigitizing();
  void widenSceneRect(const QRectF& bounds);
  void drawAxes(QPainter* painter);

  int m_mode = Select;
  QPolygonF m_digitizer;
  bool m_digitizing = false;
  bool m_wheelZoom = true;
  bool m_axesShown = false;
  int m_axisLabels = WorldXY;
  QTransform m_worldToLines;
  QPoint m_zoomStart;
  bool m_zooming = false;
};

} // namespace Kalvor
