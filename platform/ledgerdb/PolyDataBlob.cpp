/*
 * Turns poly data into a compact blob that gives every bit back, and reads it again. The
 * constructor splits each array into one column per component, surveys the columns in stretches,
 * picks a form for each and lays out the blob, so all sizes and places are known before a value is
 * written. write then hands pieces with absolute positions to a sink, possibly from several
 * threads; bytes gathers them in memory. decode reads front to back and throws on input that does
 * not fit. The plan keeps plain pointers into the arrays, which must stay alive and unchanged
 * until writing is done.
 */
#include "PolyDataBlob.h"

#include "WorkerThreads.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDataSetAttributes.h>
#include <vtkFieldData.h>
#include <vtkPointData.h>
#include <vtkCellData.h>
#include <vtkPoints.h>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kalvor {

namespace {

// The first bytes of each blob, and the only ones that holds looks at.
constexpr char kMagic[8] = {'H', 'U', 'X', 'P', 'O', 'L', 'Y', '1'};
// Stored in the machine's own byte order: a machine of the opposite order reads 0x04030201, and
// decode refuses the blob.
constexpr std::uint32_t kByteOrder = 0x01020304u;

// These numbers are stored in the blob as each column's form byte, so changing one makes existing
// blobs unreadable.
enum Encoding : std::uint8_t {
  Raw = 0,      // every value
  Runs = 1,     // (length, value) pairs
  Sequence = 2, // first value and step, integers only
  Narrowed = 3, // doubles as floats, 8-byte integers as 4-byte ones
};

// One component of an array: n values of width bytes, stride bytes apart.
struct Column {
  const char* base = nullptr;
  std::size_t stride = 0;
  std::size_t width = 0;
  std::int64_t n = 0;
  bool floating = false;
  Encoding encoding = Raw;
  // Read only for the Runs form, where it must equal the number of runs writeHeads produces.
  std::int64_t runs = 0;
  // Mutable because the layout pass, which sees the plan as const, fills it in.
  mutable std::size_t place = 0; // where the column starts in the blob

