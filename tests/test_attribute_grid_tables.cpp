// Attribute grid slices and interpretation session tables of the module database.

#include "DatabaseFixture.h"
#include "HuxAttributeGridSlice.h"
#include "HuxPolygonBlob.h"

#include <gtest/gtest.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <stdexcept>

using namespace Kalvor;

namespace {

// Stores attribute grid slices, interpretation sessions and polygons through the module database
// and reads them back. The grid tests write slices built by gridSlice under a table name and id,
// then compare the loaded slice field by field; where no slice can be read, expectEmpty requires a
// real but empty object, not a null pointer. A table or session has to be created before anything
// is stored in it, and creating it again clears a grid table but leaves a session's polygons
// alone. The last test needs no database and checks the byte form of a polygon directly.
class AttributeGridTables : public DatabaseTest {};

// Values run down one column before the next starts, so row r of column c sits at index c * ny +
// r. The row step 0.5 and column step 100.25 differ, so a transposed read gives wrong numbers. The
// outline has two rows of nx points.
HuxAttributeGridSlice gridSlice(int nx, int ny)
{
  HuxAttributeGridSlice slice;
  slice.nx = nx;
  slice.ny = ny;
  for (int c = 0; c < nx; ++c)
    for (int r = 0; r < ny; ++r)
      slice.values.push_back(r * 0.5 + c * 100.25);
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < nx; ++c)
      points->InsertNextPoint(c, row, 0);
  slice.outline = vtkSmartPointer<vtkPolyData>::New();
  slice.outline->SetPoints(points);
  return slice;
}

// The ASSERT leaves this helper alone on a null pointer, which protects the dereferences below it;
// the calling test carries on.
void expectEmpty(const std::unique_ptr<HuxAttributeGridSlice>& slice)
{
  ASSERT_TRUE(slice);
  EXPECT_EQ(slice->nx, 0);
  EXPECT_EQ(slice->ny, 0);
  EXPECT_TRUE(slice->values.empty());
  EXPECT_FALSE(slice->outline);
}

TEST_F(AttributeGridTables, SlicesRoundTripWithUnequalSides)
{
  db.createAttributeGridTable(QStringLiteral("grid's \"odd\" name"));
  const QString table = QStringLiteral("grid's \"odd\" name");
  db.addAttributeGridSlice(table, 7, gridSlice(3, 5));
  db.addAttributeGridSlice(table, 8, gridSlice(5, 2));
  for (int id : {7, 8}) {
    std::unique_ptr<HuxAttributeGridSlice> read = db.loadAttributeGridSlice(table, id);
    ASSERT_TRUE(read) << id;
    const HuxAttributeGridSlice expected = gridSlice(id == 7 ? 3 : 5, id == 7 ? 5 : 2);
    EXPECT_EQ(read->nx, expected.nx);
    EXPECT_EQ(read->ny, expected.ny);
    EXPECT_EQ(read->values, expected.values);
    // Row 1, column 2 exists in both the 3 by 5 and the 5 by 2 grid, and holds 1 * 0.5 + 2 *
    // 100.25 = 201 in each.
    EXPECT_DOUBLE_EQ(read->value(1, 2), 0.5 + 200.5);
    EXPECT_EQ(read->outline->GetNumberOfPoints(), 2 * expected.nx);
  }
  expectEmpty(db.loadAttributeGridSlice(table, 9));
  // Made again, the table is empty.
  db.createAttributeGridTable(table);
  expectEmpty(db.loadAttributeGridSlice(table, 7));
}

TEST_F(AttributeGridTables, TooFewValuesAreRefused)
{
  db.createAttributeGridTable(QStringLiteral("g"));
  HuxAttributeGridSlice slice = gridSlice(3, 3);
  // Leaves 8 values for a 3 by 3 grid. The refusal must come before a row is written, so id 1
  // still loads as empty.
  slice.values.pop_back();
  EXPECT_THROW(db.addAttributeGridSlice(QStringLiteral("g"), 1, slice), std::invalid_argument);
  expectEmpty(db.loadAttributeGridSlice(QStringLiteral("g"), 1));
}

TEST_F(AttributeGridTables, SessionTablesAndPolygons)
{
  const QString session = QStringLiteral("session 1");
  db.createInterpretationSession(session);
  EXPECT_TRUE(db.hasTable(session));
  EXPECT_TRUE(db.hasTable(session + QStringLiteral("_surfacepool")));
  EXPECT_TRUE(db.hasTable(session + QStringLiteral("_polygon")));
  EXPECT_EQ(db.tableColumns(session + QStringLiteral("_surfacepool")),
            (QStringList{"id", "SURFACE", "VISIBILITY", "DISPLAY_TYPE", "COLOR", "MAP_ATTRIBUTE", "VTK_DATA",
                         "RAW_DATA"}));

  const QVector<QPointF> triangle({QPointF(1.5, 2.0), QPointF(-3.0, 4.25), QPointF(0.0, -1.0)});
  // The apostrophe in the name has to survive the SQL of both the save and the load.
  db.savePolygon(session, QStringLiteral("it's"), triangle);
  const QString polygons = session + QStringLiteral("_polygon");
  EXPECT_EQ(db.loadPolygon(polygons, QStringLiteral("it's")), triangle);
  EXPECT_TRUE(db.loadPolygon(polygons, QStringLiteral("other")).isEmpty());

  // Storing the session again keeps its polygons.
  db.createInterpretationSession(session);
  EXPECT_EQ(db.loadPolygon(polygons, QStringLiteral("it's")), triangle);
}

TEST_F(AttributeGridTables, NothingWithoutConnection)
{
  // With the connection closed, each call below must return quietly: no exception from the
  // writers, empty results from the readers.
  db.close();
  db.createAttributeGridTable(QStringLiteral("g"));
  db.createInterpretationSession(QStringLiteral("s"));
  expectEmpty(db.loadAttributeGridSlice(QStringLiteral("g"), 1));
  db.savePolygon(QStringLiteral("s"), QStringLiteral("p"), QVector<QPointF>({QPointF(1, 1)}));
  EXPECT_TRUE(db.loadPolygon(QStringLiteral("s_polygon"), QStringLiteral("p")).isEmpty());
}

} // namespace

TEST(PolygonBlob, HoldsWhatAQPolygonFStreamHoldsAndRefusesDamage)
{
  const QVector<QPointF> square{{0.0, 0.0}, {12.5, 0.0}, {12.5, -7.25}, {0.0, -7.25}};
  const QByteArray stored = Kalvor::polygonToBytes(square);
  // A 4-byte count, then 16 bytes a point for two doubles: 68 bytes for the square. The count is
  // big-endian, as the hex below shows.
  ASSERT_EQ(stored.size(), 4 + 4 * 16);
  EXPECT_EQ(stored.left(4).toHex(), "00000004");
  EXPECT_EQ(Kalvor::polygonFromBytes(stored), square);
  // A count far beyond the bytes, a short blob and an empty one give no points.
  EXPECT_TRUE(Kalvor::polygonFromBytes(QByteArray::fromHex("40000000")).isEmpty());
  EXPECT_TRUE(Kalvor::polygonFromBytes(stored.left(stored.size() - 1)).isEmpty());
  EXPECT_TRUE(Kalvor::polygonFromBytes(QByteArray()).isEmpty());
}
