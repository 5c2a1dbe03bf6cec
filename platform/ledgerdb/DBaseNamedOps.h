#pragma once
// The host's table of named operations: for each object type, the handler of
// each operation name. Running an operation on an object takes the handler
// bound for the object's own type, else for the nearest base type that has
// one. Bindings belong to the GUI thread (the host binds at module load).

#include "dbase_named_op_traits.h"
#include "get_named_ops.h"

#include <QString>
#include <QStringList>

namespace Kalvor {

class DBaseNamedOps {
public:
  // Binds (or rebinds) an operation of an object type.
  static void bind(const QString& typeName, const QString& opName, NamedOpHandler handler);
  static void unbindAll();
  // The handler for an object of that type; empty when no type on its chain has one.
  static NamedOpHandler find(const QString& objectType, const QString& opName);
  // The type on the chain whose handler find gives; empty when none.
  static QString boundType(const QString& objectType, const QString& opName);
  // The operations bound for exactly that type.
  template <class X>
  static get_named_ops<dbase_named_op_traits<X>> of()
  {
    get_named_ops<dbase_named_op_traits<X>> result;
    result.ops = opsOf(dbase_typename<X>());
    return result;
  }

private:
  static std::map<QString, NamedOpHandler> opsOf(const QString& typeName);
};

} // namespace Kalvor
