/*
 * Reads the stored bytes of a structured points grid and builds the bytes of the same grid with
 * one float array added or replaced. parse checks the header line by line through a cursor and
 * keeps the offsets of the array count and of each field array's values. withArray then splices by
 * those offsets and leaves the parsed bytes as they are, so it can be called repeatedly, but it
 * needs a parse that returned true. A line that deviates ends parse at once, with the members
 * possibly half filled.
 */
#include "HuxGridBytes.h"

#include "VtkByteArray.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace Kalvor {

namespace {

// Names the writer stores as they are; others it encodes, and the reader
// decodes them, so their bytes cannot be matched here.
bool plainName(const std::string& name)
{
  if (name.empty())
    return false;
  // Bytes above 126 are refused whether char is signed or not: as negative values they fall under
  // 33.
  for (char c : name)
    if (c < 33 || c > 126 || c == '"' || c == '%')
      return false;
  return true;
}

// A cursor over the bytes; it keeps a bare pointer, so the array must outlive it unchanged.
class Lines {
public:
  explicit Lines(const QByteArray& bytes) : m_data(bytes.constData()), m_size(bytes.size()) {}

  // The next line without its newline; false at the end or without a newline.
  bool next(std::string& line)
  {
    const void* end = m_pos < m_size ? std::memchr(m_data + m_pos, '\n', std::size_t(m_size - m_pos)) : nullptr;
    if (!end)
      return false;
    const int stop = int(static_cast<const char*>(end) - m_data);
    line.assign(m_data + m_pos, std::size_t(stop - m_pos));
    m_pos = stop + 1;
    return true;
  }
  bool expect(const char* text)
  {
    std::string line;
    return next(line) && line == text;
  }
  // n bytes of values followed by a newline.
  bool values(long long n, int& at)
  {
    // Values are binary and may hold newline bytes, so the block is measured, not searched: 4
    // points need 16 bytes and the newline, 17 in all.
    if (n < 0 || m_size - m_pos < n + 1 || m_data[m_pos + n] != '\n')
      return false;
    at = m_pos;
    m_pos += int(n) + 1;
    return true;
  }
  int pos() const { return m_pos; }
  bool atEnd() const { return m_pos == m_size; }

private:
  const char* m_data;
  int m_size;
  int m_pos = 0;
};

std::vector<std::string> words(const std::string& line)
{
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    // A single space separates, so a double space inside a line leaves an empty word and the count
    // checks in parse fail.
    const std::size_t j = line.find(' ', i);
    out.push_back(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos)
      break;
    i = j + 1;
  }
  return out;
}

// A number as the writer prints it: read back and printed again it must give
// the same text, or the writer would change it.
bool writerNumber(const std::string& text)
{
  if (text.empty())
    return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size())
    return false;
  return exactVtkNumber(value) == text;
}

bool writerInt(const std::string& text, long long& value)
{
  // Ten characters cannot overflow strtoll; printing the value again refuses forms such as 007 or
  // +7.
  if (text.empty() || text.size() > 10)
    return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return end == text.c_str() + text.size() && std::to_string(value) == text;
}

} // namespace

