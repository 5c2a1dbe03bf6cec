#pragma once
// A plain entry of the selection pool: one surface grid of the session's map,
// named by its object name. The grid is not owned: the entry only watches
// it, so a grid that goes leaves an entry without a grid, never a dangling one.

#include "EditableComponent.h"
#include "Plot2DItem.h"

#include <QPointer>
#include <QString>

namespace Kalvor {

class HuxSurfaceElementGroup;

class HuxSurfaceElement : public EditableComponent {
public:
  explicit HuxSurfaceElement(const QString& name);
  // Named after the item's name at this moment.
  explicit HuxSurfaceElement(Plot2DItem* item);
  ~HuxSurfaceElement() override;
  HuxSurfaceElement(const HuxSurfaceElement&) = delete;
  HuxSurfaceElement& operator=(const HuxSurfaceElement&) = delete;

  bool is_composite() const override { return false; }
  void get_components(std::vector<EditableComponent*>&) const override {}
  int number_of_components() const override { return 0; }
  // The grid's legend symbol; empty without a grid.
  QPixmap pixmap() const override;
  virtual HuxSurfaceElementGroup* asGroup() { return nullptr; }
  virtual const HuxSurfaceElementGroup* asGroup() const { return nullptr; }

  virtual bool isVisible() const;
  virtual void setVisible(bool visible);

  QString name() const { return objectName(); }
  void setName(const QString& name) { setObjectName(name); }

  HuxSurfaceElementGroup* group() const { return m_group; }
  Plot2DItem* item() const { return m_item; }
  void setItem(Plot2DItem* item) { m_item = item; }

private:
  friend class HuxSurfaceElementGroup;
  HuxSurfaceElementGroup* m_group = nullptr;
  QPointer<Plot2DItem> m_item;
};

} // namespace Kalvor
