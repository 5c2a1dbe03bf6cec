// Surface rows read and written by the attribute job without a VTK round trip
// against the VTK path they replace: the same targets from the same rows,
// and the same stored bytes and columns afterwards, on awkward surfaces
// (rotated and mirrored surveys, holes, unequal and coarse lattices, repeated
// names, NaN and undefined values, names the VTK writer encodes, grids in
// other forms). Damaged surface records fail as the surface reader fails.

#include "AttributeFixture.h"

#include "HuxAttributeCalJob.h"
#include "HuxAttributeTarget.h"
#include "HuxGridBytes.h"
#include "HuxSqlIdentifier.h"
#include "HuxSurfaceRecordPoints.h"

#include "DataStreamVersion.h"
#include "VtkByteArray.h"

#include <gtest/gtest.h>
#include <vtkPointData.h>

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace Kalvor;

namespace {

// Both tables start with the same rows. OLD is then stored through grid and surface objects and
// NEW through the batch functions, and the two are compared.
const QString Old = QStringLiteral("OLD");
const QString New = QStringLiteral("NEW");

// First and last are inclusive, and the steps must be positive or the loops that walk the lattice
// would not end.
struct Lattice {
  int firstInline, lastInline, deltaInline;
  int firstCrossline, lastCrossline, deltaCrossline;
};

// Points of a lattice with time dipping both ways; holes are left out, extra
// points (off the lattice, NaN, repeated positions) appended.
HuxSurface latticeSurface(const char* name, const Lattice& l, double base, const QList<QPair<int, int>>& holes,
                          const HuxPointList& extra = {})
{
  HuxSurface s;
  s.setName(name);
  HuxPointList points;
  // A hole takes effect only if it is exactly a lattice position. Times rise 1.5 per inline and
  // 0.75 per crossline: with base 30 on a lattice starting at (20, 100), the point (24, 112) gets
  // 30 + 6 + 9 = 45. The amplitude is the point's 1-based position in the list, so a hole uses up
  // no number.
  for (int il = l.firstInline; il <= l.lastInline; il += l.deltaInline)
    for (int xl = l.firstCrossline; xl <= l.lastCrossline; xl += l.deltaCrossline)
      if (!holes.contains(qMakePair(il, xl)))
        points << HuxPoint(il, xl, base + 1.5 * (il - l.firstInline) + 0.75 * (xl - l.firstCrossline),
                           float(points.size() + 1));
  // Extra points come after the lattice points, so one that repeats a position is the later of the
  // two. Both paths must resolve that the same way.
  points << extra;
  s.setPoints(points);
  s.deltaInline = l.deltaInline;
  s.deltaCrossline = l.deltaCrossline;
  return s;
}

// Node values the sweep could leave: numbers, NaN, the fill value, -0, inf.
float nodeValue(vtkIdType k, float fill, bool awkward)
{
  // In the awkward pattern four nodes of each seven get a special value, and the others are plain
  // numbers: node 4 gives 0.37 * 4 - 5 = -3.52. Negative zero equals zero in a comparison, so just
  // a check of the stored bytes can tell whether its sign was kept.
  if (awkward) {
    switch (k % 7) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return fill;
    case 2: return -0.0f;
    case 3: return std::numeric_limits<float>::infinity();
    default: break;
    }
  } else if (k % 5 == 1) {
    return fill;
  }
  return 0.37f * float(k) - 5.0f;
}

