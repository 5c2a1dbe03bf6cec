/*
 * Walks the source's properties through Qt's meta-objects and writes those the target also offers;
 * a null object makes the call do nothing.
 */
#include "CopyQObject.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace Kalvor {

void copy_qobject(const QObject* from, QObject* to)
{
  if (!from || !to)
    return;
  const QMetaObject* source = from->metaObject();
  const QMetaObject* target = to->metaObject();
  // Property indices run from the root class down, so starting at QObject's count skips its own.
  for (int i = QObject::staticMetaObject.propertyCount(); i < source->propertyCount(); ++i) {
    const QMetaProperty property = source->property(i);
    const int t = target->indexOfProperty(property.name());
    if (t < 0 || !target->property(t).isWritable())
      continue;
    target->property(t).write(to, property.read(from));
  }
}

} // namespace Kalvor