  // Value i's bits; U is the unsigned type of the column's width.
  template <class U>
  U at(std::int64_t i) const
  {
    // Copying the bytes avoids any demand on alignment and keeps NaNs and negative zeros as they
    // are.
    U v;
    std::memcpy(&v, base + static_cast<std::size_t>(i) * stride, sizeof v);
    return v;
  }
};

// Calls f with a zero value of the unsigned type of that width.
template <class F>
void byWidth(std::size_t width, F&& f)
{
  // Widths other than 1, 2 and 4 are handled as 8; encodable and readArray let no further width
  // through.
  switch (width) {
  case 1:
    f(std::uint8_t());
    break;
  case 2:
    f(std::uint16_t());
    break;
  case 4:
    f(std::uint32_t());
    break;
  default:
    f(std::uint64_t());
  }
}

bool narrowable(bool floating, std::uint64_t v)
{
  if (floating) {
    double d;
    std::memcpy(&d, &v, 8);
    const double back = static_cast<float>(d);
    return std::memcmp(&back, &d, 8) == 0;
  }
  const auto s = static_cast<std::int64_t>(v);
  return s >= INT32_MIN && s <= INT32_MAX;
}

// Tuples at a time while choosing and writing: small enough that a block of
// any array stays in the cache while each of its components is walked.
constexpr std::int64_t TupleBlock = 4096;

// What one stretch of tuples [from, to) says about each component of an
// array: whether it still steps evenly (by the step of its first two values)
// and narrows, and how often a value differs from the one before. A check
// stops once it has failed; counting stops at the bound past which runs cannot
// be the smallest form.
struct Partial {
  bool sequence, narrow, counting = true;
  std::int64_t changes = 0;
};

template <class U>
void survey(const std::vector<Column>& columns, std::int64_t from, std::int64_t to, std::vector<Partial>& out)
{
  out.clear();
  const std::int64_t n = columns.front().n;
  // Floating columns are not tried as sequences, since adding a step to their bits means nothing,
  // and a step needs two values.
  for (const Column& c : columns)
    out.push_back({!c.floating && n > 1, sizeof(U) == 8});
  for (std::int64_t start = from; start < to; start += TupleBlock) {
    // Tuple 0 has no predecessor. A later stretch compares its first tuple with the last one of
    // the stretch before, so a change across the border is counted exactly once.
    const std::int64_t end = std::min(to, start + TupleBlock), first = std::max<std::int64_t>(start, 1);
    bool open = false;
    for (std::size_t j = 0; j < columns.size(); ++j) {
      const Column& c = columns[j];
      Partial& p = out[j];
      if (p.sequence) {
        // Taken from the column's first two values even in later stretches, so that all stretches
        // test the same step. Unsigned arithmetic wraps, which lets falling sequences pass as
        // well.
        const U step = static_cast<U>(c.at<U>(1) - c.at<U>(0));
        for (std::int64_t i = first; i < end && p.sequence; ++i)
          p.sequence = static_cast<U>(c.at<U>(i) - c.at<U>(i - 1)) == step;
      }
      if constexpr (sizeof(U) == 8) {
        for (std::int64_t i = start; i < end && p.narrow; ++i)
          p.narrow = narrowable(c.floating, c.at<U>(i));
      }
      if (p.counting) {
        // A run costs 8 bytes of length plus one value. For 1200 values of 4 bytes the bound is
        // 4800 / 12 = 400; 400 changes mean 401 runs and 4812 bytes, more than the raw 4800.
        const auto bound = static_cast<std::int64_t>(static_cast<std::size_t>(n) * c.width / (8 + c.width));
        std::int64_t changes = p.changes;
        for (std::int64_t i = first; i < end; ++i)
          changes += c.at<U>(i) != c.at<U>(i - 1);
        p.changes = changes;
        // Once this is false the count may be incomplete; chooseForms then does not use it for
        // runs.
        p.counting = changes < bound;
      }
      // The stretch is left early as soon as no component has a question open.
      open = open || p.sequence || p.narrow || p.counting;
    }
    if (!open)
      break;
  }
}

// Picks for each component the smallest form that gives every bit back,
// from the stretches' findings in order.
void chooseForms(std::vector<Column>& columns, const std::vector<std::vector<Partial>>& parts)
{
  for (std::size_t j = 0; j < columns.size(); ++j) {
    Column& c = columns[j];
    // A property holds for the column only if it held in each stretch, while the changes add up.
    // For widths below 8 the survey already set narrow to false.
    bool sequence = c.n > 1, narrow = true, counting = true;
    std::int64_t changes = 0;
    for (const auto& part : parts) {
      sequence = sequence && part[j].sequence;
      narrow = narrow && part[j].narrow;
      counting = counting && part[j].counting;
      changes += part[j].changes;
    }
    c.encoding = Raw;
    c.runs = 1 + changes;
    if (c.n <= 1)
      continue;
    // A sequence takes two values however long the column is, so it is chosen without comparing
    // sizes.
    if (sequence) {
      c.encoding = Sequence;
      continue;
    }
    const std::size_t raw = static_cast<std::size_t>(c.n) * c.width;
    std::size_t best = raw;
    if (narrow) {
      c.encoding = Narrowed;
      best = raw / 2;
    }
    // With 1000 narrowable doubles the size to beat is 4000 bytes. 100 runs take 100 * 16 + 8 =
    // 1608 and win; 250 runs take 4008 and the column stays narrowed.
    if (counting && static_cast<std::size_t>(c.runs) * (8 + c.width) + 8 < best)
      c.encoding = Runs;
  }
}

// Must agree to the byte with what writeHeads and writeValues put out, because the next column
// starts right after. The leading 1 is the form byte.
std::size_t columnSize(const Column& c)
{
  const std::size_t n = static_cast<std::size_t>(c.n);
  switch (c.encoding) {
  case Sequence:
    return 1 + 2 * c.width;
  case Narrowed:
    return 1 + 4 * n;
  case Runs:
    return 1 + 8 + static_cast<std::size_t>(c.runs) * (8 + c.width);
  default:
    return 1 + n * c.width;
  }
}

} // namespace

// The blob's layout: the small bytes between the columns as they are; each
// column learns where it starts, so that the columns can be written side by side.
class PolyDataBlob::Layout {
public:
  // A stretch of small bytes and its absolute position in the blob.
  struct Segment {
    std::size_t at;
    std::string bytes;
  };

  std::size_t size() const { return m_size; }
  const std::vector<Segment>& segments() const { return m_segments; }

  void bytes(const void* p, std::size_t n)
  {
    if (n == 0)
      return;
    // Adjoining bytes join the last segment; a new one starts when a column has been placed since.
    if (m_segments.empty() || m_segments.back().at + m_segments.back().bytes.size() != m_size)
      m_segments.push_back({m_size, std::string()});
    m_segments.back().bytes.append(static_cast<const char*>(p), n);
    m_size += n;
  }
  template <class T>
  void value(T v)
  {
    bytes(&v, sizeof v);
  }
  void text(const char* s)
  {
    // The flag tells a missing name from an empty one. The length follows in both cases, so the
    // reader takes the same steps.
    value<std::uint8_t>(s != nullptr);
    const auto n = static_cast<std::uint32_t>(s ? std::strlen(s) : 0);
    value(n);
    bytes(s, n);
  }
  // Only reserves room: the form must be chosen by now, and the values are written later at the
  // recorded place.
  void column(const Column& c)
  {
    c.place = m_size;
    m_size += columnSize(c);
  }

private:
  std::vector<Segment> m_segments;
  std::size_t m_size = 0;
};

