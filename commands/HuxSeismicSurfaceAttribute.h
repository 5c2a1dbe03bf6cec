#pragma once
// The run of the surface attributes command: one attribute from a bricked
// cube's traces added to every surface of a surface dataset.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "GridData.h"

#include <memory>
#include <vector>

namespace Kalvor {

class CommandSeismicSurfaceAttributes;
class SeismicBrickCubeTraceIterator;

// Adds the command's attribute to every surface of its surface dataset: a
// point array of each surface's grid, the MIN_, MAX_ and AVG_ columns and
// the dataset's ATTRIBUTES entry. Nothing happens without a seismic object.
void executeSeismicSurfaceAttribute(DBaseRef<DBaseSeismicBrickCube> cube, CommandSeismicSurfaceAttributes* command);

// One pass over the cube's traces filling the attribute array of every grid.
// Nodes under no trace, where the surface is undefined, or whose samples lie
// outside the trace keep the fill value (the grid's scalar type maximum).
void computeSurfaceAttributeGrids(DBaseRef<DBaseSeismicBrickCube> cube, SeismicBrickCubeTraceIterator& traces,
                                  CommandSeismicSurfaceAttributes* command,
                                  std::vector<std::unique_ptr<GridData>>& grids);

// The root mean square of the trace in the command's window around t, over
// the samples inside the trace; false when none is.
bool traceWindowRms(const std::vector<float>& trace, const CommandSeismicSurfaceAttributes* command, float t,
                    const double timeRange[3], float& rms);

} // namespace Kalvor
