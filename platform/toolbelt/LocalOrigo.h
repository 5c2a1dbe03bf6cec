#pragma once
// The local origin of a data set: large map coordinates are kept as an origin
// plus small point coordinates, so that float points keep their precision. The
// origin travels with the data set in its field data, also through byte arrays.

class vtkDataSet;

namespace Kalvor {

bool hasLocalOrigo(vtkDataSet* data);
// Fills origo with the stored origin, or with zeros when there is none; returns
// whether one was stored.
bool getLocalOrigo(vtkDataSet* data, double origo[3]);
void setLocalOrigo(vtkDataSet* data, const double origo[3]);

} // namespace Kalvor
