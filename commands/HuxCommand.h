#pragma once
// The Tcl command "hux" on the host's current object:
//   hux getmax | getmin | getmaxzero | getminzero   (a 2D line's extrema handed to the host)
//   hux seiscon ?width W? ?mult F? ?pmin PATH? ?pmax PATH?   (extrema seismic of a line or cube)
// Errors are Tcl errors whose message is the interpreter's result.

#include <tcl.h>

namespace Kalvor {

int huxObjCmd(ClientData clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

} // namespace Kalvor
