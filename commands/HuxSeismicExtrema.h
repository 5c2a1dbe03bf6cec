#pragma once
// The runs of the extrema and horizons commands.

#include "DBaseRef.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseVTKDataSet.h"
#include "Extrema.h"

#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace Kalvor {

class CommandSeismicExtrema;
class CommandSeismicHorizons;

// The GeoTime value of a maximum without a GeoTime cube: the host's undefined value.
constexpr float HuxUndefinedGeoTime = 1.0e38f;

struct HuxTraceMaximum {
  float time = 0.0f;
  float amplitude = 0.0f;
  double position = 0.0; // refined sample position
};

// The maxima of one trace, refined by the parabola through the sample before,
// the maximum and the sample after (a plateau within 1e-6 is skipped over).
// Neither the first nor the last sample is ever a maximum.
void findTraceMaxima(const float* samples, int n, double tStart, double tStep, std::vector<HuxTraceMaximum>& out);

// Finds the maxima of every trace of the cube and stores them as a new poly
// data object under the command's result folder: one poly vertex cell per
// trace, one point per maximum at the trace's map position and its time, the
// point fields "AMPLITUDE" and "GeoTime", and the field data "nInl" and "nCrl".
// Nothing happens when the command's result folder text is empty. The result
// folder is the command's reference, else the folder its text names.
void generateSeismicExtrema(DBaseRef<DBaseSeismicBrickCube> cube, CommandSeismicExtrema* command);

// The poly data of the extrema run: the cube's maxima with their GeoTime
// values from the GeoTime cube when one is given.
vtkSmartPointer<vtkPolyData> seismicExtremaPolyData(DBaseRef<DBaseSeismicBrickCube> cube,
                                                    const DBaseRef<DBaseObject>& geoTime);

// Fills grid (nInl x nCrl x nT floats, sample fastest) with the GeoTime cube's
// traces over the input cube's line ranges.
void readGeoTimeTraces(DBaseRef<DBaseSeismicBrickCube> geoTime, const int inlineRange[3], const int crosslineRange[3],
                       int nT, float* grid);

// Groups the points of a poly data object's cells into a grid of extremum
// lists, row and column from the cell number (rows of the data's "nCrl"
// cells), and hands them to calculateSeismicHorizons.
void collectHorizonExtrema(DBaseRef<DBaseVTKDataSet> dataSet, CommandSeismicHorizons* command);

// The horizon calculation; it does nothing.
void calculateSeismicHorizons(std::vector<Extrema>* grid, int rows, int columns, CommandSeismicHorizons* command);
// The GeoTime calculation; it does nothing.
void calculateGeoTime(const float* a, const float* b, float* c, float* d, int n0, int n1, int n2);

} // namespace Kalvor
