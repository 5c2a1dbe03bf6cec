// Points, horizons and slices: stored byte forms, damaged bytes, merging and display data.

#include "DataStreamVersion.h"
#include "HuxSlice.h"
#include "VtkByteArray.h"
#include "kvVtkDataPainter.h"

#include <gtest/gtest.h>
#include <vtkCellArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkStringArray.h>
#include <vtkStructuredPoints.h>

#include <stdexcept>
#include <string>

#include <cmath>

using namespace Kalvor;

namespace {

// Builds count points on neighbouring crosslines of one inline. Time grows by dip per trace and
// amplitude runs 0.5, 1.5 and so on. With firstCrossline 10, count 5, t0 100.25 and dip 2.0, the
// points lie on crosslines 10 to 14 with times 100.25 to 108.25. The first point has type 1, the
// last 2 and the others 0; a single point counts as the first.
HuxHorizon horizonOnInline(int iline, int firstCrossline, int count, double t0, double dip, int snapMode = 2)
{
  HuxHorizon h(snapMode);
  for (int i = 0; i < count; ++i)
    h.append(HuxPoint(iline, firstCrossline + i, t0 + dip * i, float(0.5 + i), i == 0 ? 1 : (i == count - 1 ? 2 : 0)));
  return h;
}

// Two horizons with 5 and 3 points, 8 in all, which the display test relies on. They differ in
// name, snap mode and sign of dip, so mixing them up shows.
HuxSlice sampleSlice()
{
  HuxSlice slice(120, 35);
  slice.setTrackingType(2);
  slice.horizons().append(horizonOnInline(120, 10, 5, 100.25, 2.0, 1));
  HuxHorizon named = horizonOnInline(120, 3, 3, 400.0, -1.5, 4);
  named.setName("horizon_7");
  slice.horizons().append(named);
  return slice;
}

// Time, amplitude and type take no part in the comparison, so equal points may still hold
// different data.
TEST(HuxPointRecord, EqualityComparesLinePositionOnly)
{
  EXPECT_EQ(HuxPoint(1, 2, 10.0, 1.0f), HuxPoint(1, 2, 99.0, -3.0f, 2));
  EXPECT_NE(HuxPoint(1, 2), HuxPoint(2, 1));
}

TEST(HuxSliceRecord, ByteFormRoundTripsEveryField)
{
  const HuxSlice slice = sampleSlice();
  HuxSlice back;
  back.fromByteArray(slice.toByteArray());
  EXPECT_EQ(back.id(), 120);
  EXPECT_EQ(back.secondId(), 35);
  EXPECT_EQ(back.trackingType(), 2);
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back.horizons()[1].name(), "horizon_7");
  EXPECT_EQ(back.horizons()[1].snapMode(), 4);
  for (int h = 0; h < 2; ++h) {
    const auto& a = slice.horizons()[h].points();
    const auto& b = back.horizons()[h].points();
    ASSERT_EQ(a.size(), b.size());
    // The fields are compared one by one because the point's own equality would miss a lost time,
    // amplitude or type.
    for (int i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].iline(), b[i].iline());
      EXPECT_EQ(a[i].crossline(), b[i].crossline());
      EXPECT_EQ(a[i].time(), b[i].time());
      EXPECT_EQ(a[i].amplitude(), b[i].amplitude());
      EXPECT_EQ(a[i].type(), b[i].type());
    }
  }
}

TEST(HuxSliceRecord, PointLayoutIsPinned)
{
  HuxSlice slice(7, -1);
  HuxHorizon h(2);
  h.append(HuxPoint(1, 2, 1.0, 2.0f, 1));
  slice.horizons().append(h);
  // Numbers are big-endian, the default of QDataStream. The slice head takes 16 bytes, the horizon
  // head 12 and the point 24. A name that was never set is written as length zero, not as Qt's
  // null marker ffffffff. Stored data depends on this layout, so a change here makes existing
  // bytes unreadable.
  const QByteArray expected = QByteArray::fromHex(
      "00000007" "ffffffff" "00000000" "00000001"     // ids, tracking type, horizon count
      "00000002" "00000000" "00000001"                // snap mode, empty name, point count
      "00000001" "00000002" "3ff0000000000000" "40000000" "00000001"); // one point
  EXPECT_EQ(slice.toByteArray().toHex(), expected.toHex());
}

