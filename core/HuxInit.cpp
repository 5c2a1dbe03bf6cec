// The module's entry point: Tcl's load calls Hux_Init in the host's GUI thread.

#include "HuxCommand.h"
#include "HuxMenu.h"
#include "HuxModule.h"

#include "TclBridge.h"

#include <tcl.h>

extern "C" __attribute__((visibility("default"))) int Hux_Init(Tcl_Interp* interp)
{
  Kalvor::HuxModule module;
  Kalvor::buildHuxMenu(module);
  Tcl_CreateObjCommand(interp, "hux", Kalvor::huxObjCmd, nullptr, nullptr);
  Tcl_PkgProvideEx(interp, "Hux", "1.0", nullptr);
  Kalvor::register_module_loaded(QStringLiteral("Hux"));
  return TCL_OK;
}
