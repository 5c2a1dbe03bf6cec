// The module library's command table: the host looks it up by name when it
// loads the module and registers what it lists.

#include "HuxCommandHandlers.h"

extern "C" __attribute__((visibility("default"))) void
kalvor_command_exports(std::vector<Kalvor::CommandExport>* exports)
{
  if (exports)
    Kalvor::huxCommandExports(*exports);
}
