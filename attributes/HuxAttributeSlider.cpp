/*
 * A released handle and a left or right arrow key both end in the two-argument valueChanged, which
 * hides QSlider's own one-argument signal of that name.
 */
#include "HuxAttributeSlider.h"

#include <QKeyEvent>

namespace Kalvor {

HuxAttributeSlider::HuxAttributeSlider(const QString& name, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_name(name)
{
  connect(this, &QSlider::sliderReleased, this, &HuxAttributeSlider::valueChangedSlot);
}

HuxAttributeSlider::~HuxAttributeSlider() = default;

void HuxAttributeSlider::valueChangedSlot() { emit valueChanged(value(), m_name); }

void HuxAttributeSlider::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)
    emit valueChanged(value(), m_name);
  // Other keys, such as Home, move the handle here without the named signal.
  QSlider::keyPressEvent(event);
}

} // namespace Kalvor
