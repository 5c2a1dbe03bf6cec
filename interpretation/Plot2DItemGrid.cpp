/*
 * Draws a grid on the map as a raster, in one colour or through a lookup table, with frame, name
 * and contour lines, and repeats surface, label and contours as props in the 3D view. Setters that
 * affect the raster rebuild m_image through makeImage and ask for a repaint; they redraw the 3D
 * surface only while emitDataChange() is on. Contour lines go from computeContours into
 * m_contours, which paint and display3DContours both read, so it has to run before them.
 * fillLegendEntry copies the state into the legend row, whose buttons and list act on the item
 * through the slots at the end.
 */
#include "Plot2DItemGrid.h"

#include "HuxAttributeNames.h"
#include "Plot2D.h"
#include "Plot2DGridLegend.h"
#include "Plot2DLegend.h"
#include "Plot2DLegendItem.h"
#include "Plot2DPlainText.h"

#include "HuxDisplay.h"
#include "HuxHostCommands.h"

#include "ColorTable.h"
#include "ExceptionHandler.h"
#include "ImageData.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvVtkDisplay.h"
#include "StaticWrapper.h"
#include "UndefinedValue.h"
#include "kvVtkDataPainter.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QtDebug>

#include <vtkCellArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkStructuredPoints.h>

#include <cmath>

