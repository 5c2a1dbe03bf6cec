#pragma once
// The result of a named operation, as handlers hand it back to the host.

namespace Kalvor {

class dbase_named_op_arg {
public:
  virtual ~dbase_named_op_arg();
};

} // namespace Kalvor
