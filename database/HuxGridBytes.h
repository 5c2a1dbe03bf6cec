#pragma once
// The stored bytes of a surface grid (VTK_DATA) read and extended without a
// VTK round trip. Only the exact form the VTK writer gives for a structured
// points grid with float scalars and single-component float arrays is taken;
// anything else is refused, and the caller goes through VTK instead.

#include <QByteArray>

#include <string>
#include <vector>

namespace Kalvor {

class HuxGridBytes {
public:
  // False when the bytes are not in the form described above.
  bool parse(const QByteArray& bytes);
  const QByteArray& bytes() const { return m_bytes; }
  const int* dimensions() const { return m_dims; }
  long long pointCount() const { return m_points; }
  const double* spacing() const { return m_spacing; }
  // The bytes the VTK writer gives for the grid once a float array of that
  // name is added (replacing an array of that name); false when that cannot
  // be told without VTK. values holds pointCount() floats. out's buffer is
  // reused.
  bool withArray(const QByteArray& name, const float* values, QByteArray& out) const;

private:
  struct Array {
    std::string name;
    int data = 0; // offset of the array's values
  };

  QByteArray m_bytes;
  int m_dims[3] = {0, 0, 0};
  double m_spacing[3] = {0.0, 0.0, 0.0};
  long long m_points = 0;
  std::string m_scalars;
  int m_countBegin = 0, m_countEnd = 0; // the digits of "FIELD FieldData n"
  int m_fieldCount = 0;
  std::vector<Array> m_fields;
};

} // namespace Kalvor