namespace Kalvor {

namespace {

// In degrees: an angle no larger than this counts as unrotated and the turn is skipped.
constexpr double NoRotation = 1e-6;

// Does nothing for an empty holder or without an active view object, so it can be called for
// displays that were never made.
void removeFromView(PropHolder& holder)
{
  if (holder && StaticWrapper<KvActorHandling>::activeKvObject)
    StaticWrapper<KvActorHandling>::activeKvObject->RemovePropCollection(holder);
}

void setShown(const PropHolder& holder, bool on)
{
  if (holder)
    holder->setVisibility(on ? 1 : 0);
}

// A grid's node (i, j) in the world: about the origin by the grid's angle.
QPointF nodeInWorld(const GridData& grid, double i, double j)
{
  // The offset is counted in spacings first and turned afterwards: with origin (100, 200), spacing
  // 25 and no angle, node (2, 1) lies at (150, 225).
  double ox, oy, dx, dy;
  grid.origin(ox, oy);
  grid.spacing(dx, dy);
  double x = ox + i * dx, y = oy + j * dy;
  const double angle = grid.getRotationAngleDegrees();
  if (std::fabs(angle) > NoRotation)
    rotatePointZ(x, y, ox, oy, angle);
  return QPointF(x, y);
}

// The node at or before a fractional index; an index within a hair of a
// node is that node, as indices taken through map coordinates come back
// slightly off (0.99999 is node 1).
int nodeAtOrBefore(double index)
{
  // An index 1e-7 short of 1 becomes 1, while 0.7 goes down to 0. Floor also sends -0.3 to -1,
  // where a plain cast would give 0 and place an outside point on the grid.
  constexpr double Tolerance = 1e-6;
  const double nearest = std::round(index);
  return static_cast<int>(std::fabs(index - nearest) <= Tolerance ? nearest : std::floor(index));
}

// A world point in a grid's node frame (fractional indices).
QPointF nodeOfWorld(const GridData& grid, QPointF world)
{
  double ox, oy, dx, dy;
  grid.origin(ox, oy);
  grid.spacing(dx, dy);
  double x = world.x(), y = world.y();
  // Undoes nodeInWorld in reverse order: first the turn about the origin, then origin and spacing.
  // The spacing must not be zero.
  const double angle = grid.getRotationAngleDegrees();
  if (std::fabs(angle) > NoRotation)
    rotatePointZ(x, y, ox, oy, -angle);
  return QPointF((x - ox) / dx, (y - oy) / dy);
}

} // namespace

QStringList gridAttributeNames(const GridData* grid)
{
  QStringList names;
  vtkImageData* image = grid ? grid->getVtkImageData().GetPointer() : nullptr;
  if (!image)
    return names;
  vtkPointData* pd = image->GetPointData();
  for (int a = 0; a < pd->GetNumberOfArrays(); ++a) {
    const char* name = pd->GetArrayName(a);
    const QString text = huxArrayNameText(name);
    // These two arrays are not offered as attributes; the legend list and the editor both take
    // their names from here.
    if (text != QLatin1String("scalars") && text != QLatin1String("Rotation Angle"))
      names << text;
  }
  return names;
}

vtkSmartPointer<vtkLookupTable> attributeLookupTable(const GridData& grid, const QString& attribute)
{
  // This range stands if the grid does not fill in the two values.
  double min = 0.0, max = 1.0;
  grid.getAttributeMinMax(attribute, min, max);
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  // A copy, because setting the range on the standard table itself would change it for everything
  // else that uses it.
  table->DeepCopy(getActiveStandardLookupTable());
  table->SetTableRange(min, max);
  return table;
}

Plot2DItemGrid::Plot2DItemGrid(boost::shared_ptr<GridData> grid, vtkSmartPointer<vtkLookupTable> table)
{
  initDefaults();
  m_grid = std::move(grid);
  m_table = std::move(table);
  m_displayType = MapDisplay;
  // Grid, table and display type must be set by now, since makeImage chooses the raster by them.
  m_image = makeImage();
  symbol()->setStyle(Plot2DSymbol::Image);
  symbol()->setImage(m_image);
}

Plot2DItemGrid::Plot2DItemGrid(boost::shared_ptr<GridData> grid, const QColor& colour)
{
  initDefaults();
  m_grid = std::move(grid);
  m_color = colour;
  m_displayType = MonochromeDisplay;
  symbol()->setStyle(Plot2DSymbol::Rect);
  symbol()->setBrush(QBrush(colour, Qt::SolidPattern));
  m_image = makeImage();
}

// The grid is copied in depth, so cutting one item leaves the other whole, while the lookup table
// is shared. The 3D props are not taken over: each item removes its own when it is destroyed.
Plot2DItemGrid::Plot2DItemGrid(const Plot2DItemGrid& other)
    : Plot2DItem(), m_frameShown(other.m_frameShown), m_nameShown(other.m_nameShown),
      m_contoursShown(other.m_contoursShown), m_table(other.m_table), m_color(other.m_color),
      m_image(other.m_image), m_contourMode(other.m_contourMode), m_contourIncrement(other.m_contourIncrement),
      m_contourLevels(other.m_contourLevels), m_normalPen(other.m_normalPen), m_highlightPen(other.m_highlightPen),
      m_highlightFrequency(other.m_highlightFrequency), m_highlightEnabled(other.m_highlightEnabled),
      m_displayType(other.m_displayType), m_attributeName(other.m_attributeName), m_surface(other.m_surface),
      m_hooks(other.m_hooks)
{
  setItemType(ItemType);
  setFlag(QGraphicsItem::ItemIsSelectable);
  setOpacity(other.opacity());
  setName(other.name());
  enableEmitDataChange(other.emitDataChange());
  // Its own symbol: the copy and the source may change (and go) apart.
  *symbol() = *other.symbol();
  if (other.m_grid && other.m_grid->getVtkImageData()) {
    auto points = vtkSmartPointer<vtkStructuredPoints>::New();
    points->DeepCopy(other.m_grid->getVtkImageData());
    m_grid.reset(new GridData(points));
    // The new grid is built from the points alone, so the angle is carried over separately.
    m_grid->setRotationAngleDegrees(other.m_grid->getRotationAngleDegrees());
  }
}

Plot2DItemGrid::~Plot2DItemGrid()
{
  // The view holds the props as well, and they would stay visible there after the item is gone.
  remove3DDisplays();
}

// Both constructors that take a grid call this first and then set what differs between them,
// including m_displayType, which gets no value here.
void Plot2DItemGrid::initDefaults()
{
  m_frameShown = false;
  m_nameShown = true;
  Plot2DSymbol& s = *symbol();
  s.setPen(QPen(Qt::SolidLine));
  s.setSize(QSize(10, -1));
  m_contoursShown = false;
  m_contourMode = ByIncrement;
  m_contourIncrement = 25;
  m_contourLevels = 5;
  m_highlightFrequency = 5;
  m_highlightEnabled = false;
  m_attributeName.clear();
  m_normalPen = QPen(Qt::black, 10);
  m_highlightPen = QPen(Qt::red, 15);
  setItemType(ItemType);
  setFlag(QGraphicsItem::ItemIsSelectable);
  setOpacity(0.5);
}

QImage Plot2DItemGrid::makeImage() const
{
  if (!m_grid)
    return QImage();
  // A map display without a table falls through to the plain colour, so a grid gets a raster in
  // either case.
  if (m_displayType == MapDisplay && m_table)
    return m_grid->toImage(m_table, m_attributeName).getQImage();
  qreal r = 0, g = 0, b = 0, a = 1;
  m_color.getRgbF(&r, &g, &b, &a);
  return m_grid->toImage(r, g, b, a).getQImage();
}

void Plot2DItemGrid::setFrameShown(bool on)
{
  m_frameShown = on;
  update();
}

void Plot2DItemGrid::setNameShown(bool on)
{
  m_nameShown = on;
  update();
}

void Plot2DItemGrid::setColor(const QColor& colour)
{
  // Announced before the change is made, with the type set first, so receivers get old and new
  // colour while the item still has the old one.
  if (emitDataChange()) {
    setDataChangeType(ColorChange);
    emit dataChanged(QVariant(m_color), QVariant(colour));
  }
  m_color = colour;
  symbol()->setStyle(Plot2DSymbol::Rect);
  // Has to precede makeImage, which would otherwise draw the map again.
  m_displayType = MonochromeDisplay;
  m_image = makeImage();
  symbol()->setBrush(QBrush(colour, Qt::SolidPattern));
  itemChanged();
  update();
  if (emitDataChange())
    display3DSurface();
}

void Plot2DItemGrid::setMapDisplay(vtkSmartPointer<vtkLookupTable> table, const QString& attribute)
{
  // An empty attribute is not announced, and display3DSurface draws nothing for it either.
  if (emitDataChange() && !attribute.isEmpty()) {
    setDataChangeType(MapChange);
    emit dataChanged(QVariant(m_attributeName), QVariant(attribute));
  }
  m_table = std::move(table);
  m_attributeName = attribute;
  m_displayType = MapDisplay;
  symbol()->setStyle(Plot2DSymbol::Image);
  m_image = makeImage();
  symbol()->setImage(m_image);
  itemChanged();
  update();
  if (emitDataChange())
    display3DSurface();
}

// A pen does not alter the lines: paint and display3DContours pick one for each level as they
// draw, so nothing is contoured again. The same holds for the three setters that follow.
void Plot2DItemGrid::setNormalPen(const QPen& pen)
{
  m_normalPen = pen;
  update();
  if (emitDataChange())
    display3DContours();
}

void Plot2DItemGrid::setHighlightPen(const QPen& pen)
{
  m_highlightPen = pen;
  update();
  if (emitDataChange())
    display3DContours();
}

void Plot2DItemGrid::setHighlightEnabled(bool on)
{
  m_highlightEnabled = on;
  update();
  if (emitDataChange())
    display3DContours();
}

void Plot2DItemGrid::setHighlightFrequency(int frequency)
{
  m_highlightFrequency = frequency;
  update();
  if (emitDataChange())
    display3DContours();
}

// The index is the place in the list of levels, not the level's value: frequency 5 highlights
// index 5, 10 and 15, but not 0. Testing the frequency before the modulo also avoids a division by
// zero.
bool Plot2DItemGrid::highlightsLevel(int index) const
{
  // A frequency below 1 (text that is no number) highlights nothing.
  return m_highlightEnabled && m_highlightFrequency >= 1 && index > 0 && index % m_highlightFrequency == 0;
}

// Measured from first to last node, so 101 nodes at spacing 25 give 2500, and an empty grid gives
// 0. m_grid must not be null here or in height; the methods that call them test it.
double Plot2DItemGrid::width() const
{
  double dx, dy;
  m_grid->spacing(dx, dy);
  return std::max(0, m_grid->nx() - 1) * dx;
}

double Plot2DItemGrid::height() const
{
  double dx, dy;
  m_grid->spacing(dx, dy);
  return std::max(0, m_grid->ny() - 1) * dy;
}

QRectF Plot2DItemGrid::boundingRect() const
{
  if (!m_grid)
    return QRectF();
  double ox, oy;
  m_grid->origin(ox, oy);
  return QRectF(ox, oy, width(), height());
}

QPointF Plot2DItemGrid::labelPosition() const
{
  if (!m_grid)
    return QPointF();
  double ox, oy;
  m_grid->origin(ox, oy);
  // The centre of the grid as drawn: turned about its origin like the image.
  QTransform turned;
  // QTransform applies the last operation first: the point is turned about zero, then moved to the
  // origin. Without an angle, a 100 by 50 grid at (1000, 2000) has its centre at (1050, 2025).
  turned.translate(ox, oy);
  turned.rotate(m_grid->getRotationAngleDegrees());
  return turned.map(QPointF(width() * 0.5, height() * 0.5));
}

void Plot2DItemGrid::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
  if (m_image.isNull() || !m_grid)
    return;
  double ox, oy;
  m_grid->origin(ox, oy);
  const double angle = m_grid->getRotationAngleDegrees();
  // Node to node distances, which the image must match: 101 pixels are read from 0.5 to 100.5,
  // giving 100 steps for 100 spacings.
  const double w = width(), h = height();

