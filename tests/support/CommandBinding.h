#pragma once
// Binds the module's commands and handlers as the host does at load, for
// tests that run commands without the host; unbinds after the test.

#include "CommandRegistry.h"
#include "HuxCommandHandlers.h"

#include <gtest/gtest.h>

struct BoundCommands {
  BoundCommands()
  {
    std::vector<Kalvor::CommandExport> exports;
    Kalvor::huxCommandExports(exports);
    for (const auto& command : exports)
      Kalvor::CommandRegistry::add(command);
  }
  ~BoundCommands() { Kalvor::CommandRegistry::clear(); }
};
