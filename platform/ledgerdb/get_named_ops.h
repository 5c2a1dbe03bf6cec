#pragma once
// The named operations bound for one object type, by operation name. A
// moved-from set is empty.

#include "dbase_named_op_traits.h"

#include <QString>
#include <map>

namespace Kalvor {

template <class Traits>
struct get_named_ops {
  std::map<QString, NamedOpHandler> ops;

  get_named_ops() = default;
  get_named_ops(const get_named_ops&) = default;
  get_named_ops(get_named_ops&& other) noexcept : ops(std::move(other.ops)) { other.ops.clear(); }
  ~get_named_ops() = default;
  get_named_ops& operator=(const get_named_ops&) = default;
  get_named_ops& operator=(get_named_ops&& other) noexcept
  {
    if (this != &other) {
      ops = std::move(other.ops);
      other.ops.clear();
    }
    return *this;
  }
};

} // namespace Kalvor
