#pragma once
// VTK data sets to and from the bytes stored in the module's blobs.

#include <QByteArray>
#include <vtkDataSet.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

// Binary legacy VTK form of the data set; empty for a null data set.
QByteArray vtkDataSetToQByteArray(vtkSmartPointer<vtkDataSet> data);
// The data set those bytes hold; null when the bytes are empty or not a data
// set. Throws std::runtime_error for a legacy header that is damaged.
vtkSmartPointer<vtkDataSet> QByteArrayToVTKDataSet(const QByteArray& bytes);

} // namespace Kalvor
