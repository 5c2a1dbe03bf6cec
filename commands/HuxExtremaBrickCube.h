#pragma once
// Extrema seismic of a bricked cube: each defined input brick is tracked
// inline by inline and its horizons painted into the f output bricks that
// split it in time; the result is an 8-bit "cube.kvf" in which samples that
// no defined input brick covers are 127.

#include "HuxTrackingSettings.h"

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"

#include <QString>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>

namespace Kalvor {

// The eight corners of the grid joined as top, bottom and two side loops.
vtkSmartPointer<vtkPolyData> extremaCubeOutline(const SeismicCubeGeometry& geometry);

struct HuxExtremaBrickOptions {
  HuxTrackingSettings tracking;
  int zMultiplication = 1;
  int reflectorWidth = 5;
  bool generateAmplitudes = false;
};

// Writes the file at path and adds the new bricked cube named name under
// folder (grid of the input with the time step divided by f, amplitude range
// -126..126, an outline child). progress gets 0..100 per written part.
// Throws std::runtime_error when the input cannot be read or the file written.
DBaseRef<DBaseSeismicBrickCube> writeHuxBrickCube(const DBaseRef<DBaseSeismicBrickCube>& cube,
                                                  const DBaseRefIFace& folder, const QString& name,
                                                  const QString& path, const HuxExtremaBrickOptions& options,
                                                  const std::function<void(int percent)>& progress);

} // namespace Kalvor
