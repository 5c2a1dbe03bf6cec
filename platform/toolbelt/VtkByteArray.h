#pragma once
// VTK data sets to and from the bytes stored in the module's blobs.

#include <QByteArray>
#include <vtkDataSet.h>
#include <vtkSmartPointer.h>

#include <string>

namespace Kalvor {

// Binary legacy VTK form of the data set; empty for a null data set. A grid's
// ORIGIN and SPACING are printed so that they read back bit for bit (the
// legacy writer alone keeps 6 digits, which moves a map-coordinate origin by
// metres).
QByteArray vtkDataSetToQByteArray(vtkSmartPointer<vtkDataSet> data);
// The data set those bytes hold; null when the bytes are empty or not a data
// set. Throws std::runtime_error for a legacy header that is damaged.
vtkSmartPointer<vtkDataSet> QByteArrayToVTKDataSet(const QByteArray& bytes);

// The shortest text of the value that reads back as the same double, as the
// grid header above holds it (the default stream form where that is exact).
std::string exactVtkNumber(double value);

} // namespace Kalvor
