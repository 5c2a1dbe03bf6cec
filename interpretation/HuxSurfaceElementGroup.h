#pragma once
// A folder of the selection pool: entries and further groups in display
// order. Children are shared; a child names the group that lists it.

#include "HuxSurfaceElement.h"

#include <QList>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Kalvor {

class HuxSurfaceElementGroup : public HuxSurfaceElement {
public:
  explicit HuxSurfaceElementGroup(const QString& name);
  // Children outliving the group no longer name it.
  ~HuxSurfaceElementGroup() override;

  bool is_composite() const override { return true; }
  int number_of_components() const override { return m_children.size(); }
  HuxSurfaceElementGroup* asGroup() override { return this; }
  const HuxSurfaceElementGroup* asGroup() const override { return this; }

  // A group's visibility is its first child's; hidden without children.
  bool isVisible() const override;
  // Every child, child groups recursively.
  void setVisible(bool visible) override;

  void addChild(boost::shared_ptr<HuxSurfaceElement> child);
  // At index, clamped to 0..count.
  void insertChild(int index, boost::shared_ptr<HuxSurfaceElement> child);
  boost::shared_ptr<HuxSurfaceElement> child(int index) const;
  boost::shared_ptr<HuxSurfaceElement> findChild(const HuxSurfaceElement* element) const;
  int indexOf(const boost::shared_ptr<HuxSurfaceElement>& element) const;
  void appendChildrenTo(std::vector<boost::shared_ptr<HuxSurfaceElement>>& out) const;
  void removeChild(const boost::shared_ptr<HuxSurfaceElement>& element);
  const QList<boost::shared_ptr<HuxSurfaceElement>>& children() const { return m_children; }

private:
  QList<boost::shared_ptr<HuxSurfaceElement>> m_children;
};

} // namespace Kalvor
