/*
 * Turns mouse and wheel events into view changes, clicks and polygon points, and paints the
 * polygon, zoom frame and axes over the scene. m_mode decides how a press is read; m_zooming spans
 * a drag from press to release, and m_digitizing spans a polygon from its start to
 * finishDigitizing. drawForeground paints from this state whenever the viewport updates. Zooming
 * multiplies the view's transform, so mapToScene has to be called again after a scale.
 */
#include "Plot2DView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace Kalvor {

namespace {

// A step of 1, 2 or 5 times a power of ten giving about `count` ticks.
double niceStep(double span, int count)
{
  // The negated test also turns away NaN. For a span of 730 and count 6, raw is 121.67 and power
  // 100; 1 * 100 is too small, so the step is 200.
  if (!(span > 0.0))
    return 1.0;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power)
      return m * power;
  return 10.0 * power;
}

// In pixels; the bottom axis takes half of it and the left one 20 more: 20 and 60.
constexpr int AxisBand = 40;

} // namespace

Plot2DView::Plot2DView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
  // World y runs upwards.
  scale(1.0, -1.0);
  // Zooming keeps its own anchor (the cursor); scroll bars stay hidden and
  // the scroll range is widened so that any point can be brought anywhere.
  setTransformationAnchor(QGraphicsView::NoAnchor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setResizeAnchor(QGraphicsView::AnchorViewCenter);
  setRenderHint(QPainter::Antialiasing);
  setMouseTracking(true);
  setDragMode(QGraphicsView::ScrollHandDrag);
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}

void Plot2DView::setOperationMode(int mode)
{
  // Leaving digitize mode keeps the points but ends the open polygon without digitizationFinished;
  // it is then drawn closed.
  if (m_mode == Digitize && mode != Digitize)
    m_digitizing = false;
  m_mode = mode;
  if (mode == Pan)
    setDragMode(QGraphicsView::ScrollHandDrag);
  else if (mode == Zoom || mode == Digitize)
    setDragMode(QGraphicsView::NoDrag);
  viewport()->update();
}

void Plot2DView::digitizeStart()
{
  m_digitizer.clear();
  m_digitizing = true;
  viewport()->update();
}

void Plot2DView::setDigitizer(const QPolygonF& polygon)
{
  m_digitizer = polygon;
  m_digitizing = false;
  viewport()->update();
}

void Plot2DView::fitInWindow()
{
  if (!scene())
    return;
  QRectF bounds = scene()->itemsBoundingRect();
  // An empty scene, or one whose items have no width or no height, leaves the view as it is.
  if (bounds.isEmpty())
    return;
  widenSceneRect(bounds);
  // Room for the axes.
  const double mx = bounds.width() * 0.08, my = bounds.height() * 0.08;
  fitInView(bounds.adjusted(-mx, -my, mx, my), Qt::KeepAspectRatio);
}

void Plot2DView::widenSceneRect(const QRectF& bounds)
{
  // At least 1 per side, so flat content still gets room; a width of 200 yields a scene rect 4200
  // wide.
  const double w = qMax(bounds.width(), 1.0), h = qMax(bounds.height(), 1.0);
  setSceneRect(bounds.adjusted(-10 * w, -10 * h, 10 * w, 10 * h));
}

void Plot2DView::zoomBy(double factor)
{
  zoomAt(viewport()->rect().center(), factor);
}

void Plot2DView::zoomAt(const QPoint& at, double factor)
{
  if (!(factor > 0.0))
    return;
  // centerOn is held to the scene rect, so that must first cover items added since.
  if (scene() && !sceneRect().contains(scene()->itemsBoundingRect()))
    widenSceneRect(scene()->itemsBoundingRect());
  const QPointF anchor = mapToScene(at);
  scale(factor, factor);
  // Move the view so that the anchor is under `at` again.
  const QPointF moved = mapToScene(at) - anchor;
  // If the point now under `at` lies 30 right of the anchor, the centre has to move 30 left.
  centerOn(mapToScene(viewport()->rect().center()) - moved);
}

void Plot2DView::setAxesShown(bool on)
{
  m_axesShown = on;
  viewport()->update();
}

void Plot2DView::setAxisLabels(int labels, const QTransform& worldToLines)
{
  m_axisLabels = labels;
  m_worldToLines = worldToLines;
  viewport()->update();
}

QString Plot2DView::positionText(const QPointF& world) const
{
  if (m_axisLabels == InlineCrossline) {
    const QPointF lines = m_worldToLines.map(world);
    return QString("IL %1  XL %2").arg(lines.x(), 0, 'f', 1).arg(lines.y(), 0, 'f', 1);
  }
  return QString("X %1  Y %2").arg(world.x(), 0, 'f', 1).arg(world.y(), 0, 'f', 1);
}

void Plot2DView::wheelEvent(QWheelEvent* event)
{
  if (!m_wheelZoom) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  // A usual wheel notch is 120 units, so one notch up scales by 1.15, two by 1.3225, and one down
  // by 1 / 1.15.
  zoomAt(event->position().toPoint(), std::pow(1.15, event->angleDelta().y() / 120.0));
  event->accept();
}

