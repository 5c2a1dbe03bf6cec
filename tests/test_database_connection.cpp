// The module database connection: file naming, opening, pragmas, statements,
// queries, blobs and names that need quoting.

#include "DatabaseFixture.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "KilledJob.h"

#include "HuxSlice.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kalvor;

namespace {

// A single trailing .db is dropped from the project path, so north.db.db gives
// north.db-c-hux.sqlite, while .db inside a folder name and the ending .dbz stay. Slashes and
// backslashes in the object name become underscores: ../../etc/x turns into .._.._etc_x and can no
// longer climb out of the project's folder.
TEST(HuxDatabaseFileName, TheProjectsDotDbGoesAndTheNameStaysBesideTheProject)
{
  const struct {
    const char* project;
    const char* name;
    const char* file;
  } cases[] = {
      {"/work/north.db", "cube_A", "/work/north-cube_A-hux.sqlite"},
      {"/proj.db/north.db", "L1", "/proj.db/north-L1-hux.sqlite"},
      {"/work/my.db.dir/north.db", "L1", "/work/my.db.dir/north-L1-hux.sqlite"},
      {"/work/x.dbz.db", "c", "/work/x.dbz-c-hux.sqlite"},
      {"/work/xz.db", "c", "/work/xz-c-hux.sqlite"},
      {"/work/north.db.db", "c", "/work/north.db-c-hux.sqlite"},
      {"/work/north.kv", "c.db", "/work/north.kv-c.db-hux.sqlite"},
      {"/work/north.db", "../../etc/x", "/work/north-.._.._etc_x-hux.sqlite"},
      {"/work/north.db", "a\\..\\b", "/work/north-a_.._b-hux.sqlite"},
      {"/work/north.db", "..", "/work/north-..-hux.sqlite"},
  };
  for (const auto& c : cases) {
    const QString file = HuxDatabase::fileName(QString::fromLatin1(c.project), QString::fromLatin1(c.name));
    EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.project << " " << c.name;
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(QString::fromLatin1(c.file)).absolutePath());
  }
  // An object without a project has no file, and the empty string says so instead of a bare
  // suffix.
  EXPECT_TRUE(HuxDatabase::fileName(HuxSeismicObject()).isEmpty());
}

// Names too long for a file name are cut and told apart by a hash of the
// whole name; the file is created, and found again under the same name.
TEST_F(DatabaseTest, LongObjectNamesGetBoundedFileNames)
{
  // The first two names are 300 characters long and differ in the last one alone, so cutting
  // without a hash would give both the same file. The others take 3 or 4 bytes per character in
  // UTF-8: 150 characters make 450 bytes.
  const QString base = QString(290, QLatin1Char('n'));
  const QString names[] = {base + QStringLiteral("0123456789"), base + QStringLiteral("0123456788"),
                           QString(150, QChar(0x65e5)), QString(150, QChar(0x65e5)) + QStringLiteral("x"),
                           QString::fromUtf8("\xf0\x9f\x8c\x8b").repeated(100)};
  QStringList files;
  for (const QString& name : names) {
    const QString file = HuxDatabase::fileName(object(HuxSeismicObject::SeismicCube, name));
    // The bound counts UTF-8 bytes, not characters, because common file systems limit a name to
    // 255 bytes. Staying at 200 leaves room for the -wal and -shm suffixes that SQLite adds.
    EXPECT_LE(QFileInfo(file).fileName().toUtf8().size(), 200);
    EXPECT_EQ(file, HuxDatabase::fileName(object(HuxSeismicObject::SeismicCube, name)));
    // A cut through the middle of a multi-byte character would show up as a replacement character.
    EXPECT_FALSE(QFileInfo(file).fileName().contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_FALSE(files.contains(file));
    files.append(file);
    openAs(HuxSeismicObject::SeismicCube, name);
    db.setParameters(QStringLiteral("d"), name);
    EXPECT_TRUE(QFileInfo::exists(file));
  }
  // The second pass starts when all the files have been written. Every database holds its own
  // object name as the value, so two names sharing a file would leave the later name in it and
  // fail here for the earlier one.
  for (int i = 0; i < int(std::size(names)); ++i) {
    openAs(HuxSeismicObject::SeismicCube, names[i]);
    EXPECT_EQ(db.parameters(QStringLiteral("d")), names[i]);
  }
}

TEST_F(DatabaseTest, OpeningCreatesTheFileAndCatalogueOnce)
{
  const QString file = HuxDatabase::fileName(object());
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(file, dir.filePath(QStringLiteral("north-cube_A-hux.sqlite")));
  HuxTablePtr catalogue = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='DATASETDESC'"));
  ASSERT_EQ(catalogue->rowCount, 1);
  // SQLite keeps the text of a CREATE statement as it was given, so this comparison fixes spelling
  // and spacing too.
  EXPECT_EQ(catalogue->cell(0),
            QStringLiteral("CREATE TABLE DATASETDESC (id INTEGER PRIMARY KEY, DATASET VCHAR, PARAMETERS VCHAR, INFORMATION VCHAR)"));
  db.setParameters(QStringLiteral("d"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  db.close();
  ASSERT_TRUE(db.open());
  // An INTEGER PRIMARY KEY needs no index of its own, so the catalogue is the one schema entry.
  // Opening an existing file must add nothing to it and must keep its rows.
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))->cell(0), QStringLiteral("1"));
  EXPECT_EQ(db.parameters(QStringLiteral("d")), QStringLiteral("DATASET_TYPE=SURFACE;"));
}

