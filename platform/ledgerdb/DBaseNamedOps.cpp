/*
 * Stores handlers by object type and operation name, and resolves a lookup by walking from a type
 * through its bases. boundType does the walk and find fetches the handler from where it stopped.
 */
#include "DBaseNamedOps.h"

#include "DBaseTypeRegistry.h"
#include "dbase_named_op_arg.h"

namespace Kalvor {

dbase_named_op_arg::~dbase_named_op_arg() = default;

namespace {

std::map<QString, std::map<QString, NamedOpHandler>>& table()
{
  static std::map<QString, std::map<QString, NamedOpHandler>> instance;
  return instance;
}

} // namespace

void DBaseNamedOps::bind(const QString& typeName, const QString& opName, NamedOpHandler handler)
{
  table()[typeName][opName] = std::move(handler);
}

void DBaseNamedOps::unbindAll() { table().clear(); }

QString DBaseNamedOps::boundType(const QString& objectType, const QString& opName)
{
  // The walk ends when baseOf returns an empty name. A type that has other operations but not this
  // one does not stop it.
  for (QString t = objectType; !t.isEmpty(); t = DBaseTypeRegistry::baseOf(t)) {
    const auto it = table().find(t);
    if (it != table().end() && it->second.count(opName))
      return t;
  }
  return QString();
}

NamedOpHandler DBaseNamedOps::find(const QString& objectType, const QString& opName)
{
  const QString type = boundType(objectType, opName);
  // A non-empty type proves the entry exists, so the brackets read it and do not insert an empty
  // handler.
  return type.isEmpty() ? NamedOpHandler() : table()[type][opName];
}

std::map<QString, NamedOpHandler> DBaseNamedOps::opsOf(const QString& typeName)
{
  const auto it = table().find(typeName);
  return it == table().end() ? std::map<QString, NamedOpHandler>() : it->second;
}

} // namespace Kalvor
