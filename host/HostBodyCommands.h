#pragma once
// The host's body building from the active data set's points:
//   cub count NX NY NZ   count the points into a cube of NX x NY x NZ cells
//                        over the points' bounds (or the corners GetTwoPoints
//                        left); the count image becomes the active data set
//   cub remove N         clear every counted cell with at least N empty cells
//                        among its 26 neighbours; from 13 up the outside of
//                        the cube counts as empty, below 13 only cells inside
//   c3d sav bsu eli M    the isosurface around the counted cells, bodies of
//                        fewer than M counted points left out; kept as "c3d0"
//   filt smo             one windowed-sinc smoothing pass of the active surface
//   mak sca              normals and a "Z" point scalar on the active surface
//   poi map              the counted cells' centres as points, kept and shown
//                        as "pointmap"
// Each command throws std::runtime_error with a message on bad words or
// missing data.

#include <QStringList>

namespace Kalvor {

void hostCubeCommand(const QStringList& words);
void hostC3dCommand(const QStringList& words);
void hostFilterCommand(const QStringList& words);
void hostMakeCommand(const QStringList& words);
void hostPointsCommand(const QStringList& words);

} // namespace Kalvor