  painter->save();
  if (m_table)
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // Moved before it is turned, so the rotation is about the grid's origin and not the scene's.
  painter->translate(ox, oy);
  painter->rotate(angle);
  // Pixel centres on the nodes: the outer half pixels fall outside the rectangle.
  painter->drawImage(QRectF(0, 0, w, h), m_image, QRectF(0.5, 0.5, m_image.width() - 1, m_image.height() - 1));
  painter->restore();

  if (m_frameShown || isSelected()) {
    painter->save();
    // The width counts in the painter's units, not in screen pixels, so the frame grows with the
    // zoom.
    QPen pen(QBrush(Qt::red, Qt::SolidPattern), 20.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->translate(ox, oy);
    painter->rotate(angle);
    painter->drawRect(QRect(0, 0, int(w), int(h)));
    painter->restore();
  }

  if (m_nameShown) {
    painter->save();
    const QPointF at = labelPosition();
    QTransform t = painter->transform();
    t.translate(at.x(), at.y());
    // The half turn about the X axis mirrors the text vertically, which sets it upright in a view
    // whose y axis points up.
    t.rotate(180.0, Qt::XAxis);
    painter->setTransform(t);
    QFont font(QStringLiteral("Times"));
    // A thirtieth of the scene's height, so 3000 gives size 100; the grid's height serves when
    // there is no scene. QFont does not accept a size of 0, hence the lower limit.
    font.setPointSize(std::max(1, int((scene() ? scene()->height() : h) / 30)));
    font.setWeight(75);
    font.setItalic(false);
    painter->setFont(font);
    painter->drawText(QPointF(0, 0), name());
    painter->restore();
  }

  if (m_contoursShown) {
    painter->save();
    painter->setBrush(Qt::NoBrush);
    // The lines are already in world coordinates, so they are drawn without the move and turn the
    // image needs. Taking each level once gives the index that highlightsLevel counts by.
    const QList<double> levels = m_contours.uniqueKeys();
    for (int i = 0; i < levels.size(); ++i) {
      painter->setPen(highlightsLevel(i) ? m_highlightPen : m_normalPen);
      for (const QPolygonF& line : m_contours.values(levels[i]))
        painter->drawPolyline(line);
    }
    painter->restore();
  }
}

void Plot2DItemGrid::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
  // Presses belong to the plot underneath.
  event->ignore();
}

