#pragma once
// New project objects holding extrema seismic: a copy of a 2D line whose
// section is a painted image, and a cube whose inlines are painted images,
// stored beside one raw 8-bit file per inline in a folder beside the project.

#include "DBaseRef.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"

#include <QString>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <functional>

namespace Kalvor {

// The folder beside the object's project file for a new object of that name.
QString extremaDirectory(const DBaseRefIFace& object, const QString& name);

// A copy of line named name under parent with the painted image as its
// section and the sample interval divided by f.
DBaseRef<DBaseSeismicLine> addExtremaLine(const DBaseRef<DBaseSeismicLine>& line, const DBaseRefIFace& parent,
                                          const QString& name, vtkImageData* painted, double f);

// Inline k of cube painted; null leaves the inline at 0.
using HuxInlinePainter = std::function<vtkSmartPointer<vtkImageData>(int inlineNo)>;
// Called after each inline with the inline number; false stops the loop.
using HuxInlineProgress = std::function<bool(int inlineNo)>;
// Writes the raw file prefix + k for each inline k painted (skipping those
// for which skip answers true), then adds the cube named name under parent:
// the input's grid with its time step divided by f and the painted samples.
// Throws std::runtime_error when a file cannot be written.
DBaseRef<DBaseSeismicCube> addExtremaCube(const DBaseRef<DBaseSeismicCube>& cube, const DBaseRefIFace& parent,
                                          const QString& name, const QString& filePrefix, double f,
                                          const HuxInlinePainter& paint, const HuxInlineProgress& progress,
                                          const std::function<bool(const QString& file)>& skip = {});

// The painted samples of a raw inline file (samples fastest), as written above.
bool readExtremaInlineFile(const QString& file, std::vector<signed char>& samples);

} // namespace Kalvor
