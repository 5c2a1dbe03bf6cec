/*
 * Keeps the list of command types and passes their handlers on to DBaseNamedOps. Creation needs
 * only the list, while typesFor combines it with the bound handlers to decide what applies to an
 * object. Both are filled by add and emptied together by clear.
 */
#include "CommandRegistry.h"

#include "AbstractCommand.h"
#include "DBaseNamedOps.h"
#include "DBaseTypeRegistry.h"

#include <algorithm>

namespace Kalvor {

namespace {

// A function-local static is built at first use, so it exists even when called during static
// initialization.
std::vector<CommandExport>& commands()
{
  static std::vector<CommandExport> instance;
  return instance;
}

} // namespace

void CommandRegistry::add(const CommandExport& command)
{
  auto& all = commands();
  const auto same = std::find_if(all.begin(), all.end(),
                                 [&](const CommandExport& c) { return c.commandType == command.commandType; });
  // Replacing in place keeps the type's position, and so the order in which types() and typesFor()
  // list it.
  if (same != all.end())
    *same = command;
  else
    all.push_back(command);
  for (const NamedOpHandlerExport& h : command.handlers)
    DBaseNamedOps::bind(h.objectType, command.namedOp, h.handler);
}

void CommandRegistry::clear()
{
  commands().clear();
  DBaseNamedOps::unbindAll();
}

QStringList CommandRegistry::types()
{
  QStringList names;
  for (const CommandExport& c : commands())
    names << c.commandType;
  return names;
}

std::unique_ptr<AbstractCommand> CommandRegistry::create(const QString& commandType)
{
  // An entry with an empty factory is passed over and ends in null, like an unknown type.
  for (const CommandExport& c : commands())
    if (c.commandType == commandType && c.create)
      return c.create();
  return nullptr;
}

QStringList CommandRegistry::typesFor(const DBaseRefIFace& object)
{
  QStringList names;
  const QString type = object.type_name_no_throw();
  if (type.isEmpty())
    return names;
  for (const CommandExport& c : commands()) {
    // If the object's type has no handler but its base does, bound is the base's name, and the
    // applies flag of that base's entry decides. A nearer handler that only records therefore
    // hides a farther one that applies.
    const QString bound = DBaseNamedOps::boundType(type, c.namedOp);
    for (const NamedOpHandlerExport& h : c.handlers)
      if (h.objectType == bound && h.applies) {
        names << c.commandType;
        break;
      }
  }
  return names;
}

} // namespace Kalvor