// The stored bytes as the stream operators write them.
QByteArray streamed(const HuxSlice& slice)
{
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // The version has to be set before the first write because it decides how the stream encodes
  // what follows.
  stream.setVersion(qdatastream_version());
  stream << slice;
  return bytes;
}

// Slices that strain a byte writer: ordinary, without horizons, with extreme numbers, and with
// many horizons. Two tests share them and the display test counts on exactly one having no points.
std::vector<HuxSlice> awkwardSlices()
{
  std::vector<HuxSlice> slices;
  slices.push_back(sampleSlice());
  slices.emplace_back(-5, -1); // no horizons
  // The largest and the smallest int. The smallest is written as a difference because 2147483648
  // does not fit an int before the minus sign is applied.
  HuxSlice odd(2147483647, -2147483647 - 1);
  odd.setTrackingType(5);
  HuxHorizon empty(6);
  // The name mixes multi-byte characters, quotes and a semicolon, and its horizon has no points,
  // so the byte length of the name has to be right for the next horizon to start in the right
  // place.
  empty.setName("Höhe \xef\xbb\xbf;\"x\"");
  odd.horizons().append(empty);
  HuxHorizon special(1);
  // Negative zero equals zero and NaN equals nothing under ==, which is why the tests compare
  // bytes instead of values. The last time differs from 4 only in the final digits and would be
  // lost if it passed through a float.
  const double times[] = {0.0, -0.0, 1e308, std::nan(""), -INFINITY, 4.000000000000001};
  for (int i = 0; i < 6; ++i)
    special.append(HuxPoint(-i, 1000000 + i, times[i], i % 2 ? -0.0f : float(times[i]), i % 3));
  odd.horizons().append(special);
  slices.push_back(odd);
  HuxSlice many(77, 3);
  many.setTrackingType(3);
  // Point counts follow 1 + (h * 7) % 50: 1 for h = 0, 8 for h = 1 and 50 for h = 7. The first
  // crossline turns negative from h = 4 on.
  for (int h = 0; h < 40; ++h)
    many.horizons().append(horizonOnInline(77 + h, 3 - h, 1 + (h * 7) % 50, 10.0 * h, 0.37, 1 + h % 5));
  slices.push_back(many);
  return slices;
}

TEST(HuxSliceRecord, TheDirectWriterGivesTheStreamOperatorsBytes)
{
  QByteArray buffer; // reused from slice to slice, larger and smaller
  const std::vector<HuxSlice> slices = awkwardSlices();
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < slices.size(); ++i) {
      // The first round goes forward and the second backward, so the shared buffer meets each pair
      // of neighbours in both orders. Bytes left over from a longer slice would show up after a
      // shorter one.
      const HuxSlice& slice = slices[round == 0 ? i : slices.size() - 1 - i];
      slice.writeBytes(buffer);
      EXPECT_EQ(buffer.toHex(), streamed(slice).toHex()) << "slice " << slice.id();
      EXPECT_EQ(slice.toByteArray(), buffer);
    }
}

TEST(HuxSliceRecord, DisplayBytesAreThoseOfTheVtkWriter)
{
  // A rotated survey: positions with both axes mixed.
  const HuxWorldPosition rotated = [](const HuxPoint& p, double& x, double& y) {
    // The factors 0.8 and 0.6 form a rotation, so x and y each depend on both line numbers and
    // swapped axes cannot go unnoticed. Inline 9, crossline 4 gives x = 1000.5 + 90 - 60 = 1030.5
    // and y = -20.25 + 67.5 + 80 = 127.25.
    x = 1000.5 + 12.5 * p.iline() * 0.8 - 25.0 * p.crossline() * 0.6;
    y = -20.25 + 12.5 * p.iline() * 0.6 + 25.0 * p.crossline() * 0.8;
  };
  std::vector<HuxSlice> slices = awkwardSlices();
  HuxSlice mixed(9, -1); // one-point horizons become vertices, between lines and an empty one
  mixed.horizons().append(horizonOnInline(9, 4, 1, 50.0, 0.0));
  mixed.horizons().append(horizonOnInline(9, 1, 7, 60.0, 1.25));
  mixed.horizons().append(HuxHorizon(2));
  mixed.horizons().append(horizonOnInline(9, 30, 1, 70.0, 0.0));
  mixed.horizons().append(horizonOnInline(9, 2, 2, 80.0, -3.0));
  slices.push_back(mixed);
  // Only single points, so the output has vertices and no polyline at all.
  HuxSlice vertices(10, -1);
  for (int h = 0; h < 3; ++h)
    vertices.horizons().append(horizonOnInline(10, h, 1, 5.0 * h, 0.0));
  slices.push_back(vertices);
  QByteArray buffer;
  int written = 0;
  for (HuxSlice& slice : slices) {
    // The direct writer has to run before createDisplayData(), since it declines once the slice
    // has display data. The painter's result then serves as the reference.
    const bool direct = slice.writeDisplayBytes(rotated, buffer);
    slice.createDisplayData(rotated);
    const QByteArray expected = vtkDataSetToQByteArray(slice.dataPainter()->getVtkPolyData(true));
    // After a refusal the buffer is not compared, as nothing was written for this slice.
    if (!direct)
      continue;
    ++written;
    EXPECT_EQ(buffer.toHex(), expected.toHex()) << "slice " << slice.id();
  }
  // Six slices, so five must be written. Without this count, a writer that always declined would
  // skip every comparison and still pass.
  EXPECT_EQ(written, int(slices.size()) - 1); // all but the one without points
  // A slice that has display data already is left to the painter.
  EXPECT_FALSE(slices.front().writeDisplayBytes(rotated, buffer));
}

