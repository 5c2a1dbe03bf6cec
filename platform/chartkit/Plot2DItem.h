#pragma once
// An item of a Plot2D: a graphics object in world coordinates with a name, a
// legend row and an optional report of its data changes. Attached items
// belong to the plot's scene (deleted with the plot); a detached item belongs
// to whoever detached it. An item leaves its scene, its plot and its legend
// row when it is destroyed, so nothing keeps a pointer to it.

#include "Plot2DSymbol.h"

#include <QGraphicsObject>
#include <QString>
#include <QVariant>

namespace Kalvor {

class Plot2D;
class Plot2DLegend;

class Plot2DItem : public QGraphicsObject {
  Q_OBJECT
  // Read by code that knows items only as objects (the selection pool).
  Q_PROPERTY(QString name READ name WRITE setName)
public:
  explicit Plot2DItem(QGraphicsItem* parent = nullptr);
  ~Plot2DItem() override;

  // Removes the item's data (a curve's points); the item stays in its plot.
  virtual void clear() {}
  virtual bool noData() const { return false; }
  // The item's row in its plot's legend, null when it has none.
  virtual QWidget* legendItem() const;
  // Creates or refreshes the item's row in the legend.
  virtual void fillLegendEntry(Plot2DLegend* legend);
  // Refreshes what shows the item outside the scene (its legend row).
  virtual void itemChanged();
  virtual void setColor(const QColor& color);

  QString name() const { return m_name; }
  void setName(const QString& name);

  // The item type is the graphics-item data 0, so scene queries can tell
  // item kinds apart without a cast.
  void setItemType(int type) { setData(0, type); }
  int itemType() const { return data(0).toInt(); }

  // Adds the item to the plot's scene and legend; an item belongs to one plot.
  void attach(Plot2D* plot);
  // Takes the item off its plot without deleting it.
  void detach();
  Plot2D* plot() const { return m_plot; }

  void setVisibility(bool visible);

  // The item's own legend symbol; copies of an item get a copy of it.
  Plot2DSymbol* symbol() { return &m_symbol; }
  const Plot2DSymbol* symbol() const { return &m_symbol; }

  void enableEmitDataChange(bool on) { m_emitDataChange = on; }
  bool emitDataChange() const { return m_emitDataChange; }
  void setDataChangeType(int type) { m_dataChangeType = type; }
  int dataChangeType() const { return m_dataChangeType; }

signals:
  // Emitted by items that report changes while emission is on; the data-change
  // type says what changed.
  void dataChanged(const QVariant& before, const QVariant& after);

private:
  friend class Plot2D;
  Plot2D* m_plot = nullptr;
  QString m_name;
  Plot2DSymbol m_symbol;
  bool m_emitDataChange = false;
  int m_dataChangeType = 0;
};

} // namespace Kalvor
