#pragma once
// Display helpers of the host: image nodes as a triangulated surface, any data
// set as poly data for display, and the host's standard colour table.

#include <vtkSmartPointer.h>

class vtkDataSet;
class vtkImageData;
class vtkLookupTable;
class vtkPolyData;

namespace Kalvor {

// The image's nodes as points placed from the given origin with the image's
// spacing, two triangles per cell of its first two non-flat axes, with the
// image's point arrays. Null for a null image.
vtkSmartPointer<vtkPolyData> triangulateImage2(vtkImageData* image, const double origin[3]);

// Poly data as it is, images triangulated, other data sets as their surface.
vtkSmartPointer<vtkPolyData> polyDataForDisplay(vtkDataSet* data);

// Turns (x, y) about (cx, cy) by degrees, counter-clockwise.
void rotatePointZ(double& x, double& y, double cx, double cy, double degrees);

// The host's current standard lookup table (blue to red over 256 entries).
vtkLookupTable* getActiveStandardLookupTable();

} // namespace Kalvor
