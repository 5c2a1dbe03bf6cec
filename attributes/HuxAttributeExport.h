#pragma once
// The attribute dialog's two exports: a slice's or cube's samples as a raw
// binary "*.s" file and a slice's tracklines as a "*.trl" text file.
// Both throw std::runtime_error when the file cannot be written.

#include <QList>
#include <QString>

class vtkImageData;

namespace Kalvor {

class HuxHorizon;

// Three int32 sizes, then size1 x size2 x size3 float32 samples in the
// image's point order, little-endian. Scalars of any type are converted.
void writeSeismicFile(vtkImageData* image, int size1, int size2, int size3, const QString& fileName);

// Per trackline its point count, then per point its crossline number, its
// sample index (time - firstTime) / sampleInterval and its amplitude, one
// value per line.
void writeTracklineFile(const QList<HuxHorizon>& lines, const QString& fileName, double firstTime,
                        double sampleInterval);

} // namespace Kalvor
