// Samples of bricked cubes at host coordinates: the writer fills every brick
// that repeats a sample in its overlap, off-grid coordinates, the name in
// the header, and an aborted file that no reader opens.

#include "GeobodyCubeFile.h"
#include "RandomBrickWriter.h"
#include "SEGYCubeInfo.h"
#include "Streamer3DGridReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace Kalvor;

namespace {

// The largest float marks samples that were never written. The header of a written file must carry
// the same value.
constexpr float kUndefined = std::numeric_limits<float>::max();

// Packs the three indices into one number, so a misplaced sample shows where it came from: (6, 4,
// 10) gives 60410. Values stay distinct while k and j are below 100, and these are small enough
// for a float to hold exactly.
float valueAt(int i, int j, int k) { return float(i * 10000 + j * 100 + k); }

class RandomBricks : public ::testing::Test {
protected:
  QTemporaryDir dir;
  std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
};

// Writes two thirds of the samples by coordinate, then reads every position of every brick,
// borders included, and compares it with the value its grid index should have.
TEST_F(RandomBricks, WrittenSamplesReachEveryBrickThatHoldsThem)
{
  struct Case {
    unsigned int brick, border;
  };
  // A wide overlap (core 2 of 6) puts one sample in up to three bricks per axis.
  for (const Case& c : {Case{6, 2}, Case{8, 1}, Case{5, 0}}) {
    SCOPED_TRACE(c.brick);
    // Inlines start at 101 with step 2, crosslines at 7 with step 3, times at 8 with step 4; there
    // are 7, 5 and 11 of them. The input is filled with 0, which must not appear in the output:
    // unwritten samples are undefined.
    GeobodyTestCube cube(101, 2, 7, 3, 8.0, 4.0, 7, 5, 11, 0.0f);
    cube.write(path("in.kvf"), c.brick, c.border);
    const std::string out = path("out.kvf");
    SEGYCubeInfo info = SEGYCubeInfo::fromReader(Streamer3DGridReader(path("in.kvf")), cube.inl, cube.crl, cube.time);
    {
      RandomBrickWriter writer;
      ASSERT_TRUE(writer.create(out, info));
      for (int i = 0; i < cube.ni; ++i)
        for (int j = 0; j < cube.nj; ++j)
          for (int k = 0; k < cube.nk; ++k)
            if ((i + j + k) % 3 != 0) // some samples stay unwritten
              writer.set_voxel(cube.coord(i, j, k), valueAt(i, j, k));
      writer.close();
    }
    Streamer3DGridReader reader(out);
    const Info3DGrid& g = reader.info();
    EXPECT_EQ(g.sampleType, Info3DGrid::SAMPLE_FLOAT);
    EXPECT_EQ(g.undefValue, kUndefined);
    // Sample (0, 0, 0) is among those skipped, so the smallest written value is 1, at (0, 0, 1).
    // The largest is 60410. Undefined samples must not widen this range.
    EXPECT_EQ(g.amplitudeRange[0], valueAt(0, 0, 1));
    EXPECT_EQ(g.amplitudeRange[1], valueAt(6, 4, 10));
    int mismatches = 0, checked = 0;
    for (const BrickKey& key : g.bricks) {
      const Brick b = reader.get_brick(key);
      ASSERT_FALSE(b.undefined);
      const vec<unsigned int, 3> p = reader.id2pos(key);
      for (unsigned int li = 0; li < g.brickSize; ++li)
        for (unsigned int lc = 0; lc < g.brickSize; ++lc)
          for (unsigned int ls = 0; ls < g.brickSize; ++ls) {
            // Turns a position in the brick into a grid index; the brick position lists samples
            // first and inlines last. With brick 6 and border 2 the core is 2, so brick 1 starts
            // at 1 * 2 + 0 - 2 = 0, and brick 0 at -2, in front of the cube.
            const long i = long(p[2] * g.core() + li) - g.border, j = long(p[1] * g.core() + lc) - g.border,
                       k = long(p[0] * g.core() + ls) - g.border;
            const bool inside = i >= 0 && i < cube.ni && j >= 0 && j < cube.nj && k >= 0 && k < cube.nk;
            const float expected =
                inside && (i + j + k) % 3 != 0 ? valueAt(int(i), int(j), int(k)) : kUndefined;
            // Mismatches are counted, so a broken writer gives one message instead of thousands.
            mismatches += b.value(ls, lc, li) != expected;
            ++checked;
          }
    }
    EXPECT_EQ(mismatches, 0) << "of " << checked;
  }
}

TEST_F(RandomBricks, CoordinatesOffTheGridAreUndefinedOrIgnored)
{
  // The grid has inlines 101 to 107, crosslines 7 to 16 and times 8 to 28, all filled with 5.
  GeobodyTestCube cube(101, 2, 7, 3, 8.0, 4.0, 4, 4, 6, 5.0f);
  cube.write(path("in.kvf"));
  auto reader = cube.reader(path("in.kvf"));
  // Each coordinate is off the grid along one axis only, so a failure points to that axis.
  const CubeCoord off[] = {
      {102, 7, 8.0},  // between two inlines of step 2
      {99, 7, 8.0},   // before the first inline
      {109, 7, 8.0},  // after the last
      {101, 8, 8.0},  // between crosslines of step 3
      {101, 7, 4.0},  // a sample before the first
      {101, 7, 30.0}, // after the last (8 + 5 * 4 = 28)
  };
  for (const CubeCoord& c : off)
    EXPECT_EQ(reader->get_voxel(c), kUndefined) << c.inl << " " << c.crl << " " << c.time;
  // A time in single precision still names its sample.
  EXPECT_EQ(reader->get_voxel(CubeCoord(103, 10, double(float(8.0 + 3 * 4.0 + 1e-5)))), 5.0f);

  RandomBrickWriter writer;
  ASSERT_TRUE(writer.create(path("out.kvf"), SEGYCubeInfo::fromReader(Streamer3DGridReader(path("in.kvf")), cube.inl,
                                                                      cube.crl, cube.time)));
  for (const CubeCoord& c : off)
    writer.set_voxel(c, 1.0);
  // Ignored samples must not even make the writer set up a brick.
  EXPECT_EQ(writer.heldBricks(), 0u);
  writer.close();
  // Nothing written: every brick stays undefined.
  Streamer3DGridReader back(path("out.kvf"));
  for (const BrickKey& key : back.info().bricks)
    EXPECT_TRUE(back.is_undef_brick(key));
}

TEST_F(RandomBricks, NameInTheHeaderAndAbortedFiles)
{
  GeobodyTestCube cube(1, 1, 1, 1, 0.0, 4.0, 3, 3, 3, 1.0f);
  cube.write(path("in.kvf"));
  SEGYCubeInfo info = SEGYCubeInfo::fromReader(Streamer3DGridReader(path("in.kvf")), cube.inl, cube.crl, cube.time);
  EXPECT_EQ(info.texts.front(), "");
  const std::string longName(100, 'n');
  for (const std::string& name : {std::string("seis_Time"), longName}) {
    // The first text becomes the name in the header. It is cut to 71 characters: the name of 100
    // loses 29, the short one stays whole. The second pass also writes over the first file.
    info.texts = {name};
    RandomBrickWriter writer;
    ASSERT_TRUE(writer.create(path("named.kvf"), info));
    writer.close();
    EXPECT_EQ(Streamer3DGridReader(path("named.kvf")).name(), name.substr(0, 71));
  }

  RandomBrickWriter writer;
  ASSERT_TRUE(writer.create(path("aborted.kvf"), info));
  // One sample is written first, so the abort has data to drop.
  writer.set_voxel(cube.coord(1, 1, 1), 2.0);
  writer.abort();
  EXPECT_THROW(Streamer3DGridReader(path("aborted.kvf")), std::runtime_error);
  // A missing folder is not created; the failure comes back as false, not as an exception.
  EXPECT_FALSE(writer.create(QDir(dir.path()).filePath("no/such/folder/cube.kvf").toStdString(), info));
}

} // namespace
