// The surface record: point search through its index, point list edits,
// geometry queries and its byte form.

#include "HuxSurface.h"

#include "kvVtkDataPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

using namespace Kalvor;

namespace {

// Point i sits at inline i / 100 and crossline i % 100, so positions never repeat below and a
// point's list index can be worked out from its position: (5, 7) is index 5 * 100 + 7 = 507. The
// time 1000 + i tells which original point a later lookup has reached.
HuxSurface gridSurface(int n)
{
  HuxSurface s;
  for (int i = 0; i < n; ++i)
    s.appendPoint(HuxPoint(i / 100, i % 100, 1000.0 + i));
  return s;
}

TEST(HuxSurfaceRecord, EveryPointIsFoundAtAnySize)
{
  for (int n : {9999, 10000, 10001, 25000}) {
    HuxSurface s = gridSurface(n);
    // Adding a position that is already present returns the index of the existing point and leaves
    // the count alone, which the pointCount check below relies on.
    EXPECT_EQ(s.addPoint(HuxPoint(0, 0)), 0) << n;
    EXPECT_EQ(s.addPoint(HuxPoint((n - 1) / 100, (n - 1) % 100)), n - 1) << n;
    EXPECT_EQ(s.pointCount(), n) << n;
    EXPECT_EQ(s.findPoint(5, 7, false), 507);
    EXPECT_EQ(s.findPoint(-5, 7, false), -1);
  }
}

TEST(HuxSurfaceRecord, UpdateRemoveAndIndexStayInStep)
{
  HuxSurface s = gridSurface(5); // (0,0)..(0,4)
  // Mode 1 replaces: the old point at (0, 1) leaves the list and the new one goes to the end. The
  // result is the index the old point had, 1, while the new one is found at 4 and (0, 2) moves
  // down from 2 to 1.
  EXPECT_EQ(s.updatePoint(HuxPoint(0, 1, 7.0), 1), 1);
  EXPECT_EQ(s.pointCount(), 5);
  EXPECT_DOUBLE_EQ(s.points().last().time(), 7.0);
  EXPECT_EQ(s.findPoint(0, 1, true), 4);
  EXPECT_EQ(s.findPoint(0, 2, true), 1);
  // Mode 3 keeps a point that is already there: the result is its index and its time stays 1002,
  // not 9.
  EXPECT_EQ(s.updatePoint(HuxPoint(0, 2, 9.0), 3), 1);
  EXPECT_DOUBLE_EQ(s.points()[1].time(), 1002.0);
  // Mode 2 toggles: an existing position is removed, and an absent one, such as (3, 3) below, is
  // appended and its new index returned.
  EXPECT_EQ(s.updatePoint(HuxPoint(0, 2), 2), 1);
  EXPECT_EQ(s.pointCount(), 4);
  EXPECT_EQ(s.indexOf(HuxPoint(0, 2)), -1);
  EXPECT_EQ(s.updatePoint(HuxPoint(3, 3), 2), 4);
  // Indexes outside the list are ignored, so the count stays at 5.
  s.removePoint(-1);
  s.removePoint(99);
  EXPECT_EQ(s.pointCount(), 5);
  // Overwriting a point in place has to drop its old position from the index as well as enter the
  // new one.
  s.setPoint(0, HuxPoint(8, 8));
  EXPECT_EQ(s.indexOf(HuxPoint(8, 8)), 0);
  EXPECT_EQ(s.indexOf(HuxPoint(0, 0)), -1);
  // With two points at one position, the search gives the lower index.
  s.setPoints({HuxPoint(1, 1), HuxPoint(1, 1)});
  EXPECT_EQ(s.findPoint(1, 1, true), 0);
  EXPECT_FALSE(s.isLargerThanNine());
  EXPECT_TRUE(gridSurface(10).isLargerThanNine());
}

// The index against a plain search for the first point at a position, over
// random edits: repeated positions, extreme and negative lines, moves,
// removals and copies, on a surface growing past every resize of the index.
TEST(HuxSurfaceRecord, TheIndexFindsWhatAPlainSearchFindsOverRandomEdits)
{
  // The fixed seed lets a failing step number be reached again.
  std::mt19937 random(11);
  const int lines[] = {INT_MIN, -7, -1, 0, 1, 2, 3, 64, 65, INT_MAX};
  // Ten inlines and 56 different crosslines give only 560 positions, so 6000 steps hit the same
  // ones many times.
  const auto position = [&] {
    return HuxPoint(lines[random() % 10], random() % 3 == 0 ? lines[random() % 10] : int(random() % 50));
  };
  const auto plainFind = [](const HuxSurface& s, int iline, int crossline) {
    for (int i = 0; i < s.pointCount(); ++i)
      if (s.points()[i].iline() == iline && s.points()[i].crossline() == crossline)
        return i;
    return -1;
  };
  HuxSurface s;
  for (int step = 0; step < 6000; ++step) {
    const HuxPoint p = position();
    // Values 5 to 7 fall to the default, so three draws in eight append without looking for a
    // duplicate, against one in eight that removes by index. This is what makes the list grow.
    switch (random() % 8) {
    case 0: s.updatePoint(p, 1 + int(random() % 3)); break;
    case 1: s.addPoint(p); break;
    // The max avoids a modulo by zero. On an empty surface the index passed is 0, which names no
    // point.
    case 2: s.removePoint(int(random() % std::max(1, s.pointCount()))); break;
    case 3: s.setPoint(int(random() % std::max(1, s.pointCount())), p); break;
    // Copies and then assigns, so the index must survive both. On other steps this draw edits
    // nothing.
    case 4: if (step % 500 == 0) s = HuxSurface(s); break;
    default: s.appendPoint(p); break;
    }
    const HuxPoint q = position();
    // The position is drawn anew, so misses (-1) are compared as well as hits. An assertion stops
    // the run at the first difference, since later steps build on the same surface.
    ASSERT_EQ(s.findPoint(q.iline(), q.crossline(), true), plainFind(s, q.iline(), q.crossline())) << step;
    if (s.pointCount() > 0) {
      const HuxPoint& last = s.points().last();
      // The last point may repeat an earlier position, so the expected index is the first match
      // and not pointCount() - 1.
      ASSERT_EQ(s.indexOf(last), plainFind(s, last.iline(), last.crossline())) << step;
    }
  }
  EXPECT_GT(s.pointCount(), 1000);
}

TEST(HuxSurfaceRecord, BoundsCountMinusOneAsUnset)
{
  HuxSurface empty;
  double b[8];
  EXPECT_EQ(empty.bounds(b), 0);
  for (double v : b)
    EXPECT_EQ(v, -1.0);
  HuxSurface s;
  s.appendPoint(HuxPoint(10, 20, 100.0, -1.0f));
  s.appendPoint(HuxPoint(14, 18, 90.0, 5.0f));
  EXPECT_EQ(s.bounds(b), 2);
  // Pairs of minimum and maximum: inline, crossline, time and the fourth point value. The -1 of
  // the first point is skipped there, so both ends are 5.
  const double expected[8] = {10, 14, 18, 20, 90, 100, 5, 5};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(b[i], expected[i]) << i;
}

TEST(HuxSurfaceRecord, BorderPointsAndLines)
{
  HuxSurface s;
  s.appendPoint(HuxPoint(5, 5, 50.0));
  s.appendPoint(HuxPoint(5, 6, 60.0));
  s.appendPoint(HuxPoint(6, 6, 70.0));
  // Starts with one point to show that the call clears the vector even when nothing is found.
  std::vector<HuxPoint> out{HuxPoint()};
  const int inl[2] = {0, 9}, xl[2] = {0, 9};
  const double none[2] = {0.0, 1000.0}, some[2] = {50.0, 70.0};
  EXPECT_EQ(s.borderPoints(out, inl, xl, none), 3);
  EXPECT_TRUE(out.empty());
  // Only times equal to a limit count as border: 50 and 70 match, 60 lies between. The returned 3
  // is therefore not the size of the output.
  EXPECT_EQ(s.borderPoints(out, inl, xl, some), 3);
  EXPECT_EQ(out.size(), 2u);
  // Both inline limits are 6, so (6, 6) is on the border, while the two points on inline 5 are not
  // collected.
  const int inl6[2] = {6, 6};
  s.borderPoints(out, inl6, xl, none);
  EXPECT_EQ(out.size(), 1u);

  const QMultiMap<int, HuxPoint> byInline(s.pointsByLine(true));
  const QList<HuxPoint> five = byInline.values(5);
  ASSERT_EQ(five.size(), 2);
  EXPECT_EQ(five[0].crossline(), 6); // newest first
  const QMultiMap<int, HuxPoint> byCrossline(s.pointsByLine(false));
  EXPECT_EQ(byCrossline.values(6).size(), 2);
}

TEST(HuxSurfaceRecord, NeighbourAverageOnTheLattice)
{
  HuxSurface s;
  s.deltaInline = 2;
  s.deltaCrossline = 2;
  s.appendPoint(HuxPoint(10, 10, 100.0));
  s.appendPoint(HuxPoint(12, 10, 110.0));
  s.appendPoint(HuxPoint(12, 12, 130.0));
  s.appendPoint(HuxPoint(11, 11, 999.0)); // off the lattice
  // The neighbours two lines away are 110 and 130, average 120. The centre's own 100 is left out,
  // as is (11, 11), only one line away.
  EXPECT_DOUBLE_EQ(s.neighbourAverageTime(HuxPoint(10, 10)), 120.0);
  EXPECT_DOUBLE_EQ(s.neighbourAverageTime(HuxPoint(20, 20)), 0.0);
  HuxSurface alone;
  alone.appendPoint(HuxPoint(1, 1, 5.0));
  EXPECT_DOUBLE_EQ(alone.neighbourAverageTime(HuxPoint(1, 1)), 0.0);
}

namespace {

// The neighbour average as a scan of every point would give it: the 3 by 3
// lattice positions around p inside the surface's bounds.
double scannedNeighbourAverage(const HuxSurface& s, const HuxPoint& p)
{
  if (s.pointCount() == 0)
    return 0.0;
  int b[4] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
  for (const HuxPoint& q : s.points()) {
    b[0] = std::min(b[0], q.iline());
    b[1] = std::max(b[1], q.iline());
    b[2] = std::min(b[2], q.crossline());
    b[3] = std::max(b[3], q.crossline());
  }
  double sum = 0.0;
  int count = 0;
  // Neither delta may be 0 here, or the loop would never advance.
  for (int il = p.iline() - s.deltaInline; il <= p.iline() + s.deltaInline; il += s.deltaInline) {
    if (il < b[0] || il > b[1])
      continue;
    for (int xl = p.crossline() - s.deltaCrossline; xl <= p.crossline() + s.deltaCrossline; xl += s.deltaCrossline) {
      if (xl < b[2] || xl > b[3] || (il == p.iline() && xl == p.crossline()))
        continue;
      for (const HuxPoint& q : s.points())
        if (q.iline() == il && q.crossline() == xl) {
          sum += q.time();
          ++count;
          // Stops at the first point of a position, so a duplicate later in the list adds nothing.
          break;
        }
    }
  }
  return count > 0 ? sum / count : 0.0;
}

} // namespace

TEST(HuxSurfaceRecord, NeighbourAverageThroughTheIndexEqualsTheFullScan)
{
  std::mt19937 random(17);
  for (int delta = 1; delta <= 3; ++delta) {
    HuxSurface s;
    s.deltaInline = delta;
    // Pairs the deltas as 1 and 3, 2 and 2, 3 and 1, so a mix-up of the two directions would show.
    s.deltaCrossline = 4 - delta;
    // A patchy surface: about half the positions of a 30 x 30 area, some
    // twice (the first point counts), then some removed again.
    for (int il = 100; il < 130; ++il)
      for (int xl = 200; xl < 230; ++xl)
        if (random() % 2)
          s.appendPoint(HuxPoint(il, xl, 400.0 + double(random() % 1000) / 7.0));
    for (int k = 0; k < 40; ++k)
      s.appendPoint(HuxPoint(100 + int(random() % 30), 200 + int(random() % 30), 50.0 * k));
    // Removing the first of two points at a position makes the second one count, and every later
    // point shifts down by one.
    for (int k = 0; k < 60; ++k)
      s.removePoint(int(random() % unsigned(s.pointCount())));
    int compared = 0, withNeighbours = 0;
    for (int il = 95; il < 135; ++il) // also beyond every border
      for (int xl = 195; xl < 235; ++xl) {
        const double scanned = scannedNeighbourAverage(s, HuxPoint(il, xl));
        // Exact equality on doubles: the sum must be taken in the same order as the scan, inline
        // first and then crossline, both ascending, because another order can change the last
        // bits.
        EXPECT_EQ(s.neighbourAverageTime(HuxPoint(il, xl)), scanned) << il << " " << xl << " delta " << delta;
        ++compared;
        withNeighbours += scanned != 0.0;
      }
    // At most 32 * 36 = 1152 of the 1600 positions can have neighbours when the deltas are 1 and
    // 3, so more than 800 needs a well filled surface.
    EXPECT_GT(withNeighbours, compared / 2); // the table is not all zeros
  }
  HuxSurface flat;
  flat.deltaInline = 0; // no lattice: no neighbours, and the call returns
  flat.appendPoint(HuxPoint(1, 1, 5.0));
  EXPECT_EQ(flat.neighbourAverageTime(HuxPoint(1, 2)), 0.0);
}

TEST(HuxSurfaceRecord, ByteFormIsPinnedAndRoundTrips)
{
  HuxSurface s;
  s.setName("Ab");
  s.snapMode = 2;
  s.deltaInline = 4;
  s.appendPoint(HuxPoint(1, 2, 1.0, 2.0f, 1));
  // Big-endian fields: name length in bytes (4 for two UTF-16 units), the name, snapMode, the
  // point count, then 24 bytes per point: inline, crossline, time as a double, a float and an
  // integer. Changing the order or a width breaks data already stored.
  const QByteArray expected = QByteArray::fromHex("00000004" "00410062" "00000002" "00000001"
                                                  "00000001" "00000002" "3ff0000000000000" "40000000" "00000001");
  EXPECT_EQ(s.toByteArray().toHex(), expected.toHex());
  HuxSurface back;
  back.fromByteArray(expected);
  EXPECT_EQ(back.name(), "Ab");
  EXPECT_EQ(back.snapMode, 2);
  // The deltas are not part of the byte form, so the 4 set above is lost and 1 is read back.
  EXPECT_EQ(back.deltaInline, 1);
  EXPECT_EQ(back.deltaCrossline, 1);
  ASSERT_EQ(back.pointCount(), 1);
  EXPECT_EQ(back.findPoint(1, 2, true), 0);

  HuxSurface unnamed;
  // An empty name must be written with length 0; Qt's stream form of a null string would begin
  // with ffffffff instead.
  EXPECT_EQ(unnamed.toByteArray().left(4).toHex(), QByteArray("00000000"));
  HuxSurface latin;
  // The literal is split because b and e are hex digits and would otherwise be read as part of the
  // \xbc escape.
  latin.setName("K\xc3\xbc" "bel");
  HuxSurface latinBack;
  latinBack.fromByteArray(latin.toByteArray());
  EXPECT_EQ(latinBack.name(), latin.name());
}

// Names held as UTF-8 come back from the byte form unchanged, a leading
// byte-order mark included; invalid UTF-8 is replaced once and then stays.
TEST(HuxSurfaceRecord, AnyNameRoundTrips)
{
  struct Case {
    const char* name;
    // A std::string, so that the embedded NUL case can carry its length; a plain character pointer
    // would end at the NUL.
    std::string bytes;
    bool validUtf8;
  };
  const Case cases[] = {
      {"umlaut", "/Horizons/H\xc3\xb6he", true},
      {"byte-order mark", "\xef\xbb\xbf" "Top", true},
      {"two marks", "\xef\xbb\xbf\xef\xbb\xbf", true},
      {"beyond Latin-1", "\xce\xa9mega-\xe6\x97\xa5\xe6\x9c\xac-\xc3\xa9", true},
      {"beyond the BMP", "\xf0\x9f\x8c\x8b", true},
      {"embedded NUL", std::string("a\0b", 3), true},
      {"Latin-1 byte", "caf\xe9", false},
      {"overlong NUL", "\xc0\x80x", false},
      {"cut sequence", "x\xe2\x82", false},
  };
  for (const Case& c : cases) {
    HuxSurface s = gridSurface(2);
    s.setName(c.bytes);
    const QByteArray written = s.toByteArray();
    HuxSurface back;
    back.fromByteArray(written);
    // Invalid input cannot come back as it was, so the test looks for the UTF-8 bytes of the
    // replacement character U+FFFD.
    if (c.validUtf8)
      EXPECT_EQ(back.name(), c.bytes) << c.name;
    else
      EXPECT_NE(back.name().find("\xef\xbf\xbd"), std::string::npos) << c.name;
    // Holds for both kinds of name: once written, reading and writing again changes nothing.
    EXPECT_EQ(back.toByteArray().toHex(), written.toHex()) << c.name;
  }
  // Found by fuzzing: a stored name of two byte-order marks, U+FFFF and more.
  const QByteArray found = QByteArray::fromBase64("AAAADv7//v///wFzAHVAacAA1QAAKgAAAAA=");
  HuxSurface first;
  first.fromByteArray(found);
  EXPECT_EQ(first.toByteArray().toHex(), found.toHex());
}

TEST(HuxSurfaceRecord, DamagedBytesThrowAndLeaveTheSurface)
{
  const QByteArray good = gridSurface(3).toByteArray();
  QByteArray huge = good;
  // With an empty name the count sits at offset 8, after the name length and snapMode. It now
  // claims 2147483647 points where the data holds three.
  huge.replace(8, 4, QByteArray::fromHex("7fffffff"));
  QByteArray oddName = good;
  // A length of 3 bytes cannot hold whole UTF-16 units.
  oddName.replace(0, 4, QByteArray::fromHex("00000003"));
  const QByteArray cases[] = {good.left(2), good.left(good.size() - 4), huge, oddName,
                              QByteArray::fromHex("7ffffff0")};
  for (const QByteArray& bytes : cases) {
    // Two points and a name, unlike the three unnamed ones in the bytes, so a partly applied read
    // would be noticed.
    HuxSurface s = gridSurface(2);
    s.setName("keep");
    EXPECT_THROW(s.fromByteArray(bytes), std::runtime_error) << bytes.toHex().constData();
    EXPECT_EQ(s.name(), "keep");
    EXPECT_EQ(s.pointCount(), 2);
  }
}

TEST(HuxSurfaceRecord, AssignmentKeepsThePainterCopySharesIt)
{
  HuxSurface a = gridSurface(3);
  a.setName("a");
  a.setDataPainter(boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter));
  HuxSurface b;
  auto own = boost::shared_ptr<kvVtkDataPainter>(new kvVtkDataPainter);
  b.setDataPainter(own);
  // Assignment takes over the name, points and a working index, but b keeps the painter it already
  // had.
  b = a;
  EXPECT_EQ(b.dataPainter(), own);
  EXPECT_EQ(b.name(), "a");
  EXPECT_EQ(b.findPoint(0, 2, true), 2);
  // Copy construction has no earlier painter to keep, so both surfaces point to the same one.
  const HuxSurface c(a);
  EXPECT_EQ(c.dataPainter(), a.dataPainter());
  EXPECT_EQ(c.kind(), 3);
}

} // namespace
