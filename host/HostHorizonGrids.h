#pragma once
// Interpreted horizons for a project from a synthetic cube's truth: for every
// reflector a grid of times (structured points, "TIME" scalars) in a generic
// folder, as an interpreter's gridded horizons are kept. The grid's nodes lie
// on the map axes over the cube's extent: on the traces of a survey whose
// lines run along the axes, else a line step apart. A node takes the
// reflector's time at the nearest trace and stays a hole (positive infinity)
// off the cube or where the reflector leaves the traces.

#include "DBaseRef.h"

#include <QStringList>
#include <vtkSmartPointer.h>

class vtkStructuredPoints;

namespace Kalvor {

class SeismicCubeGeometry;
class SyntheticTruth;

// Throws std::invalid_argument when the truth does not fit the cube's grid.
vtkSmartPointer<vtkStructuredPoints> horizonGrid(const SeismicCubeGeometry& geometry, const SyntheticTruth& truth,
                                                 std::size_t reflector);

// Writes one grid per reflector, "Horizon 1", "Horizon 2", ..., into the
// folder under the project root (made when missing; grids of the same name
// are replaced) and returns their paths.
QStringList storeHorizonGrids(const DBaseRef<DBaseObject>& cube, const SyntheticTruth& truth, const QString& folder);

} // namespace Kalvor
