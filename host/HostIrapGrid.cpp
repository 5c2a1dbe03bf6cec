/*
 * Writes a regular grid to disk as framed binary records. The function takes values and geometry
 * from the image, then sends headers and rows through a RecordWriter over one big-endian stream.
 * Records must be begun, filled and ended in turn, since the writer remembers a single word count.
 */
#include "HostIrapGrid.h"

#include "UndefinedValue.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

// One record: its byte count, the words, the byte count again.
class RecordWriter {
public:
  explicit RecordWriter(QDataStream& out) : m_out(out) {}
  // Both put() overloads write four bytes, so begin(8) announces 32. Nothing counts the words put:
  // the caller must put exactly as many as announced.
  void begin(int words) { m_out << qint32(words * 4); m_words = words; }
  void end() { m_out << qint32(m_words * 4); }
  void put(qint32 value) { m_out << value; }
  void put(float value) { m_out << value; }

private:
  QDataStream& m_out;
  int m_words = 0;
};

} // namespace

void writeIrapBinaryGrid(vtkImageData* grid, const QString& path)
{
  vtkDataArray* values = grid ? grid->GetPointData()->GetScalars() : nullptr;
  if (!values)
    throw std::runtime_error("sto gri: the active data set has no grid values");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("sto gri: cannot write \"" + path.toStdString() + "\"");
  QDataStream out(&file);
  out.setByteOrder(QDataStream::BigEndian);
  // Without this QDataStream would write a float as eight bytes and the byte counts would no
  // longer match.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);

  int dims[3];
  double spacing[3];
  double origin[3];
  grid->GetDimensions(dims);
  grid->GetSpacing(spacing);
  grid->GetOrigin(origin);
  double rotation = 0.0;
  if (vtkDataArray* angle = grid->GetFieldData()->GetArray("ROTATION_ANGLE_DEGREES"))
    if (angle->GetNumberOfTuples() > 0)
      rotation = angle->GetComponent(0, 0);
  const int nx = dims[0];
  const int ny = dims[1];

  RecordWriter record(out);
  record.begin(8);
  record.put(qint32(-996));
  record.put(qint32(ny));
  record.put(float(spacing[0]));
  record.put(float(spacing[1]));
  record.put(float(origin[0]));
  // The maximum is the last node, not one step beyond: 101 nodes 25 apart from 1000 end at 1000 +
  // 100 * 25 = 3500.
  record.put(float(origin[0] + (nx - 1) * spacing[0]));
  record.put(float(origin[1]));
  record.put(float(origin[1] + (ny - 1) * spacing[1]));
  record.end();
  record.begin(4);
  record.put(qint32(nx));
  record.put(float(rotation));
  record.put(float(origin[0]));
  record.put(float(origin[1]));
  record.end();
  record.begin(7);
  for (int i = 0; i < 7; ++i)
    record.put(qint32(0));
  record.end();
  for (int j = 0; j < ny; ++j) {
    record.begin(nx);
    for (int i = 0; i < nx; ++i) {
      // Points run x fastest: with nx = 5, j = 2 and i = 3 give point 13. The index stays within
      // the first layer of the image.
      const double value = values->GetComponent(vtkIdType(j) * nx + i, 0);
      record.put(isUndefined(value) ? IrapUndefined : float(value));
    }
    record.end();
  }
  // The stream keeps its first error, so one check covers the records; flush() brings out a
  // failure of data still buffered.
  if (out.status() != QDataStream::Ok || !file.flush())
    throw std::runtime_error("sto gri: cannot write \"" + path.toStdString() + "\"");
}

} // namespace Kalvor
