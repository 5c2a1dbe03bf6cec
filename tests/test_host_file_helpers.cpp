// Collecting the horizons of one inline of a bricked cube from its brick
// records, and removing directory trees.
#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include "HuxBrickTracking.h"
#include "HuxScopedDatabase.h"
#include "HuxSlice.h"
#include "Streamer3DGridReader.h"
#include "HuxFileHelpers.h"
#include "HuxInlineHorizons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// Checks two file-based helpers: collecting the horizons of one inline from stored brick records,
// and deleting directory trees. The inline tests build a small bricked cube in a temporary
// project, store hand-made horizon pieces through storeBrick, and let collectInlineHorizons join
// them into one slice. Pieces from neighbouring bricks overlap on the border crosslines, and
// agreement there decides whether they merge. The directory tests build real trees and look at
// what is left after removal.
HuxHorizon horizon(int il, int firstXl, int lastXl, double time)
{
  HuxHorizon h;
  for (int xl = firstXl; xl <= lastXl; ++xl)
    h.append(HuxPoint(il, xl, time));
  return h;
}

class InlineHorizons : public ProjectFixture {
protected:
  void SetUp() override
  {
    // The base class must come first, because the cube is created below the project root. A failed
    // ASSERT in SetUp makes gtest skip the test body, so the tests can use reader and db
    // unchecked.
    ProjectFixture::SetUp();
    SyntheticTruth truth;
    cube = brickCubeFromVolume(project().root(), "bricks", surfaceModel().generateCube(truth));
    reader = cube->get_brick_reader();
    ASSERT_TRUE(reader);
    db = std::make_unique<HuxScopedDatabase>(cube);
    ASSERT_TRUE(db->open(false));
    db->createBrickTrackingTable("BRICKS");
  }

  // Stores a record of brick (time 0, crossline brick j, inline brick 0) with one slice.
  void storeBrick(int j, int sliceKey, const QList<HuxHorizon>& horizons)
  {
    vec<unsigned int, 3> pos;
    pos[Info3DGrid::DIM_TIME] = 0;
    pos[Info3DGrid::DIM_CROSSLINE] = unsigned(j);
    pos[Info3DGrid::DIM_INLINE] = 0;
    // The brick id comes from the cube's own reader, so the record carries the numbering of this
    // cube and the test need not repeat the formula.
    HuxBrickTracking record(int(reader->pos2id(pos, 0)), 0);
    auto slice = boost::make_shared<HuxSlice>(sliceKey, 0);
    slice->horizons() = horizons;
    // The map key and the id given to the slice are the same value and must stay so.
    record.slices()[sliceKey] = slice;
    db->addBrickTracking("BRICKS", record);
  }

  DBaseRef<DBaseSeismicBrickCube> cube;
  std::shared_ptr<Streamer3DGridReader> reader;
  // Members are destroyed in reverse order, so the database, which was made from cube, goes before
  // it.
  std::unique_ptr<HuxScopedDatabase> db;
};

TEST_F(InlineHorizons, HorizonsThatContinueAcrossABrickBorderMergeOthersStayApart)
{
  // Bricks of 8 with a border of 1: a core of 6 lines, so inline 3 is local line 2.
  storeBrick(0, 2, {horizon(3, 1, 7, 100.0), horizon(3, 1, 7, 200.0)});
  storeBrick(1, 2, {horizon(3, 6, 8, 100.0), horizon(3, 6, 8, 204.0)});
  HuxSlice out;
  collectInlineHorizons(cube, db.get(), "BRICKS", 3, out);
  EXPECT_EQ(out.id(), 3);
  EXPECT_EQ(out.secondId(), 0);
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out.horizons()[0].size(), 8);
  EXPECT_EQ(out.horizons()[1].size(), 7);
  EXPECT_EQ(out.horizons()[2].size(), 3);

  // Another inline of the same bricks has no slice in the records.
  collectInlineHorizons(cube, db.get(), "BRICKS", 4, out);
  // The same slice object is reused, so zero also shows that the three horizons of the first call
  // were cleared.
  EXPECT_EQ(out.size(), 0);
}