TEST(HuxSliceRecord, EmptyBytesGiveAnEmptySlice)
{
  // Starts from a filled slice, to show that empty bytes reset it instead of leaving the old
  // content. They are a valid empty record, not damage, so nothing is thrown.
  HuxSlice slice = sampleSlice();
  slice.fromByteArray(QByteArray());
  EXPECT_EQ(slice.size(), 0);
  EXPECT_EQ(slice.id(), -1);
}

TEST(HuxSliceRecord, DamagedBytesThrowAndLeaveTheSliceAlone)
{
  const QByteArray good = sampleSlice().toByteArray();
  QByteArray hugeCount = good;
  // Offset 12 is the horizon count, after the two ids and the tracking type at 4 bytes each.
  // 7fffffff is the largest int and must not lead to a matching allocation; ffffff00 below reads
  // as -256.
  hugeCount.replace(12, 4, QByteArray::fromHex("7fffffff"));
  QByteArray negative = good;
  negative.replace(12, 4, QByteArray::fromHex("ffffff00"));
  // The first cut falls inside the last point's type, the second inside the tracking type in the
  // head.
  const QByteArray cases[] = {good.left(good.size() - 3), good.left(10), hugeCount, negative};
  for (const QByteArray& bytes : cases) {
    // The ids differ from the sample's 120 and 35, so a partial read before the exception would be
    // seen.
    HuxSlice slice(1, 2);
    EXPECT_THROW(slice.fromByteArray(bytes), std::runtime_error);
    EXPECT_EQ(slice.id(), 1);
    EXPECT_EQ(slice.size(), 0);
  }
}

TEST(HuxHorizonMerge, JoinsOverlappingHorizonsOfOneModeOnly)
{
  // The base horizon covers crosslines 0 to 9 with time 100 + 2 * crossline. The first case covers
  // 8 to 13 and starts at 116, the base's own time at 8, so they join to 0 to 13, which is 14
  // points. The second starts at 150 instead, the third lies on the same slope but shares no
  // trace, and the fourth differs in snap mode only.
  const struct {
    const char* what;
    HuxHorizon other;
    bool joined;
    int size;
  } cases[] = {
      {"overlap with equal times", horizonOnInline(5, 8, 6, 100.0 + 2.0 * 8, 2.0), true, 14},
      {"overlap with other times", horizonOnInline(5, 8, 6, 150.0, 2.0), false, 10},
      {"no shared trace", horizonOnInline(5, 20, 4, 140.0, 2.0), false, 10},
      {"other snap mode", horizonOnInline(5, 8, 6, 116.0, 2.0, 1), false, 10},
  };
  for (const auto& c : cases) {
    HuxHorizon h = horizonOnInline(5, 0, 10, 100.0, 2.0);
    EXPECT_EQ(h.merge(c.other), c.joined) << c.what;
    ASSERT_EQ(h.size(), c.size) << c.what;
    // Strictly rising crosslines mean that the shared traces 8 and 9 appear once and that the new
    // points are in order.
    for (int i = 1; i < h.size(); ++i)
      EXPECT_LT(h.points()[i - 1].crossline(), h.points()[i].crossline()) << c.what;
    if (c.joined) {
      EXPECT_EQ(h.points().first().type(), HuxPoint::First);
      EXPECT_EQ(h.points().last().type(), HuxPoint::Last);
      // Index 9 was the end of the base horizon. After joining it lies in the middle, so its type
      // has to be rewritten.
      EXPECT_EQ(h.points()[9].type(), HuxPoint::Interior);
    }
  }
}

