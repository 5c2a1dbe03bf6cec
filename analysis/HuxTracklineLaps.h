#pragma once
// How tracklines end against each other on a 2D line: the end points with
// their extrapolated tangents, and the onlap and down-/top-lap sums that the
// rays from those ends leave on the tracklines they hit.

#include "HuxHorizon.h"
#include "HuxTracklineLine.h"

#include <QList>
#include <QString>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <utility>
#include <vector>

namespace Kalvor {

using HuxShowDataSet = std::function<void(const QString& name, vtkPolyData* data)>;

// ("EndPointVectors", "EndPoints") for the tracklines of at least
// minSizeEndpointLine points; the tangent offset is held inside each
// trackline.
std::pair<vtkSmartPointer<vtkPolyData>, vtkSmartPointer<vtkPolyData>>
tracklineEndPoints(const HuxTracklineLine& line, const QList<HuxHorizon>& tracklines, int minSizeEndpointLine,
                   int endpointTangentLength);

// One sum per trackline: the fourth roots of the crossing angles of the
// onlap (downToplap false) or down-/top-lap hits it receives. The accepted
// crossings are shown through show when it is set.
void tracklineLapAttribute(const HuxTracklineLine& line, const QList<HuxHorizon>& tracklines,
                           vtkPolyData* endPoints, std::vector<double>& values, int minSizeIntersectedLine,
                           double maxDist, int intersectionTangentLength, bool downToplap,
                           const HuxShowDataSet& show = {});

} // namespace Kalvor
