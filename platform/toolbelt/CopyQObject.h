#pragma once
// Copies the Qt properties that two objects share, by name, from one to the
// other: the properties the source's class and its bases declare below
// QObject (not objectName), each written only where the target has a
// writable property of that name.

class QObject;

namespace Kalvor {

void copy_qobject(const QObject* from, QObject* to);

} // namespace Kalvor
