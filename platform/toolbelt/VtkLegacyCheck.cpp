/*
 * Walks the bytes of a binary legacy VTK file without building a data set, checking that the
 * counts in its lines are in range and that the values they announce are present. Cursor moves
 * over the bytes; Reading interprets them, with read taking the header and the sections and
 * handing the nested parts to field, attributes and cells. Order matters, because the sizes given
 * by POINT_DATA and CELL_DATA are compared with the points and cells counted so far. The first
 * reason passed to fail is the text that vtkLegacyDamage returns.
 */
#include "VtkLegacyCheck.h"

#include <QList>

#include <algorithm>
#include <cstdint>

namespace Kalvor {

namespace {

// Upper limit for a single count, 2^31. It keeps the products formed below within 64 bits: two
// dimensions at the limit give 2^62.
constexpr std::int64_t MaxCount = std::int64_t(1) << 31;

// A read position over bytes owned by the caller, which must outlive the cursor. The position can
// stand one past the end after a last line without a newline, so the end tests use >= and not ==.
class Cursor {
public:
  explicit Cursor(const QByteArray& bytes) : m_bytes(bytes) {}

  bool atEnd()
  {
    skipSpace();
    return m_at >= m_bytes.size();
  }
  // The next line's words; false at the end.
  bool line(QList<QByteArray>& words)
  {
    // Binary values are followed by a line break before the next keyword, so leading space is
    // passed over here, not after a line.
    skipSpace();
    if (m_at >= m_bytes.size())
      return false;
    int end = m_bytes.indexOf('\n', m_at);
    if (end < 0)
      end = m_bytes.size();
    // split gives at least one word, even for an empty text, which lets callers read the first
    // word without a size test.
    words = m_bytes.mid(m_at, end - m_at).simplified().split(' ');
    // Stops right behind the newline and skips nothing more: binary values may start here, and
    // their first byte can look like a space.
    m_at = end + 1;
    return true;
  }
  // A line with its words as they stand (the file's first lines).
  QByteArray rawLine()
  {
    int end = m_bytes.indexOf('\n', m_at);
    if (end < 0)
      end = m_bytes.size();
    const QByteArray text = m_bytes.mid(m_at, end - m_at);
    m_at = end + 1;
    return text;
  }
  bool peek(unsigned char& c) const
  {
    if (m_at >= m_bytes.size())
      return false;
    c = static_cast<unsigned char>(m_bytes[m_at]);
    return true;
  }
  bool take(int n, QByteArray& out)
  {
    if (n > m_bytes.size() - m_at)
      return false;
    out = m_bytes.mid(m_at, n);
    m_at += n;
    return true;
  }
  bool skip(std::int64_t n)
  {
    // Compares n with the bytes that remain instead of adding it to the position, so a huge n
    // cannot overflow. Once it has passed, n also fits the int below.
    if (n < 0 || n > std::int64_t(m_bytes.size()) - m_at)
      return false;
    m_at += int(n);
    return true;
  }
  // A METADATA block after an array: its lines up to an empty one.
  void skipMetadata()
  {
    // Without a METADATA block the position goes back to where it was. A block that has no closing
    // empty line runs to the end of the bytes.
    const int saved = m_at;
    skipSpace();
    if (!m_bytes.mid(m_at).startsWith("METADATA")) {
      m_at = saved;
      return;
    }
    for (;;) {
      const int end = m_bytes.indexOf('\n', m_at);
      if (end < 0) {
        m_at = m_bytes.size();
        return;
      }
      const bool empty = m_bytes.mid(m_at, end - m_at).trimmed().isEmpty();
      m_at = end + 1;
      if (empty)
        return;
    }
  }

private:
  void skipSpace()
  {
    while (m_at < m_bytes.size() && (m_bytes[m_at] == ' ' || m_bytes[m_at] == '\n' || m_bytes[m_at] == '\r' ||
                                     m_bytes[m_at] == '\t'))
      ++m_at;
  }

