#pragma once
// The named-operation handlers of the module's commands for every object type
// of the host's projects. Each records the object as the command's output;
// groups first run the command on their children; the handlers of the
// objects a command works on run its work before the output is recorded.
// Results: empty for the generic kinds and groups, false for the rest.

#include "CommandExport.h"
#include "DBaseRef.h"
#include "dbase_named_op_arg.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Kalvor {

template <class X, class T>
boost::shared_ptr<dbase_named_op_arg> execute_item_cmd(DBaseRef<X> item, T* command);

// The module's commands with their handlers for every object type, as the
// host registers and binds them; the module binds nothing itself.
void huxCommandExports(std::vector<CommandExport>& exports);

} // namespace Kalvor
