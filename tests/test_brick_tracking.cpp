// Brick tracking records: byte form, damaged bytes, display data, horizons
// and the brick tracking table.

#include "DatabaseFixture.h"

#include "HuxBrickTracking.h"

#include <vtkCellArray.h>

using namespace Kalvor;

namespace {

// With points 0 the slice gets no horizon at all, rather than an empty one. Otherwise it holds a
// single horizon whose values count up from 200.
boost::shared_ptr<HuxSlice> sliceWith(int id, int points)
{
  boost::shared_ptr<HuxSlice> slice(new HuxSlice(id, -1));
  if (points > 0) {
    HuxHorizon h(2);
    for (int p = 0; p < points; ++p)
      h.append(HuxPoint(id, p, 200.0 + p));
    slice->horizons().append(h);
  }
  return slice;
}

HuxBrickTracking sampleRecord()
{
  // Slice 5 goes in before slice 3 on purpose of order: the bytes and the iteration must still
  // come out by ascending key.
  HuxBrickTracking record(17, 2);
  record.slices()[5] = sliceWith(5, 0);
  record.slices()[3] = sliceWith(3, 0);
  return record;
}

TEST(HuxBrickTrackingRecord, LayoutIsPinnedAndRoundTrips)
{
  // Three big-endian 32-bit numbers lead: brick id 17, tracking type 2 and the slice count 2. Each
  // slice follows as its key and 16 bytes of its own, where the -1 from sliceWith shows as
  // ffffffff, 52 bytes in all.
  const QByteArray expected = QByteArray::fromHex("00000011" "00000002" "00000002"
                                                  "00000003" "00000003ffffffff0000000000000000"
                                                  "00000005" "00000005ffffffff0000000000000000");
  EXPECT_EQ(sampleRecord().toByteArray().toHex(), expected.toHex());
  HuxBrickTracking back;
  back.fromByteArray(expected);
  EXPECT_EQ(back.brickId(), 17);
  EXPECT_EQ(back.trackingType(), 2);
  ASSERT_EQ(back.slices().size(), 2u);
  EXPECT_EQ(back.slices().begin()->first, 3);
  EXPECT_EQ(back.toByteArray(), expected);
}

TEST(HuxBrickTrackingRecord, FirstSliceOfAnIdStays)
{
  // Key 4 comes twice, with slices of id 7 and 9. The count of 2 still covers both entries, though
  // one slice remains, and the key needn't equal the slice's own id.
  const QByteArray bytes = QByteArray::fromHex("00000001" "00000000" "00000002"
                                               "00000004" "00000007ffffffff0000000000000000"
                                               "00000004" "00000009ffffffff0000000000000000");
  HuxBrickTracking record;
  record.fromByteArray(bytes);
  ASSERT_EQ(record.slices().size(), 1u);
  EXPECT_EQ(record.slices().at(4)->id(), 7);
}

TEST(HuxBrickTrackingRecord, DamagedBytesThrowAndLeaveTheRecord)
{
  HuxBrickTracking full(9, 1);
  // Points make the slice data longer, so dropping the last byte cuts into the slice and not the
  // header.
  full.slices()[1] = sliceWith(1, 4);
  const QByteArray good = full.toByteArray();
  QByteArray huge = good;
  // Offset 8 is the slice count, after brick id and type. It becomes 2147483647 here and the
  // lowest negative number below; both must throw.
  huge.replace(8, 4, QByteArray::fromHex("7fffffff"));
  QByteArray negative = good;
  negative.replace(8, 4, QByteArray::fromHex("80000000"));
  const QByteArray cases[] = {good.left(6), good.left(good.size() - 1), huge, negative};
  for (const QByteArray& bytes : cases) {
    HuxBrickTracking record = sampleRecord();
    EXPECT_THROW(record.fromByteArray(bytes), std::runtime_error);
    // The old id and both slices survive, so a failed read must not leave a half-filled record.
    EXPECT_EQ(record.brickId(), 17);
    EXPECT_EQ(record.slices().size(), 2u);
  }
  HuxBrickTracking record = sampleRecord();
  // Empty input is no damage: it resets the record without throwing.
  record.fromByteArray(QByteArray());
  EXPECT_EQ(record.brickId(), 0);
  EXPECT_TRUE(record.slices().empty());
}

TEST(HuxBrickTrackingRecord, DisplayDataAndHorizons)
{
  HuxSeismicObject cube = testObject(HuxSeismicObject::SeismicBrickCube, "/p/north.db", "b");
  HuxBrickTracking record(1, 0);
  record.slices()[2] = sliceWith(2, 4);
  record.slices()[1] = sliceWith(1, 3);
  vtkSmartPointer<vtkPolyData> all = record.displayData(cube);
  // The slices' 4 and 3 points are joined, with one line cell per slice.
  EXPECT_EQ(all->GetNumberOfPoints(), 7);
  EXPECT_EQ(all->GetLines()->GetNumberOfCells(), 2);
  EXPECT_EQ(record.sliceDisplayData(cube, 2)->GetNumberOfPoints(), 4);
  // An unknown slice id yields an empty object, not null, so callers can use the result unchecked.
  vtkSmartPointer<vtkPolyData> none = record.sliceDisplayData(cube, 99);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->GetNumberOfPoints(), 0);

  QList<HuxHorizon> horizons;
  HuxBrickTracking().horizons(horizons);
  EXPECT_TRUE(horizons.isEmpty());
  record.horizons(horizons);
  ASSERT_EQ(horizons.size(), 2);
  // Slice 1 was added last but comes first, with its 3 points.
  EXPECT_EQ(horizons[0].size(), 3);
}

TEST_F(DatabaseTest, BrickTablesStoreOnlyForBrickCubes)
{
  // The space and quotes in the name make every statement on this table depend on proper quoting.
  const QString table = QStringLiteral("bricks 'x'");
  db.createBrickTrackingTable(table);
  HuxBrickTracking record(4, 1);
  record.slices()[8] = sliceWith(8, 5);
  // The table can be created for this object, but storing is refused and leaves no row behind.
  EXPECT_THROW(db.addBrickTracking(table, record), std::runtime_error);
  EXPECT_EQ(db.maxId(table), 0);

  openAs(HuxSeismicObject::SeismicBrickCube);
  db.createBrickTrackingTable(table);
  db.addBrickTracking(table, record);
  // Same brick, other tracking type: loading type 1 below must pick the right one of the two rows.
  HuxBrickTracking other(4, 0);
  db.addBrickTracking(table, other);
  HuxBrickTracking back;
  db.loadBrickTracking(table, 4, 1, back);
  EXPECT_EQ(back.toByteArray(), record.toByteArray());
  // back still holds brick 4 here, so a load that finds nothing has to clear it.
  db.loadBrickTracking(table, 5, 1, back);
  EXPECT_EQ(back.brickId(), 0);
  EXPECT_TRUE(back.slices().empty());
  // Both rows match brick 4; one brings 5 points, the other none.
  EXPECT_EQ(db.loadVtkData(table, QStringLiteral("4"), QStringLiteral("BRICK_ID"))->GetNumberOfPoints(), 5);
  EXPECT_EQ(db.tableColumns(table), (QStringList{"id", "BRICK_ID", "TRACKING_TYPE", "RAW_DATA", "VTK_DATA"}));
}

} // namespace
