#pragma once
// The eighteen attributes of every trackline of a 2D line: the neighbourhood
// grids, the per-trackline values and the cell fields they are stored in.

#include "HuxHorizon.h"
#include "HuxTracklineLine.h"

#include <QList>
#include <QStringList>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <vector>

namespace Kalvor {

class HuxTracklinePolyData;

// Asked now and then with a percentage; false when the user cancelled.
using HuxTracklineProgress = std::function<bool(int percent)>;

// The cell field names and their descriptions, in stored order.
const QStringList& tracklineAttributeNames();
const QStringList& tracklineAttributeDescriptions();

// A grid of traces x samples floats, [trace][sample], zero at start.
struct HuxTracklineGrid {
  HuxTracklineGrid(int traces, int samples)
      : traces(traces), samples(samples), values(std::size_t(traces) * std::size_t(samples), 0.0f)
  {
  }
  float& at(int trace, int sample) { return values[std::size_t(trace) * std::size_t(samples) + std::size_t(sample)]; }
  int traces, samples;
  std::vector<float> values;
};

// Fills density and returns the dip variance of each trackline; empty when
// cancelled.
std::vector<float> tracklineDensityAndDtVariance(const QList<HuxHorizon>& tracklines, int windowWidth,
                                                 int windowHeight, const HuxTracklineLine& line,
                                                 HuxTracklineGrid& density, const HuxTracklineProgress& progress);

// Where the walk over the stored display data stands: its one-point
// tracklines are vertices, numbered before the polylines.
struct HuxTracklineCellCursor {
  explicit HuxTracklineCellCursor(vtkPolyData* source);
  vtkIdType vertex = 0, line = 0;
  vtkIdType vertexEnd = 0, lineEnd = 0;
};

// Appends the trackline's cell, its points copied from the next cell of the
// source (at most as many as the trackline has), and sets its fields.
// Nothing happens for an empty trackline; false when the source has no
// cell left for it.
bool addTracklineAttributes(vtkPolyData* source, HuxTracklineCellCursor& cursor, HuxTracklinePolyData& result,
                            const HuxPointList& points, HuxTracklineGrid& density, const HuxTracklineLine& line,
                            float dtVariance, double onlap, double downToplap);

// "LineMidpoints": the middle point of each result cell of 100 points or
// more, carrying its cell fields as point fields.
vtkSmartPointer<vtkPolyData> lineMidpoints(vtkPolyData* result);

} // namespace Kalvor