// One case of the comparison: the cube's geometry, the surfaces laid over it, the attribute to
// store, and whether the bytes are expected to be written directly. The instances below fill the
// fields by position, so a new field has to go into each of them too.
struct StoreCase {
  const char* what;
  bool mirrored;
  int cubeInlineStep;
  Lattice lattice;
  QList<QPair<int, int>> holes;
  HuxPointList extra;
  QStringList names; // surfaces in row order; names may repeat
  QString attribute;
  bool awkwardValues;
  bool bytesWritten; // the new path writes the bytes itself (else through VTK)
  std::function<void(HuxDatabase&, const QString&)> before; // run on both tables first
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter; otherwise it would dump the object's raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.what; }

class AttributeStoreBytes : public AttributeFixture, public ::testing::WithParamInterface<StoreCase> {
protected:
  // Gives both tables identical content, so that a later difference can come only from the two
  // ways of storing. The case's own preparation runs last, once all surfaces are in the table.
  void storeBoth(HuxDatabase& db, const StoreCase& c)
  {
    for (const QString& table : {Old, New}) {
      db.createSurfaceTable(table);
      db.setParameters(table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=%1;DELTA_CROSSLINE=%2;")
                                  .arg(c.lattice.deltaInline)
                                  .arg(c.lattice.deltaCrossline));
      double base = 30.0;
      for (const QString& name : c.names) {
        HuxSurface s = latticeSurface(name.toLatin1().constData(), c.lattice, base, c.holes, c.extra);
        db.saveSurface(table, s, nullptr, false, -1);
        // Each surface lies 40 deeper than the one before (30, 70, 110), so two surfaces with the
        // same name still have different content and a mix-up of rows shows.
        base += 40.0;
      }
      if (c.before)
        c.before(db, table);
    }
  }

  // Every column of every row, SQLite's own quoted form.
  QStringList rows(HuxDatabase& db, const QString& table)
  {
    // SQLite's quote() writes blobs as hex and keeps NULL apart from an empty text, so comparing
    // strings compares stored bytes and types. Column names are quoted as well, because an
    // attribute name with a space may become part of one.
    QStringList columns;
    for (const QString& column : db.tableColumns(table))
      columns << QStringLiteral("quote(%1)").arg(huxQuoteIdentifier(column));
    QStringList out;
    // Ordering by id makes row r of one table the partner of row r of the other.
    HuxTablePtr result = db.query(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QLatin1Char(',')), huxQuoteIdentifier(table)));
    for (const QVector<QString>& row : result->rows)
      out << QStringList(row.toList()).join(QLatin1Char('|'));
    return out;
  }
};

void expectSameTarget(const HuxAttributeTarget& old, const HuxAttributeTarget& now)
{
  EXPECT_EQ(now.row, old.row);
  EXPECT_EQ(now.name, old.name);
  EXPECT_EQ(now.fill, old.fill);
  // Just the array lengths are compared here; the caller overwrites the values of both arrays
  // afterwards.
  EXPECT_EQ(now.array->GetNumberOfTuples(), old.array->GetNumberOfTuples());
  EXPECT_EQ(now.minInline, old.minInline);
  EXPECT_EQ(now.maxInline, old.maxInline);
  EXPECT_EQ(now.minCrossline, old.minCrossline);
  EXPECT_EQ(now.maxCrossline, old.maxCrossline);
  EXPECT_EQ(now.deltaInline, old.deltaInline);
  EXPECT_EQ(now.deltaCrossline, old.deltaCrossline);
  // This has to be fatal, because the loop looks up each of the old target's inlines in the new
  // one.
  ASSERT_EQ(now.inlines(), old.inlines());
  for (int il : old.inlines()) {
    const HuxTargetLine a = old.line(il), b = now.line(il);
    ASSERT_EQ(b.end() - b.begin(), a.end() - a.begin()) << "inline " << il;
    for (std::ptrdiff_t k = 0; k < a.end() - a.begin(); ++k) {
      const HuxTargetPoint &p = a.begin()[k], &q = b.begin()[k];
      EXPECT_EQ(q.crossline, p.crossline);
      // NaN is unequal to itself, so two NaN times are accepted as a match explicitly.
      EXPECT_TRUE(q.time == p.time || (std::isnan(q.time) && std::isnan(p.time)));
      // The node number is checked for both values of flip, whichever one the case's cube would
      // need.
      for (bool flip : {false, true})
        EXPECT_EQ(now.pointId(il, q.crossline, flip), old.pointId(il, p.crossline, flip));
    }
  }
}