TEST(HuxHorizonLookup, GetPointAndSnapModeMap)
{
  const HuxHorizon h = horizonOnInline(5, 0, 10, 100.0, 2.0);
  // 100 + 2.0 * 3 = 106. A trace that the horizon does not hold gives a point with time -1 instead
  // of an error, as the next check shows.
  EXPECT_DOUBLE_EQ(h.getPoint(5, 3).time(), 106.0);
  EXPECT_DOUBLE_EQ(h.getPoint(5, 30).time(), -1.0);
  // Pairs of input and expected output. 1, 2 and 4 stay as they are, 8 becomes 5, and the values 3
  // and 0 both give 0.
  const int map[][2] = {{1, 1}, {2, 2}, {4, 4}, {8, 5}, {3, 0}, {0, 0}};
  for (const auto& m : map)
    EXPECT_EQ(HuxHorizon::convertSnapModes(m[0]), m[1]) << m[0];
}

TEST(HuxSliceDisplay, OnePolylinePerHorizonOneVertexPerPoint)
{
  HuxSlice slice = sampleSlice();
  slice.createDisplayData([](const HuxPoint& p, double& x, double& y) {
    x = 10.0 * p.crossline();
    y = 1000.0 + p.iline();
  });
  vtkSmartPointer<vtkPolyData> poly = slice.dataPainter()->getVtkPolyData(true);
  EXPECT_EQ(poly->GetNumberOfPoints(), 8);
  EXPECT_EQ(poly->GetLines()->GetNumberOfCells(), 2);
  double p[3];
  // The first horizon takes indexes 0 to 4, so 5 is the start of the second: crossline 3 gives x =
  // 30, inline 120 gives y = 1120, and z is the time, 400.
  poly->GetPoint(5, p);
  EXPECT_DOUBLE_EQ(p[0], 30.0);
  EXPECT_DOUBLE_EQ(p[1], 1120.0);
  EXPECT_DOUBLE_EQ(p[2], 400.0);

  // A second slice draws into the same painter after the first.
  HuxSlice more = sampleSlice();
  // The painter has to be shared before the display data is created. Its content is added to, not
  // replaced, so two lines from each slice make four.
  more.setDataPainter(slice.dataPainter());
  more.createDisplayData([](const HuxPoint&, double& x, double& y) { x = y = 0.0; });
  EXPECT_EQ(more.dataPainter()->getVtkPolyData(true)->GetLines()->GetNumberOfCells(), 4);
}

TEST(VtkBytes, PolyDataRoundTripAndGarbage)
{
  // Four points closed into one cell. The fourth coordinate argument becomes the point scalar, so
  // index 3 reads back as 0.25 * 3 = 0.75.
  kvVtkDataPainter painter(0);
  for (int i = 0; i < 4; ++i)
    painter.appendPoint(i, 2.0 * i, 3.0 * i, 0.25 * i, 4);
  painter.endCell(-1);
  const QByteArray bytes = vtkDataSetToQByteArray(painter.getVtkPolyData(true));
  vtkSmartPointer<vtkDataSet> back = QByteArrayToVTKDataSet(bytes);
  ASSERT_TRUE(back);
  auto* poly = vtkPolyData::SafeDownCast(back);
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->GetNumberOfPoints(), 4);
  EXPECT_EQ(poly->GetLines()->GetNumberOfCells(), 1);
  EXPECT_FLOAT_EQ(float(poly->GetPointData()->GetScalars()->GetTuple1(3)), 0.75f);

  // Empty bytes and bytes that are no data set at all give a null pointer. A recognisable data set
  // with a damaged header throws instead, as the damage test below requires, so callers have to
  // handle both.
  EXPECT_FALSE(QByteArrayToVTKDataSet(QByteArray()));
  EXPECT_FALSE(QByteArrayToVTKDataSet(QByteArray("not a data set")));
  EXPECT_TRUE(vtkDataSetToQByteArray(nullptr).isEmpty());
}

