#pragma once
// What a module library exports for the host's command framework: its command
// types with a factory, the named operation each runs, and the handler of
// that operation for each object type. The host reads the table through the
// module's exported "kalvor_command_exports" and binds it; the module itself
// binds nothing.

#include "dbase_named_op_traits.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Kalvor {

class AbstractCommand;

struct NamedOpHandlerExport {
  QString objectType;
  NamedOpHandler handler;
  // True where the handler does the command's work on such an object (or
  // on its children), false where it only records the output.
  bool applies = false;
};

struct CommandExport {
  QString commandType;
  QString namedOp;
  std::function<std::unique_ptr<AbstractCommand>()> create;
  std::vector<NamedOpHandlerExport> handlers;
};

// The signature of the exported table function.
using CommandExportsFunction = void (*)(std::vector<CommandExport>* exports);

} // namespace Kalvor
