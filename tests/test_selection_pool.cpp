// The selection pool: its tree operations, its stored stream byte for byte,
// and the session row that carries it.

#include "DatabaseFixture.h"
#include "SurveyGeometry.h"
#include "HuxSurfacePool.h"
#include "HuxSurfacePoolRow.h"

#include <QDataStream>

#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>
#include <stdexcept>

using namespace Kalvor;

namespace {

using Entry = boost::shared_ptr<HuxSurfaceElement>;
using Group = boost::shared_ptr<HuxSurfaceElementGroup>;

// An entry made from a name alone has no grid behind it, the same state as an entry read from a
// stream.
Entry plain(const QString& name) { return Entry(new HuxSurfaceElement(name)); }
Group group(const QString& name) { return Group(new HuxSurfaceElementGroup(name)); }

// A stand-in for a map grid: an object with a name and a visibility.
class FakeGrid : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool visible MEMBER visible)
public:
  // The fields are exposed as properties, so a change made by property name reaches the fields the
  // tests read. As the class is declared in a source file, its moc output has to be included at
  // the end of it.
  explicit FakeGrid(const QString& n, bool v = true) : name(n), visible(v) {}
  QString name;
  bool visible;
};

// Takes int because a value such as 0xff in a braced list of char would be a narrowing error; the
// cast keeps the low byte.
QByteArray bytes(std::initializer_list<int> values)
{
  QByteArray out;
  for (int v : values)
    out.append(char(v));
  return out;
}

// The tree as text: names, groups in brackets.
QString shape(const QList<Entry>& entries)
{
  QStringList parts;
  for (const Entry& e : entries) {
    // A null name gets its own mark, since an empty one would print the same way; the stream keeps
    // the two apart.
    QString text = e->name().isNull() ? QStringLiteral("<null>") : e->name();
    if (const HuxSurfaceElementGroup* g = e->asGroup())
      text += "[" + shape(g->children()) + "]";
    parts << text;
  }
  return parts.join(",");
}

// Gathers the top entries by index and leaves the nesting to the overload above. An empty pool
// gives an empty text.
QString shape(const HuxSurfacePool& pool)
{
  QList<Entry> entries;
  for (int i = 0; i < pool.size(); ++i)
    entries << pool.at(i);
  return shape(entries);
}

HuxSurfacePool readBack(const QByteArray& stored, bool* ok = nullptr)
{
  HuxSurfacePool pool;
  // The pool is returned even when reading fails, so that a test can look at what was read before
  // the damage.
  const bool good = pool.fromBytes(stored);
  if (ok)
    *ok = good;
  return pool;
}

} // namespace

// A stream is a four-byte count followed by the entries. An entry is a byte, 1 for a group and 0
// otherwise, then its name as QDataStream writes a QString: length in bytes, then big-endian
// UTF-16, or ff ff ff ff for null. A group goes on with its own count and children.
TEST(SelectionPoolStream, MatchesTheStoredLayoutByteForByte)
{
  struct Case {
    const char* what;
    std::function<void(HuxSurfacePool&)> fill;
    QByteArray expected;
  };
  const std::vector<Case> cases = {
      {"empty", [](HuxSurfacePool&) {}, bytes({0, 0, 0, 0})},
      {"group G holding A",
       [](HuxSurfacePool& p) {
         // Expected bytes: count 1; group byte 1, length 2, 00 47 for G; child count 1; then byte
         // 0, length 2, 00 41 for A.
         Group g = group("G");
         g->addChild(plain("A"));
         p.append(g);
       },
       bytes({0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0x47, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0x41})},
      {"empty group",
       [](HuxSurfacePool& p) { p.append(group("E")); },
       bytes({0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0x45, 0, 0, 0, 0})},
      {"null name",
       [](HuxSurfacePool& p) { p.append(plain(QString())); },
       bytes({0, 0, 0, 1, 0, 0xff, 0xff, 0xff, 0xff})},
      {"non-ASCII name",
       [](HuxSurfacePool& p) { p.append(plain(QString::fromUtf8("Å\u4e2d"))); },
       bytes({0, 0, 0, 1, 0, 0, 0, 0, 4, 0, 0xc5, 0x4e, 0x2d})},
  };
  for (const Case& c : cases) {
    HuxSurfacePool pool;
    c.fill(pool);
    const QString before = shape(pool);
    const QByteArray written = pool.toBytes();
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(written.toHex(), c.expected.toHex()) << c.what;
    // Appending marked the pool as modified, and writing it out has to clear the mark.
    EXPECT_FALSE(pool.isModified()) << c.what;
    bool ok = false;
    HuxSurfacePool back = readBack(written, &ok);
    EXPECT_TRUE(ok) << c.what;
    EXPECT_FALSE(back.isModified()) << c.what;
    EXPECT_EQ(shape(back), before) << c.what;
    // Reading and writing again must give the same bytes, which also covers what shape does not
    // print.
    EXPECT_EQ(back.toBytes(), written) << c.what;
  }
  HuxSurfacePool nullName = readBack(bytes({0, 0, 0, 1, 0, 0xff, 0xff, 0xff, 0xff}));
  // A reader that turned null into an empty name would write length 0 the next time and change the
  // stream.
  EXPECT_TRUE(nullName.at(0)->name().isNull());
}

