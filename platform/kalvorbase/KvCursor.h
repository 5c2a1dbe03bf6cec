#pragma once
// The host's 3D cursor: tells where in the view the user pointed (a left
// click or "y" on a shown object), in world coordinates.

#include <QObject>

namespace Kalvor {

class KvCursor : public QObject {
  Q_OBJECT
public:
  static KvCursor& instance();
  void point(double x, double y, double z) { emit cursorPointSignal(x, y, z); }

signals:
  void cursorPointSignal(double x, double y, double z);

private:
  KvCursor() = default;
};

// The host's cursor, under the name modules reach it by.
inline KvCursor* activeKvCursor() { return &KvCursor::instance(); }

} // namespace Kalvor
