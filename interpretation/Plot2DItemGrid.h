#pragma once
// One surface grid on the interpretation map: a raster in one colour
// (monochrome) or coloured by a point array through a lookup table (map),
// with host-computed contour lines, its name and a selection frame. With
// data-change emission on it keeps three companions in the 3D view (the grid
// as a surface, a label, the contour lines) and reports its changes.
//
// Nodes are drawn where they lie: pixel centres of the raster sit on the
// grid's nodes, so node (0, 0) is at the origin and node (nx-1, ny-1) at the
// far corner of boundingRect.

#include "Plot2DItem.h"

#include "GridData.h"
#include "HuxDialogHooks.h"
#include "HuxSeismicObject.h"
#include "HuxSurface.h"
#include "HuxDisplay.h"
#include "KvPropCollection.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QMultiMap>
#include <QPen>
#include <QPolygonF>

#include <boost/shared_ptr.hpp>
#include <vtkLookupTable.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class Plot2DLegend;

class Plot2DItemGrid : public Plot2DItem {
  Q_OBJECT
public:
  static constexpr int ItemType = 999;
  enum DisplayType { MapDisplay = 0, MonochromeDisplay = 1 };
  enum ContourMode { ByIncrement = 0, ByLevels = 1 };
  // Data-change types of dataChanged.
  enum Change { CutChange = 1001, ColorChange = 1002, MapChange = 1003 };

  Plot2DItemGrid(boost::shared_ptr<GridData> grid, vtkSmartPointer<vtkLookupTable> table);
  Plot2DItemGrid(boost::shared_ptr<GridData> grid, const QColor& colour);
  // A copy with a grid of its own and a symbol of its own; no contour lines
  // and no 3D companions until they are shown again.
  Plot2DItemGrid(const Plot2DItemGrid& other);
  Plot2DItemGrid& operator=(const Plot2DItemGrid&) = delete;
  ~Plot2DItemGrid() override;

  bool frameShown() const { return m_frameShown; }
  void setFrameShown(bool on);
  bool nameShown() const { return m_nameShown; }
  void setNameShown(bool on);

  QColor color() const { return m_color; }
  QString attributeName() const { return m_attributeName; }
  int displayType() const { return m_displayType; }
  boost::shared_ptr<GridData> grid() const { return m_grid; }
  HuxSurface surface() const { return m_surface; }
  vtkSmartPointer<vtkLookupTable> lookupTable() const { return m_table; }
  int contourMode() const { return m_contourMode; }
  int contourIncrement() const { return m_contourIncrement; }
  int contourLevels() const { return m_contourLevels; }
  QPen normalPen() const { return m_normalPen; }
  QPen highlightPen() const { return m_highlightPen; }
  bool highlightEnabled() const { return m_highlightEnabled; }
  int highlightFrequency() const { return m_highlightFrequency; }
  bool contoursAreShown() const { return m_contoursShown; }
  PropHolder surfaceProps() const { return m_surfaceProps; }
  PropHolder labelProps() const { return m_labelProps; }
  const QMap<double, PropHolder>& contour3DProps() const { return m_contour3DProps; }
  const QMultiMap<double, QPolygonF>& contours() const { return m_contours; }
  QImage image() const { return m_image; }

  void setAttributeName(const QString& name) { m_attributeName = name; }
  void setSurface(const HuxSurface& surface) { m_surface = surface; }
  void setContourMode(int mode) { m_contourMode = mode; }
  void setContourIncrement(int increment) { m_contourIncrement = increment; }
  void setContourLevels(int levels) { m_contourLevels = levels; }

  void fillLegendEntry(Plot2DLegend* legend) override;
  void setColor(const QColor& colour) override;
  void setMapDisplay(vtkSmartPointer<vtkLookupTable> table, const QString& attribute);
  void setNormalPen(const QPen& pen);
  void setHighlightPen(const QPen& pen);
  void setHighlightEnabled(bool on);
  // Below 1 means every level after the lowest is highlighted.
  void setHighlightFrequency(int frequency);
  // Whether level i (0 the lowest) takes the highlight pen.
  bool highlightsLevel(int index) const;

  // On: the host contours the grid again; off: the 3D contours go.
  void showContours(bool on);
  void computeContours();
  // Asks first; the nodes inside (or outside) the polygon become undefined
  // and their points leave the surface record; the name gains "_c".
  // Returns false when the user declined.
  bool cutByPolygon(const QPolygonF& polygon, const HuxSeismicObject& cube, bool inside);
  void remove3DDisplays();
  void display3DSurface();
  void display3DLabel();
  void display3DContours();

  // The questions the item asks (the cut's confirmation).
  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }

  QRectF boundingRect() const override;
  bool collidesWithItem(const QGraphicsItem* other, Qt::ItemSelectionMode mode) const override;
  // Where the map writes the grid's name: its centre, on turned surveys too.
  QPointF labelPosition() const;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
  void visibleStateChanged(bool visible);
  void contourStateChanged(bool shown);
  void displayChanged(const QString& display);

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
  void initDefaults();
  QImage makeImage() const;
  double width() const;
  double height() const;
  void removeContour3D();
  void renderView() const;

  bool m_frameShown = false;
  bool m_nameShown = true;
  bool m_contoursShown = false;
  boost::shared_ptr<GridData> m_grid;
  vtkSmartPointer<vtkLookupTable> m_table;
  QColor m_color;
  QImage m_image;
  QMultiMap<double, QPolygonF> m_contours;
  int m_contourMode = ByIncrement;
  int m_contourIncrement = 25;
  int m_contourLevels = 5;
  QPen m_normalPen;
  QPen m_highlightPen;
  int m_highlightFrequency = 5;
  // Off until the user asks for a colour shift (the editor lists "NoShift" first).
  bool m_highlightEnabled = false;
  int m_displayType = MonochromeDisplay;
  QString m_attributeName;
  QMap<double, PropHolder> m_contour3DProps;
  PropHolder m_surfaceProps;
  PropHolder m_labelProps;
  HuxSurface m_surface;
  HuxDialogHooks m_hooks;
};

// The name of every point array of the grid that a display can choose:
// all but "scalars" and "Rotation Angle".
QStringList gridAttributeNames(const GridData* grid);
// A copy of the host's standard lookup table spanning the attribute's
// defined values.
vtkSmartPointer<vtkLookupTable> attributeLookupTable(const GridData& grid, const QString& attribute);

} // namespace Kalvor
