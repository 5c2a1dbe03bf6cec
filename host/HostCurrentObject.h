#pragma once
// The host command for the current object:
//   current                -> {PROJECT PATH} of the current object, empty when none
//   current PROJECT PATH   makes the object at PATH (elements joined by "/") current
//   current none           makes nothing current
//   treated ?points ARRAY? the text of the data set last handed to the host, or
//                          per point: ARRAY value, z, scalar

struct Tcl_Interp;

namespace Kalvor {

void registerHostCurrentObject(Tcl_Interp* interp);

} // namespace Kalvor
