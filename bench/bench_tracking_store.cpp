// Storing and reading back tracked slices: 400-trace sections with 30
// horizons, inserted inside one transaction one by one and through the
// ordered writer fed by 8 workers, set beside the cost of making the rows
// without the database and beside one streaming write of the same bytes;
// then reading slices back by key from tables of 1 000 and of all rows.
// Usage: bench_tracking_store [slices] (default 10000).

#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "HuxSliceWriter.h"
#include "VtkByteArray.h"
#include "kvVtkDataPainter.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace Kalvor;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One inline with 30 horizons of 100 to 400 traces each.
HuxSlice section(int iline)
{
  HuxSlice slice(iline, -1);
  for (int h = 0; h < 30; ++h) {
    HuxHorizon horizon(1 + h % 2);
    // Spreads the horizons over the section by fixed arithmetic, so that every run stores the same
    // data. For h = 8, first is 296 and length 224; the loop cuts it at trace 400, leaving 104
    // points.
    const int first = (h * 37) % 300, length = 100 + (h * 53) % 300;
    // Times curve down with the square of the trace, 200 at trace 0 and 300 at trace 100 for h =
    // 0; amplitudes cycle through -8 to 8.
    for (int t = first; t < first + length && t < 400; ++t)
      horizon.append(HuxPoint(iline, t, 200.0 + 40.0 * h + 0.01 * t * t, float(t % 17) - 8.0f));
    slice.horizons().append(horizon);
  }
  return slice;
}

// Fills in the description of a cube by hand; no samples are made, as only tracked slices are
// stored.
HuxSeismicObject cube(const QString& project)
{
  HuxSeismicObject object;
  object.kind = HuxSeismicObject::SeismicCube;
  object.projectFile = project;
  object.name = QStringLiteral("bench");
  object.geometry.transX[0] = 12.5;
  object.geometry.transY[1] = 12.5;
  return object;
}

void report(const char* what, int rows, double bytes, double seconds)
{
  std::printf("%-34s %8d rows %8.2f s %10.0f rows/s %8.1f MB/s\n", what, rows, seconds, rows / seconds,
              bytes / 1e6 / seconds);
}

// The database object is never opened here and serves only to build rows. The time is the share of
// an insert run spent making slices and rows, and the returned byte count is the basis for the
// rates of the insert and streaming runs.
double serialiseOnly(int slices, const HuxSeismicObject& object)
{
  HuxDatabase db(object);
  const auto start = Clock::now();
  double bytes = 0;
  for (int i = 0; i < slices; ++i) {
    HuxSlice s = section(i);
    const HuxSliceRow row = db.sliceRow(s);
    bytes += row.raw.size() + row.display.size();
  }
  report("rows only (no database)", slices, bytes, secondsSince(start));
  return bytes;
}

const QString Table = QStringLiteral("inline tracking");

void insertOneByOne(HuxDatabase& db, int slices, double bytes)
{
  db.createTrackingTable(Table);
  // The table is made before the clock starts, while the commit below falls inside the timed part.
  const auto start = Clock::now();
  db.beginTransaction();
  for (int i = 0; i < slices; ++i) {
    HuxSlice s = section(i);
    db.addSlice(Table, s);
  }
  db.commitTransaction();
  report("addSlice, 1 thread", slices, bytes, secondsSince(start));
}

void insertThroughWriter(HuxDatabase& db, int slices, int threads, double bytes)
{
  db.createTrackingTable(Table);
  std::atomic<int> next{0};
  const auto start = Clock::now();
  db.beginTransaction();
  double writing = 0.0;
  {
    HuxSliceWriter writer(db, Table, 4 * threads + 8);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        // The shared counter gives each index to exactly one worker, though rows may be submitted
        // out of order. Each worker stops at its first index past the end, so with 10000 slices
        // and 8 workers the counter ends at 10008.
        for (int i; (i = next++) < slices;) {
          HuxSlice s = section(i);
          writer.submit(i, db.sliceRow(s));
        }
      });
    // All workers must have returned before finish(), so that no row is submitted after it. The
    // writer itself is gone before the transaction is committed.
    for (auto& w : workers)
      w.join();
    writer.finish();
    writing = writer.writeSeconds();
  }
  db.commitTransaction();
  const double seconds = secondsSince(start);
  char what[64];
  std::snprintf(what, sizeof what, "writer, %d workers", threads);
  report(what, slices, bytes, seconds);
  std::printf("  the writer inserted for %.2f s (%.0f%% of the run) at %.1f MB/s\n", writing, 100.0 * writing / seconds,
              bytes / 1e6 / writing);
}

