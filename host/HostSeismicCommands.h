#pragma once
// The host's Tcl commands for projects and seismic:
//   project open FILE ?-create?        -> the project's name
//   project close NAME
//   project names
//   seismic import PROJECT FILE NAME ?-as cube|brick|line? ?-inlinebyte N? ?-crosslinebyte N?
//                  ?-folder NAME?       -> {path P dead N}
//   seismic synthetic PROJECT NAME ?-as cube|brick|line? ?-size {INLINES CROSSLINES SAMPLES}?
//                  ?-snr S? ?-seed N? ?-truth FILE? ?-folder NAME?  -> {path P}
//   seismic optimize PROJECT PATH
//   seismic horizons PROJECT CUBEPATH TRUTHFILE ?-folder NAME?
//                  -> the paths of the gridded horizons (default folder "Interpretation")
// New seismic objects go into a seismic data folder (default "Seismic") of the project's root.

struct Tcl_Interp;

namespace Kalvor {

void registerHostSeismicCommands(Tcl_Interp* interp);

} // namespace Kalvor
