/*
 * Writes samples and tracklines through a QSaveFile, which puts the target in place only at
 * commit. Both writers check their input before opening the file and test the stream status before
 * committing. A failure throws, and the uncommitted temporary file is then dropped.
 */
#include "HuxAttributeExport.h"

#include "HuxHorizon.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

[[noreturn]] void fail(const QString& what, const QString& fileName, const QString& reason)
{
  // The multi-argument arg() fills all places in one pass, so a "%1" inside a file name is not
  // taken for a placeholder.
  throw std::runtime_error(QStringLiteral("%1 \"%2\": %3").arg(what, fileName, reason).toStdString());
}

} // namespace

void writeSeismicFile(vtkImageData* image, int size1, int size2, int size3, const QString& fileName)
{
  vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
  if (!scalars)
    throw std::runtime_error("The seismic object has no samples to export.");
  // Widened before multiplying: 2000 x 2000 x 1000 samples would overflow an int.
  const qint64 count = qint64(size1) * size2 * size3;
  // Two negative sizes would give a positive product, so the signs are tested separately.
  if (size1 < 0 || size2 < 0 || size3 < 0 || count > scalars->GetNumberOfTuples())
    throw std::runtime_error("The seismic object holds fewer samples than its dimensions say.");
  // Written whole or not at all: a failed write leaves no half file behind.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    fail(QStringLiteral("Cannot write"), fileName, file.errorString());
  QDataStream out(&file);
  out.setByteOrder(QDataStream::LittleEndian);
  // By default a QDataStream writes a float as 8 bytes; with this, 10 x 20 x 30 samples make 12 +
  // 6000 x 4 = 24012 bytes.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << qint32(size1) << qint32(size2) << qint32(size3);
  for (vtkIdType i = 0; i < count; ++i)
    out << float(scalars->GetComponent(i, 0));
  if (out.status() != QDataStream::Ok || !file.commit())
    fail(QStringLiteral("Cannot write"), fileName, file.errorString());
}

void writeTracklineFile(const QList<HuxHorizon>& lines, const QString& fileName, double firstTime,
                        double sampleInterval)
{
  if (!(sampleInterval > 0.0))
    throw std::runtime_error("The line has no sample interval: its tracklines cannot be exported.");
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    fail(QStringLiteral("Cannot write"), fileName, file.errorString());
  QTextStream out(&file);
  for (const HuxHorizon& line : lines) {
    out << line.size() << '\n';
    for (const HuxPoint& point : line.points())
      out << point.crossline() << '\n'
          << (point.time() - firstTime) / sampleInterval << '\n'
          << point.amplitude() << '\n';
  }
  // Moves the buffered text into the file; the status test and the commit would otherwise miss it.
  out.flush();
  if (out.status() != QTextStream::Ok || !file.commit())
    fail(QStringLiteral("Cannot write"), fileName, file.errorString());
}

} // namespace Kalvor
