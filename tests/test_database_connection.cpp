// The module database connection: file naming, opening, pragmas, statements,
// queries, blobs and names that need quoting.

#include "DatabaseFixture.h"
#include "HuxScopedDatabase.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace Kalvor;

namespace {

TEST(HuxDatabaseFileName, EveryDotDbGoesAndTheNameStaysBesideTheProject)
{
  const struct {
    const char* project;
    const char* name;
    const char* file;
  } cases[] = {
      {"/work/north.db", "cube_A", "/work/north-cube_A-hux.sqlite"},
      {"/proj.db/north.db", "L1", "/proj/north-L1-hux.sqlite"},
      {"/work/north.db", "../../etc/x", "/work/north-.._.._etc_x-hux.sqlite"},
      {"/work/north.db", "a\\..\\b", "/work/north-a_.._b-hux.sqlite"},
      {"/work/north.db", "..", "/work/north-..-hux.sqlite"},
  };
  for (const auto& c : cases) {
    const QString file = HuxDatabase::fileName(QString::fromLatin1(c.project), QString::fromLatin1(c.name));
    EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.name;
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(QString::fromLatin1(c.file)).absolutePath());
  }
  EXPECT_TRUE(HuxDatabase::fileName(HuxSeismicObject()).isEmpty());
}

TEST_F(DatabaseTest, OpeningCreatesTheFileAndCatalogueOnce)
{
  const QString file = HuxDatabase::fileName(object());
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(file, dir.filePath(QStringLiteral("north-cube_A-hux.sqlite")));
  HuxTablePtr catalogue = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='DATASETDESC'"));
  ASSERT_EQ(catalogue->rowCount, 1);
  EXPECT_EQ(catalogue->cell(0),
            QStringLiteral("CREATE TABLE DATASETDESC (id INTEGER PRIMARY KEY, DATASET VCHAR, PARAMETERS VCHAR, INFORMATION VCHAR)"));
  db.setParameters(QStringLiteral("d"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))->cell(0), QStringLiteral("1"));
  EXPECT_EQ(db.parameters(QStringLiteral("d")), QStringLiteral("DATASET_TYPE=SURFACE;"));
}

TEST_F(DatabaseTest, ConnectionSettingsReadBack)
{
  const struct {
    const char* pragma;
    const char* value;
  } cases[] = {{"cache_size", "-100000"}, {"synchronous", "0"}, {"temp_store", "2"},
               {"journal_mode", "off"},   {"automatic_index", "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA %1").arg(QLatin1String(c.pragma)))->cell(0), QLatin1String(c.value))
        << c.pragma;
}

TEST_F(DatabaseTest, LibraryAndConnectionAreSerialized)
{
  EXPECT_EQ(sqlite3_threadsafe(), 1);
  // The connection's own lock exists only in serialized mode.
  HuxTablePtr mode = db.query(QStringLiteral("PRAGMA compile_options"));
  bool serialized = false;
  for (const auto& row : mode->rows)
    serialized = serialized || row.value(0) == QStringLiteral("THREADSAFE=1");
  EXPECT_TRUE(serialized);
}

TEST_F(DatabaseTest, NullObjectAndClosedConnectionGiveEmptyResults)
{
  HuxDatabase none;
  EXPECT_FALSE(none.open());
  EXPECT_FALSE(none.isOpen());
  EXPECT_EQ(none.exec(QStringLiteral("SELECT 1")), 1);
  EXPECT_FALSE(none.query(QStringLiteral("SELECT 1")));
  EXPECT_FALSE(none.beginTransaction());
  try {
    none.select(QStringLiteral("t"), {QStringLiteral("a")}, QString());
    ADD_FAILURE() << "a select without object must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Database should be opened first.");
  }
  EXPECT_TRUE(none.tableColumns(QStringLiteral("DATASETDESC")).isEmpty());
  QByteArray bytes("keep");
  int size = 4;
  EXPECT_EQ(none.readBlob(QStringLiteral("SELECT 1"), bytes, size), 1);
  EXPECT_EQ(bytes, QByteArray("keep"));
  EXPECT_EQ(none.writeBlob(QStringLiteral("SELECT ?"), bytes, size), 1);
  EXPECT_EQ(none.datasetType(QStringLiteral("x")), 9);
  EXPECT_THROW(none.setParameters(QStringLiteral("x"), QStringLiteral("y")), std::runtime_error);
}

