#pragma once
// The module's translation context for its menu texts; it has no behaviour.

#include <QObject>

namespace Kalvor {

class HuxModule : public QObject {
  Q_OBJECT
};

} // namespace Kalvor