TEST_F(DatabaseTest, ConnectionSettingsReadBack)
{
  // Apart from the journal mode, which the file remembers, these settings belong to the connection
  // and have to be made again on opening. A negative cache_size counts KiB instead of pages, so
  // -100000 is about 100 MB whatever the page size.
  const struct {
    const char* pragma;
    const char* value;
  } cases[] = {{"cache_size", "-100000"}, {"synchronous", "1"}, {"temp_store", "2"},
               {"journal_mode", "wal"},   {"automatic_index", "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(db.query(QStringLiteral("PRAGMA %1").arg(QLatin1String(c.pragma)))->cell(0), QLatin1String(c.value))
        << c.pragma;
}

TEST_F(DatabaseTest, LibraryAndConnectionAreSerialized)
{
  // The value 1 means serialized. A build with 2 is also called thread-safe, but leaves it to the
  // caller to keep two threads off one connection.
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
  // Without an object the methods refuse in different ways, and callers depend on which: exec,
  // readBlob and writeBlob return 1, query gives a null table, open and beginTransaction give
  // false, while select and setParameters throw.
  HuxDatabase none;
  EXPECT_FALSE(none.open());
  EXPECT_FALSE(none.isOpen());
  EXPECT_EQ(none.exec(QStringLiteral("SELECT 1")), 1);
  EXPECT_FALSE(none.query(QStringLiteral("SELECT 1")));
  EXPECT_FALSE(none.beginTransaction());
  try {
    none.select(QStringLiteral("t"), {QStringLiteral("a")}, QString());
    // ADD_FAILURE records the failure and carries on, so the checks after this block still run;
    // FAIL would leave the test.
    ADD_FAILURE() << "a select without object must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Database should be opened first.");
  }
  EXPECT_TRUE(none.tableColumns(QStringLiteral("DATASETDESC")).isEmpty());
  // The buffer is filled beforehand to show that a refused read leaves the caller's bytes as they
  // were.
  QByteArray bytes("keep");
  int size = 4;
  EXPECT_EQ(none.readBlob(QStringLiteral("SELECT 1"), bytes, size), 1);
  EXPECT_EQ(bytes, QByteArray("keep"));
  EXPECT_EQ(none.writeBlob(QStringLiteral("SELECT ?"), bytes, size), 1);
  // 9 is the answer for a dataset whose kind is not known, the same as for a name without a
  // catalogue row.
  EXPECT_EQ(none.datasetType(QStringLiteral("x")), 9);
  EXPECT_THROW(none.setParameters(QStringLiteral("x"), QStringLiteral("y")), std::runtime_error);
}

TEST_F(DatabaseTest, FailedQueriesAndStatementsThrow)
{
  // One statement is well formed but names a missing table, the other is a syntax error; query and
  // exec must throw for both.
  for (const char* sql : {"SELECT * FROM nowhere", "SELEC 1"}) {
    EXPECT_THROW(db.query(QLatin1String(sql)), std::runtime_error) << sql;
    EXPECT_THROW(db.exec(QLatin1String(sql)), std::runtime_error) << sql;
  }
  try {
    db.query(QStringLiteral("SELECT * FROM nowhere"));
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // The text is SQLite's own message with nothing put in front, unlike the error from writeBlob.
    EXPECT_STREQ(e.what(), "no such table: nowhere");
  }
  // A query that fails part way through its rows.
  EXPECT_THROW(db.query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                                       "SELECT CASE WHEN i < 3 THEN i ELSE abs(-9223372036854775807 - 1) END FROM n")),
               std::runtime_error);
  // A query that succeeds without rows still returns a table, so a null pointer is not the sign of
  // an empty result. The current row is -1 because there is no row to stand on.
  HuxTablePtr none = db.query(QStringLiteral("SELECT 1 WHERE 0"));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->rowCount, 0);
  EXPECT_EQ(none->currentRow, -1);
}