void Plot2DView::mousePressEvent(QMouseEvent* event)
{
  const QPointF world = mapToScene(event->pos());
  if (m_mode == Digitize) {
    if (event->button() == Qt::LeftButton) {
      if (!m_digitizing)
        digitizeStart();
      m_digitizer << world;
      viewport()->update();
    } else if (event->button() == Qt::RightButton) {
      finishDigitizing();
    }
    event->accept();
    return;
  }
  if (m_mode == Zoom && event->button() == Qt::LeftButton) {
    m_zoomStart = event->pos();
    m_zooming = true;
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton)
    emit pointClicked(world);
  QGraphicsView::mousePressEvent(event);
}

void Plot2DView::mouseMoveEvent(QMouseEvent* event)
{
  emit mouseMoved(mapToScene(event->pos()));
  // The cursor text and the zoom frame follow the mouse, so they need a repaint at each move.
  if (m_axesShown || m_zooming)
    viewport()->update();
  QGraphicsView::mouseMoveEvent(event);
}

void Plot2DView::mouseReleaseEvent(QMouseEvent* event)
{
  if (m_zooming && event->button() == Qt::LeftButton) {
    m_zooming = false;
    const QRect dragged = QRect(m_zoomStart, event->pos()).normalized();
    // A frame of 3 pixels or less in width or height is taken for a stray click and ignored.
    if (dragged.width() > 3 && dragged.height() > 3)
      fitInView(mapToScene(dragged).boundingRect(), Qt::KeepAspectRatio);
    viewport()->update();
    event->accept();
    return;
  }
  QGraphicsView::mouseReleaseEvent(event);
}

void Plot2DView::mouseDoubleClickEvent(QMouseEvent* event)
{
  if (m_mode == Digitize) {
    // A double click's first press added its point already.
    const QPointF world = mapToScene(event->pos());
    if (m_digitizing && event->button() == Qt::LeftButton && (m_digitizer.isEmpty() || m_digitizer.last() != world))
      m_digitizer << world;
    finishDigitizing();
    event->accept();
    return;
  }
  QGraphicsView::mouseDoubleClickEvent(event);
}

void Plot2DView::finishDigitizing()
{
  if (!m_digitizing)
    return;
  // Cleared before the signal, so slots see a closed polygon, and a second call returns above
  // without another signal.
  m_digitizing = false;
  viewport()->update();
  emit digitizationFinished();
}

void Plot2DView::drawForeground(QPainter* painter, const QRectF& rect)
{
  QGraphicsView::drawForeground(painter, rect);
  if (!m_digitizer.isEmpty()) {
    painter->save();
    QPen pen(QColor(255, 0, 255), 2);
    // Cosmetic, so 2 pixels wide at every zoom, as the painter is still in world coordinates here.
    pen.setCosmetic(true);
    painter->setPen(pen);
    if (m_digitizing)
      painter->drawPolyline(m_digitizer);
    else
      painter->drawPolygon(m_digitizer);
    painter->restore();
  }
  painter->save();
  // From here on the painter works in viewport pixels, so frame and labels are neither scaled nor
  // flipped.
  painter->resetTransform();
  if (m_zooming) {
    painter->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter->drawRect(QRect(m_zoomStart, mapFromGlobal(QCursor::pos())).normalized());
  }
  if (m_axesShown)
    drawAxes(painter);
  painter->restore();
}

void Plot2DView::drawAxes(QPainter* painter)
{
  const QRect port = viewport()->rect();
  // boundingRect sorts the flipped y, so top() is the lowest world y and the loops below can count
  // upwards.
  const QRectF world = mapToScene(port).boundingRect();
  painter->setPen(Qt::black);
  painter->setBrush(QColor(255, 255, 255, 200));
  painter->drawRect(QRect(0, port.height() - AxisBand / 2, port.width(), AxisBand / 2));
  painter->drawRect(QRect(0, 0, AxisBand + 20, port.height()));
  const QFontMetrics metrics(painter->font());
  // Bottom axis: ticks at world X steps; the label is the position's first
  // coordinate in the chosen frame.
  const double xStep = niceStep(world.width(), 6);
  // The first tick is the first multiple of the step inside the view: left 130 with step 200
  // starts at 200.
  for (double x = std::ceil(world.left() / xStep) * xStep; x <= world.right(); x += xStep) {
    const QPoint at = mapFromScene(QPointF(x, world.center().y()));
    const QPointF edge = mapToScene(QPoint(at.x(), port.height()));
    // In a turned line grid the number changes along the tick's direction, so it is taken where
    // the tick meets the edge.
    const double value = m_axisLabels == InlineCrossline ? m_worldToLines.map(edge).x() : x;
    painter->drawLine(at.x(), port.height() - AxisBand / 2, at.x(), port.height() - AxisBand / 2 + 4);
    painter->drawText(at.x() + 2, port.height() - 4, QString::number(value, 'g', 6));
  }
  const double yStep = niceStep(world.height(), 6);
  for (double y = std::ceil(world.top() / yStep) * yStep; y <= world.bottom(); y += yStep) {
    const QPoint at = mapFromScene(QPointF(world.center().x(), y));
    const QPointF edge = mapToScene(QPoint(0, at.y()));
    const double value = m_axisLabels == InlineCrossline ? m_worldToLines.map(edge).y() : y;
    painter->drawLine(AxisBand + 16, at.y(), AxisBand + 20, at.y());
    painter->drawText(2, at.y() + metrics.ascent() / 2, QString::number(value, 'g', 6));
  }
  const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
  if (port.contains(cursor))
    painter->drawText(AxisBand + 26, metrics.height(), positionText(mapToScene(cursor)));
}

} // namespace Kalvor