// One streaming write of that many bytes, flushed to the disk.
void streamingWrite(const QString& path, double bytes)
{
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return;
  std::vector<char> block(8 << 20, 1);
  const auto start = Clock::now();
  // The last block is cut to what is left: 20000000 bytes go out as two blocks of 8388608 and one
  // of 3222784.
  for (double left = bytes; left > 0; left -= double(block.size()))
    f.write(block.data(), qint64(std::min(left, double(block.size()))));
  // flush() hands Qt's buffer to the system and fdatasync waits for the disk; both are timed, or
  // the rate would be that of the page cache.
  f.flush();
  ::fdatasync(f.handle());
  const double seconds = secondsSince(start);
  f.close();
  f.remove();
  std::printf("%-34s %8s      %8.2f s %10s       %8.1f MB/s\n", "streaming write of the same bytes", "", seconds, "",
              bytes / 1e6 / seconds);
}

// Reads `reads` slices (with their display data) by key, spread over the table's rows.
void readBack(HuxDatabase& db, int rows, int reads)
{
  const auto start = Clock::now();
  double bytes = 0;
  int horizons = 0;
  for (int k = 0; k < reads; ++k) {
    // Stepping by a prime scatters the keys: with 10000 rows they run 0, 7919, 5838. No key
    // repeats while reads is at most rows and rows is no multiple of 7919. The product is formed
    // in long long so it cannot overflow an int.
    const int i = int((long long)k * 7919 % rows);
    const HuxSlice s = db.loadSlice(Table, QString::number(i));
    horizons += s.size();
    vtkSmartPointer<vtkPolyData> poly = db.loadVtkData(Table, QString::number(i), QStringLiteral("SLICE_ID"));
    // Display data is counted at a flat 32 bytes per point, and as 0 where none came back, so this
    // rate is an estimate and not the stored size.
    bytes += s.toByteArray().size() + (poly ? poly->GetNumberOfPoints() * 32 : 0);
  }
  char what[64];
  std::snprintf(what, sizeof what, "read back by key, %d rows", rows);
  report(what, reads, bytes, secondsSince(start));
  // section() puts 30 horizons in every slice, so the total is known; a difference is printed but
  // leaves the exit status alone.
  if (horizons != 30 * reads)
    std::printf("read back %d horizons, expected %d\n", horizons, 30 * reads);
}

} // namespace

int main(int argc, char** argv)
{
  const int slices = argc > 1 ? std::atoi(argv[1]) : 10000;
  QTemporaryDir dir;
  const HuxSeismicObject object = cube(dir.filePath(QStringLiteral("bench.db")));
  const double bytes = serialiseOnly(slices, object);
  std::printf("%.1f MB per run, %.1f kB per slice\n", bytes / 1e6, bytes / 1e3 / slices);
  HuxDatabase db(object);
  db.open();
  // Both settings decide how much SQLite waits for the disk, so the insert rates can be compared
  // only between runs where they agree.
  std::printf("journal mode %s, synchronous %s\n", qPrintable(db.query(QStringLiteral("PRAGMA journal_mode"))->cell(0)),
              qPrintable(db.query(QStringLiteral("PRAGMA synchronous"))->cell(0)));
  insertOneByOne(db, slices, bytes);
  insertThroughWriter(db, slices, 8, bytes);
  streamingWrite(dir.filePath(QStringLiteral("stream.bin")), bytes);
  readBack(db, slices, std::min(slices, 1000));
  db.close();
  // A table of 1 000 rows.
  HuxDatabase small(cube(dir.filePath(QStringLiteral("small.db"))));
  small.open();
  // The byte count is scaled by the share of rows, which works because the slices are nearly equal
  // in size: 1000 of 10000 slices count a tenth.
  insertThroughWriter(small, std::min(slices, 1000), 8, bytes * std::min(slices, 1000) / slices);
  readBack(small, std::min(slices, 1000), std::min(slices, 1000));
  return 0;
}