  const QByteArray& m_bytes;
  int m_at = 0;
};

// Bytes of one value of a legacy type name; 0 for a name the module never writes.
int typeSize(const QByteArray& type)
{
  const QByteArray t = type.toLower();
  if (t == "unsigned_char" || t == "char" || t == "signed_char")
    return 1;
  if (t == "short" || t == "unsigned_short")
    return 2;
  if (t == "int" || t == "unsigned_int" || t == "float")
    return 4;
  if (t == "long" || t == "unsigned_long" || t == "double" || t == "vtkidtype" || t == "vtktypeint64" ||
      t == "vtktypeuint64")
    return 8;
  return 0;
}

// Parses a whole word as a count from minimum to MaxCount inclusive. Text that is not a number
// fails, as does a negative value under the default minimum; dimensions and component counts pass
// 1 to refuse zero as well.
bool count(const QByteArray& word, std::int64_t& value, std::int64_t minimum = 0)
{
  bool ok = false;
  value = word.toLongLong(&ok);
  return ok && value >= minimum && value <= MaxCount;
}

bool number(const QByteArray& word)
{
  bool ok = false;
  word.toDouble(&ok);
  return ok;
}

// The state of one pass over the bytes. version5 selects the layout of cell arrays, and damage
// stays empty until fail is called.
struct Reading {
  Cursor cursor;
  bool version5 = true;
  QString damage;
  explicit Reading(const QByteArray& bytes) : cursor(bytes) {}