TEST_P(AttributeStoreBytes, SameTargetsAndStoredBytesAsTheVtkPath)
{
  const StoreCase& c = GetParam();
  const DBaseRef<DBaseObject> cube = makeCube(QStringLiteral("cube"), attributeVolume(11, c.mirrored, c.cubeInlineStep), false);
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  storeBoth(db, c);

  // The VTK path: grids and surfaces as objects.
  std::vector<HuxAttributeTarget> old;
  // Rows are taken by id and not by name, since some cases hold several surfaces with the same
  // name.
  for (int row : db.surfaceIds(Old, QString())) {
    QString name;
    db.surfaceName(Old, row, name);
    old.emplace_back(row, name, db.loadSurfaceVtkDataById(Old, row), db.loadSurfaceById(Old, row), c.attribute);
  }
  // The batch loader must return its targets in the same order as the loop above, because they are
  // compared by index.
  std::vector<HuxAttributeTarget> now = loadAttributeTargets(db, New, QString(), c.attribute, nullptr);
  ASSERT_EQ(now.size(), old.size());
  for (std::size_t t = 0; t < old.size(); ++t) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(old[t].grid);
    // The two tables' rows have the same ids.
    expectSameTarget(old[t], now[t]);
    // Both arrays get the same pattern before storing, as if a calculation had left it there. The
    // number of nodes decides which special values occur.
    for (vtkIdType k = 0; k < old[t].array->GetNumberOfTuples(); ++k) {
      old[t].array->SetValue(k, nodeValue(k, old[t].fill, c.awkwardValues));
      now[t].array->SetValue(k, nodeValue(k, now[t].fill, c.awkwardValues));
    }
    QByteArray written;
    // A trial write into a scratch buffer, which leaves the database alone. It shows whether the
    // bytes can be extended directly; a target without grid bytes counts as no. Without this
    // check, a case that silently took the VTK route would still pass the comparison below.
    const bool direct = now[t].gridBytes() &&
                        now[t].gridBytes()->withArray(c.attribute.toUtf8(), now[t].array->GetPointer(0), written);
    EXPECT_EQ(direct, c.bytesWritten);
  }
  // The old table is stored one target at a time, the new one in a single call; columns, their
  // order and the rows must still agree.
  for (const HuxAttributeTarget& target : old)
    target.store(db, Old);
  storeAttributeTargets(db, New, now);

  EXPECT_EQ(db.tableColumns(New), db.tableColumns(Old));
  const QStringList before = rows(db, Old), after = rows(db, New);
  ASSERT_EQ(after.size(), before.size());
  // Comparing with == inside EXPECT_TRUE keeps whole rows of hex out of the failure message.
  for (int r = 0; r < before.size(); ++r)
    EXPECT_TRUE(after[r] == before[r]) << "row " << r;
}

// Eight inlines by ten crosslines.
const Lattice CubeLattice{20, 34, 2, 100, 127, 3};
// Inlines 20, 24, 28, 32 and crosslines 100, 106, 112, 118, 124, so twenty nodes. Holes given with
// this lattice must be among these positions.
const Lattice CoarseLattice{20, 32, 4, 100, 124, 6};
// The crosslines are 100, 109, 118 and 127, a step more than four times the inline step, so code
// that mixes up the two steps gives different nodes.
const Lattice UnequalLattice{20, 34, 2, 100, 127, 9};

// Runs the anomaly calculation on each surface first, so the grids already hold a result other
// than the attribute under test.
void withAnomaly(HuxDatabase& db, const QString& table)
{
  HuxAttributeCalJob job(nullptr);
  for (const QString& name : db.surfaceNames(table, QString()))
    job.calculateAmplitudeAnomalyForSurface(name, table, QStringLiteral("ANOMALY"), db);
}

// A grid that holds its scalars alone: the writer's form of an added array is not known here.
void scalarsOnly(HuxDatabase& db, const QString& table)
{
  for (int row : db.surfaceIds(table, QString())) {
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(table, row);
    // Removing both arrays leaves just the TIME scalars. The case that uses this therefore expects
    // the direct write to be declined and the VTK path to give the same result.
    grid->GetPointData()->RemoveArray("AMP");
    grid->GetPointData()->RemoveArray("ABSAMP");
    db.updateSurfaceVtkDataById(table, row, grid);
  }
}