// A damaged file is an error when opened with the check, and its damaged
// table is an error when read, never an empty table.
TEST_F(DatabaseTest, DamagedFileIsAnError)
{
  db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a VCHAR)"));
  // One transaction around the 40000 inserts avoids a commit for each row.
  db.beginTransaction();
  for (int i = 0; i < 40000; ++i)
    db.exec(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QString(40, QChar('a' + i % 26))});
  db.commitTransaction();
  db.setParameters(QStringLiteral("t"), QStringLiteral("DATASET_TYPE=SURFACE;"));
  db.close();
  // The intact file has to pass the check first, otherwise the failure further down would prove
  // nothing about the damage. Closing again matters too: in WAL mode recent changes can sit beside
  // the main file until the last connection closes, and the bytes below are overwritten in the
  // main file.
  ASSERT_TRUE(db.open(true));
  db.close();
  const QString file = HuxDatabase::fileName(object());
  {
    QFile damage(file);
    ASSERT_TRUE(damage.open(QIODevice::ReadWrite));
    // The page size from the file's header (big-endian; 1 stands for 65536).
    damage.seek(16);
    const QByteArray header = damage.read(2);
    // The casts stop a byte of 0x80 or more from being extended as a negative number. Stored bytes
    // 0x10 0x00 give 16 * 256 + 0 = 4096.
    const int stored = (uchar(header[0]) << 8) | uchar(header[1]);
    const qint64 pageSize = stored == 1 ? 65536 : stored;
    // The overwritten page must lie inside the file; writing past the end would lengthen it
    // instead of damaging the table.
    ASSERT_GT(damage.size(), 8 * pageSize);
    // Five whole pages are skipped, so the header and the schema on the first page stay readable.
    // That is why the open without the check can still succeed.
    damage.seek(5 * pageSize);
    damage.write(QByteArray(int(pageSize), '\xab'));
  }
  try {
    db.open(true);
    FAIL() << "a damaged file opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is damaged"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(file.toStdString()), std::string::npos) << e.what();
  }
  // A failed check must not leave a half-open connection behind, since the same object is opened
  // again next.
  EXPECT_FALSE(db.isOpen());
  ASSERT_TRUE(db.open(false));
  EXPECT_THROW(db.query(QStringLiteral("SELECT a FROM t")), std::runtime_error);
  EXPECT_THROW(db.select(QStringLiteral("t"), {QStringLiteral("a")}, QString()), std::runtime_error);
  QByteArray bytes;
  int size = 0;
  // There is no index on a, so the sort has to read the whole table before it can give a first
  // row. Without the ORDER BY the first row could come from an intact page and the damage would go
  // unseen.
  EXPECT_THROW(db.readBlob(QStringLiteral("SELECT a FROM t ORDER BY a DESC"), bytes, size), std::runtime_error);
}