namespace {

using Layout = PolyDataBlob::Layout;

// Consecutive bytes from one place on, handed to the sink in pieces of about
// a megabyte; large runs of bytes go straight through.
class Pieces {
public:
  static constexpr std::size_t Chunk = 1 << 20;

  Pieces(const PolyDataBlob::Sink& sink, std::size_t at) : m_sink(&sink), m_at(at), m_buffer(Chunk) {}

  void bytes(const void* p, std::size_t n)
  {
    // Buffered bytes must go out first, since m_at is the position of the buffer's first byte and
    // the large piece belongs behind them.
    if (n >= Chunk / 4) {
      flush();
      (*m_sink)(m_at, static_cast<const char*>(p), n);
      m_at += n;
      return;
    }
    // A piece that gets here is under a quarter of the buffer, so it fits once the buffer is
    // empty.
    if (m_fill + n > Chunk)
      flush();
    std::memcpy(m_buffer.data() + m_fill, p, n);
    m_fill += n;
  }
  template <class T>
  void value(T v)
  {
    bytes(&v, sizeof v);
  }
  // Must be called after the last value: there is no destructor that sends out what is still
  // buffered.
  void flush()
  {
    if (m_fill == 0)
      return;
    (*m_sink)(m_at, m_buffer.data(), m_fill);
    m_at += m_fill;
    m_fill = 0;
  }

private:
  const PolyDataBlob::Sink* m_sink;
  std::size_t m_at;
  std::vector<char> m_buffer;
  std::size_t m_fill = 0;
};

// The parts of an array's columns that cannot be split by tuples: each
// column's form byte, the step of a sequence, and runs whole.
template <class U>
void writeHeads(const std::vector<Column>& columns, const PolyDataBlob::Sink& sink)
{
  for (const Column& c : columns) {
    Pieces head(sink, c.place);
    head.value(static_cast<std::uint8_t>(c.encoding));
    if (c.encoding == Sequence) {
      const U first = c.at<U>(0);
      head.value(first);
      // The wrapped difference, the same step that survey tested.
      head.value(static_cast<U>(c.n > 1 ? c.at<U>(1) - first : 0));
    } else if (c.encoding == Runs) {
      // The run count takes 8 bytes, then come all lengths at 8 bytes each, then all values; two
      // streams fill the two areas in a single walk.
      head.value(c.runs);
      // The lengths, and after them the values in a stream of their own.
      Pieces values(sink, c.place + 1 + 8 + static_cast<std::size_t>(c.runs) * 8);
      std::int64_t start = 0;
      U value = c.at<U>(0);
      // The values 5 5 5 7 7 give lengths 3, 2 and values 5, 7. Bits are compared just as in
      // survey, so the number of runs matches the room reserved.
      for (std::int64_t i = 1; i < c.n; ++i) {
        const U v = c.at<U>(i);
        if (v != value) {
          head.value(i - start);
          values.value(value);
          start = i;
          value = v;
        }
      }
      // The last run has no change after it and is closed here.
      head.value(c.n - start);
      values.value(value);
      values.flush();
    }
    head.flush();
  }
}

// Tuples [from, to) of the columns stored value by value, at their places.
template <class U>
void writeValues(const std::vector<Column>& columns, std::int64_t from, std::int64_t to,
                 const PolyDataBlob::Sink& sink)
{
  for (const Column& c : columns) {
    // An empty column still gets its form byte from writeHeads.
    if (to == from)
      continue;
    // With one component the values already lie side by side, so the sink gets the array's own
    // memory without a copy.
    if (c.encoding == Raw && c.stride == c.width) {
      sink(c.place + 1 + static_cast<std::size_t>(from) * c.width, c.base + static_cast<std::size_t>(from) * c.width,
           static_cast<std::size_t>(to - from) * c.width);
      continue;
    }
    // Runs and sequences are written whole by writeHeads.
    if (c.encoding != Raw && c.encoding != Narrowed)
      continue;
    const std::size_t width = c.encoding == Raw ? c.width : 4;
    // Each stretch computes its own start, so stretches need no order among them. Tuple 262144 of
    // a narrowed column lies 1 + 262144 * 4 = 1048577 bytes after the column's place.
    Pieces out(sink, c.place + 1 + static_cast<std::size_t>(from) * width);
    if (c.encoding == Raw) {
      for (std::int64_t i = from; i < to; ++i)
        out.value(c.at<U>(i));
    } else if (c.floating) {
      for (std::int64_t i = from; i < to; ++i) {
        const std::uint64_t v = c.at<U>(i);
        double d;
        std::memcpy(&d, &v, 8);
        out.value(static_cast<float>(d));
      }
    } else {
      // The survey found each value within the 32-bit range, so the cast drops nothing but sign
      // bits.
      for (std::int64_t i = from; i < to; ++i)
        out.value(static_cast<std::int32_t>(static_cast<std::int64_t>(std::uint64_t(c.at<U>(i)))));
    }
    out.flush();
  }
}

bool encodable(vtkAbstractArray* array)
{
  // The cast gives null for arrays that are not numeric. Bit arrays pack several values into a
  // byte, and other memory layouts cannot be walked with a base pointer and a stride.
  vtkDataArray* data = vtkDataArray::SafeDownCast(array);
  if (!data || data->GetDataType() == VTK_BIT || !data->HasStandardMemoryLayout())
    return false;
  const int width = data->GetDataTypeSize();
  return width == 1 || width == 2 || width == 4 || width == 8;
}

// Missing field data has nothing to refuse and passes.
bool encodable(vtkFieldData* fields)
{
  for (int k = 0; fields && k < fields->GetNumberOfArrays(); ++k)
    if (!encodable(fields->GetAbstractArray(k)))
      return false;
  return true;
}

bool isFloating(int type) { return type == VTK_FLOAT || type == VTK_DOUBLE; }

// An array's columns, their forms chosen once for both passes.
struct ArrayPlan {
  // Null stands for an absent array, which has no columns and takes a single byte in the blob.
  vtkDataArray* array = nullptr;
  std::vector<Column> columns;