// Stores RMS once in both tables before the comparison, so the main store has to replace an
// existing array and existing columns instead of adding them.
void storedOnce(HuxDatabase& db, const QString& table)
{
  for (HuxAttributeTarget& target : loadAttributeTargets(db, table, QString(), QStringLiteral("RMS"), nullptr)) {
    target.array->SetValue(0, 2.5f);
    target.store(db, table);
  }
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

// In the third case inline 23 falls between lattice inlines 22 and 24, while (28, 109), (30, 118)
// and (20, 100) repeat lattice positions. Test names come from a case's position, so inserting one
// in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, AttributeStoreBytes,
    ::testing::Values(
        StoreCase{"cube lattice", false, 2, CubeLattice, {}, {}, {"A"}, "RMS", false, true, nullptr},
        StoreCase{"rotated mirrored, coarse lattice with holes, repeated names", true, 2, CoarseLattice,
                  {{24, 112}, {32, 100}, {20, 124}}, {}, {"S", "S", "T"}, "RMS_20", true, true, nullptr},
        StoreCase{"unequal steps, cube inline step 1, an inline off the lattice, NaN time and amplitude", false, 1,
                  UnequalLattice, {{26, 118}},
                  {HuxPoint(23, 100, 77.0), HuxPoint(28, 109, NaN), HuxPoint(30, 118, 60.0, float(NaN)),
                   HuxPoint(20, 100, 99.0)},
                  {"A", "B"}, "RMS", true, true, nullptr},
        StoreCase{"mirrored, the attribute stored before", true, 2, CoarseLattice, {{28, 106}}, {}, {"A", "A"},
                  "RMS", true, true, storedOnce},
        StoreCase{"an attribute named like a stored array", false, 2, CoarseLattice, {}, {}, {"A"}, "AMP", false,
                  true, nullptr},
        StoreCase{"after the amplitude anomaly", true, 2, CoarseLattice, {{24, 112}}, {}, {"A", "B"}, "RMS",
                  false, true, withAnomaly},
        StoreCase{"a name the writer encodes", false, 2, CoarseLattice, {}, {}, {"A"}, "RMS 20", true, false,
                  nullptr},
        StoreCase{"the scalars' name", false, 2, CoarseLattice, {}, {}, {"A"}, "TIME", false, false, nullptr},
        StoreCase{"a grid of scalars alone", true, 2, CoarseLattice, {{24, 112}}, {}, {"A"}, "RMS", false, false,
                  scalarsOnly}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return "case" + std::to_string(info.index); });

// A row that cannot be written undoes the rows written before it.
TEST_F(AttributeStoreBytes, AFailedStoreLeavesEveryRowAsItWas)
{
  const DBaseRef<DBaseObject> cube = makeCube(QStringLiteral("cube"), attributeVolume(11, true), false);
  HuxScopedDatabase db(cube);
  ASSERT_TRUE(db.open(false));
  // A plain TEST_F has no parameter to read, so the case is built here. Its first field, the
  // description, is not used.
  StoreCase c{"", true, 2, CoarseLattice, {}, {}, {"A", "B", "C"}, "RMS", false, true, nullptr};
  storeBoth(db, c);
  const QStringList before = rows(db, New);
  std::vector<HuxAttributeTarget> targets = loadAttributeTargets(db, New, QString(), c.attribute, nullptr);
  ASSERT_EQ(targets.size(), 3u);
  // One node of each surface is changed, so a row that was written and not undone would differ
  // from the copy taken before.
  for (HuxAttributeTarget& target : targets)
    target.array->SetValue(0, 1.5f);
  // The trigger refuses just the third target's row, so the failure comes after other rows of the
  // batch could already have been written.
  db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"NEW\" WHEN new.id = %1 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")
              .arg(targets[2].row));
  // The store eases the connection's secure deletion while it writes and
  // gives the caller's setting back, whichever way it ends.
  auto secureDelete = [&db] { return db.query(QStringLiteral("PRAGMA secure_delete"))->cell(0); };
  // The setting is fixed at 1 for the failing store and at 0 for the good one. Checking both
  // values shows that the caller's own setting returns, and not one constant.
  db.exec(QStringLiteral("PRAGMA secure_delete=1"));
  EXPECT_THROW(storeAttributeTargets(db, New, targets), std::runtime_error);
  EXPECT_EQ(secureDelete(), QStringLiteral("1"));
  db.exec(QStringLiteral("DROP TRIGGER refuse"));
  // The columns it added went too.
  const QStringList after = rows(db, New);
  // rows() lists the columns the table has now, so a column left behind by the failed store would
  // lengthen each row and show up here too.
  EXPECT_TRUE(after == before);
  // And a store that can go through still does.
  db.exec(QStringLiteral("PRAGMA secure_delete=0"));
  // The same target objects are used again, so a failed store must leave them fit for another try.
  storeAttributeTargets(db, New, targets);
  EXPECT_EQ(secureDelete(), QStringLiteral("0"));
  EXPECT_TRUE(loadAttributeTargets(db, New, QString(), c.attribute, nullptr).size() == 3u);
  EXPECT_NE(rows(db, New), after);
}