  // Returns false so that callers can fail and return in one statement. Only the first reason is
  // kept: when payload reports that VECTORS holds more values than the bytes, the general "VECTORS
  // line" added by attributes does not replace it.
  bool fail(const QString& why)
  {
    if (damage.isEmpty())
      damage = why;
    return false;
  }
  // n values of type after the line just read.
  bool payload(std::int64_t n, const QByteArray& type, const QByteArray& what)
  {
    const QByteArray t = type.toLower();
    if (t == "string" || t == "utf8_string")
      return strings(n, what);
    // Bits are packed eight to a byte and rounded up: 10 values take (10 + 7) / 8 = 2 bytes.
    if (t == "bit")
      return n <= MaxCount && cursor.skip((n + 7) / 8) ? true : fail(QStringLiteral("%1 holds more bits than the bytes").arg(QString::fromLatin1(what)));
    const int size = typeSize(type);
    if (size == 0)
      return fail(QStringLiteral("%1 has the unknown type %2").arg(QString::fromLatin1(what), QString::fromLatin1(type)));
    // n is limited before it is multiplied by the size, which is at most 8. For example, 1000
    // floats must leave 4000 bytes to skip.
    if (n > MaxCount || !cursor.skip(n * size))
      return fail(QStringLiteral("%1 holds more values than the bytes").arg(QString::fromLatin1(what)));
    return true;
  }
  // n strings, each led by its length in 1, 2, 4 or 8 big-endian bytes whose
  // top two bits say which.
  bool strings(std::int64_t n, const QByteArray& what)
  {
    if (n > MaxCount)
      return fail(QStringLiteral("%1 holds too many strings").arg(QString::fromLatin1(what)));
    for (std::int64_t i = 0; i < n; ++i) {
      unsigned char first = 0;
      // Only peeks, because the byte that tells the width of the length is itself part of the
      // length.
      if (!cursor.peek(first))
        return fail(QStringLiteral("%1 ends early").arg(QString::fromLatin1(what)));
      // A first byte of 0xC5 has top bits 3, so the length is that one byte, 5 after masking. The
      // bytes 0x81 0x2C have top bits 2, so two bytes are read and 0x812C & 0x3FFF gives 300.
      const int header = first >> 6 == 3 ? 1 : first >> 6 == 2 ? 2 : first >> 6 == 1 ? 4 : 8;
      std::uint64_t length = 0;
      QByteArray lead;
      if (!cursor.take(header, lead))
        return fail(QStringLiteral("%1 ends early").arg(QString::fromLatin1(what)));
      for (int k = 0; k < header; ++k)
        length = (length << 8) | static_cast<unsigned char>(lead[k]);
      length &= header == 1 ? 0x3Fu : header == 2 ? 0x3FFFu : header == 4 ? 0x3FFFFFFFu : ~std::uint64_t(0) >> 2;
      // The length can have up to 62 bits, so it is compared with MaxCount while still unsigned,
      // before the cast.
      if (length > std::uint64_t(MaxCount) || !cursor.skip(std::int64_t(length)))
        return fail(QStringLiteral("%1 holds a string longer than the bytes").arg(QString::fromLatin1(what)));
    }
    return true;
  }
  // A FIELD block of k arrays whose tuples are free (field data) or must be tuples.
  bool field(const QList<QByteArray>& head, std::int64_t tuples)
  {
    std::int64_t arrays = 0;
    if (head.size() != 3 || !count(head[2], arrays))
      return fail(QStringLiteral("FIELD line %1").arg(QString::fromLatin1(head.join(' '))));
    for (std::int64_t a = 0; a < arrays; ++a) {
      QList<QByteArray> w;
      std::int64_t components = 0, n = 0;
      if (!cursor.line(w))
        return fail(QStringLiteral("FIELD ends early"));
      // A null array is this single word, with no values behind it.
      if (w.size() == 1 && w[0] == "NULL_ARRAY")
        continue;
      // The line is name, components, tuples, type. A negative tuples argument turns off the
      // comparison with the expected number.
      if (w.size() != 4 || !count(w[1], components, 1) || !count(w[2], n) || (tuples >= 0 && n != tuples))
        return fail(QStringLiteral("array line %1").arg(QString::fromLatin1(w.join(' '))));
      if (components > 65536 || !payload(components * n, w[3], w[0]))
        return false;
      cursor.skipMetadata();
    }
    return true;
  }
  // The attributes of POINT_DATA or CELL_DATA n, up to the next section.
  bool attributes(std::int64_t n, QList<QByteArray>& next)
  {
    next.clear();
    for (;;) {
      if (!cursor.line(next))
        return true;
      const QByteArray key = next[0].toUpper();
      if (key == "POINT_DATA" || key == "CELL_DATA")
        return true;
      if (key == "SCALARS") {
        // The component count is optional in a SCALARS line and defaults to 1; more than 4 is
        // refused.
        std::int64_t components = 1;
        if (next.size() < 3 || next.size() > 4 || (next.size() == 4 && !count(next[3], components, 1)) ||
            components > 4)
          return fail(QStringLiteral("SCALARS line %1").arg(QString::fromLatin1(next.join(' '))));
        const QByteArray type = next[2];
        QList<QByteArray> table;
        // The LOOKUP_TABLE line stands between the SCALARS line and its values, so it has to be
        // read before payload.
        if (!cursor.line(table) || table.size() != 2 || table[0].toUpper() != "LOOKUP_TABLE")
          return fail(QStringLiteral("SCALARS without LOOKUP_TABLE"));
        if (!payload(n * components, type, "SCALARS"))
          return false;
      } else if (key == "VECTORS" || key == "NORMALS") {
        if (next.size() != 3 || !payload(n * 3, next[2], key))
          return fail(QStringLiteral("%1 line").arg(QString::fromLatin1(key)));
      } else if (key == "TENSORS") {
        if (next.size() != 3 || !payload(n * 9, next[2], key))
          return fail(QStringLiteral("TENSORS line"));
      } else if (key == "TEXTURE_COORDINATES") {
        std::int64_t dim = 0;
        if (next.size() != 4 || !count(next[2], dim, 1) || dim > 3 || !payload(n * dim, next[3], key))
          return fail(QStringLiteral("TEXTURE_COORDINATES line"));
      } else if (key == "GLOBAL_IDS" || key == "PEDIGREE_IDS") {
        if (next.size() != 3 || !payload(n, next[2], key))
          return fail(QStringLiteral("%1 line").arg(QString::fromLatin1(key)));
      } else if (key == "FIELD") {
        if (!field(next, n))
          return false;
        // field has already skipped the metadata after each of its arrays, so the common skip
        // below is passed by.
        continue;
      } else {
        return fail(QStringLiteral("unknown section %1").arg(QString::fromLatin1(next[0])));
      }
      cursor.skipMetadata();
    }
  }
  // A cell array line of poly data: its offsets and connectivity.
  bool cells(const QList<QByteArray>& head, std::int64_t& cellCount)
  {
    std::int64_t a = 0, b = 0;
    if (head.size() != 3 || !count(head[1], a) || !count(head[2], b))
      return fail(QStringLiteral("%1 line").arg(QString::fromLatin1(head[0])));
    // The older layout is one run of ints in which each cell is led by its point count: two
    // triangles give a = 2 and b = 8, that is 32 bytes.
    if (!version5) {
      cellCount += a;
      return payload(b, "int", head[0]);
    }
    QList<QByteArray> w;
    if (!cursor.line(w) || w.size() != 2 || w[0] != "OFFSETS" || !payload(a, w[1], "OFFSETS"))
      return fail(QStringLiteral("%1 without OFFSETS").arg(QString::fromLatin1(head[0])));
    if (!cursor.line(w) || w.size() != 2 || w[0] != "CONNECTIVITY" || !payload(b, w[1], "CONNECTIVITY"))
      return fail(QStringLiteral("%1 without CONNECTIVITY").arg(QString::fromLatin1(head[0])));
    // Here a counts offsets, one more than the cells: offsets 0, 3, 6 mean two cells. An empty
    // array may have no offsets at all, which must not count as -1.
    cellCount += a > 0 ? a - 1 : 0;
    return true;
  }

