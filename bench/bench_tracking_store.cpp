// Storing and reading back tracked slices: 400-trace sections with 30
// horizons, inserted inside one transaction from 1 and from 8 threads, set
// beside the cost of serialising the same slices without the database.
// Usage: bench_tracking_store [slices] (default 10000).

#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "VtkByteArray.h"
#include "kvVtkDataPainter.h"

#include <QTemporaryDir>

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
    const int first = (h * 37) % 300, length = 100 + (h * 53) % 300;
    for (int t = first; t < first + length && t < 400; ++t)
      horizon.append(HuxPoint(iline, t, 200.0 + 40.0 * h + 0.01 * t * t, float(t % 17) - 8.0f));
    slice.horizons().append(horizon);
  }
  return slice;
}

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

double serialiseOnly(int slices, const HuxSeismicObject& object)
{
  const auto start = Clock::now();
  double bytes = 0;
  for (int i = 0; i < slices; ++i) {
    HuxSlice s = section(i);
    s.createDisplayData(object.worldPosition());
    bytes += s.toByteArray().size() + vtkDataSetToQByteArray(s.dataPainter()->getVtkPolyData(true)).size();
  }
  report("serialise only (no database)", slices, bytes, secondsSince(start));
  return bytes;
}

void insert(HuxDatabase& db, int slices, int threads, double bytes)
{
  const QString table = QStringLiteral("inline tracking");
  db.createTrackingTable(table);
  std::atomic<int> next{0};
  const auto start = Clock::now();
  db.beginTransaction();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int i; (i = next++) < slices;) {
        HuxSlice s = section(i);
        db.addSlice(table, s);
      }
    });
  for (auto& w : workers)
    w.join();
  db.commitTransaction();
  char what[64];
  std::snprintf(what, sizeof what, "insert, %d thread%s", threads, threads > 1 ? "s" : "");
  report(what, slices, bytes, secondsSince(start));
}

void readBack(HuxDatabase& db, int slices)
{
  const QString table = QStringLiteral("inline tracking");
  const auto start = Clock::now();
  double bytes = 0;
  int horizons = 0;
  for (int i = 0; i < slices; ++i) {
    const HuxSlice s = db.loadSlice(table, QString::number(i));
    horizons += s.size();
    vtkSmartPointer<vtkPolyData> poly = db.loadVtkData(table, QString::number(i), QStringLiteral("SLICE_ID"));
    bytes += s.toByteArray().size() + (poly ? vtkDataSetToQByteArray(poly).size() : 0);
  }
  report("read back (slice + poly data)", slices, bytes, secondsSince(start));
  if (horizons != 30 * slices)
    std::printf("read back %d horizons, expected %d\n", horizons, 30 * slices);
}

} // namespace

int main(int argc, char** argv)
{
  const int slices = argc > 1 ? std::atoi(argv[1]) : 10000;
  QTemporaryDir dir;
  const HuxSeismicObject object = cube(dir.filePath(QStringLiteral("bench.db")));
  const double bytes = serialiseOnly(slices, object);
  std::printf("%.1f MB per run, %.1f kB per slice\n", bytes / 1e6, bytes / 1e3 / slices);
  for (int threads : {1, 8}) {
    HuxDatabase db(object);
    db.open();
    if (threads == 1)
      std::printf("journal mode %s, synchronous %s\n",
                  qPrintable(db.query(QStringLiteral("PRAGMA journal_mode"))->cell(0)),
                  qPrintable(db.query(QStringLiteral("PRAGMA synchronous"))->cell(0)));
    insert(db, slices, threads, bytes);
    if (threads == 8)
      readBack(db, slices);
    db.close();
  }
  return 0;
}