// A surface record written by HuxSurface, then cut or changed.
QByteArray record(const HuxPointList& points)
{
  HuxSurface s;
  s.setName("Surface A");
  s.setPoints(points);
  return s.toByteArray();
}

// Returns the reader's message, or an empty string on success. Other exception types are not
// caught and fail the test.
std::string surfaceError(const QByteArray& bytes)
{
  try {
    HuxSurface s;
    s.fromByteArray(bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::string();
}

// The same for the flat reader. After an error, out may be partly filled, so the caller looks at
// it only when no error was expected.
std::string flatError(const QByteArray& bytes, HuxSurfaceRecordPoints& out)
{
  try {
    readSurfaceRecordPoints(bytes.constData(), std::size_t(bytes.size()), out);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::string();
}

TEST(SurfaceRecordPoints, ReadsWhatTheSurfaceReaderReadsAndFailsWhereItFails)
{
  // The list holds a repeated position, negative line numbers, and a NaN time with a NaN
  // amplitude, so the comparison has to work on bits.
  const HuxPointList points = {HuxPoint(-3, 7, 12.5, 1.0f), HuxPoint(5, -1, NaN, float(NaN)), HuxPoint(5, 9, 4.0),
                               HuxPoint(-3, 7, 13.0)};
  const QByteArray good = record(points);
  // QDataStream writes a string as a 4-byte length and two bytes per character: 4 + 2 * 9 = 22.
  // The snap mode takes bytes 22 to 25, the point count 26 to 29, and the points follow.
  const int nameEnd = 4 + 2 * int(QStringLiteral("Surface A").size());
  auto withCount = [&](qint32 count) {
    QByteArray b = good;
    // The count is a big-endian 32-bit integer just after the snap mode. Writing it leaves good
    // untouched, because data() detaches the copy.
    qToBigEndian(count, b.data() + nameEnd + 4);
    return b;
  };
  QByteArray oddName = good;
  // The length is given in bytes and each character takes two, so 3 can't be valid.
  qToBigEndian(quint32(3), oddName.data());
  QByteArray nullName;
  {
    // A null string is written with a special length and no characters, unlike an empty one, so
    // this record is streamed by hand: name, snap mode, count, one point. The stream version must
    // be the one the readers use.
    QDataStream stream(&nullName, QIODevice::WriteOnly);
    stream.setVersion(qdatastream_version());
    stream << QString() << qint32(1) << qint32(1) << HuxPoint(1, 2, 3.0);
  }
  const QList<QPair<const char*, QByteArray>> table = {
      {"whole", good},
      {"negative lines, none -1", record({HuxPoint(-3, 7, 1.0), HuxPoint(-5, -2, 2.0), HuxPoint(4, 9, 3.0)})},
      {"a null name", nullName},
      {"no points", record({})},
      {"empty", QByteArray()},
      {"cut in the name length", good.left(3)},
      {"cut in the name", good.left(nameEnd - 1)},
      {"odd name length", oddName},
      {"cut in the snap mode", good.left(nameEnd + 2)},
      {"cut in the count", good.left(nameEnd + 6)},
      {"negative count", withCount(-1)},
      {"count past the bytes", withCount(5)},
      {"cut in the last point", good.left(good.size() - 1)},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.first);
    HuxSurfaceRecordPoints flat;
    // The surface reader sets the expectation: both must give the same message, or both succeed.
    // For a damaged record there is nothing more to compare.
    const std::string expected = surfaceError(row.second);
    EXPECT_EQ(flatError(row.second, flat), expected);
    if (!expected.empty())
      continue;
    HuxSurface s;
    s.fromByteArray(row.second);
    ASSERT_EQ(int(flat.points.size()), s.pointCount());
    for (int k = 0; k < s.pointCount(); ++k) {
      const HuxPoint& p = s.points()[k];
      const HuxRecordPoint& q = flat.points[std::size_t(k)];
      EXPECT_EQ(q.iline, p.iline());
      EXPECT_EQ(q.crossline, p.crossline());
      const double t = p.time();
      // Comparing memory makes identical NaNs equal and tells 0 from -0, which == would not.
      EXPECT_EQ(std::memcmp(&q.time, &t, sizeof t), 0);
      const float a = p.amplitude();
      EXPECT_EQ(std::memcmp(&q.amplitude, &a, sizeof a), 0);
    }
    // bounds() gets room for eight values, but just the first four are compared with the flat
    // reader's.
    double b[8];
    s.bounds(b);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(flat.bounds[i], b[i]) << i;
  }
}

TEST(GridBytes, RefusesFormsItCannotRewriteExactly)
{
  HuxSurface s;
  s.setPoints({HuxPoint(1, 1, 10.0), HuxPoint(2, 2, 12.0)});
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  // Two by two by one makes four points, matching the four values in each array below.
  grid->SetDimensions(2, 2, 1);
  grid->SetOrigin(612345.678, 0.5, 0.0);
  grid->SetSpacing(21.650635, 12.5, 0.0);
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  time->SetNumberOfTuples(4);
  time->FillComponent(0, 1.0f);
  grid->GetPointData()->SetScalars(time);
  auto amp = vtkSmartPointer<vtkFloatArray>::New();
  amp->SetName("AMP");
  amp->SetNumberOfTuples(4);
  amp->FillComponent(0, 2.0f);
  grid->GetPointData()->AddArray(amp);
  const QByteArray written = vtkDataSetToQByteArray(grid);
  HuxGridBytes bytes;
  // The unchanged bytes must parse first; otherwise the refusals below would prove nothing about
  // the changes made to them.
  ASSERT_TRUE(bytes.parse(written));
  EXPECT_EQ(bytes.pointCount(), 4);

  QByteArray origin = written;
  // The number is the same and just its text differs, so a rewrite in the writer's form would not
  // give these bytes back. If a search text were ever missing, the bytes would stay valid and the
  // refusal check below would fail.
  origin.replace("ORIGIN 612345.678 ", "ORIGIN 612345.6780 "); // a form the writer never prints
  QByteArray title = written;
  // The new title has the same ten characters in length, so no later position moves and just the
  // text can cause the refusal.
  title.replace("vtk output", "old title!");
  QByteArray repeated = written;
  repeated.replace("AMP 1 4 float", "TIME 1 4 float");
  QByteArray twoComponents = written;
  // Two components by two tuples are still four floats, so the data length fits and just the
  // component count is different.
  twoComponents.replace("AMP 1 4 float", "AMP 2 2 float");
  const QList<QPair<const char*, QByteArray>> refused = {
      {"origin", origin},          {"title", title},       {"repeated name", repeated},
      {"components", twoComponents}, {"cut", written.left(written.size() - 1)}, {"trailing", written + "x"},
      {"no header", written.mid(1)}};
  for (const auto& row : refused) {
    HuxGridBytes other;
    EXPECT_FALSE(other.parse(row.second)) << row.first;
  }
}

} // namespace