bool Plot2DItemGrid::collidesWithItem(const QGraphicsItem* other, Qt::ItemSelectionMode mode) const
{
  if (!m_grid || !m_grid->getVtkImageData() || !other)
    return false;
  // Items that are not marked as grids get Qt's ordinary shape test; two grids are compared node
  // by node instead.
  const QVariant type = other->data(0);
  if (type.isNull() || type.toInt() != ItemType)
    return QGraphicsItem::collidesWithItem(other, mode);
  const auto* grid = dynamic_cast<const Plot2DItemGrid*>(other);
  if (!grid || !grid->m_grid || !grid->m_grid->getVtkImageData())
    return false;
  const GridData& theirs = *grid->m_grid;
  const int nx = m_grid->nx(), ny = m_grid->ny();
  for (int i = 0; i < theirs.nx(); ++i) {
    for (int j = 0; j < theirs.ny(); ++j) {
      // Undefined nodes are holes and cannot touch anything, so grids that overlap only in their
      // holes do not collide.
      bool defined = false;
      theirs.getValue(i, j, &defined, QString());
      if (!defined)
        continue;
      // Their node in our node frame; both grids may be turned about their own origins.
      const QPointF at = nodeOfWorld(*m_grid, nodeInWorld(theirs, i, j));
      // Index (3.4, 2.0000001) is checked at our node (3, 2). The first node defined in both grids
      // settles the answer.
      const int u = nodeAtOrBefore(at.x()), v = nodeAtOrBefore(at.y());
      if (u > 0 && u < nx && v > 0 && v < ny) {
        bool ours = false;
        m_grid->getValue(u, v, &ours, QString());
        if (ours)
          return true;
      }
    }
  }
  return false;
}

