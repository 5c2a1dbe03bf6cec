#pragma once
// A 2D plot: a graphics scene of items in world coordinates, the view that
// shows it and a legend with one row per item. Attached items belong to the
// scene and go with the plot.

#include <QList>
#include <QWidget>

class QGraphicsScene;
class QPagedPaintDevice;

namespace Kalvor {

class Plot2DItem;
class Plot2DLegend;
class Plot2DView;

class Plot2D : public QWidget {
  Q_OBJECT
public:
  explicit Plot2D(QWidget* parent = nullptr);
  ~Plot2D() override;

  // Display switches, read by replot.
  bool wheelZoomEnabled = false;
  bool axesShown = false;
  bool legendShown = false;
  bool rubberBandSelection = false;

  QGraphicsScene* scene() const { return m_scene; }
  Plot2DView* view() const { return m_view; }
  Plot2DLegend* legend() const { return m_legend; }

  // Attached items in the order they were attached.
  QList<Plot2DItem*> itemList() const { return m_items; }
  QList<Plot2DItem*> selectedItemList() const;
  // Clears every item's data; the items stay.
  void clear();
  void replot();
  // The view as it shows the map, fitted to the page of a printer or a PDF writer.
  void print(QPagedPaintDevice* device);

public slots:
  // A legend row was clicked: its item becomes the selection.
  void legendItemClicked();
  void legendItemChecked(bool on, bool byUser);

private:
  friend class Plot2DItem;
  void adopt(Plot2DItem* item);
  void forget(Plot2DItem* item);
  Plot2DItem* itemOfSender() const;

  QGraphicsScene* m_scene = nullptr;
  Plot2DView* m_view = nullptr;
  Plot2DLegend* m_legend = nullptr;
  QList<Plot2DItem*> m_items;
};

} // namespace Kalvor