  // The size before packing, used to order the work and to decide on threads.
  std::size_t bytes() const
  {
    return columns.empty() ? 0 : static_cast<std::size_t>(columns.front().n) * columns.front().width * columns.size();
  }
};

ArrayPlan planArray(vtkDataArray* array)
{
  ArrayPlan plan;
  plan.array = array;
  if (!array)
    return plan;
  const int components = array->GetNumberOfComponents();
  const std::size_t width = static_cast<std::size_t>(array->GetDataTypeSize());
  const char* base = static_cast<const char*>(array->GetVoidPointer(0));
  for (int k = 0; k < components; ++k) {
    Column c;
    c.base = base ? base + k * width : nullptr; // an empty array may have no memory
    // Components are interleaved: three floats per tuple give columns starting at bytes 0, 4 and
    // 8, each with a stride of 12.
    c.stride = width * static_cast<std::size_t>(components);
    c.width = width;
    c.n = array->GetNumberOfTuples();
    c.floating = isFloating(array->GetDataType());
    plan.columns.push_back(c);
  }
  return plan;
}

// Lays out one array's header and reserves its columns; readArray takes the same fields in the
// same order.
void writeArray(Layout& w, const ArrayPlan& plan)
{
  w.value<std::uint8_t>(plan.array != nullptr);
  if (!plan.array)
    return;
  w.text(plan.array->GetName());
  w.value<std::int32_t>(plan.array->GetDataType());
  w.value<std::int32_t>(plan.array->GetNumberOfComponents());
  w.value<std::int64_t>(plan.array->GetNumberOfTuples());
  for (const Column& c : plan.columns)
    w.column(c);
}

// Tuples per stretch of an array that threads share out.
constexpr std::int64_t SpanTuples = std::int64_t(1) << 18;

// A stretch of one array's tuples.
struct Span {
  ArrayPlan* array;
  std::int64_t from, to;
};

std::vector<Span> spansOf(const std::vector<ArrayPlan*>& arrays)
{
  std::vector<Span> spans;
  for (ArrayPlan* a : arrays) {
    const std::int64_t n = a->columns.front().n;
    // 600000 tuples give stretches from 0, 262144 and 524288, the last one shorter. An empty array
    // gets one empty stretch, so that its forms are still chosen. The arrays must have at least
    // one column.
    for (std::int64_t from = 0; from < n || from == 0; from += SpanTuples)
      spans.push_back({a, from, std::min(n, from + SpanTuples)});
  }
  return spans;
}

// f(k) for k = 0..count-1, on threads when the arrays hold many bytes.
template <class F>
void shareOut(std::size_t count, std::size_t bytes, F&& f)
{
  // Below 8 MiB a single thread does everything; otherwise there are no more threads than tasks.
  const int threads = bytes < (std::size_t(8) << 20) ? 1 : std::min<int>(omp_get_max_threads(), static_cast<int>(count));
  std::atomic<std::size_t> next{0};
  runOnThreads(std::max(threads, 1), [&](int) {
    // The shared counter gives each k to one thread, and a thread that finishes early takes the
    // next. f must therefore bear running beside itself for different k.
    for (std::size_t k = next++; k < count; k = next++)
      f(k);
  });
}

} // namespace

