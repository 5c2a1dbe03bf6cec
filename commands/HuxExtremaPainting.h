#pragma once
// Extrema seismic: horizons painted as quadratic bumps into 8-bit samples.
// Peaks are positive (100), troughs negative (-100), picks of the opposite
// polarity +-126, the amplitude variants take the pick's amplitude, scaled
// into -126..126 where the input does not fit; every other sample is 0.
//
// Images have dimensions (output samples, traces, 1) and VTK_CHAR scalars,
// sample index fastest. With a Z multiplication f a trace of n input samples
// gets (int)(n * f - (f - 1)) output samples; input position p is output
// position p * f.

#include "HuxBrickTracking.h"

#include <QFileDevice>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <vector>

namespace Kalvor {

// One output brick of a bricked cube: its key and m * m * m samples (inline
// slowest, then crossline, then sample), border included.
struct HuxOutputBrick {
  unsigned key = 0;
  std::vector<std::int8_t> samples;
};

// Output samples of a trace of n input samples at Z multiplication f.
int extremaOutputSamples(int n, double f);

vtkSmartPointer<vtkImageData> paintExtremaFromSection(vtkSmartPointer<vtkImageData> section, double width, double f);

// Either poly data may be null. Trace index = ((int)TraceNo-or-SP - firstTrace) / traceStep.
vtkSmartPointer<vtkImageData> paintExtremaFromPicks(vtkSmartPointer<vtkImageData> section,
                                                    vtkSmartPointer<vtkPolyData> troughs,
                                                    vtkSmartPointer<vtkPolyData> peaks, double width, double f,
                                                    double timeOrigin, double timeStep, int firstTrace, int traceStep);

// The files hold the horizons as VTK data; a file that is not open is skipped.
vtkSmartPointer<vtkImageData> paintExtremaFromTrackingFiles(vtkSmartPointer<vtkImageData> section, QFileDevice& troughs,
                                                            QFileDevice& peaks, double width, double f,
                                                            double timeOrigin, double timeStep, int firstTrace,
                                                            int traceStep);
vtkSmartPointer<vtkImageData> paintAmplitudesFromTrackingFiles(vtkSmartPointer<vtkImageData> section,
                                                               QFileDevice& troughs, QFileDevice& peaks, double width,
                                                               double f, double timeOrigin, double timeStep,
                                                               int firstTrace, int traceStep);

// Paints the horizons of one input brick into the f output bricks that split
// it in time (f = bricks.size()). Ranges are (first, last, step); the brick
// position is (time, crossline, inline) in bricks; m is the brick size and o
// its border. Horizons without points are skipped.
void paintExtremaIntoBricks(bool troughs, const HuxBrickTracking& tracking, double width, const int inlineRange[3],
                            const int crosslineRange[3], const double timeRange[3], const float amplitudeRange[2],
                            int m, int o, const unsigned brickPosition[3], std::vector<HuxOutputBrick>& bricks);
void paintAmplitudesIntoBricks(bool troughs, bool scale, const HuxBrickTracking& tracking, double width,
                               const int inlineRange[3], const int crosslineRange[3], const double timeRange[3],
                               const float amplitudeRange[2], int m, int o, const unsigned brickPosition[3],
                               std::vector<HuxOutputBrick>& bricks);

} // namespace Kalvor