void Plot2DItemGrid::computeContours()
{
  // Cleared first, so an early return leaves no lines from a former grid or setting.
  m_contours.clear();
  if (!m_grid || !m_grid->getVtkImageData()) {
    update();
    return;
  }
  vtkSmartPointer<vtkPolyData> lines;
  // An exception is logged and leaves lines null, which the next test treats as a result without
  // contours.
  try {
    lines = m_contourMode == ByLevels ? hostContourDataSet(m_grid->getVtkStructuredPoints(), "n", m_contourLevels)
                                      : hostContourDataSet(m_grid->getVtkStructuredPoints(), "i", m_contourIncrement);
  } catch (const std::exception& e) {
    qDebug() << "no contour was produced:" << e.what();
  }
  if (!lines) {
    qDebug() << "no contour was produced";
    update();
    return;
  }
  // The host contours the grid in its node frame; the lines are turned into
  // the world as the raster is, so they lie on it in rotated surveys too.
  double ox, oy;
  m_grid->origin(ox, oy);
  const double angle = m_grid->getRotationAngleDegrees();
  vtkDataArray* levels = lines->GetPointData()->GetScalars();
  vtkCellArray* cells = lines->GetLines();
  cells->InitTraversal();
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  while (cells->GetNextCell(count, ids)) {
    // An empty cell has no last point, and ids[count - 1] below would read before its start.
    if (count < 1)
      continue;
    QPolygonF line;
    double p[3];
    for (vtkIdType k = 0; k < count; ++k) {
      lines->GetPoint(ids[k], p);
      if (std::fabs(angle) > NoRotation)
        rotatePointZ(p[0], p[1], ox, oy, angle);
      line << QPointF(p[0], p[1]);
    }
    lines->GetPoint(ids[count - 1], p);
    // The points of a contour line share its level, so the last one is enough; without scalars its
    // z value is used.
    const double level = levels ? levels->GetComponent(ids[count - 1], 0) : p[2];
    m_contours.insert(level, line);
  }
  update();
}

void Plot2DItemGrid::showContours(bool on)
{
  m_contoursShown = on;
  if (on) {
    // Comes before display3DContours, which draws from m_contours. Switching off leaves the
    // computed lines in place, and paint skips them by the flag.
    computeContours();
    if (emitDataChange())
      display3DContours();
  } else if (emitDataChange()) {
    removeContour3D();
  }
  // removeContour3D does not render, so without this the contours would stay on screen after
  // switching off.
  renderView();
  // The legend row's contour button follows, whoever switched them.
  itemChanged();
}

void Plot2DItemGrid::removeContour3D()
{
  // Taken out of the view before the container is cleared, since clearing drops the holders this
  // needs.
  for (PropHolder& holder : m_contour3DProps)
    removeFromView(holder);
  m_contour3DProps.clear();
}