// Everything the blob holds, in its order.
struct PolyDataBlob::Plan {
  ArrayPlan points;
  ArrayPlan cells[4][2]; // verts, lines, polys, strips: offsets, connectivity
  std::vector<ArrayPlan> pointData, cellData, fieldData;
  std::vector<int> pointAttributes, cellAttributes;
  // Points at members of this struct, so it may be filled only when the vectors have their final
  // size.
  std::vector<ArrayPlan*> work; // the arrays above that hold values
};

void planFields(vtkFieldData* fields, std::vector<ArrayPlan>& out)
{
  for (int k = 0; fields && k < fields->GetNumberOfArrays(); ++k)
    out.push_back(planArray(vtkDataArray::SafeDownCast(fields->GetAbstractArray(k))));
}

std::vector<int> attributeIndexes(vtkDataSetAttributes* attributes)
{
  // One place per attribute type, holding the index of its active array; -1 means none.
  std::vector<int> indexes(vtkDataSetAttributes::NUM_ATTRIBUTES, -1);
  attributes->GetAttributeIndices(indexes.data());
  return indexes;
}

void writeFields(Layout& w, const std::vector<ArrayPlan>& arrays)
{
  w.value(static_cast<std::uint32_t>(arrays.size()));
  for (const ArrayPlan& a : arrays)
    writeArray(w, a);
}

void writeAttributes(Layout& w, const std::vector<int>& indexes)
{
  w.value(static_cast<std::uint32_t>(indexes.size()));
  for (int i : indexes)
    w.value<std::int32_t>(i);
}