// A grid as the surface tables store it, with a string array in its field data.
QByteArray storedGrid()
{
  auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
  // 4 * 3 * 1 = 12 points, which the number of values in each array has to match.
  grid->SetDimensions(4, 3, 1);
  grid->SetSpacing(12.5, 25.0, 1.0);
  grid->SetOrigin(419680.46, 6722924.21, 0.0);
  for (const char* name : {"TIME", "AMP"}) {
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetName(name);
    values->SetNumberOfValues(12);
    for (int i = 0; i < 12; ++i)
      values->SetValue(i, 100.0f + float(i));
    grid->GetPointData()->AddArray(values);
  }
  auto names = vtkSmartPointer<vtkStringArray>::New();
  names->SetName("NOTE");
  names->InsertNextValue("h\xc3\xb6he");
  // The two strings differ in length, so the size of this array cannot be worked out from its
  // count as it can for the float arrays.
  names->InsertNextValue(std::string(70, 'x'));
  grid->GetFieldData()->AddArray(names);
  return vtkDataSetToQByteArray(grid);
}

// Damaged headers of both kinds of stored data set are refused before VTK's
// reader allocates or reads anything; the whole bytes still read back.
TEST(VtkBytes, DamagedLegacyHeadersAreRefusedAsDamage)
{
  kvVtkDataPainter painter(0);
  for (int i = 0; i < 5; ++i)
    painter.appendPoint(i, 2.0 * i, 3.0 * i, 0.25 * i, 4);
  painter.endCell(-1);
  const QByteArray poly = vtkDataSetToQByteArray(painter.getVtkPolyData(true));
  const QByteArray grid = storedGrid();
  // The damage is done by text replacement, which depends on the exact header text. If the writer
  // phrases its header differently, this stops the test with the start of the bytes as a hint.
  ASSERT_TRUE(grid.contains("DIMENSIONS 4 3 1\n")) << grid.left(200).toStdString();
  ASSERT_TRUE(poly.contains("POINTS 5 "));
  {
    vtkSmartPointer<vtkDataSet> back = QByteArrayToVTKDataSet(grid);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetNumberOfPoints(), 12);
    // Values run from 100, so the last of 12 is 100 + 11 = 111. It is read after the damage check,
    // proving that intact bytes pass.
    EXPECT_EQ(back->GetPointData()->GetArray("AMP")->GetComponent(11, 0), 111.0);
  }
  // Takes the bytes by value, so the good grid and poly data stay intact for the next case.
  const auto replaced = [](QByteArray bytes, const char* from, const char* to) {
    return bytes.replace(QByteArray(from), QByteArray(to));
  };
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"negative dimension", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS -100 100 1")},
      {"zero dimension", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS 4 0 1")},
      {"huge dimensions", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS 99999 99999 99")},
      {"dimensions beyond the point data", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS 4 3 2")},
      {"two dimensions", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS 4 3")},
      {"not a number", replaced(grid, "DIMENSIONS 4 3 1", "DIMENSIONS 4 x 1")},
      {"point data beyond the bytes", replaced(grid, "POINT_DATA 12", "POINT_DATA 1200")},
      {"field array beyond the bytes", replaced(grid, "TIME 1 12 float", "TIME 1 12000 float")},
      {"unknown type", replaced(grid, "TIME 1 12 float", "TIME 1 12 quad")},
      {"cut short", grid.left(grid.size() - 9)},
      {"points beyond the bytes", replaced(poly, "POINTS 5 ", "POINTS 500000 ")},
      {"negative points", replaced(poly, "POINTS 5 ", "POINTS -5 ")},
      {"cells beyond the bytes", replaced(poly, "CONNECTIVITY vtktypeint64", "CONNECTIVITY vtktypeint64")
                                     .replace(QByteArray("LINES 2 5"), QByteArray("LINES 2 50000"))},
      {"another data set kind", replaced(grid, "STRUCTURED_POINTS", "UNSTRUCTURED_GRID")},
      {"ASCII", replaced(grid, "BINARY", "ASCII")},
  };
  for (const auto& c : cases) {
    // A replacement that finds nothing returns the bytes unchanged, and the case would then test
    // good data.
    ASSERT_TRUE(c.bytes != grid && c.bytes != poly) << c.what << ": the case changes nothing";
    try {
      QByteArrayToVTKDataSet(c.bytes);
      // Does not end the test, so the remaining cases still run and report.
      ADD_FAILURE() << c.what << " read without complaint";
    } catch (const std::runtime_error& e) {
      // The wording matters as well as the type: another runtime error, such as one from a failed
      // allocation check, should not pass as detected damage.
      EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

} // namespace
