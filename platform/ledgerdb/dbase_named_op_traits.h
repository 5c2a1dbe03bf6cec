#pragma once
// What a named operation on objects of type X looks like to the host: the
// handler takes the object untyped and the command that asked for it.

#include "DBaseTypeName.h"
#include "dbase_named_op_arg.h"

#include <boost/shared_ptr.hpp>

#include <functional>

namespace Kalvor {

class AbstractCommand;
class DBaseRefIFace;

using NamedOpHandler = std::function<boost::shared_ptr<dbase_named_op_arg>(const DBaseRefIFace&, AbstractCommand*)>;

template <class X>
struct dbase_named_op_traits {
  using object_type = X;
  static QString type_name() { return dbase_typename<X>(); }
};

} // namespace Kalvor
