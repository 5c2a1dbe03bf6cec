#pragma once
// The host's command language, as far as modules use it:
//   mhi name          keep the active data set under the name (when it is new)
//                     and show the named workspace or project object
//   mlo name          make the named object the active data set
//   dhi pattern       hide the shown objects whose names match ("*": all)
//   tx2 size [col mode colour] [coor x y z] txt text
//                     show a text label; it becomes the last prop collection
//   pab off           end picking in the 3D view
//   sto gri path      write the active grid as an Irap binary file
//   grp [int] [ext] surf
//                     grid the active grid's undefined nodes: interpolate
//                     inside the defined nodes' outline, extrapolate outside
//   ssc nog i|n VALUE [sav] [nodraw]
//                     contour the active grid by increment or level count
//   rcd poi sav name [col colour]
//                     digitize points in the 3D view ("y" adds one) until "u",
//                     which keeps them under the name
//   ssc nog frq N [nodraw]
//                     ortho lines of the active grid, kept as "ortholines"
//   cub, c3d, filt, mak, poi
//                     body building from points (see HostBodyCommands.h)
// The processing commands leave their result as the active data set. Other
// commands of the host's tools (gmm, other ssc and rcd forms, other sto forms, pol, and
// the other forms of the body commands) are accepted and logged only. Every command is logged.

struct Tcl_Interp;

namespace Kalvor {

class HostCommands {
public:
  static void registerAll(Tcl_Interp* interp);
};

} // namespace Kalvor
