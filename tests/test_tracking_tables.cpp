// Tracking slice tables: keys by object kind, display data per row, many
// threads inserting inside one transaction, the ordered writer, and the
// index on the keys of new and older files.

#include "DatabaseFixture.h"
#include "HuxSliceWriter.h"
#include "VtkByteArray.h"

#include "HuxSlice.h"
#include "kvVtkDataPainter.h"

#include <vtkCellArray.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

using namespace Kalvor;

namespace {

// Builds slices of known size and follows them through the database: they are stored by addSlice,
// or encoded by sliceRow and handed to HuxSliceWriter, then read back as slices or as display
// data, with plain SQL to look at the rows themselves. The tests work on the fixture's open `db`
// and create the table before they store into it. Those with threads or a writer join the workers
// and call finish() before they judge the result.
HuxSlice trackedSlice(int id, int secondId, int horizons, int points)
{
  HuxSlice slice(id, secondId);
  for (int h = 0; h < horizons; ++h) {
    HuxHorizon horizon(1 + h % 2);
    // Each horizon starts 10 above the one before and rises by 0.5 per point: horizon 2, point 19
    // gets 129.5. The slice id goes into every point, which lets the thread test recognise a slice
    // by iline().
    for (int p = 0; p < points; ++p)
      horizon.append(HuxPoint(id, 10 + p, 100.0 + 10.0 * h + 0.5 * p, float(p)));
    slice.horizons().append(horizon);
  }
  return slice;
}

// Display data known by its point count: tests store lines of 3, 5 or 9 points and tell from
// GetNumberOfPoints() which one a row holds.
vtkSmartPointer<vtkPolyData> linePoly(int points)
{
  kvVtkDataPainter painter(3);
  for (int i = 0; i < points; ++i)
    painter.appendPoint(i, i, i, 4);
  return painter.getVtkPolyData(true);
}

// The name contains a space, so SQL written out in the tests has to put it in double quotes.
const QString Table = QStringLiteral("inline tracking");

// A second id of -1 gives the bare number 120 as key, while 35 gives the text 120-35. Both are
// looked up by their text. An unknown key yields an empty slice from loadSlice and a null pointer
// from loadVtkData.
TEST_F(DatabaseTest, CubeKeysAreNumbersAndDiagonalKeysText)
{
  db.createTrackingTable(Table);
  HuxSlice inl = trackedSlice(120, -1, 2, 5);
  HuxSlice diag = trackedSlice(120, 35, 1, 3);
  db.addSlice(Table, inl);
  db.addSlice(Table, diag);
  // typeof shows how SQLite stored the key, which the returned text alone would not reveal.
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
  // Two horizons of five points make 10 points, with one line cell per horizon.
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

// On a seismic line the key is the object's name, L7, and not the slice id, so both rows carry the
// same key and only their row id tells them apart.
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
  // Reads by row id, because a lookup by the shared key L7 would return just one of the two rows.
  const auto pointsOfRow = [&](int id) {
    QByteArray bytes;
    int size = 0;
    db.readBlob(QStringLiteral("SELECT VTK_DATA FROM \"inline tracking\" WHERE id=?"), bytes, size, {id});
    return vtkPolyData::SafeDownCast(QByteArrayToVTKDataSet(bytes))->GetNumberOfPoints();
  };
  EXPECT_EQ(pointsOfRow(1), 4);
  // Three horizons of six points.
  EXPECT_EQ(pointsOfRow(2), 18);

  // Updating the line's display data touches the row it is read from only.
  db.updateSliceVtkData(Table, QStringLiteral("ignored"), linePoly(9));
  // The key passed to the update matches no row, yet row 1 changes: on a line that argument does
  // not choose the row.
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

// A tracking record holds display data but no raw data. A second record under the same key is
// accepted, and reading returns the first, with 3 points. Creating the table again clears its rows
// and its dataset type, and storing into a table that does not exist throws.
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
  // One transaction on the shared connection covers the inserts of all workers; only the main
  // thread begins and commits it.
  ASSERT_TRUE(db.beginTransaction());
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t)
    workers.emplace_back([this, t] {
      for (int i = 0; i < PerThread; ++i) {
        // The ids of the threads do not overlap: thread 0 stores 0 to 59, thread 7 stores 420 to
        // 479. A lost or mixed-up insert therefore shows in the distinct count.
        HuxSlice slice = trackedSlice(t * PerThread + i, -1, 3, 20);
        db.addSlice(Table, slice);
      }
    });
  for (auto& w : workers)
    w.join();
  ASSERT_TRUE(db.commitTransaction());
  // Closing and opening again makes the checks read what was committed to the file.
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

TEST_F(DatabaseTest, TheWriterStoresRowsInSequenceOrderWhateverOrderTheyCome)
{
  db.createTrackingTable(Table);
  constexpr int Count = 120, Threads = 6;
  // Each slice has its own number of horizons: empty ones (every seventh) store nothing.
  const auto horizonsOf = [](int sequence) { return sequence % 7 == 0 ? 0 : 1 + sequence % 4; };
  std::vector<int> order(Count);
  for (int i = 0; i < Count; ++i)
    order[size_t(i)] = i;
  // Out of order, but never further ahead than the window from the slowest.
  std::mt19937 generator(3);
  // Shuffling inside blocks of five moves a sequence by at most four places: sequence 0 can land
  // at index 4, but 5 never comes before index 5. This keeps the order within reach of the
  // writer's window of 4.
  for (int i = 0; i + 5 < Count; i += 5)
    std::shuffle(order.begin() + i, order.begin() + i + 5, generator);
  ASSERT_TRUE(db.beginTransaction());
  {
    HuxSliceWriter writer(db, Table, 4);
    // The atomic increment gives each index to exactly one worker, so no sequence is submitted
    // twice.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
      workers.emplace_back([&] {
        for (int i; (i = next++) < Count;) {
          const int sequence = order[size_t(i)];
          // Keys fall as the sequence rises, 999 for sequence 1 and 881 for 119, so rows sorted by
          // key would fail the order check.
          HuxSlice slice = trackedSlice(1000 - sequence, -1, horizonsOf(sequence), 5);
          // Encoding runs in the worker and only the finished row goes to the writer. Empty slices
          // are submitted too, which leaves no gap in the sequence.
          writer.submit(sequence, db.sliceRow(slice));
        }
      });
    for (auto& w : workers)
      w.join();
    EXPECT_EQ(writer.finish(), "");
    EXPECT_GT(writer.bytesWritten(), 0.0);
  }
  ASSERT_TRUE(db.commitTransaction());
  QStringList expected;
  for (int sequence = 0; sequence < Count; ++sequence)
    if (horizonsOf(sequence) > 0)
      expected.append(QString::number(1000 - sequence));
  EXPECT_EQ(db.select(Table, {QStringLiteral("SLICE_ID")}, QStringLiteral("1 ORDER BY id")), expected);
  // The rows are those addSlice stores.
  HuxSlice again = trackedSlice(1000 - 5, -1, horizonsOf(5), 5);
  // Sequence 5 has key 995 and 1 + 5 % 4 = 2 horizons. Encoding the same slice again has to give
  // the stored bytes; toUpper matches the capitals of SQLite's hex().
  const HuxSliceRow row = db.sliceRow(again);
  HuxTablePtr stored = db.query(QStringLiteral("SELECT hex(RAW_DATA), hex(VTK_DATA) FROM \"inline tracking\" "
                                               "WHERE SLICE_ID=995"));
  ASSERT_EQ(stored->rowCount, 1);
  EXPECT_EQ(stored->rows[0][0], QString::fromLatin1(row.raw.toHex().toUpper()));
  EXPECT_EQ(stored->rows[0][1], QString::fromLatin1(row.display.toHex().toUpper()));
}

// Gigabytes of rows are committed in parts: the log stays small and what is
// stored is seen by others before the end; the caller's transaction is open
// again after the writer. Without a transaction the writer commits nothing.
TEST_F(DatabaseTest, TheWriterCommitsInPartsInsideTheCallersTransaction)
{
  db.createTrackingTable(Table);
  // A second connection sees only committed rows, so its count shows what the writer has committed
  // so far.
  HuxDatabase reader(object());
  ASSERT_TRUE(reader.open(false));
  const auto storedForOthers = [&] {
    return reader.query(QStringLiteral("SELECT COUNT(*) FROM \"inline tracking\""))->cell(0).toInt();
  };
  const auto rowOf = [this](int sequence) {
    HuxSlice slice = trackedSlice(sequence, -1, 3, 40);
    return db.sliceRow(slice);
  };
  const double rowBytes = double(rowOf(0).raw.size() + rowOf(0).display.size());

  ASSERT_TRUE(db.beginTransaction());
  {
    // The last argument is the number of bytes after which the writer commits. At three rows'
    // worth, rows 0 to 8 go out in three commits and row 9 stays in the open transaction.
    HuxSliceWriter writer(db, Table, 4, 3 * rowBytes);
    for (int sequence = 0; sequence < 10; ++sequence)
      writer.submit(sequence, rowOf(sequence));
    EXPECT_EQ(writer.finish(), "");
  }
  // Three parts of three rows are committed; the tenth waits for the caller.
  EXPECT_EQ(storedForOthers(), 9);
  EXPECT_TRUE(db.inTransaction());
  ASSERT_TRUE(db.commitTransaction());
  EXPECT_EQ(storedForOthers(), 10);

  {
    // Every row exceeds a limit of one byte, yet with no transaction open the writer must not
    // start one. SQLite then commits each insert by itself, giving 10 + 3 = 13 rows.
    HuxSliceWriter writer(db, Table, 4, 1.0);
    for (int sequence = 0; sequence < 3; ++sequence)
      writer.submit(sequence, rowOf(100 + sequence));
    EXPECT_EQ(writer.finish(), "");
  }
  EXPECT_FALSE(db.inTransaction());
  EXPECT_EQ(storedForOthers(), 13);
}

TEST_F(DatabaseTest, AFailedInsertIsReportedAndTheWorkersAreNotHeldBack)
{
  db.createTrackingTable(Table);
  // The trigger makes the insert of key 3 fail with a known message, which finish() has to pass
  // on.
  db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"inline tracking\" WHEN NEW.SLICE_ID = 3 "
                         "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  // One thread submits ten rows through a window of 2, so a submit that kept waiting for the
  // failed row would hang the test.
  HuxSliceWriter writer(db, Table, 2);
  for (int sequence = 0; sequence < 10; ++sequence) {
    HuxSlice slice = trackedSlice(sequence, -1, 1, 3);
    writer.submit(sequence, db.sliceRow(slice));
  }
  EXPECT_NE(writer.finish().find("disk is full"), std::string::npos);
  // What came before the failure is kept; nothing after it is stored.
  EXPECT_EQ(db.select(Table, {QStringLiteral("SLICE_ID")}, QStringLiteral("1 ORDER BY id")),
            (QStringList{"0", "1", "2"}));
  EXPECT_THROW(HuxSliceWriter(db, QStringLiteral("missing"), 2), std::runtime_error);
}

TEST_F(DatabaseTest, KeysAreIndexedInNewTablesAndOlderFilesGainTheIndexWhenOpened)
{
  // Column 3 of EXPLAIN QUERY PLAN holds the readable detail, where SQLite names the index it
  // uses. The bound 7 only fills the placeholder.
  const auto plan = [this](const QString& sql) {
    QStringList details;
    HuxTablePtr t = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, {QStringLiteral("7")});
    for (const auto& row : t->rows)
      details.append(row.value(3));
    return details.join(QLatin1Char(';'));
  };
  const QString slice = QStringLiteral("SELECT RAW_DATA FROM \"inline tracking\" WHERE SLICE_ID=? ORDER BY id LIMIT 1");
  // The apostrophe in the table name tests quoting: it stands as it is inside double quotes, but
  // must be doubled in the string literal of the index lookup below.
  const QString brick = QStringLiteral("SELECT RAW_DATA FROM \"brick's\" WHERE BRICK_ID=? AND TRACKING_TYPE=0 "
                                       "ORDER BY id LIMIT 1");
  db.createTrackingTable(Table);
  db.createBrickTrackingTable(QStringLiteral("brick's"));
  EXPECT_TRUE(plan(slice).contains(QStringLiteral("USING INDEX"))) << plan(slice).toStdString();
  EXPECT_TRUE(plan(brick).contains(QStringLiteral("USING INDEX"))) << plan(brick).toStdString();