TEST(SelectionPoolStream, NestingAndRepeatedNamesSurviveAndReadBackWithoutGrids)
{
  HuxSurfacePool pool;
  // Equal names at two levels and among siblings: entries are told apart by place and not by name.
  Group outer = group("faults"), inner = group("faults");
  inner->addChild(plain("s1"));
  inner->addChild(plain("s1"));
  outer->addChild(plain("s2"));
  outer->addChild(inner);
  outer->addChild(group("empty"));
  pool.append(plain("top"));
  pool.append(outer);
  pool.append(plain("top"));
  const QByteArray stored = pool.toBytes();
  HuxSurfacePool back = readBack(stored);
  EXPECT_EQ(shape(back), "top,faults[s2,faults[s1,s1],empty[]],top");
  const Entry readOuter = back.at(1);
  const Entry readInner = readOuter->asGroup()->child(1);
  // group() is the parent as a plain pointer, set again while reading, and null for an entry at
  // the top.
  EXPECT_EQ(readInner->group(), readOuter.get());
  EXPECT_EQ(readOuter->group(), nullptr);
  EXPECT_EQ(readInner->asGroup()->child(0)->item(), nullptr);
  // An entry without a grid counts as hidden; visibility is not part of the stream.
  EXPECT_FALSE(readInner->isVisible());
}

