#pragma once
// A plain entry of the selection pool: one surface grid of the session's map,
// named by its object name. The grid is not owned: the entry only watches
// it, so a grid that goes leaves an entry without a grid, never a dangling one.
// The grid is known as an object with the properties "name" and "visible"
// (a chartkit item), so the pool needs no graphics; its picture is made by
// the pool model (HuxSurfaceElementPixmap).

#include "EditableComponent.h"

#include <QPointer>
#include <QString>

namespace Kalvor {

class HuxSurfaceElementGroup;

class HuxSurfaceElement : public EditableComponent {
public:
  explicit HuxSurfaceElement(const QString& name);
  // Named after the item's name at this moment.
  explicit HuxSurfaceElement(QObject* item);
  ~HuxSurfaceElement() override;
  HuxSurfaceElement(const HuxSurfaceElement&) = delete;
  HuxSurfaceElement& operator=(const HuxSurfaceElement&) = delete;

  bool is_composite() const override { return false; }
  void get_components(std::vector<EditableComponent*>&) const override {}
  int number_of_components() const override { return 0; }
  virtual HuxSurfaceElementGroup* asGroup() { return nullptr; }
  virtual const HuxSurfaceElementGroup* asGroup() const { return nullptr; }

  virtual bool isVisible() const;
  virtual void setVisible(bool visible);

  QString name() const { return objectName(); }
  void setName(const QString& name) { setObjectName(name); }

  HuxSurfaceElementGroup* group() const { return m_group; }
  QObject* item() const { return m_item; }
  void setItem(QObject* item) { m_item = item; }

private:
  friend class HuxSurfaceElementGroup;
  HuxSurfaceElementGroup* m_group = nullptr;
  QPointer<QObject> m_item;
};

} // namespace Kalvor