// A piece that reaches the joined horizon only where an earlier merge
// extended it joins it too.
TEST_F(InlineHorizons, APieceJoinsWhereAnEarlierMergeExtendedTheHorizon)
{
  storeBrick(0, 2, {horizon(3, 1, 7, 100.0), horizon(3, 2, 4, 300.0)});
  // The piece over 8 to 10 shares no crossline with 1 to 7. It meets the horizon only after 6 to 8
  // has extended it to 8, giving 1 to 10. The two pieces at time 300 cover 2 to 4 and 9 to 10,
  // never touch, and stay apart.
  storeBrick(1, 2, {horizon(3, 6, 8, 100.0), horizon(3, 8, 10, 100.0), horizon(3, 9, 10, 300.0)});
  HuxSlice out;
  collectInlineHorizons(cube, db.get(), "BRICKS", 3, out);
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out.horizons()[0].size(), 10);
  EXPECT_EQ(out.horizons()[0].points().first().crossline(), 1);
  EXPECT_EQ(out.horizons()[0].points().last().crossline(), 10);
  EXPECT_EQ(out.horizons()[1].size(), 3);
  EXPECT_EQ(out.horizons()[2].size(), 2);
}

TEST_F(InlineHorizons, AnInlineOutsideTheCubeGivesAnEmptySliceWithItsIds)
{
  // Starts with wrong ids and an old horizon, so the checks fail unless the call overwrites both.
  HuxSlice out(7, 7);
  out.horizons().append(horizon(1, 1, 2, 5.0));
  // No table is read: a missing one would throw.
  collectInlineHorizons(cube, db.get(), "NO_SUCH_TABLE", 99, out);
  EXPECT_EQ(out.id(), 99);
  EXPECT_EQ(out.secondId(), 0);
  EXPECT_EQ(out.size(), 0);
}

// Returns void because the ASSERT macros need it. A failure here ends only this helper, and the
// calling test is marked failed but goes on.
void touch(const QString& path)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
}

TEST(RemoveDirectory, RemovesAPlainTreeAndKeepsADirectoryWithHiddenEntries)
{
  QTemporaryDir base;
  const QString tree = base.filePath("tree");
  ASSERT_TRUE(QDir().mkpath(tree + "/a/b"));
  touch(tree + "/one.txt");
  touch(tree + "/a/two.txt");
  touch(tree + "/a/b/three.txt");
  removeDirectoryRecursively(tree);
  EXPECT_FALSE(QDir(tree).exists());

  const QString hidden = base.filePath("hidden");
  ASSERT_TRUE(QDir().mkpath(hidden + "/sub"));
  touch(hidden + "/.keep");
  touch(hidden + "/sub/file");
  removeDirectoryRecursively(hidden);
  // The hidden entry is skipped, and a directory that is not empty cannot be removed, so its
  // parent stays as well. The neighbouring "sub" has no hidden entry and is deleted in full.
  EXPECT_TRUE(QFile::exists(hidden + "/.keep"));
  EXPECT_FALSE(QDir(hidden + "/sub").exists());
}

TEST(RemoveDirectory, ALinkOutOfTheTreeIsRemovedWithoutTouchingItsTarget)
{
  QTemporaryDir base;
  const QString outside = base.filePath("outside");
  ASSERT_TRUE(QDir().mkpath(outside + "/deep"));
  touch(outside + "/keep.txt");
  touch(outside + "/deep/keep.txt");
  const QString tree = base.filePath("tree");
  ASSERT_TRUE(QDir().mkpath(tree));
  // One link leads to a directory and one to a file. If the removal descended through the
  // directory link, it would delete keep.txt and deep outside the tree.
  ASSERT_TRUE(QFile::link(outside, tree + "/to_outside"));
  ASSERT_TRUE(QFile::link(outside + "/keep.txt", tree + "/file_link"));
  removeDirectoryRecursively(tree);
  EXPECT_FALSE(QDir(tree).exists());
  EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
  EXPECT_TRUE(QFile::exists(outside + "/deep/keep.txt"));
}

TEST(RemoveDirectory, AnEmptyOrRelativePathRemovesNothing)
{
  QTemporaryDir base;
  const QString previous = QDir::currentPath();
  // Moving into the temporary directory makes the test meaningful: "sub" now names an existing
  // directory, and Qt takes an empty directory path as the current one, so a careless removal
  // would find both.
  ASSERT_TRUE(QDir::setCurrent(base.path()));
  touch("stay.txt");
  ASSERT_TRUE(QDir().mkpath("sub"));
  removeDirectoryRecursively(QString());
  removeDirectoryRecursively("sub");
  EXPECT_TRUE(QFile::exists("stay.txt"));
  EXPECT_TRUE(QDir("sub").exists());
  // The working directory belongs to the whole process, and base is deleted when the test returns.
  QDir::setCurrent(previous);
}

} // namespace
