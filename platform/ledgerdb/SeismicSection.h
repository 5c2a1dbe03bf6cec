#pragma once
// Building section images from traces in memory.

#include <QList>

#include <vector>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class SeismicCubeGeometry;

// Samples s0..s1 of each trace. With tracesFirst the traces run along
// dimension 0 and the samples along dimension 1, else the other way round.
// origin and spacing are (time, line) or (line, time) to match. Null for no traces.
vtkSmartPointer<vtkImageData> makeSection(const std::vector<const float*>& traces, int s0, int s1, bool tracesFirst,
                                          double firstLine, double lineStep, double firstTime, double timeStep);

// The sample indices of the cube's time axis inside [tmin, tmax]; false when none.
bool sampleWindow(const SeismicCubeGeometry& geometry, double tmin, double tmax, int& s0, int& s1);

// The sample index nearest to time; -1 outside the cube's time axis.
int nearestSample(const SeismicCubeGeometry& geometry, double time);

// An empty time slice image of the geometry's inlines and crosslines at the
// sample's time (crosslines along dimension 0); its float scalars are filled by the caller.
vtkSmartPointer<vtkImageData> makeTimeslice(const SeismicCubeGeometry& geometry, int sample, float** values);

// The lines first..last (either order) by step that lie on the axis range[3].
std::vector<int> linesInWindow(const int range[3], int first, int last, int step);

// Amplitudes of an inline section (samples along dimension 0, the cube's
// crosslines along dimension 1) at (crossline, time) pairs. A crossline off
// the grid takes the nearest trace, a time outside the trace the nearest end
// sample; interpolate reads linearly between the two samples around a time,
// else the nearest sample. False (values untouched) for a null section or
// lists of unequal length.
bool sectionAmplitudes(vtkImageData* section, const QList<int>& crosslines,
                       const QList<double>& times, QList<float>& values, bool interpolate);

} // namespace Kalvor
