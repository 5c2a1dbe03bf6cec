// Tracking slice tables: keys by object kind, display data per row, and many
// threads inserting inside one transaction.

#include "DatabaseFixture.h"
#include "VtkByteArray.h"

#include "HuxSlice.h"
#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>

#include <thread>
#include <vector>

using namespace Kalvor;

namespace {

HuxSlice trackedSlice(int id, int secondId, int horizons, int points)
{
  HuxSlice slice(id, secondId);
  for (int h = 0; h < horizons; ++h) {
    HuxHorizon horizon(1 + h % 2);
    for (int p = 0; p < points; ++p)
      horizon.append(HuxPoint(id, 10 + p, 100.0 + 10.0 * h + 0.5 * p, float(p)));
    slice.horizons().append(horizon);
  }
  return slice;
}

vtkSmartPointer<vtkPolyData> linePoly(int points)
{
  kvVtkDataPainter painter(3);
  for (int i = 0; i < points; ++i)
    painter.appendPoint(i, i, i, 4);
  return painter.getVtkPolyData(true);
}

const QString Table = QStringLiteral("inline tracking");

TEST_F(DatabaseTest, CubeKeysAreNumbersAndDiagonalKeysText)
{
  db.createTrackingTable(Table);
  HuxSlice inl = trackedSlice(120, -1, 2, 5);
  HuxSlice diag = trackedSlice(120, 35, 1, 3);
  db.addSlice(Table, inl);
  db.addSlice(Table, diag);
  HuxTablePtr t = db.query(QStringLiteral("SELECT SLICE_ID, typeof(SLICE_ID) FROM \"inline tracking\" ORDER BY id"));
  ASSERT_EQ(t->rowCount, 2);
  EXPECT_EQ(t->rows[0], (QVector<QString>{"120", "integer"}));
  EXPECT_EQ(t->rows[1], (QVector<QString>{"120-35", "text"}));
  EXPECT_EQ(db.loadSlice(Table, QStringLiteral("120")).size(), 2);
  const HuxSlice back = db.loadSlice(Table, QStringLiteral("120-35"));
  EXPECT_EQ(back.secondId(), 35);
  EXPECT_EQ(db.loadSlice(Table, QStringLiteral("999")).size(), 0);

  vtkSmartPointer<vtkPolyData> poly = db.loadVtkData(Table, QStringLiteral("120"), QStringLiteral("SLICE_ID"));
  ASSERT_TRUE(poly);
  EXPECT_EQ(poly->GetNumberOfPoints(), 10);
  EXPECT_EQ(poly->GetLines()->GetNumberOfCells(), 2);
  EXPECT_FALSE(db.loadVtkData(Table, QStringLiteral("7"), QStringLiteral("SLICE_ID")));
}

TEST_F(DatabaseTest, EmptySlicesAndOtherObjectsStoreNothing)
{
  db.createTrackingTable(Table);
  HuxSlice empty(5, -1);
  db.addSlice(Table, empty);
  openAs(HuxSeismicObject::Other, QStringLiteral("cube_A"));
  HuxSlice slice = trackedSlice(5, -1, 1, 3);
  db.addSlice(Table, slice);
  EXPECT_EQ(db.maxId(Table), 0);
}

TEST_F(DatabaseTest, LineRowsKeepTheirOwnDisplayData)
{
  openAs(HuxSeismicObject::SeismicLine, QStringLiteral("L7"));
  db.createTrackingTable(Table);
  HuxSlice first = trackedSlice(1, -1, 1, 4);
  HuxSlice second = trackedSlice(1, -1, 3, 6);
  db.addSlice(Table, first);
  db.addSlice(Table, second);
  HuxTablePtr t = db.query(QStringLiteral("SELECT SLICE_ID FROM \"inline tracking\""));
  EXPECT_EQ(t->rowCount, 2);
  EXPECT_EQ(t->cell(0), QStringLiteral("L7"));
  const auto pointsOfRow = [&](int id) {
    QByteArray bytes;
    int size = 0;
    db.readBlob(QStringLiteral("SELECT VTK_DATA FROM \"inline tracking\" WHERE id=?"), bytes, size, {id});
    return vtkPolyData::SafeDownCast(QByteArrayToVTKDataSet(bytes))->GetNumberOfPoints();
  };
  EXPECT_EQ(pointsOfRow(1), 4);
  EXPECT_EQ(pointsOfRow(2), 18);

  // Updating the line's display data touches the row it is read from only.
  db.updateSliceVtkData(Table, QStringLiteral("ignored"), linePoly(9));
  EXPECT_EQ(pointsOfRow(1), 9);
  EXPECT_EQ(pointsOfRow(2), 18);
  EXPECT_EQ(db.loadVtkData(Table, QStringLiteral("L7"), QStringLiteral("SLICE_ID"))->GetNumberOfPoints(), 9);
}

TEST_F(DatabaseTest, UpdatingDisplayDataOnACubeDoesNothing)
{
  db.createTrackingTable(Table);
  HuxSlice slice = trackedSlice(3, -1, 1, 4);
  db.addSlice(Table, slice);
  db.updateSliceVtkData(Table, QStringLiteral("cube_A"), linePoly(9));
  EXPECT_EQ(db.loadVtkData(Table, QStringLiteral("3"), QStringLiteral("SLICE_ID"))->GetNumberOfPoints(), 4);
}

TEST_F(DatabaseTest, TrackingRecordsAndReplacedTables)
{
  db.createTrackingTable(Table);
  db.setParameters(Table, QStringLiteral("DATASET_TYPE=INLINE_TRACKING;"));
  db.addTrackingRecord(Table, QStringLiteral("L1"), linePoly(3));
  db.addTrackingRecord(Table, QStringLiteral("L1"), linePoly(5));
  EXPECT_EQ(db.query(QStringLiteral("SELECT typeof(RAW_DATA) FROM \"inline tracking\""))->cell(0), QStringLiteral("null"));
  EXPECT_EQ(db.loadVtkData(Table, QStringLiteral("L1"), QStringLiteral("SLICE_ID"))->GetNumberOfPoints(), 3);
  EXPECT_THROW(db.addTrackingRecord(QStringLiteral("missing"), QStringLiteral("1"), nullptr), std::runtime_error);

  db.createTrackingTable(Table);
  EXPECT_EQ(db.maxId(Table), 0);
  EXPECT_EQ(db.datasetType(Table), 0);
  EXPECT_THROW({
    HuxSlice s = trackedSlice(1, -1, 1, 2);
    db.addSlice(QStringLiteral("missing"), s);
  }, std::runtime_error);
}

TEST_F(DatabaseTest, EightThreadsInOneTransactionStoreEverySlice)
{
  db.createTrackingTable(Table);
  constexpr int Threads = 8, PerThread = 60;
  ASSERT_TRUE(db.beginTransaction());
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([this, t] {
      for (int i = 0; i < PerThread; ++i) {
        HuxSlice slice = trackedSlice(t * PerThread + i, -1, 3, 20);
        db.addSlice(Table, slice);
      }
    });
  for (auto& w : workers)
    w.join();
  ASSERT_TRUE(db.commitTransaction());
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(DISTINCT SLICE_ID) FROM \"inline tracking\""))->cell(0),
            QString::number(Threads * PerThread));
  for (int id = 0; id < Threads * PerThread; ++id) {
    const HuxSlice back = db.loadSlice(Table, QString::number(id));
    ASSERT_EQ(back.size(), 3) << id;
    ASSERT_EQ(back.horizons()[2].points()[19].iline(), id);
    ASSERT_EQ(db.loadVtkData(Table, QString::number(id), QStringLiteral("SLICE_ID"))->GetNumberOfPoints(), 60) << id;
  }
}

} // namespace