// The slice depends on nothing but its arguments, so a test can build it again and compare bytes
// instead of keeping a copy. For id 100, h = 2 and p = 85 the point is (100, 15, 141.25, 7): 10 +
// 85 % 80, 100 + 20 + 21.25, and 85 % 13. Steps of 10 and 0.25 are exact in binary, so no rounding
// blurs the comparison.
HuxSlice storedSlice(int id, int points)
{
  HuxSlice slice(id, -1);
  for (int h = 0; h < 6; ++h) {
    HuxHorizon horizon(1 + h % 2);
    for (int p = 0; p < points; ++p)
      horizon.append(HuxPoint(id, 10 + p % 80, 100.0 + 10.0 * h + 0.25 * p, float(p % 13)));
    slice.horizons().append(horizon);
  }
  return slice;
}

// A run as the tracking job stores it: its slices into a staged table,
// committed, then the staged table put in place of the earlier version with
// its catalogue row in one more transaction.
void storeRun(HuxDatabase& db, const QString& table, int slices, int firstId = 100)
{
  // Rows go to staged.table(), not to the final name, so an earlier version under that name stays
  // untouched until publish.
  HuxStagedTable staged(db, table);
  db.createTrackingTable(staged.table());
  db.beginTransaction();
  for (int i = 0; i < slices; ++i) {
    HuxSlice s = storedSlice(firstId + i, 400);
    db.addSlice(staged.table(), s);
  }
  // The slices must be committed before publish starts its own transaction, because SQLite does
  // not nest them.
  db.commitTransaction();
  staged.publish(QStringLiteral("DATASET_TYPE=INLINE_TRACKING;"));
}

// A process killed while it stores a run loses that run only, also when the
// run replaces an earlier one of the same name: the file passes the
// integrity check and every earlier run reads back whole.
TEST_F(DatabaseTest, KilledDuringARunLosesOnlyThatRun)
{
  const QString earlier[] = {QStringLiteral("run 1"), QStringLiteral("run 2")};
  for (const QString& run : earlier)
    storeRun(db, run, 30);
  // The connection is closed before a job starts, here and at the end of each round, so the job
  // works through the connection it opens itself.
  db.close();
  // Killed at the first write, in the slices' commit, near its end and in the last transaction.
  for (int writes : {1, 40, 150, 240}) {
    // The first name is new, the second replaces a stored run. The doomed run has 60 slices from
    // id 500 and the earlier ones have 30 from id 100, so a mixture would show in the row count or
    // in the ids.
    for (const QString& doomedName : {QStringLiteral("run 3"), QStringLiteral("run 2")}) {
      const JobEnd end = runKilled(
          [&] {
            HuxDatabase doomed(object());
            doomed.open();
            storeRun(doomed, doomedName, 60, 500);
          },
          writes, 0);
      // A run that finished before reaching the write count was not interrupted, and the checks
      // below would then say nothing about a kill.
      EXPECT_EQ(end, JobEnd::Killed) << "the run took fewer than " << writes << " writes";

      ASSERT_TRUE(db.open(true)) << writes;
      EXPECT_EQ(db.query(QStringLiteral("PRAGMA integrity_check"))->cell(0), QStringLiteral("ok"));
      EXPECT_FALSE(db.hasTable(QStringLiteral("run 3"))) << writes;
      EXPECT_TRUE(db.parameters(QStringLiteral("run 3")).isEmpty()) << writes;
      // A kill between the slices' commit and the publishing leaves a staged table that is already
      // committed, so SQLite's own recovery keeps it. It has to be gone once the database has been
      // opened again.
      EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'hux_staging:%'"))->cell(0),
                QStringLiteral("0"));
      for (const QString& run : earlier) {
        EXPECT_EQ(db.datasetType(run), 0) << writes;
        ASSERT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(run))->cell(0), QStringLiteral("30"));
        // First, middle and last slice, ids 100, 117 and 129, are compared byte for byte; the
        // count above covers the rest.
        for (int i : {0, 17, 29}) {
          const HuxSlice back = db.loadSlice(run, QString::number(100 + i));
          EXPECT_EQ(back.toByteArray(), storedSlice(100 + i, 400).toByteArray()) << qPrintable(run) << " " << i;
        }
      }
      db.close();
    }
  }
}