  // A file written before the index: the same tables without it, and rows.
  for (const QString& t : {Table, QStringLiteral("brick's")})
    for (const QString& index : db.select(QStringLiteral("sqlite_master"), {QStringLiteral("name")},
                                          QStringLiteral("type='index' AND tbl_name=") + "'" + QString(t).replace("'", "''") + "'"))
      db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(index));
  HuxSlice s = trackedSlice(7, -1, 2, 4);
  // Stored while no index exists, so the one added on opening has to cover rows already present.
  db.addSlice(Table, s);
  EXPECT_FALSE(plan(slice).contains(QStringLiteral("USING INDEX")));
  // The missing index is added by open(), so the file has to be closed and opened again before the
  // plans can change.
  db.close();
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(plan(slice).contains(QStringLiteral("USING INDEX"))) << plan(slice).toStdString();
  EXPECT_TRUE(plan(brick).contains(QStringLiteral("USING INDEX"))) << plan(brick).toStdString();
  EXPECT_EQ(db.loadSlice(Table, QStringLiteral("7")).size(), 2);
  // The index is no dataset.
  EXPECT_EQ(db.datasetNames().count(Table), 1);
  // Joining the names lets one search show that no listed dataset contains hux_key.
  EXPECT_FALSE(db.datasetNames().join(QLatin1Char(' ')).contains(QStringLiteral("hux_key")));
}

} // namespace