TEST(SelectionPoolStream, ShortOrDamagedStreamsKeepWhatWasRead)
{
  HuxSurfacePool pool;
  pool.append(plain("A"));
  pool.append(plain("B"));
  Group g = group("G");
  g->addChild(plain("C"));
  pool.append(g);
  const QByteArray whole = pool.toBytes();
  // Cut inside the second entry's name: the first stays.
  bool ok = true;
  // 4 bytes of count, 7 for entry A (1 + 4 + 2), then 6 of the 7 bytes of B, so B's only character
  // loses its second half.
  HuxSurfacePool cut = readBack(whole.left(4 + 7 + 6), &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(shape(cut), "A");
  // A count larger than what follows.
  QByteArray longer = whole;
  // The count is big-endian, so byte 3 is its lowest: 3 entries become 9 and the stream ends after
  // the third.
  longer[3] = 9;
  HuxSurfacePool counted = readBack(longer, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(shape(counted), "A,B,G[C]");
  // Groups nested deeper than allowed read as damaged, not as a stack overflow.
  QByteArray deep = bytes({0, 0, 0, 1});
  // 9 bytes for each level: the group byte, an empty name of length 0 and a child count of 1. The
  // innermost group has no child bytes, but the limit is passed before that.
  for (int i = 0; i < HuxSurfacePool::MaxDepth + 5; ++i)
    deep += bytes({1, 0, 0, 0, 0, 0, 0, 0, 1});
  readBack(deep, &ok);
  EXPECT_FALSE(ok);
}

TEST(SelectionPool, LookupsRemovalsAndTheModifiedFlag)
{
  HuxSurfacePool pool;
  EXPECT_FALSE(pool.isModified());
  Entry a = plain("A"), ab = plain("AB");
  Group g = group("G");
  Entry child = plain("child");
  g->addChild(child);
  EXPECT_FALSE(pool.isModified()) << "adding to a group";
  // AB goes in before A, so a lookup by the start of a name would find the wrong entry below.
  pool.append(ab);
  pool.append(a);
  pool.append(g);
  EXPECT_TRUE(pool.isModified());
  pool.setModified(false);

  EXPECT_EQ(pool.indexOf(a), 1);
  // For a nested entry the index is its place within its own group, not in the pool: G itself is
  // at 2.
  EXPECT_EQ(pool.indexOf(child), 0);
  // find turns a plain pointer into the shared one, at any depth shown here, and throws for a
  // stranger instead of returning null.
  EXPECT_EQ(pool.find(child.get()), child);
  EXPECT_EQ(pool.find(a.get()), a);
  EXPECT_THROW(pool.at(3), std::logic_error);
  EXPECT_THROW(pool.at(-1), std::logic_error);
  EXPECT_THROW(g->child(1), std::logic_error);
  Entry stranger = plain("stranger");
  EXPECT_THROW(pool.find(stranger.get()), std::logic_error);
  EXPECT_THROW(pool.indexOf(stranger), std::logic_error);
  // Caught by hand because the text of the message is checked too; FAIL is reached if nothing was
  // thrown.
  try {
    pool.remove(stranger);
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Remove surface failed : Surface not found in the pool");
  }
  EXPECT_FALSE(pool.isModified()) << "a failed removal changes nothing";
  EXPECT_EQ(shape(pool), "AB,A,G[child]");

  // By name the whole name counts: "A" finds A even after "AB".
  EXPECT_EQ(pool.findByName("A"), a);
  EXPECT_EQ(pool.findByName("child"), child);
  // By name a miss gives null, unlike find and indexOf, which throw.
  EXPECT_EQ(pool.findByName("chi"), nullptr);
  pool.remove(pool.findByName("A"));
  EXPECT_EQ(shape(pool), "AB,G[child]");
  EXPECT_TRUE(pool.isModified());

  // Removing through the pool clears the child's group; another group takes it.
  pool.remove(child);
  EXPECT_EQ(child->group(), nullptr);
  EXPECT_EQ(shape(pool), "AB,G[]");
  Group other = group("other");
  other->addChild(child);
  EXPECT_EQ(child->group(), other.get());
  // The child now belongs to other, so a late removal through its old group must not clear its new
  // parent.
  g->removeChild(child);
  EXPECT_EQ(child->group(), other.get()) << "not a child of g: nothing happens";
}

TEST(SelectionPool, EntriesFollowTheirGridsAndGroupsTheirFirstChild)
{
  // Held by pointer so that the test can destroy this grid while its entry lives on.
  auto first = std::make_unique<FakeGrid>("first", false);
  FakeGrid second("second", true);
  Entry e1(new HuxSurfaceElement(first.get()));
  Entry e2(new HuxSurfaceElement(&second));
  EXPECT_EQ(e1->name(), "first");
  first->name = "renamed";
  EXPECT_EQ(e1->name(), "first") << "later renames are not followed";

  Group g = group("G"), nested = group("N");
  // The tree is G[N[first], second], so G has to ask through N to reach its first grid, which is
  // hidden.
  nested->addChild(e1);
  g->addChild(nested);
  g->addChild(e2);
  EXPECT_FALSE(g->isVisible()) << "its first child is hidden";
  EXPECT_TRUE(e2->isVisible());
  g->setVisible(true);
  // Setting a group reaches down through nested groups, while asking it looks at the first child
  // alone.
  EXPECT_TRUE(first->visible);
  EXPECT_TRUE(g->isVisible());
  g->setVisible(false);
  EXPECT_FALSE(second.visible);
  EXPECT_FALSE(group("empty")->isVisible());

  // A grid that goes leaves the entry without one.
  first.reset();
  EXPECT_EQ(e1->item(), nullptr);
  EXPECT_FALSE(e1->isVisible());
  // There is nothing to switch any more; the call just has to return without touching the deleted
  // grid.
  e1->setVisible(true);
}

TEST(SelectionPool, ChildrenOutlivingTheirGroupNoLongerNameIt)
{
  Entry child = plain("c");
  {
    // The block destroys the group while child keeps the entry alive; a parent pointer left set
    // would dangle.
    Group g = group("G");
    g->addChild(child);
  }
  EXPECT_EQ(child->group(), nullptr);
}

// A name of its own for the suite; the fixture adds nothing to DatabaseTest.
class SessionTables : public DatabaseTest {};

TEST_F(SessionTables, SessionRowCarriesThePoolAndTheLastRowsTexts)
{
  // Both kinds of quote in the name, so a statement that put it in without escaping would break.
  const QString session = QStringLiteral("it's \"s\"");
  db.createInterpretationSession(session);
  HuxSurfacePool pool;
  Group g = group("G");
  g->addChild(plain("A"));
  pool.append(g);
  pool.append(plain(QString::fromUtf8("Ü")));
  const QByteArray stored = pool.toBytes();
  db.saveSessionInfo(session, "storage one", "surfaces one", stored);
  // The second row has an empty pool, so the result shows which row each value is taken from: the
  // pool from the first, the two texts from the last.
  db.saveSessionInfo(session, "storage two", "surfaces two", QByteArray());

  QString storage = "unchanged", dataset = "unchanged";
  const QByteArray read = db.loadSessionInfo(session, storage, dataset);
  EXPECT_EQ(read, stored) << "the first row's pool";
  EXPECT_EQ(storage, "storage two");
  EXPECT_EQ(dataset, "surfaces two");
  EXPECT_EQ(shape(readBack(read)), QString::fromUtf8("G[A],Ü"));

  // Created again, the session has no row: the texts stay, the pool is empty.
  db.createInterpretationSession(session);
  storage = dataset = "kept";
  EXPECT_TRUE(db.loadSessionInfo(session, storage, dataset).isEmpty());
  EXPECT_EQ(storage, "kept");
  EXPECT_EQ(shape(readBack(QByteArray())), "");
}

TEST_F(SessionTables, PolygonsAccumulateAndTheFirstOfANameWins)
{
  const QString session = QStringLiteral("s");
  db.createInterpretationSession(session);
  const QVector<QPointF> a{{0, 0}, {10, 0}, {5, 8}}, b{{1, 1}, {2, 2}, {3, 1}, {2, 0}};
  db.savePolygon(session, "area", a);
  db.savePolygon(session, "area", b);
  db.savePolygon(session, "other", b);
  // Creating the session again drops its session row but keeps its polygons, as the list of names
  // at the end shows.
  db.createInterpretationSession(session);
  db.savePolygon(session, "late", a);
  // Loading takes the name of the polygon table, while saving and listing take the session's name.
  // Of the two stored as area, the first comes back.
  EXPECT_EQ(db.loadPolygon(session + "_polygon", "area"), a);
  EXPECT_EQ(db.polygonNames(session), (QStringList{"area", "area", "other", "late"}));
}

TEST_F(SessionTables, MapGridRowsRoundTripWithTheCubesRotation)
{
  // The object is changed while the database is closed and then opened again, so the new angle is
  // in place when the rows are loaded.
  db.close();
  HuxSeismicObject rotated = object();
  rotated.geometry.angle = 31.5;
  db.setObject(rotated);
  ASSERT_TRUE(db.open(false));
  const QString session = QStringLiteral("session");
  db.createInterpretationSession(session);

  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  grid->SetDimensions(3, 2, 1);
  grid->SetSpacing(25.0, 12.5, 1.0);
  // The node values are left unset; this test compares the grid's size and spacing, not its
  // scalars.
  grid->AllocateScalars(VTK_FLOAT, 1);
  HuxSurfacePoolRow shown;
  shown.surface = "s1";
  shown.visible = true;
  shown.displayType = 0;
  shown.color = "#000000";
  shown.mapAttribute = "AMP";
  shown.grid = grid;
  shown.record.setName("s1");
  shown.record.appendPoint(HuxPoint(101, 11, 250.0, 3.5f));
  // The copy shares the grid of the first row, since copying a smart pointer does not copy the
  // object behind it.
  HuxSurfacePoolRow hidden = shown;
  hidden.surface = "s2";
  hidden.visible = false;
  hidden.displayType = 1;
  hidden.color = "#12ab34";
  hidden.mapAttribute = QString();
  hidden.record.setName("s2");
  db.saveSurfacePool(session, {shown, hidden});

  const QList<HuxSurfacePoolRow> rows = db.loadSurfacePool(session);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].surface, "s1");
  EXPECT_TRUE(rows[0].visible);
  EXPECT_EQ(rows[0].displayType, 0);
  EXPECT_EQ(rows[0].mapAttribute, "AMP");
  EXPECT_EQ(rows[1].surface, "s2");
  EXPECT_FALSE(rows[1].visible);
  EXPECT_EQ(rows[1].color, "#12ab34");
  EXPECT_TRUE(rows[1].mapAttribute.isEmpty());
  for (const HuxSurfacePoolRow& row : rows) {
    ASSERT_TRUE(row.grid);
    EXPECT_EQ(row.grid->GetDimensions()[0], 3);
    EXPECT_DOUBLE_EQ(row.grid->GetSpacing()[1], 12.5);
    // The rows above set no rotation: it comes from the cube's geometry on loading.
    EXPECT_DOUBLE_EQ(row.rotationDegrees, 31.5);
    ASSERT_EQ(row.record.pointCount(), 1);
    EXPECT_EQ(row.record.points()[0].crossline(), 11);
    EXPECT_EQ(row.record.deltaInline, 0) << "the pool table has no catalogue row";
  }

  // Stored again, the session holds the second save only.
  db.createInterpretationSession(session);
  db.saveSurfacePool(session, {hidden});
  EXPECT_EQ(db.loadSurfacePool(session).size(), 1);

  // Two rows of one name keep their own grid and record, in the order stored.
  db.createInterpretationSession(session);
  HuxSurfacePoolRow twin = shown;
  // A new grid, because changing the shared one would change the first row too and the two could
  // not be told apart.
  twin.grid = vtkSmartPointer<vtkStructuredPoints>::New();
  twin.grid->SetDimensions(5, 4, 1);
  twin.grid->SetSpacing(50.0, 12.5, 1.0);
  twin.grid->AllocateScalars(VTK_FLOAT, 1);
  // The copied record still holds the first row's point, which would make three points where two
  // are expected.
  twin.record.setPoints(HuxPointList());
  twin.record.appendPoint(HuxPoint(103, 17, 410.0, -2.0f));
  twin.record.appendPoint(HuxPoint(105, 17, 412.0, -2.5f));
  db.saveSurfacePool(session, {shown, twin});
  const QList<HuxSurfacePoolRow> twins = db.loadSurfacePool(session);
  ASSERT_EQ(twins.size(), 2);
  const int dims[2] = {3, 5};
  const int counts[2] = {1, 2};
  const int crossline[2] = {11, 17};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(twins[i].surface, "s1");
    ASSERT_TRUE(twins[i].grid);
    EXPECT_EQ(twins[i].grid->GetDimensions()[0], dims[i]);
    ASSERT_EQ(twins[i].record.pointCount(), counts[i]);
    EXPECT_EQ(twins[i].record.points()[0].crossline(), crossline[i]);
  }
}