bool HuxGridBytes::parse(const QByteArray& bytes)
{
  m_bytes = bytes;
  m_fields.clear();
  m_points = 0;
  Lines in(m_bytes);
  if (!in.expect("# vtk DataFile Version 5.1") || !in.expect("vtk output") || !in.expect("BINARY") ||
      !in.expect("DATASET STRUCTURED_POINTS"))
    return false;
  std::string line;
  if (!in.next(line))
    return false;
  std::vector<std::string> w = words(line);
  if (w.size() != 4 || w[0] != "DIMENSIONS")
    return false;
  // Product of the three dimensions: 3 by 2 by 1 gives 6, and POINT_DATA and every field array
  // must count the same 6.
  long long points = 1;
  for (int i = 0; i < 3; ++i) {
    long long d = 0;
    if (!writerInt(w[i + 1], d) || d <= 0)
      return false;
    m_dims[i] = int(d);
    points *= d;
  }
  for (const char* key : {"SPACING", "ORIGIN"}) {
    if (!in.next(line))
      return false;
    w = words(line);
    if (w.size() != 4 || w[0] != key || !writerNumber(w[1]) || !writerNumber(w[2]) || !writerNumber(w[3]))
      return false;
    if (std::strcmp(key, "SPACING") == 0)
      for (int i = 0; i < 3; ++i)
        m_spacing[i] = std::strtod(w[i + 1].c_str(), nullptr);
  }
  if (!in.next(line))
    return false;
  w = words(line);
  long long n = 0;
  if (w.size() != 2 || w[0] != "POINT_DATA" || !writerInt(w[1], n) || n != points)
    return false;
  m_points = points;
  if (!in.next(line))
    return false;
  w = words(line);
  if (w.size() != 3 || w[0] != "SCALARS" || w[2] != "float" || !plainName(w[1]))
    return false;
  m_scalars = w[1];
  int at = 0;
  if (!in.expect("LOOKUP_TABLE default") || !in.values(4 * points, at))
    return false;
  // The other arrays: without them the writer's form of an added one is not
  // taken here.
  const int fieldLine = in.pos();
  if (!in.next(line))
    return false;
  w = words(line);
  long long count = 0;
  if (w.size() != 3 || w[0] != "FIELD" || w[1] != "FieldData" || !writerInt(w[2], count) || count <= 0)
    return false;
  // Offsets of the digits alone, so that withArray can swap them: a field line at offset 200 has
  // its count at 216, and a one-digit count ends at 217.
  m_countBegin = fieldLine + int(std::strlen("FIELD FieldData "));
  m_countEnd = m_countBegin + int(w[2].size());
  m_fieldCount = int(count);
  for (long long k = 0; k < count; ++k) {
    if (!in.next(line))
      return false;
    w = words(line);
    long long components = 0, tuples = 0;
    if (w.size() != 4 || !plainName(w[0]) || !writerInt(w[1], components) || components != 1 ||
        !writerInt(w[2], tuples) || tuples != points || w[3] != "float")
      return false;
    // The reader keeps one array of a name: repeated names change the grid.
    if (w[0] == m_scalars)
      return false;
    for (const Array& a : m_fields)
      if (a.name == w[0])
        return false;
    Array array;
    array.name = w[0];
    if (!in.values(4 * points, array.data))
      return false;
    m_fields.push_back(array);
  }
  // Bytes after the last array are refused, because withArray appends a new array at the very end.
  return in.atEnd();
}

bool HuxGridBytes::withArray(const QByteArray& name, const float* values, QByteArray& out) const
{
  const std::string text = name.toStdString();
  if (m_points <= 0 || !plainName(text) || text == m_scalars)
    return false;
  const std::size_t valueBytes = std::size_t(m_points) * 4;
  for (const Array& a : m_fields)
    if (a.name == text) {
      // A replaced array keeps its place, header and length, so only its values change.
      out.resize(m_bytes.size());
      char* o = out.data();
      std::memcpy(o, m_bytes.constData(), std::size_t(m_bytes.size()));
      // Legacy VTK files hold binary values big-endian; the floats are converted as 32-bit words.
      qToBigEndian<quint32>(values, m_points, o + a.data);
      return true;
    }
  const QByteArray count = QByteArray::number(m_fieldCount + 1);
  const QByteArray header = name + " 1 " + QByteArray::number(m_points) + " float\n";
  // The count may grow by a digit: from 9 to 10 arrays the result gains that byte besides the
  // header, the values and the closing newline.
  const int size = m_bytes.size() - (m_countEnd - m_countBegin) + count.size() + header.size() + int(valueBytes) + 1;
  out.resize(size);
  char* o = out.data();
  const char* in = m_bytes.constData();
  std::memcpy(o, in, std::size_t(m_countBegin));
  o += m_countBegin;
  std::memcpy(o, count.constData(), std::size_t(count.size()));
  o += count.size();
  std::memcpy(o, in + m_countEnd, std::size_t(m_bytes.size() - m_countEnd));
  o += m_bytes.size() - m_countEnd;
  std::memcpy(o, header.constData(), std::size_t(header.size()));
  o += header.size();
  qToBigEndian<quint32>(values, m_points, o);
  o[valueBytes] = '\n';
  return true;
}

} // namespace Kalvor
