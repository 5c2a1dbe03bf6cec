// The module's entry point: Tcl's load calls Hux_Init in the host's GUI thread.

#include "HuxMenu.h"
#include "HuxModule.h"

#include "TclBridge.h"

#include <tcl.h>

extern "C" __attribute__((visibility("default"))) int Hux_Init(Tcl_Interp* interp)
{
  Kalvor::HuxModule module;
  Kalvor::buildHuxMenu(module);
  // The "hux" command is registered here once its procedure exists.
  Tcl_PkgProvideEx(interp, "Hux", "1.0", nullptr);
  Kalvor::register_module_loaded(QStringLiteral("Hux"));
  return TCL_OK;
}
