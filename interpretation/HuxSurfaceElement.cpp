/*
 * Reaches the grid through its Qt properties alone; without a grid, or once it has been destroyed,
 * an entry reads as hidden and setting its visibility does nothing.
 */
#include "HuxSurfaceElement.h"

#include "HuxSurfaceElementGroup.h"

#include <QVariant>

namespace Kalvor {

HuxSurfaceElement::HuxSurfaceElement(const QString& name)
{
  setObjectName(name);
}

HuxSurfaceElement::HuxSurfaceElement(QObject* item) : m_item(item)
{
  if (item)
    setObjectName(item->property("name").toString());
}

HuxSurfaceElement::~HuxSurfaceElement() = default;

bool HuxSurfaceElement::isVisible() const
{
  return m_item && m_item->property("visible").toBool();
}

void HuxSurfaceElement::setVisible(bool visible)
{
  if (m_item)
    m_item->setProperty("visible", visible);
}

} // namespace Kalvor