namespace {

// Sets the order of the blob, which decode follows step by step: a change here needs the same
// change there.
void writePlan(Layout& w, const PolyDataBlob::Plan& plan)
{
  w.bytes(kMagic, sizeof kMagic);
  w.value(kByteOrder);
  writeArray(w, plan.points);
  for (const auto& cell : plan.cells) {
    writeArray(w, cell[0]);
    writeArray(w, cell[1]);
  }
  writeFields(w, plan.pointData);
  writeAttributes(w, plan.pointAttributes);
  writeFields(w, plan.cellData);
  writeAttributes(w, plan.cellAttributes);
  writeFields(w, plan.fieldData);
}

// Reads from the caller's bytes without copying them, so they must outlive the reader and the
// pointers it returns.
class Reader {
public:
  explicit Reader(const QByteArray& bytes) : m_data(bytes.constData()), m_size(static_cast<std::size_t>(bytes.size())) {}
  const char* take(std::size_t n)
  {
    // m_at does not pass m_size, so the subtraction cannot wrap; comparing this way round also
    // avoids an overflowing sum.
    if (n > m_size - m_at)
      throw std::runtime_error("The poly data blob is truncated");
    const char* p = m_data + m_at;
    m_at += n;
    return p;
  }
  // count values of width bytes each, checked before the product can overflow.
  const char* take(std::int64_t count, std::size_t width)
  {
    if (count < 0 || static_cast<std::uint64_t>(count) > (m_size - m_at) / width)
      throw std::runtime_error("The poly data blob is truncated");
    return take(static_cast<std::size_t>(count) * width);
  }
  template <class T>
  T value()
  {
    T v;
    std::memcpy(&v, take(sizeof v), sizeof v);
    return v;
  }
  std::string text()
  {
    const bool present = value<std::uint8_t>() != 0;
    const auto n = value<std::uint32_t>();
    const char* p = take(n);
    // A missing name comes back as an empty string, and readArray sets no name for either.
    return present ? std::string(p, n) : std::string();
  }

private:
  const char* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

[[noreturn]] void damaged(const char* what)
{
  throw std::runtime_error(std::string("The poly data blob is damaged: ") + what);
}

// Reads one column in any form and spreads it over the interleaved array. base may be null when n
// is 0, as no value is stored then.
template <class U>
void readColumn(Reader& r, char* base, std::size_t stride, std::int64_t n, bool floating)
{
  const auto encoding = r.value<std::uint8_t>();
  const auto put = [&](std::int64_t i, U v) { std::memcpy(base + static_cast<std::size_t>(i) * stride, &v, sizeof v); };
  const auto get = [](const char* p) {
    U v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  switch (encoding) {
  case Raw: {
    const char* in = r.take(n, sizeof(U));
    if (stride == sizeof(U) && n > 0)
      std::memcpy(base, in, static_cast<std::size_t>(n) * sizeof(U));
    else
      for (std::int64_t i = 0; i < n; ++i)
        put(i, get(in + static_cast<std::size_t>(i) * sizeof(U)));
    break;
  }
  case Sequence: {
    const U first = r.value<U>(), step = r.value<U>();
    U v = first;
    // Adding with wraparound undoes the unsigned difference: first 10 and step 5 give 10, 15, 20.
    for (std::int64_t i = 0; i < n; ++i, v = static_cast<U>(v + step))
      put(i, v);
    break;
  }
  case Narrowed: {
    if constexpr (sizeof(U) != 8) {
      damaged("a narrowed column that is not 8 bytes wide");
    } else {
      const char* in = r.take(n, 4);
      for (std::int64_t i = 0; i < n; ++i) {
        std::uint64_t v;
        if (floating) {
          float f;
          std::memcpy(&f, in + 4 * i, 4);
          const double d = f;
          std::memcpy(&v, &d, 8);
        } else {
          std::int32_t s;
          std::memcpy(&s, in + 4 * i, 4);
          // Sign extension restores the upper four bytes.
          v = static_cast<std::uint64_t>(static_cast<std::int64_t>(s));
        }
        put(i, v);
      }
    }
    break;
  }
  case Runs: {
    const auto runs = r.value<std::int64_t>();
    // The writer's runs hold at least one value each, so more runs than values means damage. The
    // check also bounds the reads below.
    if (runs < 0 || runs > n)
      damaged("a run count past its column");
    const char* lengths = r.take(runs, 8);
    const char* values = r.take(runs, sizeof(U));
    std::int64_t at = 0;
    for (std::int64_t k = 0; k < runs; ++k) {
      std::int64_t length;
      std::memcpy(&length, lengths + 8 * k, 8);
      // Compared with the room left, because at + length could overflow.
      if (length < 0 || length > n - at)
        damaged("a run past its column");
      const U v = get(values + static_cast<std::size_t>(k) * sizeof(U));
      for (std::int64_t i = 0; i < length; ++i)
        put(at + i, v);
      at += length;
    }
    // Runs that end early would leave uninitialized values in the array.
    if (at != n)
      damaged("runs that do not fill their column");
    break;
  }
  default:
    damaged("an unknown column form");
  }
}

vtkSmartPointer<vtkDataArray> readArray(Reader& r)
{
  if (r.value<std::uint8_t>() == 0)
    return nullptr;
  const std::string name = r.text();
  const auto type = r.value<std::int32_t>();
  const auto components = r.value<std::int32_t>();
  const auto tuples = r.value<std::int64_t>();
  if (type == VTK_BIT || components <= 0 || tuples < 0)
    damaged("an array of no valid type or size");
  vtkSmartPointer<vtkDataArray> array;
  // CreateDataArray returns a reference the caller owns; it is taken over without counting it
  // again.
  array.TakeReference(vtkDataArray::CreateDataArray(type));
  if (!array)
    damaged("an array of an unknown type");
  const std::size_t width = static_cast<std::size_t>(array->GetDataTypeSize());
  if (width != 1 && width != 2 && width != 4 && width != 8)
    damaged("an array of an unknown width");
  // No project holds an array of a terabyte: a size like that is damage.
  if (static_cast<std::uint64_t>(tuples) > (std::uint64_t(1) << 40) / static_cast<std::uint64_t>(components) / width)
    damaged("an array too large to be real");
  // The component count comes first, since the allocation for the tuples depends on it.
  array->SetNumberOfComponents(components);
  array->SetNumberOfTuples(tuples);
  if (array->GetNumberOfTuples() != tuples || (tuples > 0 && !array->GetVoidPointer(0)))
    damaged("an array that does not fit in memory");
  if (!name.empty())
    array->SetName(name.c_str());
  char* base = static_cast<char*>(array->GetVoidPointer(0));
  for (int k = 0; k < components; ++k)
    byWidth(width, [&](auto zero) {
      // An empty array may have no memory; its columns are read all the same.
      readColumn<decltype(zero)>(r, base ? base + k * width : nullptr, width * static_cast<std::size_t>(components),
                                 tuples, isFloating(type));
    });
  return array;
}

std::vector<vtkSmartPointer<vtkDataArray>> readFields(Reader& r)
{
  std::vector<vtkSmartPointer<vtkDataArray>> arrays(r.value<std::uint32_t>());
  for (auto& a : arrays) {
    a = readArray(r);
    if (!a)
      damaged("a missing field array");
  }
  return arrays;
}

void readAttributes(Reader& r, vtkDataSetAttributes* into)
{
  // The arrays go in before the attributes, because the indexes that follow count positions among
  // them.
  for (const auto& a : readFields(r))
    into->AddArray(a);
  const auto count = r.value<std::uint32_t>();
  for (std::uint32_t type = 0; type < count; ++type) {
    const auto index = r.value<std::int32_t>();
    // Indexes of -1 and those out of range are passed over. They have been read all the same, so
    // the reader stays in step with the blob.
    if (index >= 0 && index < into->GetNumberOfArrays() && type < vtkDataSetAttributes::NUM_ATTRIBUTES)
      into->SetActiveAttribute(index, static_cast<int>(type));
  }
}

// Offsets from 0 up to the connectivity's end, ids of existing points only:
// a damaged blob must not send later readers past an array.
void checkCells(vtkDataArray* offsets, vtkDataArray* connectivity, vtkIdType points)
{
  if (offsets->GetNumberOfComponents() != 1 || connectivity->GetNumberOfComponents() != 1)
    damaged("cells of several components");
  const vtkIdType n = offsets->GetNumberOfTuples(), m = connectivity->GetNumberOfTuples();
  // There is one offset more than cells: two triangles have offsets 0, 3, 6 and six point ids.
  // Without any offsets there may be no ids either.
  if (n == 0 ? m != 0 : offsets->GetTuple1(0) != 0 || offsets->GetTuple1(n - 1) != m)
    damaged("cell offsets that do not span their points");
  // Equal neighbours are allowed; they describe a cell without points.
  for (vtkIdType k = 1; k < n; ++k)
    if (offsets->GetTuple1(k) < offsets->GetTuple1(k - 1))
      damaged("cell offsets that fall back");
  for (vtkIdType k = 0; k < m; ++k) {
    const double id = connectivity->GetTuple1(k);
    if (id < 0 || id >= points)
      damaged("a cell of a point that does not exist");
  }
}

} // namespace

bool PolyDataBlob::canEncode(vtkDataSet* data)
{
  vtkPolyData* poly = vtkPolyData::SafeDownCast(data);
  // The class name is compared because the cast also accepts subclasses, and decode gives back
  // plain vtkPolyData.
  if (!poly || std::strcmp(poly->GetClassName(), "vtkPolyData") != 0)
    return false;
  if (poly->GetPoints() && !encodable(poly->GetPoints()->GetData()))
    return false;
  return encodable(poly->GetPointData()) && encodable(poly->GetCellData()) && encodable(poly->GetFieldData());
}

PolyDataBlob::PolyDataBlob(vtkPolyData* poly) : m_plan(std::make_unique<Plan>())
{
  if (!canEncode(poly))
    throw std::invalid_argument("Only poly data with numeric arrays has a compact form");
  Plan& plan = *m_plan;
  if (poly->GetPoints())
    plan.points = planArray(poly->GetPoints()->GetData());
  // This order is how decode tells the four kinds apart, as the blob does not name them.
  vtkCellArray* cells[4] = {poly->GetVerts(), poly->GetLines(), poly->GetPolys(), poly->GetStrips()};
  for (int k = 0; k < 4; ++k) {
    plan.cells[k][0] = planArray(cells[k] ? cells[k]->GetOffsetsArray() : nullptr);
    plan.cells[k][1] = planArray(cells[k] ? cells[k]->GetConnectivityArray() : nullptr);
  }
  planFields(poly->GetPointData(), plan.pointData);
  planFields(poly->GetCellData(), plan.cellData);
  planFields(poly->GetFieldData(), plan.fieldData);
  plan.pointAttributes = attributeIndexes(poly->GetPointData());
  plan.cellAttributes = attributeIndexes(poly->GetCellData());

  // The arrays that hold values, largest first so that threads share them evenly.
  const auto add = [&](ArrayPlan& a) {
    // Absent arrays are left out. Empty ones with components stay in, since their columns still
    // need form bytes.
    if (!a.columns.empty())
      plan.work.push_back(&a);
  };
  add(plan.points);
  for (auto& cell : plan.cells) {
    add(cell[0]);
    add(cell[1]);
  }
  for (auto* list : {&plan.pointData, &plan.cellData, &plan.fieldData})
    for (ArrayPlan& a : *list)
      add(a);
  std::stable_sort(plan.work.begin(), plan.work.end(),
                   [](const ArrayPlan* x, const ArrayPlan* y) { return x->bytes() > y->bytes(); });
  std::size_t bytes = 0;
  for (const ArrayPlan* a : plan.work)
    bytes += a->bytes();
  // Stretches of the arrays surveyed side by side, then each array's forms
  // from its stretches in order.
  const std::vector<Span> spans = spansOf(plan.work);
  std::vector<std::vector<Partial>> parts(spans.size());
  // Each task fills its own entry of parts, so no lock is needed.
  shareOut(spans.size(), bytes, [&](std::size_t k) {
    const Span& span = spans[k];
    byWidth(span.array->columns.front().width,
            [&](auto zero) { survey<decltype(zero)>(span.array->columns, span.from, span.to, parts[k]); });
  });
  // Stretches of one array lie next to each other in spans; each such group yields the forms of
  // one array.
  for (std::size_t k = 0; k < spans.size();) {
    std::size_t end = k;
    while (end < spans.size() && spans[end].array == spans[k].array)
      ++end;
    chooseForms(spans[k].array->columns, {parts.begin() + static_cast<std::ptrdiff_t>(k),
                                          parts.begin() + static_cast<std::ptrdiff_t>(end)});
    k = end;
  }

  // Possible only now, because a column's size, and so the place of everything after it, depends
  // on its form.
  m_layout = std::make_unique<Layout>();
  writePlan(*m_layout, plan);
  m_size = m_layout->size();
}

// Defined here, where Plan and Layout are complete types, as deleting them through unique_ptr
// requires.
PolyDataBlob::~PolyDataBlob() = default;

QByteArray PolyDataBlob::bytes() const
{
  if (m_size > static_cast<std::size_t>(INT32_MAX))
    throw std::length_error("The poly data is too large for one blob");
  // Left uninitialized because write covers every byte: segments and columns fill the layout
  // without gaps.
  QByteArray bytes(static_cast<int>(m_size), Qt::Uninitialized);
  // Fetched once before any thread runs, since data() may detach the array.
  char* out = bytes.data();
  // Pieces do not overlap, so threads can copy at the same time.
  write([out](std::size_t at, const char* p, std::size_t n) { std::memcpy(out + at, p, n); });
  return bytes;
}

// The sink may be called from several threads at once and in any order, so it must place each
// piece by the position it is given.
void PolyDataBlob::write(const Sink& sink) const
{
  for (const Layout::Segment& s : m_layout->segments())
    sink(s.at, s.bytes.data(), s.bytes.size());
  // Each array's heads and runs, and its values stretch by stretch.
  const std::vector<ArrayPlan*>& arrays = m_plan->work;
  const std::vector<Span> spans = spansOf(arrays);
  // With 3 arrays and 5 stretches, tasks 0 to 2 write heads and tasks 3 to 7 write stretches 0 to
  // 4. The packed size decides whether threads are used.
  shareOut(arrays.size() + spans.size(), m_size, [&](std::size_t k) {
    if (k < arrays.size()) {
      byWidth(arrays[k]->columns.front().width,
              [&](auto zero) { writeHeads<decltype(zero)>(arrays[k]->columns, sink); });
      return;
    }
    const Span& span = spans[k - arrays.size()];
    byWidth(span.array->columns.front().width,
            [&](auto zero) { writeValues<decltype(zero)>(span.array->columns, span.from, span.to, sink); });
  });
}

// Tests the opening bytes only; a blob that passes can still be refused by decode.
bool PolyDataBlob::holds(const QByteArray& bytes)
{
  return bytes.size() >= static_cast<int>(sizeof kMagic) && std::memcmp(bytes.constData(), kMagic, sizeof kMagic) == 0;
}

vtkSmartPointer<vtkPolyData> PolyDataBlob::decode(const QByteArray& bytes)
{
  if (!holds(bytes))
    damaged("no compact poly data");
  Reader r(bytes);
  r.take(sizeof kMagic);
  if (r.value<std::uint32_t>() != kByteOrder)
    damaged("written with another byte order");
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  // Without points the poly data has none to refer to, and checkCells refuses any cell that names
  // one.
  if (vtkSmartPointer<vtkDataArray> xyz = readArray(r)) {
    if (xyz->GetNumberOfComponents() != 3)
      damaged("points without three coordinates");
    auto points = vtkSmartPointer<vtkPoints>::New();
    points->SetData(xyz);
    poly->SetPoints(points);
  }
  for (int k = 0; k < 4; ++k) {
    vtkSmartPointer<vtkDataArray> offsets = readArray(r);
    vtkSmartPointer<vtkDataArray> connectivity = readArray(r);
    // Both arrays are read before this test, so that the reader stands at the next kind of cell
    // whichever is missing.
    if (!offsets || !connectivity)
      continue;
    // Runs before the arrays reach the cell array, while bad offsets and ids can still be refused.
    checkCells(offsets, connectivity, poly->GetNumberOfPoints());
    auto cells = vtkSmartPointer<vtkCellArray>::New();
    if (!cells->SetData(offsets, connectivity))
      damaged("cells whose offsets do not fit their points");
    switch (k) {
    case 0:
      poly->SetVerts(cells);
      break;
    case 1:
      poly->SetLines(cells);
      break;
    case 2:
      poly->SetPolys(cells);
      break;
    default:
      poly->SetStrips(cells);
    }
  }
  readAttributes(r, poly->GetPointData());
  readAttributes(r, poly->GetCellData());
  // Plain field data has no active attributes, so no indexes follow its arrays.
  for (const auto& a : readFields(r))
    poly->GetFieldData()->AddArray(a);
  return poly;
}

} // namespace Kalvor