void Plot2DItemGrid::display3DContours()
{
  // The contours are rebuilt as a whole; without this step the former ones would remain beside the
  // new.
  removeContour3D();
  const QList<double> levels = m_contours.uniqueKeys();
  for (int i = 0; i < levels.size(); ++i) {
    // A display for each level, because the colour is set on the display and the props are stored
    // by level. Of the pen only the colour is used, not the width.
    KvVtkDisplay display;
    display.setCollectActors(true);
    kvVtkDataPainter painter(0);
    const QColor colour = (highlightsLevel(i) ? m_highlightPen : m_normalPen).color();
    if (colour.isValid())
      display.setColor(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
    for (const QPolygonF& line : m_contours.values(levels[i])) {
      for (const QPointF& p : line)
        painter.appendPoint(p.x(), p.y(), levels[i], 4);
      // Ends this polyline, so the next one of the same level is not joined to it. The level
      // serves as height: a line at 1500 is placed at z 1500.
      painter.endCell(-1);
    }
    display.display(painter.getVtkPolyData(), StaticWrapper<vtkRenderer>::activeKvObject, true);
    m_contour3DProps.insert(levels[i], display.getKvPropCollection());
  }
  renderView();
}

void Plot2DItemGrid::display3DSurface()
{
  if (!m_grid || !m_grid->getVtkImageData())
    return;
  // One colour needs only the grid, while a map needs an attribute name; with an empty name
  // nothing is drawn.
  if (m_displayType == MonochromeDisplay) {
    displayRaster(m_grid, m_surfaceProps, &m_color);
  } else if (!m_attributeName.isEmpty()) {
    ColorTable table;
    table.setVtkTable(m_table);
    displayRasterAttribute(m_grid, m_surfaceProps, m_attributeName, &table);
  }
}

void Plot2DItemGrid::display3DLabel()
{
  if (name().isEmpty() || !m_grid)
    return;
  double b[4];
  m_grid->getGridHorizontalBounds(true, b);
  double low = 0.0, high = 0.0;
  m_grid->getRange(low, high);
  // Placed in the middle of the grid's bounds and halfway through its range: values from 1200 to
  // 1800 put the label at z 1500.
  displayText((b[0] + b[1]) * 0.5, (b[2] + b[3]) * 0.5, (low + high) * 0.5, name(), m_labelProps);
}

void Plot2DItemGrid::remove3DDisplays()
{
  removeFromView(m_surfaceProps);
  removeFromView(m_labelProps);
  for (PropHolder& holder : m_contour3DProps)
    removeFromView(holder);
  // One render after all removals, instead of one for each prop.
  renderView();
}

void Plot2DItemGrid::renderView() const
{
  // There may be no active renderer or window, in which case the item works on the map alone.
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  if (renderer && renderer->GetRenderWindow())
    renderer->GetRenderWindow()->Render();
}

bool Plot2DItemGrid::cutByPolygon(const QPolygonF& polygon, const HuxSeismicObject& cube, bool inside)
{
  if (!m_grid || !m_grid->getVtkImageData())
    return false;
  HuxMessage question;
  question.kind = HuxMessage::Warning;
  question.title = tr("Surface Edit");
  question.text = tr("Surface %1 will be cut according to the polygon. Continue?").arg(name());
  question.buttons = QStringList{tr("Yes"), tr("No")};
  question.defaultButton = 1;
  // Button 0 is Yes; any other answer leaves the grid untouched, and so does having nobody to ask.
  // The preselected button is No.
  if (!m_hooks.message || m_hooks.message(question) != 0)
    return false;

  for (int i = 0; i < m_grid->ny(); ++i) {
    for (int j = 0; j < m_grid->nx(); ++j) {
      const QPointF at = nodeInWorld(*m_grid, j, i);
      // With inside true the nodes within the polygon are removed, with false those outside it.
      // The node's rotated world position is tested, so the polygon must be in world coordinates.
      if (polygon.containsPoint(at, Qt::OddEvenFill) != inside)
        continue;
      m_grid->setUndefined(j, i);
      // The surface's points are kept in step with the grid. The index is looked up anew for each
      // node, so a removal cannot leave a stale one in use; -1 means no point there.
      const int index = m_surface.indexAtWorld(at.x(), at.y(), cube, true);
      if (index != -1)
        m_surface.removePoint(index);
    }
  }
  const QImage cut = makeImage();
  // The result gets its own name, Top becoming Top_c and after a second cut Top_c_c, and m_surface
  // takes the same one.
  setName(name() + QStringLiteral("_c"));
  m_surface.setName(name().toStdString());
  if (emitDataChange()) {
    setDataChangeType(CutChange);
    emit dataChanged(QVariant(), QVariant());
  }
  m_image = cut;
  // In one colour the symbol is a filled rectangle and does not show the raster.
  if (m_displayType == MapDisplay)
    symbol()->setImage(m_image);
  itemChanged();
  update();
  return true;
}

void Plot2DItemGrid::fillLegendEntry(Plot2DLegend* legend)
{
  if (!legend)
    return;
  // Plot2DGridLegend declares no Q_OBJECT, so qobject_cast cannot be used on it. A widget of
  // another type counts as no row.
  auto* row = dynamic_cast<Plot2DGridLegend*>(legend->find(this));
  if (!row) {
    row = new Plot2DGridLegend;
    row->legendItem()->setItemMode(legend->itemMode());
    legend->insert(this, row);
    // Connected only when the row is created; doing it at each refill would make every click run
    // its slot several times.
    if (plot()) {
      connect(row->legendItem(), SIGNAL(clicked()), plot(), SLOT(legendItemClicked()));
      connect(row->legendItem(), SIGNAL(checked(bool, bool)), plot(), SLOT(legendItemChecked(bool, bool)));
      connect(row->visibilityButton(), SIGNAL(toggled(bool)), this, SLOT(visibleStateChanged(bool)));
      connect(row->contourButton(), SIGNAL(toggled(bool)), this, SLOT(contourStateChanged(bool)));
      connect(row->displayCombo(), SIGNAL(currentIndexChanged(const QString&)), this,
              SLOT(displayChanged(const QString&)));
    }
  }
  // Signals are held back while the row is filled: the first entry added makes Monochrome current,
  // and displayChanged would then recolour the grid.
  block(row, true);
  row->legendItem()->setSymbol(*symbol());
  row->legendItem()->setText(Plot2DPlainText(name()));
  row->visibilityButton()->setChecked(isVisible());
  row->contourButton()->setChecked(m_contoursShown);
  QComboBox* combo = row->displayCombo();
  combo->clear();
  combo->addItem(QIcon(), tr("Monochrome"));
  for (const QString& attribute : gridAttributeNames(m_grid.get()))
    combo->addItem(QIcon(), attribute);
  // Entry 0 is Monochrome, so attributes start at 1. The match is exact in case too, and an
  // attribute the grid no longer has gives -1, which leaves the list without a choice.
  int current = 0;
  if (m_displayType != MonochromeDisplay && !m_attributeName.isEmpty())
    current = combo->findData(m_attributeName, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(current);
  row->legendItem()->update();
  block(row, false);
}

void Plot2DItemGrid::visibleStateChanged(bool visible)
{
  // sender() is null when this is called directly, and then no icon changes.
  if (auto* button = qobject_cast<QToolButton*>(sender()))
    button->setIcon(QIcon(visible ? QStringLiteral(":/visible") : QStringLiteral(":/invisible")));
  setVisibility(visible);
  // The 3D props are hidden rather than removed, so showing them again needs no rebuilding.
  setShown(m_surfaceProps, visible);
  setShown(m_labelProps, visible);
  for (const PropHolder& holder : m_contour3DProps)
    setShown(holder, visible);
}

void Plot2DItemGrid::contourStateChanged(bool shown)
{
  if (auto* button = qobject_cast<QToolButton*>(sender()))
    button->setIcon(QIcon(shown ? QStringLiteral(":/show_contour") : QStringLiteral(":/hide_contour")));
  showContours(shown);
}

void Plot2DItemGrid::displayChanged(const QString& display)
{
  // Must be the same translated text that fillLegendEntry adds, or the choice would be taken for
  // an attribute name.
  if (display == tr("Monochrome")) {
    // An item created as a map may have no valid colour yet, so one is obtained for it.
    setColor(m_color.isValid() ? m_color : KvVtkDisplay::getColor(true));
    return;
  }
  // The attribute's range is read from the grid, so without one the choice is ignored.
  if (!m_grid)
    return;
  m_attributeName = display;
  setMapDisplay(attributeLookupTable(*m_grid, display), display);
}

} // namespace Kalvor