TEST_F(DatabaseTest, MissingTableQueriesEmptyButExecThrows)
{
  HuxTablePtr t = db.query(QStringLiteral("SELECT * FROM nowhere"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rowCount, 0);
  EXPECT_EQ(t->columnCount, 0);
  EXPECT_EQ(t->currentRow, -1);
  EXPECT_TRUE(t->cell(0).isEmpty());
  try {
    db.exec(QStringLiteral("SELECT * FROM nowhere"));
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no such table: nowhere");
  }
}

TEST_F(DatabaseTest, QueryTablesAndSelect)
{
  db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a VCHAR, b INTEGER)"));
  db.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {QStringLiteral("x"), 1});
  db.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {QVariant(), 2});
  HuxTablePtr t = db.query(QStringLiteral("SELECT a, b FROM t ORDER BY id"));
  ASSERT_EQ(t->rowCount, 2);
  EXPECT_EQ(t->columnNames, (QVector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(t->cell(0), QStringLiteral("x"));
  EXPECT_TRUE(t->cell(5).isEmpty());
  EXPECT_TRUE(t->seek(1));
  EXPECT_TRUE(t->cell(0).isNull());
  EXPECT_EQ(t->cell(1), QStringLiteral("2"));
  EXPECT_FALSE(t->seek(2));
  EXPECT_EQ(t->currentRow, 1);
  EXPECT_EQ(db.select(QStringLiteral("t"), {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("b > 0 ORDER BY b")),
            (QStringList{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("2"), QString()}));
  EXPECT_EQ(db.tableColumns(QStringLiteral("t")), (QStringList{"id", "a", "b"}));
}

TEST_F(DatabaseTest, BlobsAbsentAndPresent)
{
  db.exec(QStringLiteral("CREATE TABLE b (id INTEGER PRIMARY KEY, K INTEGER, ONE BLOB, TWO BLOB)"));
  const QByteArray data = QByteArray::fromHex("00ff00107f");
  EXPECT_EQ(db.writeBlob(QStringLiteral("INSERT INTO b (K, ONE, TWO) VALUES (?, @blob, ?)"), data, data.size(), {7}), 0);
  QByteArray read;
  int size = -1;
  EXPECT_EQ(db.readBlob(QStringLiteral("SELECT ONE FROM b WHERE K=?"), read, size, {7}), 0);
  EXPECT_EQ(read, data);
  EXPECT_EQ(size, 5);
  // The blob named without a value stays NULL.
  EXPECT_EQ(db.query(QStringLiteral("SELECT typeof(TWO) FROM b"))->cell(0), QStringLiteral("null"));
  // A key without a row leaves both outputs alone.
  QByteArray none;
  int noneSize = 0;
  EXPECT_EQ(db.readBlob(QStringLiteral("SELECT ONE FROM b WHERE K=?"), none, noneSize, {8}), 0);
  EXPECT_TRUE(none.isEmpty());
  // Only the first size bytes go.
  db.writeBlob(QStringLiteral("UPDATE b SET TWO=@blob WHERE K=?"), data, 2, {7});
  db.readBlob(QStringLiteral("SELECT TWO FROM b"), read, size);
  EXPECT_EQ(read, data.left(2));
  EXPECT_THROW(db.readBlob(QStringLiteral("SELECT X FROM nowhere"), read, size), std::runtime_error);
  try {
    db.writeBlob(QStringLiteral("UPDATE nowhere SET X=@blob"), data, 1);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Blob data cannot be written into database: no such table: nowhere");
  }
}

TEST_F(DatabaseTest, HostileAndLatinNamesWorkAsTablesAndValues)
{
  const QString names[] = {QStringLiteral("it's \"mine\""), QStringLiteral("two words"),
                           QString::fromLatin1("K\xfc" "bel \xe9t\xe9"), QStringLiteral("x\"; DROP TABLE DATASETDESC; --")};
  for (const QString& name : names) {
    db.createTrackingTable(name);
    db.setParameters(name, QStringLiteral("DATASET_TYPE=INLINE_TRACKING;NOTE=") + name);
    EXPECT_TRUE(db.hasTable(name)) << name.toStdString();
    EXPECT_EQ(db.parameters(name), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;NOTE=") + name);
    EXPECT_EQ(db.datasetType(name), 0);
  }
  EXPECT_EQ(db.datasetNames().size(), 4);
  // The Latin-1 bytes are what the file holds.
  HuxTablePtr raw = db.query(QStringLiteral("SELECT hex(DATASET) FROM DATASETDESC WHERE id=3"));
  EXPECT_EQ(raw->cell(0), QStringLiteral("4BFC62656C20E974E9"));
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(db.hasTable(names[2]));
}

TEST_F(DatabaseTest, ScopedDatabaseClosesAndObjectIsRetargeted)
{
  {
    HuxScopedDatabase scoped(object(HuxSeismicObject::SeismicLine, QStringLiteral("L7")));
    ASSERT_TRUE(scoped.open());
    EXPECT_TRUE(scoped.isOpen());
  }
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("north-L7-hux.sqlite"))));
  db.close();
  db.setObject(object(HuxSeismicObject::SeismicBrickCube, QStringLiteral("bricks")));
  EXPECT_FALSE(db.isOpen());
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("north-bricks-hux.sqlite"))));
}

TEST_F(DatabaseTest, TransactionsAndFailedOpen)
{
  EXPECT_TRUE(db.beginTransaction());
  db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  EXPECT_TRUE(db.commitTransaction());
  EXPECT_THROW(db.commitTransaction(), std::runtime_error);

  HuxSeismicObject unreachable = object();
  unreachable.projectFile = dir.filePath(QStringLiteral("missing/folder/north.db"));
  HuxDatabase bad(unreachable);
  try {
    bad.open();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Sqlite database cannot be opened.");
  }
  bad.close();
  EXPECT_FALSE(bad.isOpen());
}

} // namespace
