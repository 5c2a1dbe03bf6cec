#pragma once
// The host's command types: made by type text, listed for an object. Filled
// from module exports at load (see CommandExport); the named operations go
// to DBaseNamedOps.

#include "CommandExport.h"
#include "DBaseRef.h"

#include <QStringList>

namespace Kalvor {

class CommandRegistry {
public:
  // Registers the command type and binds its handlers; a type already
  // registered is replaced.
  static void add(const CommandExport& command);
  static void clear();
  static QStringList types();
  // A new command of that type; null for an unknown type.
  static std::unique_ptr<AbstractCommand> create(const QString& commandType);
  // The command types whose handler for the object's type (or nearest base
  // with one) does work there, in registration order.
  static QStringList typesFor(const DBaseRefIFace& object);
};

} // namespace Kalvor
