/*
 * Keeps a folder's ordered list of shared children in step with the back pointer each child holds:
 * inserting sets it, removing the child or destroying the group clears it. Children are matched by
 * address, not by name. A failed lookup throws std::logic_error, whereas removing an element that
 * is not listed does nothing.
 */
#include "HuxSurfaceElementGroup.h"

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

HuxSurfaceElementGroup::HuxSurfaceElementGroup(const QString& name) : HuxSurfaceElement(name) {}

HuxSurfaceElementGroup::~HuxSurfaceElementGroup()
{
  // A child inserted into another group since then already names that group, so only pointers to
  // this one are cleared.
  for (const auto& c : m_children)
    if (c->m_group == this)
      c->m_group = nullptr;
}

bool HuxSurfaceElementGroup::isVisible() const
{
  return !m_children.isEmpty() && m_children.first()->isVisible();
}

void HuxSurfaceElementGroup::setVisible(bool visible)
{
  for (const auto& c : m_children)
    c->setVisible(visible);
}

void HuxSurfaceElementGroup::addChild(boost::shared_ptr<HuxSurfaceElement> element)
{
  insertChild(m_children.size(), std::move(element));
}

void HuxSurfaceElementGroup::insertChild(int index, boost::shared_ptr<HuxSurfaceElement> element)
{
  if (!element)
    return;
  // Set before the next statement moves the pointer away.
  element->m_group = this;
  // With three children, index -1 becomes 0 and index 9 becomes 3, which appends.
  m_children.insert(std::max(0, std::min(index, int(m_children.size()))), std::move(element));
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfaceElementGroup::child(int index) const
{
  if (index < 0 || index >= m_children.size())
    throw std::logic_error("Invalid child index in workflow group");
  return m_children.at(index);
}

boost::shared_ptr<HuxSurfaceElement> HuxSurfaceElementGroup::findChild(const HuxSurfaceElement* element) const
{
  for (const auto& c : m_children)
    if (c.get() == element)
      return c;
  throw std::logic_error("Element is not child of group");
}

int HuxSurfaceElementGroup::indexOf(const boost::shared_ptr<HuxSurfaceElement>& element) const
{
  for (int i = 0; i < m_children.size(); ++i)
    if (m_children[i].get() == element.get())
      return i;
  throw std::logic_error("Failed to find child in group");
}

void HuxSurfaceElementGroup::appendChildrenTo(std::vector<boost::shared_ptr<HuxSurfaceElement>>& out) const
{
  for (const auto& c : m_children)
    out.push_back(c);
}

void HuxSurfaceElementGroup::removeChild(const boost::shared_ptr<HuxSurfaceElement>& element)
{
  for (int i = 0; i < m_children.size(); ++i) {
    if (m_children[i].get() != element.get())
      continue;
    m_children.removeAt(i);
    // In a move that inserts into the new group first, the element already names that group and
    // must keep it.
    if (element->m_group == this)
      element->m_group = nullptr;
    return;
  }
}

} // namespace Kalvor