TEST_F(SessionTables, MapGridsOfALineAreRefused)
{
  openAs(HuxSeismicObject::SeismicLine, "line_1");
  db.createInterpretationSession("s");
  // A line can have a session, but reading map grids from it must throw; the kind of exception is
  // left open.
  EXPECT_ANY_THROW(db.loadSurfacePool("s"));
}

TEST_F(SessionTables, MapGridsOfEverySurveyGeometryComeBackOnTheirNodes)
{
  // A session grid made from a surface of each survey: read back, its origin
  // and spacing are the same bit for bit, and each node turned by the cube's
  // angle lies on the world position of its point.
  int n = 0;
  for (const SurveyCase& c : surveyCases()) {
    SCOPED_TRACE(c.label());
    db.close();
    HuxSeismicObject cube = object();
    cube.geometry = c.geometry();
    db.setObject(cube);
    ASSERT_TRUE(db.open(false));
    // A session of its own for each geometry, so no rows are left from the one before.
    const QString session = QStringLiteral("session%1").arg(++n);
    db.createInterpretationSession(session);
    HuxSurface surface;
    surface.setName("top");
    surface.deltaInline = c.deltaIl();
    surface.deltaCrossline = c.deltaXl();
    for (int il = c.firstIl; il <= c.lastIl(); il += c.deltaIl())
      for (int xl = c.firstXl; xl <= c.lastXl(); xl += c.deltaXl())
        if (!(il == c.firstIl && xl == c.firstXl + c.deltaXl()))
          surface.appendPoint(HuxPoint(il, xl, 500.0 + il - 0.5 * xl));
    HuxSurfacePoolRow row;
    row.surface = "top";
    row.visible = true;
    row.color = "#000000";
    row.grid = surface.toStructuredPoints(cube);
    row.record = surface;
    db.saveSurfacePool(session, {row});
    const QList<HuxSurfacePoolRow> rows = db.loadSurfacePool(session);
    ASSERT_EQ(rows.size(), 1);
    // A plain pointer into the row, good as long as rows lives.
    vtkStructuredPoints* back = rows[0].grid;
    ASSERT_TRUE(back);
    double o[3], d[3];
    back->GetOrigin(o);
    back->GetSpacing(d);
    for (int k = 0; k < 3; ++k) {
      // Exact equality on purpose: the stored numbers must come back without rounding.
      EXPECT_EQ(o[k], row.grid->GetOrigin()[k]) << k;
      EXPECT_EQ(d[k], row.grid->GetSpacing()[k]) << k;
    }
    int dims[3];
    back->GetDimensions(dims);
    const double a = rows[0].rotationDegrees * M_PI / 180.0;
    EXPECT_DOUBLE_EQ(rows[0].rotationDegrees, c.angle);
    for (const HuxPoint& p : surface.points()) {
      const double dx = c.worldX(p.iline(), p.crossline()) - o[0], dy = c.worldY(p.iline(), p.crossline()) - o[1];
      // Turns the offset from the origin back by the cube's angle and divides by the spacing,
      // which gives the node's column and row. At angle 0 this is simply dx / d[0].
      const double u = (dx * std::cos(a) + dy * std::sin(a)) / d[0];
      const double v = (-dx * std::sin(a) + dy * std::cos(a)) / d[1];
      const long i = std::lround(u), j = std::lround(v);
      // A point between two nodes would mean a wrong origin, spacing or angle, even if rounding
      // happened to pick the right node.
      ASSERT_NEAR(u, double(i), 1e-6);
      ASSERT_NEAR(v, double(j), 1e-6);
      // Has to come before the scalar is read, since the index below is computed without a range
      // check.
      ASSERT_TRUE(i >= 0 && i < dims[0] && j >= 0 && j < dims[1]);
      // x runs fastest in the scalars, hence i + dims[0] * j. The time is cut to float because
      // that is how it compares with the stored value.
      EXPECT_EQ(back->GetPointData()->GetScalars()->GetComponent(i + dims[0] * j, 0), float(p.time()))
          << p.iline() << "/" << p.crossline();
    }
  }
}

#include "test_selection_pool.moc"
