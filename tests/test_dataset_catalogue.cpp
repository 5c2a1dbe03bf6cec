// Parameter texts and the dataset catalogue: reader, setter, kinds, listing,
// removal, ids and attribute names.

#include "DatabaseFixture.h"
#include "HuxDatasetParameters.h"

using namespace Kalvor;

namespace {

// Entries end at a semicolon, and either = or : parts key from value. A missing key, a key without
// a separator and an empty key all read as the empty string, so a caller cannot tell them from an
// entry whose value is empty.
TEST(HuxParameterText, Reader)
{
  const struct {
    const char* info;
    const char* key;
    const char* value;
  } cases[] = {
      {"A=1;B=2;", "B", "2"},           {"A=1;B=2;", "A", "1"},
      {"A=1;B=2;", "C", ""},            {"X=5", "X", "5"},
      {"ATTRIBUTES:/TIME/AMP", "ATTRIBUTES", "/TIME/AMP"},
      {"XKEY=1;KEY=2;", "KEY", "2"},    {"KEY;", "KEY", ""},
      // Keys are taken exactly: not inside a longer key, nor inside a value.
      {"KEYS=1;KEY:2", "KEY", "2"},     {"A=KEY=5;KEY=6", "KEY", "6"},
      {"NOTE=x;DELTA=7;DELTA_INLINE=4", "DELTA_INLINE", "4"}, {"DELTA_INLINE=4", "DELTA", ""},
      {"INLINE_TRACKING_DATASET=a:b;CROSSLINE_TRACKING_DATASET=c", "TRACKING_DATASET", ""},
      {"A=1;B=", "B", ""},              {"A=1", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(getInfoValue(QLatin1String(c.info), QLatin1String(c.key)), QLatin1String(c.value)) << c.info << " " << c.key;
}

// An existing entry is replaced in place and comes out with a colon, whatever separator it had:
// B=2 becomes B:7. A new entry is appended behind a semicolon of its own, so a text that already
// ends in one gets two, as in A=1;B=2;;C:7. The reader accepts both forms.
TEST(HuxParameterText, Setter)
{
  const struct {
    const char* info;
    const char* key;
    const char* value;
    const char* result;
  } cases[] = {
      {"A=1;B=2;", "B", "7", "A=1;B:7;"},
      {"A=1;B=2;", "C", "7", "A=1;B=2;;C:7"},
      {"A=1;ATTRIBUTES:/TIME", "ATTRIBUTES", "/TIME/AMP", "A=1;ATTRIBUTES:/TIME/AMP"},
      // A value that holds the key's text is not the key's entry.
      {"MORTHER_DATASET=ATTRIBUTES;X=1", "ATTRIBUTES", "/T", "MORTHER_DATASET=ATTRIBUTES;X=1;ATTRIBUTES:/T"},
      {"OLD_ATTRIBUTES:/A;ATTRIBUTES:/B", "ATTRIBUTES", "/C", "OLD_ATTRIBUTES:/A;ATTRIBUTES:/C"},
  };
  for (const auto& c : cases) {
    QString info = QLatin1String(c.info);
    setInfoValue(info, QLatin1String(c.key), QLatin1String(c.value));
    EXPECT_EQ(info, QLatin1String(c.result)) << c.info;
  }
}

TEST_F(DatabaseTest, DatasetKindsFromParameters)
{
  const struct {
    const char* parameters;
    int type;
  } cases[] = {{"DATASET_TYPE=INLINE_TRACKING;", 0},     {"DATASET_TYPE=CROSSLINE_DIAGONAL_TRACKING;", 3},
               {"DATASET_TYPE=SURFACE;DELTA_INLINE=2", 5}, {"DATASET_TYPE=TRACKING_2D;", 6},
               {"DATASET_TYPE=ATTRIBUTE_GRID;", 8},      {"DATASET_TYPE=surface;", 9},
               {"SNAP_MODE=1;", 9}};
  for (const auto& c : cases) {
    // The same dataset name is used for every case, so each call must replace the row before it;
    // the count of 1 after the loop checks that.
    db.setParameters(QStringLiteral("d"), QLatin1String(c.parameters));
    EXPECT_EQ(db.datasetType(QStringLiteral("d")), c.type) << c.parameters;
  }
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM DATASETDESC"))->cell(0), QStringLiteral("1"));
  // The type is matched with its case, so surface is unknown, and an unknown type, a text without
  // one and a missing row all give 9.
  EXPECT_EQ(db.datasetType(QStringLiteral("no row")), 9);
}

TEST_F(DatabaseTest, ListingRemovingAndIds)
{
  db.createTrackingTable(QStringLiteral("inl"));
  db.createSurfaceTable(QStringLiteral("surf"));
  db.setParameters(QStringLiteral("inl"), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;"));
  EXPECT_EQ(db.datasetNames(), (QStringList{"inl", "surf"}));
  // The catalogue's own table is not reported as a dataset. Names are also compared with their
  // case, although SQLite itself treats inl and INL as the same table.
  EXPECT_FALSE(db.hasTable(QStringLiteral("DATASETDESC")));
  EXPECT_FALSE(db.hasTable(QStringLiteral("INL")));
  // An empty table gives 0, and the first record gets id 1.
  EXPECT_EQ(db.maxId(QStringLiteral("inl")), 0);
  db.addTrackingRecord(QStringLiteral("inl"), QStringLiteral("5"), nullptr);
  db.addTrackingRecord(QStringLiteral("inl"), QStringLiteral("6"), nullptr);
  EXPECT_EQ(db.maxId(QStringLiteral("inl")), 2);
  db.deleteRow(QStringLiteral("inl"), 2);
  // The result is the highest id still in the table, not a running counter, so it falls from 2 to
  // 1 after the deletion.
  EXPECT_EQ(db.maxId(QStringLiteral("inl")), 1);
  db.removeDataset(QStringLiteral("inl"));
  EXPECT_EQ(db.datasetNames(), QStringList{"surf"});
  EXPECT_TRUE(db.parameters(QStringLiteral("inl")).isEmpty());
  // SQLite refuses VACUUM inside a transaction, so none may be open at this point.
  db.vacuum();

  // A missing table fails the drop before the catalogue row is touched.
  db.setParameters(QStringLiteral("ghost"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  EXPECT_THROW(db.removeDataset(QStringLiteral("ghost")), std::runtime_error);
  // The catalogue row outlives the failed removal, so the dataset still reports its kind.
  EXPECT_EQ(db.datasetType(QStringLiteral("ghost")), 5);
}

TEST_F(DatabaseTest, AttributeNamesMergeWithoutDuplicates)
{
  const QString d = QStringLiteral("s");
  db.setParameters(d, QStringLiteral("DATASET_TYPE=SURFACE;DELETE_SMALL=1"));
  // Each name is written with a slash before it, and a second call with the same names must leave
  // the text unchanged.
  db.addAttributeNames(d, {"TIME", "AMP", "ABSAMP"});
  EXPECT_EQ(db.parameters(d), QStringLiteral("DATASET_TYPE=SURFACE;DELETE_SMALL=1;ATTRIBUTES:/TIME/AMP/ABSAMP"));
  db.addAttributeNames(d, {"TIME", "AMP", "ABSAMP"});
  EXPECT_EQ(db.parameters(d), QStringLiteral("DATASET_TYPE=SURFACE;DELETE_SMALL=1;ATTRIBUTES:/TIME/AMP/ABSAMP"));
  // The new name goes to the end, and the empty one is skipped; otherwise the list would end in a
  // stray slash.
  db.addAttributeNames(d, {"RMS", ""});
  EXPECT_TRUE(db.parameters(d).endsWith(QStringLiteral(";ATTRIBUTES:/TIME/AMP/ABSAMP/RMS")));

  // An entry written with = is read as well, and is rewritten with a colon even though TIME adds
  // nothing new. The closing semicolon stays.
  db.setParameters(d, QStringLiteral("A=1;ATTRIBUTES=/TIME;"));
  db.addAttributeNames(d, {"TIME"});
  EXPECT_EQ(db.parameters(d), QStringLiteral("A=1;ATTRIBUTES:/TIME;"));
}

} // namespace
