#pragma once
// The stack form of the module database: closes its connection when it goes.

#include "HuxDatabase.h"

namespace Kalvor {

class HuxScopedDatabase : public HuxDatabase {
public:
  HuxScopedDatabase() = default;
  explicit HuxScopedDatabase(const HuxSeismicObject& object) : HuxDatabase(object) {}
  ~HuxScopedDatabase() { close(); }
};

} // namespace Kalvor
