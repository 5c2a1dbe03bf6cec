#pragma once
// A named operation's result that carries one value.

#include "dbase_named_op_arg.h"

namespace Kalvor {

template <class V>
class gen_dbase_named_op_arg : public dbase_named_op_arg {
public:
  explicit gen_dbase_named_op_arg(const V& value = V()) : m_value(value) {}
  ~gen_dbase_named_op_arg() override = default;
  const V& value() const { return m_value; }

private:
  V m_value;
};

} // namespace Kalvor