TEST_F(DatabaseTest, QueryTablesAndSelect)
{
  db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a VCHAR, b INTEGER)"));
  db.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {QStringLiteral("x"), 1});
  // An invalid QVariant is stored as NULL, which cell later gives back as a null string.
  db.exec(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {QVariant(), 2});
  HuxTablePtr t = db.query(QStringLiteral("SELECT a, b FROM t ORDER BY id"));
  ASSERT_EQ(t->rowCount, 2);
  EXPECT_EQ(t->columnNames, (QVector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(t->cell(0), QStringLiteral("x"));
  // A column past the end reads as empty instead of failing.
  EXPECT_TRUE(t->cell(5).isEmpty());
  EXPECT_TRUE(t->seek(1));
  EXPECT_TRUE(t->cell(0).isNull());
  EXPECT_EQ(t->cell(1), QStringLiteral("2"));
  // A seek past the last row is refused and leaves the current row where it was.
  EXPECT_FALSE(t->seek(2));
  EXPECT_EQ(t->currentRow, 1);
  // The result is one flat list, row after row, in the order the columns were asked for. The
  // condition is placed so that it may carry an ORDER BY as well.
  EXPECT_EQ(db.select(QStringLiteral("t"), {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("b > 0 ORDER BY b")),
            (QStringList{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("2"), QString()}));
  EXPECT_EQ(db.tableColumns(QStringLiteral("t")), (QStringList{"id", "a", "b"}));
}

TEST_F(DatabaseTest, BlobsAbsentAndPresent)
{
  db.exec(QStringLiteral("CREATE TABLE b (id INTEGER PRIMARY KEY, K INTEGER, ONE BLOB, TWO BLOB)"));
  // The data starts with 0xff and has a zero byte second, so handling it as text would change it
  // or cut it short.
  const QByteArray data = QByteArray::fromHex("00ff00107f");
  EXPECT_EQ(db.writeBlob(QStringLiteral("INSERT INTO b (K, ONE, TWO) VALUES (?, @blob, ?)"), data, data.size(), {7}), 0);
  QByteArray read;
  // Starting from -1 shows that the read sets the size itself.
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
  // In the update above, @blob is the first parameter and K the second, so the value 7 has to skip
  // the blob's place. Bound to the wrong one, it would match no row and TWO would still be NULL.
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

TEST_F(DatabaseTest, HostileAndForeignNamesWorkAsTablesAndValues)
{
  // The names hold quotes, a statement separator, blanks, non-Latin letters and a leading U+FEFF,
  // which decoding could swallow as a byte order mark. The literal for the third name is split
  // because b and e are hex digits and would otherwise be read as part of the escape before them.
  const struct {
    QString name;
    const char* hex; // what the file holds: UTF-8
  } cases[] = {
      {QStringLiteral("it's \"mine\""), "6974277320226D696E6522"},
      {QStringLiteral("two words"), "74776F20776F726473"},
      {QString::fromUtf8("K\xc3\xbc" "bel"), "4BC3BC62656C"},
      {QStringLiteral("x\"; DROP TABLE DATASETDESC; --"), "78223B2044524F50205441424C4520444154415345544445534"
                                                           "33B202D2D"},
      {QString::fromUtf8("\xce\xa9mega-\xe6\x97\xa5\xe6\x9c\xac-\xc3\xa9"), "CEA96D6567612DE697A5E69CAC2DC3A9"},
      {QString::fromUtf8("\xce\xa8mega-\xe6\x97\xa5\xe6\x9c\xac-\xc3\xa9"), "CEA86D6567612DE697A5E69CAC2DC3A9"},
      {QString::fromUtf8("caf\xc3\xa9"), "636166C3A9"},
      {QString(QChar(0xfeff)) + QStringLiteral("bom"), "EFBBBF626F6D"},
  };
  for (const auto& c : cases) {
    db.createTrackingTable(c.name);
    db.setParameters(c.name, QStringLiteral("DATASET_TYPE=INLINE_TRACKING;NOTE=") + c.name);
    EXPECT_TRUE(db.hasTable(c.name)) << c.hex;
    EXPECT_EQ(db.parameters(c.name), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;NOTE=") + c.name);
    EXPECT_EQ(db.datasetType(c.name), 0);
    // hex() shows the stored bytes before any decoding, so a wrong encoding cannot hide behind a
    // reader that makes the same mistake in reverse.
    EXPECT_EQ(db.query(QStringLiteral("SELECT hex(DATASET) FROM DATASETDESC WHERE DATASET=?"), {c.name})->cell(0),
              QLatin1String(c.hex));
  }
  QStringList names = db.datasetNames();
  EXPECT_EQ(names.size(), int(std::size(cases)));
  db.close();
  ASSERT_TRUE(db.open());
  for (const auto& c : cases) {
    EXPECT_TRUE(db.hasTable(c.name)) << c.hex;
    EXPECT_TRUE(db.datasetNames().contains(c.name)) << c.hex;
  }
  // Entries 4 and 5 differ in their first letter alone, CE A9 against CE A8 in UTF-8. An encoding
  // without Greek letters could make them equal, and removing one would then take the other along.
  db.removeDataset(cases[5].name);
  EXPECT_EQ(db.parameters(cases[4].name), QStringLiteral("DATASET_TYPE=INLINE_TRACKING;NOTE=") + cases[4].name);
  EXPECT_TRUE(db.parameters(cases[5].name).isEmpty());
}

// Files written before text was UTF-8 hold Latin-1 bytes: they read as before.
TEST_F(DatabaseTest, OlderLatinOneCatalogueRowsStillRead)
{
  // The casts store the bytes unchanged. A lone E9 is é in Latin-1 but is not valid UTF-8, where
  // the same letter is C3 A9.
  db.exec(QStringLiteral("INSERT INTO DATASETDESC (DATASET, PARAMETERS) VALUES (CAST(X'636166E9' AS TEXT), "
                         "CAST(X'444154415345545F545950453D5355524641434528E929' AS TEXT))"));
  const QString cafe = QString::fromUtf8("caf\xc3\xa9");
  EXPECT_EQ(db.parameters(cafe), QString::fromUtf8("DATASET_TYPE=SURFACE(\xc3\xa9)"));
  db.setParameters(cafe, QStringLiteral("DATASET_TYPE=SURFACE;"));
  EXPECT_EQ(db.datasetType(cafe), SurfaceDataset);
  // The setter has to find the old row although its key bytes differ from the UTF-8 form of the
  // name; otherwise it would add a second row.
  EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM DATASETDESC"))->cell(0), QStringLiteral("1"));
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
  // Setting another object does not open its database, so open has to follow.
  EXPECT_FALSE(db.isOpen());
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("north-bricks-hux.sqlite"))));
}

TEST_F(DatabaseTest, TransactionsAndFailedOpen)
{
  EXPECT_TRUE(db.beginTransaction());
  db.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  EXPECT_TRUE(db.commitTransaction());
  // The commit before has ended the transaction, and a commit with none open is an error, not a
  // silent success.
  EXPECT_THROW(db.commitTransaction(), std::runtime_error);

  HuxSeismicObject unreachable = object();
  // SQLite creates a missing file but not missing folders, so this open fails.
  unreachable.projectFile = dir.filePath(QStringLiteral("missing/folder/north.db"));
  HuxDatabase bad(unreachable);
  try {
    bad.open();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Sqlite database cannot be opened.");
  }
  // Closing after a failed open must be possible without an error.
  bad.close();
  EXPECT_FALSE(bad.isOpen());
}

} // namespace
