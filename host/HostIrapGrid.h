#pragma once
// The host's Irap binary grid files (command "sto gri PATH"): big-endian
// records, each framed by its byte count: a header of 8 words (-996, ny,
// xinc, yinc, xmin, xmax, ymin, ymax), one of 4 (nx, rotation in degrees,
// x and y of the rotation origin), one of 7 zero words, then one record
// per row of nx float values, x fastest and rows from ymin up; undefined
// nodes hold 9999900.

#include <QString>

class vtkImageData;

namespace Kalvor {

constexpr float IrapUndefined = 9999900.0f;

// Writes the grid's active scalars; the rotation comes from the field array
// "ROTATION_ANGLE_DEGREES" when the grid carries it. Throws
// std::runtime_error when the file cannot be written or there are no scalars.
void writeIrapBinaryGrid(vtkImageData* grid, const QString& path);

} // namespace Kalvor