  bool read()
  {
    // The first three lines are read raw because line() skips blank lines, and an empty title
    // would then shift the ones after it.
    const QByteArray magic = cursor.rawLine();
    if (!magic.startsWith("# vtk DataFile Version "))
      return fail(QStringLiteral("no legacy header"));
    // 23 is the length of the prefix tested above. A version that does not parse becomes 0 and so
    // takes the older cell layout.
    version5 = magic.mid(23).trimmed().toDouble() >= 5.0;
    cursor.rawLine(); // the title
    if (cursor.rawLine().trimmed().toUpper() != "BINARY")
      return fail(QStringLiteral("not binary"));
    QList<QByteArray> w;
    if (!cursor.line(w) || w.size() != 2 || w[0].toUpper() != "DATASET")
      return fail(QStringLiteral("no DATASET line"));
    const QByteArray kind = w[1].toUpper();
    std::int64_t points = -1, cellCount = 0;
    bool dimensions = false;
    if (kind != "STRUCTURED_POINTS" && kind != "POLYDATA")
      return fail(QStringLiteral("data set kind %1").arg(QString::fromLatin1(w[1])));
    QList<QByteArray> next;
    // Set when attributes has already read the next section's line, so the loop must handle that
    // line before fetching another.
    bool pending = false;
    for (;;) {
      if (!pending && !cursor.line(next))
        break;
      pending = false;
      const QByteArray key = next[0].toUpper();
      if (key == "DIMENSIONS" && kind == "STRUCTURED_POINTS") {
        std::int64_t d[3];
        // The first product is tested before the third factor is applied, which keeps the full
        // product within 64 bits.
        if (next.size() != 4 || !count(next[1], d[0], 1) || !count(next[2], d[1], 1) || !count(next[3], d[2], 1) ||
            d[0] * d[1] > MaxCount || d[0] * d[1] * d[2] > MaxCount)
          return fail(QStringLiteral("DIMENSIONS %1").arg(QString::fromLatin1(next.mid(1).join(' '))));
        points = d[0] * d[1] * d[2];
        // A direction with one point still counts as one cell layer: 5 x 4 x 1 points are 20
        // points and 4 * 3 * 1 = 12 cells.
        cellCount = std::max<std::int64_t>(1, d[0] - 1) * std::max<std::int64_t>(1, d[1] - 1) *
                    std::max<std::int64_t>(1, d[2] - 1);
        dimensions = true;
      } else if ((key == "SPACING" || key == "ASPECT_RATIO" || key == "ORIGIN") && kind == "STRUCTURED_POINTS") {
        if (next.size() != 4 || !number(next[1]) || !number(next[2]) || !number(next[3]))
          return fail(QStringLiteral("%1 line").arg(QString::fromLatin1(key)));
      } else if (key == "POINTS" && kind == "POLYDATA") {
        if (next.size() != 3 || !count(next[1], points) || !payload(points * 3, next[2], "POINTS"))
          return fail(QStringLiteral("POINTS line"));
        cursor.skipMetadata();
      } else if ((key == "VERTICES" || key == "LINES" || key == "POLYGONS" || key == "TRIANGLE_STRIPS") &&
                 kind == "POLYDATA") {
        if (!cells(next, cellCount))
          return false;
      } else if (key == "FIELD") {
        // Field data of the data set itself belongs to no points or cells, so its tuple counts are
        // free.
        if (!field(next, -1))
          return false;
      } else if (key == "POINT_DATA" || key == "CELL_DATA") {
        std::int64_t n = 0;
        const std::int64_t expected = key == "POINT_DATA" ? points : cellCount;
        if (kind == "STRUCTURED_POINTS" && !dimensions)
          return fail(QStringLiteral("%1 before DIMENSIONS").arg(QString::fromLatin1(key)));
        // points is -1 until a POINTS line is read; the clamp then accepts only a POINT_DATA count
        // of 0.
        if (next.size() != 2 || !count(next[1], n) || n != std::max<std::int64_t>(expected, 0))
          return fail(QStringLiteral("%1 %2 for %3").arg(QString::fromLatin1(key), QString::fromLatin1(next.value(1))).arg(expected));
        if (!attributes(n, next))
          return false;
        const QByteArray last = next.value(0).toUpper();
        // Anything but these two keywords means that attributes stopped at the end of the bytes.
        pending = last == "POINT_DATA" || last == "CELL_DATA";
        if (!pending)
          break;
      } else {
        return fail(QStringLiteral("unknown section %1").arg(QString::fromLatin1(next[0])));
      }
    }
    if (kind == "STRUCTURED_POINTS" && !dimensions)
      return fail(QStringLiteral("no DIMENSIONS"));
    return true;
  }
};

} // namespace

QString vtkLegacyDamage(const QByteArray& bytes)
{
  Reading reading(bytes);
  reading.read();
  return reading.damage;
}

} // namespace Kalvor
