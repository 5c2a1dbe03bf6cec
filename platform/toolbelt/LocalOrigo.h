#pragma once
// The local origin of a data set: its point coordinates are relative to it,
// which keeps large map coordinates precise in single-precision points. It is
// kept in the field data as "LocalOrigo"; a data set without one has (0, 0, 0).

class vtkDataSet;

namespace Kalvor {

void getLocalOrigo(vtkDataSet* data, double origo[3]);
void setLocalOrigo(vtkDataSet* data, const double origo[3]);

} // namespace Kalvor
