// Poly data in the project: the compact form gives back every bit of every
// array, large sets live in a file beside the project that the row names,
// rows in VTK's legacy form (older projects) still open, and damaged or
// hostile rows open without data instead of crashing or leaving the folder.

#include "DBaseGenericVTKDataSet.h"
#include "PolyDataBlob.h"
#include "ProjectFile.h"
#include "ProjectFixture.h"
#include "SurveyGeometry.h"
#include "ThreadCount.h"
#include "VtkByteArray.h"

#include <QFile>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>
#include <vtkStringArray.h>
#include <vtkTypeInt64Array.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Kalvor;

namespace {

using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PointsObject = DBaseGenericVTKDataSet<vtkStructuredPoints, ImageObject>;

// Every value bit for bit, names, types, shapes and active attributes.
void expectSameArray(vtkDataArray* a, vtkDataArray* b, const char* where)
{
  SCOPED_TRACE(where);
  // A failed ASSERT leaves only this helper, not the test that called it. It still protects the
  // lines below from null arrays and from comparing memory of different sizes.
  ASSERT_TRUE(a && b);
  // An array without a name counts as equal to one with an empty name.
  EXPECT_STREQ(a->GetName() ? a->GetName() : "", b->GetName() ? b->GetName() : "");
  ASSERT_EQ(a->GetDataType(), b->GetDataType());
  ASSERT_EQ(a->GetNumberOfComponents(), b->GetNumberOfComponents());
  ASSERT_EQ(a->GetNumberOfTuples(), b->GetNumberOfTuples());
  const std::size_t bytes = static_cast<std::size_t>(a->GetNumberOfValues()) * a->GetDataTypeSize();
  // An empty array may have no buffer at all, and memcmp must not be given a null pointer even for
  // zero bytes.
  if (bytes > 0) {
    // Comparing bytes lets a NaN match itself and tells -0.0 from 0.0, neither of which == would
    // do.
    EXPECT_EQ(std::memcmp(a->GetVoidPointer(0), b->GetVoidPointer(0), bytes), 0);
  }
}

void expectSameFields(vtkFieldData* a, vtkFieldData* b, const char* where)
{
  ASSERT_EQ(a->GetNumberOfArrays(), b->GetNumberOfArrays()) << where;
  // Arrays are paired by index, so their order must survive too. GetArray() gives null for arrays
  // that are not numeric, which the helper reports as a failure.
  for (int k = 0; k < a->GetNumberOfArrays(); ++k)
    expectSameArray(a->GetArray(k), b->GetArray(k), where);
}

void expectSameAttributes(vtkDataSetAttributes* a, vtkDataSetAttributes* b, const char* where)
{
  expectSameFields(a, b, where);
  // For each attribute, such as scalars or normals, VTK gives the index of the active array, or -1
  // when none is active.
  int ia[vtkDataSetAttributes::NUM_ATTRIBUTES], ib[vtkDataSetAttributes::NUM_ATTRIBUTES];
  a->GetAttributeIndices(ia);
  b->GetAttributeIndices(ib);
  for (int k = 0; k < vtkDataSetAttributes::NUM_ATTRIBUTES; ++k)
    EXPECT_EQ(ia[k], ib[k]) << where << " attribute " << k;
}

void expectSamePoly(vtkPolyData* a, vtkPolyData* b)
{
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  // Poly data without points may have no points object, and the equal counts above already cover
  // that case.
  if (a->GetPoints())
    expectSameArray(a->GetPoints()->GetData(), b->GetPoints()->GetData(), "points");
  // VTK returns an empty cell array for a kind that was never set, so these pointers can be used
  // without a null check.
  vtkCellArray* ca[4] = {a->GetVerts(), a->GetLines(), a->GetPolys(), a->GetStrips()};
  vtkCellArray* cb[4] = {b->GetVerts(), b->GetLines(), b->GetPolys(), b->GetStrips()};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(ca[k]->GetNumberOfCells(), cb[k]->GetNumberOfCells()) << "cell kind " << k;
    // A kind that was never set and one set to an empty array count as the same, so their inner
    // arrays are not compared.
    if (ca[k]->GetNumberOfCells() == 0)
      continue;
    // Offsets say where each cell starts in the connectivity list. Comparing both, types included,
    // also catches empty cells that moved or vanished.
    expectSameArray(ca[k]->GetOffsetsArray(), cb[k]->GetOffsetsArray(), "offsets");
    expectSameArray(ca[k]->GetConnectivityArray(), cb[k]->GetConnectivityArray(), "connectivity");
  }
  expectSameAttributes(a->GetPointData(), b->GetPointData(), "point data");
  expectSameAttributes(a->GetCellData(), b->GetCellData(), "cell data");
  expectSameFields(a->GetFieldData(), b->GetFieldData(), "field data");
}

template <class Array>
vtkSmartPointer<Array> named(const char* name, int components = 1)
{
  auto a = vtkSmartPointer<Array>::New();
  a->SetName(name);
  // Set before any value goes in, because it decides how the values group into tuples.
  a->SetNumberOfComponents(components);
  return a;
}

// Like the extrema result: one poly vertex cell per trace (some empty) whose
// points share the trace's map position, float times, a constant field.
vtkSmartPointer<vtkPolyData> traceMaxima(int traces, int perTrace)
{
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  // The coordinates are stored as doubles although each z below is a float value widened to
  // double, so a narrower form can hold z without loss.
  points->SetDataTypeToDouble();
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  auto amplitude = named<vtkFloatArray>("AMPLITUDE");
  auto geoTime = named<vtkFloatArray>("GeoTime");
  for (int t = 0; t < traces; ++t) {
    // Every seventh trace, starting at trace 3, has an empty cell; the others have 0, 1 or 2
    // points more than perTrace. With perTrace 12, traces 0 to 4 get 12, 13, 14, 0 and 13.
    const int n = t % 7 == 3 ? 0 : perTrace + t % 3;
    cells->InsertNextCell(n);
    for (int k = 0; k < n; ++k) {
      // x and y depend only on the trace, so they repeat for all points of a cell while the time
      // changes.
      cells->InsertCellPoint(points->InsertNextPoint(600000.0 + 12.5 * t, 6.7e6 - 25.0 * t,
                                                     static_cast<float>(4.0 * k + 0.37 * t)));
      amplitude->InsertNextValue(static_cast<float>(std::sin(0.1 * (k + t))));
      // One value throughout makes this column a single long run.
      geoTime->InsertNextValue(1.0e38f);
    }
  }
  poly->SetPoints(points);
  poly->SetVerts(cells);
  // An empty array set on purpose, so that a cell kind that is present but has no cells is covered
  // as well.
  poly->SetLines(vtkSmartPointer<vtkCellArray>::New());
  poly->GetPointData()->AddArray(amplitude);
  poly->GetPointData()->AddArray(geoTime);
  // The array must be added before it can be made active by name.
  poly->GetPointData()->SetActiveScalars("AMPLITUDE");
  auto coordinateType = named<vtkIntArray>("CoordinateType");
  coordinateType->InsertNextValue(0);
  auto nInl = named<vtkDoubleArray>("nInl");
  nInl->InsertNextValue(traces);
  poly->GetFieldData()->AddArray(coordinateType);
  poly->GetFieldData()->AddArray(nInl);
  return poly;
}

// A surface whose columns fit no short form: random doubles, values that
// only look like floats (0.1, NaN), 64-bit ids past 32 bits, a falling
// sequence, colours, normals, and lines, triangles and strips.
vtkSmartPointer<vtkPolyData> awkwardSurface(int n)
{
  // The fixed seed makes each call with the same n build the same surface, so a failure can be
  // repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-1e6, 1e6);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  // Point 1 gets a negative zero as z, which equals 0.0 as a number but has different bits.
  for (int k = 0; k < n; ++k)
    points->InsertNextPoint(coordinate(random), coordinate(random), k == 1 ? -0.0 : coordinate(random));
  poly->SetPoints(points);
  auto triangles = vtkSmartPointer<vtkCellArray>::New();
  auto strips = vtkSmartPointer<vtkCellArray>::New();
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  for (int k = 0; k + 2 < n; k += 3) {
    // The last two corners are swapped, so the connectivity runs 0, 2, 1, 3, 5, 4 and is no plain
    // counting sequence.
    const vtkIdType ids[3] = {k, k + 2, k + 1};
    triangles->InsertNextCell(3, ids);
  }
  // The strip uses points 0 to 4, so n must be at least 5.
  const vtkIdType strip[5] = {0, 1, 2, 3, 4};
  strips->InsertNextCell(5, strip);
  // Runs from the last point back to the first, so these ids fall.
  const vtkIdType line[2] = {n - 1, 0};
  lines->InsertNextCell(2, line);
  poly->SetPolys(triangles);
  poly->SetStrips(strips);
  poly->SetLines(lines);

  auto almostFloats = named<vtkDoubleArray>("almost floats");
  auto ids = named<vtkTypeInt64Array>("ids");
  auto falling = named<vtkIntArray>("falling");
  auto colours = named<vtkUnsignedCharArray>("colours", 3);
  auto normals = named<vtkFloatArray>("normals", 3);
  for (int k = 0; k < n; ++k) {
    // Only the first two values resist a float column: 0.1 loses bits as a float, and a NaN never
    // equals itself. All later ones are multiples of 0.5, so looking at those alone would give the
    // wrong answer.
    almostFloats->InsertNextValue(k == 0 ? 0.1 : k == 1 ? std::numeric_limits<double>::quiet_NaN() : 0.5 * k);
    // A steady step of 3 starting at 2^40, which no 32-bit integer can hold.
    ids->InsertNextValue((std::int64_t(1) << 40) + 3 * k);
    // Falls by 7 a point and turns negative from point 143 on, where 1000 - 1001 = -1.
    falling->InsertNextValue(1000 - 7 * k);
    // The cast wraps at 256, so the first colour component starts again from 0 in larger surfaces.
    const unsigned char rgb[3] = {static_cast<unsigned char>(k), 200, static_cast<unsigned char>(k % 5)};
    colours->InsertNextTypedTuple(rgb);
    const float normal[3] = {0.0f, static_cast<float>(k % 2), 1.0f};
    normals->InsertNextTypedTuple(normal);
  }
  for (auto* a : std::initializer_list<vtkDataArray*>{almostFloats, ids, falling, colours, normals})
    poly->GetPointData()->AddArray(a);
  // Normals and scalars are made active on different arrays, and neither is the first one, so a
  // mixed-up attribute index shows.
  poly->GetPointData()->SetActiveNormals("normals");
  poly->GetPointData()->SetActiveScalars("colours");
  auto cellValues = named<vtkIntArray>("cell values");
  // The cell count covers triangles, strips and lines, so this loop has to come after all three
  // were set.
  for (vtkIdType c = 0; c < poly->GetNumberOfCells(); ++c)
    cellValues->InsertNextValue(static_cast<int>(c % 4 == 0 ? 9 : c));
  poly->GetCellData()->AddArray(cellValues);
  poly->GetCellData()->SetActiveScalars("cell values");
  // Left without a name on purpose: the stored form has to cope with a null name.
  auto unnamed = vtkSmartPointer<vtkDoubleArray>::New();
  unnamed->InsertNextValue(2.5);
  poly->GetFieldData()->AddArray(unnamed);
  return poly;
}

class PolyDataStorage : public ProjectFixture {
protected:
  // The project closed and opened again; the object of that name in it.
  DBaseRef<PolyObject> reopened(const QString& name)
  {
    // Closing first makes the next access read from disk instead of from objects in memory. It
    // also ends the project behind m_project, which is why that pointer is set again at once.
    Projects::closeAll();
    m_project = &Projects::open(path()).project();
    return DBaseRef<PolyObject>(project().get_ref({"/", name}));
  }

  // Replaces the data column of the named row as another program (or an
  // older host) would have written it.
  void rewriteRow(const QString& name, const QByteArray& data)
  {
    // The project must be closed while its file is changed directly, and opened again afterwards
    // so that it reads the new row.
    Projects::closeAll();
    ProjectFile file;
    file.open(path(), false);
    // Each row is a copy, so changing it has no effect on the file until update() is called.
    for (ProjectFile::Row row : file.readAll())
      if (row.name == name) {
        row.data = data;
        file.update(row);
      }
    file.close();
    m_project = &Projects::open(path()).project();
  }
};

} // namespace

TEST(PolyDataBlob, EveryBitComesBack)
{
  const struct {
    const char* name;
    vtkSmartPointer<vtkPolyData> poly;
  } cases[] = {
      {"trace maxima", traceMaxima(200, 12)},
      {"awkward surface", awkwardSurface(300)},
      {"no points", vtkSmartPointer<vtkPolyData>::New()},
      {"one trace", traceMaxima(1, 1)},
      // Large enough to be surveyed and written in stretches on threads.
      {"large trace maxima", traceMaxima(90000, 12)},
      {"large awkward surface", awkwardSurface(300000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PolyDataBlob blob(c.poly);
    const QByteArray bytes = blob.bytes();
    // The size is known without producing the bytes, and it must match them exactly.
    EXPECT_EQ(static_cast<std::size_t>(bytes.size()), blob.size());
    ASSERT_TRUE(PolyDataBlob::holds(bytes));
    expectSamePoly(c.poly, PolyDataBlob::decode(bytes));
    // Pieces handed out of order land where they belong.
    QByteArray pieces(bytes.size(), '\0');
    // Each piece comes with its offset and length, so the receiver needs no particular order. A
    // gap would leave zeros in the buffer and fail the comparison.
    blob.write([&](std::size_t at, const char* p, std::size_t n) { std::memcpy(pieces.data() + at, p, n); });
    EXPECT_EQ(pieces, bytes);
    // The same bytes whatever the number of threads sharing the work.
    for (int threads : {1, 3}) {
      const ThreadCount count(threads);
      // How the work is divided must not show in the output, or the same data would be stored as
      // different bytes on different machines.
      EXPECT_EQ(PolyDataBlob::encode(c.poly), bytes) << threads;
    }
  }
  // Runs and sequences make the maxima far smaller than their arrays.
  const auto maxima = traceMaxima(2000, 30);
  // Per point: 24 bytes of coordinates, 4 for each of the two float arrays and 8 for the point id
  // in the cell, 40 in all. A third of that allows about 13 bytes a point.
  const std::size_t arrays = static_cast<std::size_t>(maxima->GetNumberOfPoints()) * (24 + 4 + 4 + 8);
  EXPECT_LT(PolyDataBlob(maxima).size(), arrays / 3);
}

TEST(PolyDataBlob, WhatHasNoCompactForm)
{
  auto strings = traceMaxima(3, 2);
  auto names = vtkSmartPointer<vtkStringArray>::New();
  names->SetName("names");
  names->InsertNextValue("a");
  // A string array is no vtkDataArray, and one such array in the field data is enough to rule out
  // the compact form for the whole set.
  strings->GetFieldData()->AddArray(names);
  EXPECT_FALSE(PolyDataBlob::canEncode(strings));
  // Data that cannot be encoded raises invalid_argument, whereas damaged bytes raise runtime_error
  // in the tests below.
  EXPECT_THROW(PolyDataBlob{strings}, std::invalid_argument);
  EXPECT_FALSE(PolyDataBlob::canEncode(nullptr));
  EXPECT_TRUE(PolyDataBlob::canEncode(traceMaxima(3, 2)));
}

TEST(PolyDataBlob, DamagedBytesThrowInsteadOfReadingPastThem)
{
  const QByteArray bytes = PolyDataBlob::encode(awkwardSurface(12));
  // Tries every cut from 8 bytes up to one byte short of the whole. left() copies the bytes, so
  // the decoder is given a buffer that really ends there.
  for (int n = 8; n < bytes.size(); ++n)
    EXPECT_THROW(PolyDataBlob::decode(bytes.left(n)), std::runtime_error) << n;

  // A cell naming a point that does not exist.
  auto poly = traceMaxima(4, 2);
  // The four cells hold 2, 3, 4 and 0 points, so valid ids are 0 to 8. Encoding accepts the id
  // 1000 and decoding has to refuse it.
  poly->GetVerts()->GetConnectivityArray()->SetTuple1(3, 1000);
  EXPECT_THROW(PolyDataBlob::decode(PolyDataBlob::encode(poly)), std::runtime_error);
}

TEST_F(PolyDataStorage, SmallSetsInTheRowLargeOnesBesideTheProject)
{
  // beside tells whether the set is large enough to be kept in a file of its own instead of in the
  // row.
  const struct {
    const char* name;
    vtkSmartPointer<vtkPolyData> poly;
    bool beside;
  } cases[] = {{"small", traceMaxima(50, 4), false},
               {"large", traceMaxima(30000, 12), true},
               {"large_surface", awkwardSurface(60000), true}};
  for (const auto& c : cases) {
    const DBaseRef<PolyObject> object(project().root().create_child(dbase_typename<PolyObject>(), c.name));
    object->setVtkData(c.poly);
    // The file must be there, or not, right after the data is set, before the project is closed.
    EXPECT_EQ(QFile::exists(object->dataFile()), c.beside) << c.name;
  }
  // A second loop, because reopened() closes the project each time: all objects have to be stored
  // before the first one is read back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DBaseRef<PolyObject> back = reopened(c.name);
    ASSERT_FALSE(back.null());
    expectSamePoly(c.poly, vtkPolyData::SafeDownCast(back->getVtkData()));
  }

  // A change made in place reaches the file on the next save; a rename
  // alone leaves the data as it is.
  DBaseRef<PolyObject> large = reopened("large");
  auto poly = vtkPolyData::SafeDownCast(large->getVtkData());
  poly->GetPoints()->SetPoint(5, 1.0, 2.0, 3.0);
  // SetPoint() does not touch VTK's modification time, so Modified() has to follow it.
  // mark_modified() then tells the project that the object needs saving.
  poly->GetPoints()->Modified();
  large->mark_modified();
  EXPECT_DOUBLE_EQ(vtkPolyData::SafeDownCast(reopened("large")->getVtkData())->GetPoint(5)[2], 3.0);

  // Removing the object removes its file.
  large = reopened("large");
  // The path is taken before the removal, while the object can still be asked for it.
  const QString file = large->dataFile();
  ASSERT_TRUE(QFile::exists(file));
  project().remove(large);
  EXPECT_FALSE(QFile::exists(file));

  // Large data handed over without a copy is stored the same way.
  const DBaseRef<PolyObject> adopted(project().root().create_child(dbase_typename<PolyObject>(), "adopted"));
  const auto maxima = traceMaxima(30000, 12);
  adopted->adoptVtkData(maxima);
  // The same pointer comes back, which proves that no copy was made.
  EXPECT_TRUE(adopted->getVtkData() == maxima);
  expectSamePoly(maxima, vtkPolyData::SafeDownCast(reopened("adopted")->getVtkData()));

  // Data that shrinks goes back into the row.
  DBaseRef<PolyObject> shrunk = reopened("large_surface");
  // 1 + 2 + 3 = 6 points, far below what needs a file, while the object it replaces had one.
  const auto small = traceMaxima(3, 1);
  shrunk->setVtkData(small);
  expectSamePoly(small, vtkPolyData::SafeDownCast(reopened("large_surface")->getVtkData()));
}

TEST_F(PolyDataStorage, RowsInTheLegacyFormStillOpen)
{
  const struct {
    const char* name;
    vtkSmartPointer<vtkPolyData> poly;
  } cases[] = {{"maxima", traceMaxima(40, 5)}, {"surface", awkwardSurface(30)}};
  for (const auto& c : cases) {
    project().root().create_child(dbase_typename<PolyObject>(), c.name);
    // The child is created first so that there is a row to overwrite. rewriteRow() also reopens
    // the project, so the next round creates its child in the new one.
    rewriteRow(c.name, vtkDataSetToQByteArray(c.poly));
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DBaseRef<PolyObject> back(project().get_ref({"/", c.name}));
    auto data = vtkPolyData::SafeDownCast(back->getVtkData());
    ASSERT_TRUE(data);
    // The checks here compare values rather than bytes and types: the counts, all coordinates and
    // the first point array.
    ASSERT_EQ(data->GetNumberOfPoints(), c.poly->GetNumberOfPoints());
    ASSERT_EQ(data->GetNumberOfCells(), c.poly->GetNumberOfCells());
    for (vtkIdType k = 0; k < data->GetNumberOfPoints(); ++k)
      for (int d = 0; d < 3; ++d)
        ASSERT_EQ(data->GetPoint(k)[d], c.poly->GetPoint(k)[d]) << k;
    // In both sets the first array has one component, which GetTuple1() requires.
    vtkDataArray* first = c.poly->GetPointData()->GetArray(0);
    vtkDataArray* read = data->GetPointData()->GetArray(first->GetName());
    ASSERT_TRUE(read);
    for (vtkIdType k = 0; k < first->GetNumberOfTuples(); ++k) {
      const double expected = first->GetTuple1(k), got = read->GetTuple1(k);
      // A NaN is unequal to everything, itself included, so it needs its own test.
      ASSERT_TRUE(std::isnan(expected) ? std::isnan(got) : got == expected) << k;
    }
    // Saved again, the object moves to the compact form and keeps its data.
    const auto before = vtkSmartPointer<vtkPolyData>::New();
    // A deep copy, because data belongs to the object that reopened() is about to close. It is
    // compared with what was read from the legacy row, not with the poly data first written, so
    // only the move to the compact form is judged.
    before->DeepCopy(data);
    back->mark_modified();
    expectSamePoly(before, vtkPolyData::SafeDownCast(reopened(c.name)->getVtkData()));
  }
}

TEST_F(PolyDataStorage, DamagedOrHostileRowsOpenWithoutData)
{
  const DBaseRef<PolyObject> large(project().root().create_child(dbase_typename<PolyObject>(), "large"));
  large->setVtkData(traceMaxima(30000, 12));
  // Remembered now, because the file is cut short further down without going through the object.
  const QString file = large->dataFile();
  project().root().create_child(dbase_typename<PolyObject>(), "hostile");
  project().root().create_child(dbase_typename<PolyObject>(), "damaged");
  // An intact neighbour, to show that bad rows do not affect the others.
  DBaseRef<PolyObject>(project().root().create_child(dbase_typename<PolyObject>(), "kept"))->setVtkData(traceMaxima(5, 2));

  const QByteArray outside = QFile::encodeName(QDir(dirPath()).filePath("outside.poly"));
  {
    // The bait holds data that decodes. If the path in the row were followed, the object would
    // have data and the test would fail; with no such file it would pass for the wrong reason.
    QFile bait(QString::fromLocal8Bit(outside));
    ASSERT_TRUE(bait.open(QIODevice::WriteOnly));
    bait.write(PolyDataBlob::encode(traceMaxima(5, 2)));
  }
  // A row naming a file outside the project's folder, one with cut-off bytes.
  rewriteRow("hostile", QByteArray("HUXFILE1../") + "outside.poly");
  rewriteRow("damaged", PolyDataBlob::encode(traceMaxima(5, 2)).left(60));
  {
    // The large object's file cut short.
    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // Half the file remains, so it can still be opened and only decoding can notice the damage.
    cut.resize(cut.size() / 2);
  }
  // Reopened after the cut, so that the large object is read from the damaged file and not from
  // memory.
  Projects::closeAll();
  m_project = &Projects::open(path()).project();
  for (const char* name : {"large", "hostile", "damaged"}) {
    const DBaseRef<PolyObject> object(project().get_ref({"/", name}));
    // The object must still be found under its name; only its data is missing.
    ASSERT_FALSE(object.null()) << name;
    EXPECT_FALSE(object->getVtkData()) << name;
  }
  const DBaseRef<PolyObject> kept(project().get_ref({"/", "kept"}));
  ASSERT_TRUE(kept->getVtkData());
  EXPECT_EQ(kept->getVtkData()->GetNumberOfPoints(), traceMaxima(5, 2)->GetNumberOfPoints());
}

TEST(PolyDataBlob, SizesPastTheBytesAreDamage)
{
  // An empty multi-component array round trips; then its tuple count is
  // blown up in place: the decoder refuses rather than allocating or reading.
  auto poly = traceMaxima(2, 1);
  // Three components but no tuples, so its name, type and sizes are stored with no values to
  // follow.
  auto empty = named<vtkFloatArray>("empty normals", 3);
  poly->GetFieldData()->AddArray(empty);
  const QByteArray bytes = PolyDataBlob::encode(poly);
  expectSamePoly(poly, PolyDataBlob::decode(bytes));
  const QByteArray name("empty normals");
  // The array's name serves as a landmark for finding its header within the bytes.
  const int at = bytes.indexOf(name);
  ASSERT_GT(at, 0);
  // After the name: type (4 bytes), components (4), tuples (8).
  for (const std::int64_t tuples : {std::int64_t(1) << 20, std::int64_t(1) << 45, std::int64_t(1) << 62}) {
    // A fresh copy each round, so that the sizes tried do not build on one another.
    QByteArray damaged = bytes;
    // Skips the 8 bytes of type and component count and overwrites the tuple count. The largest is
    // chosen for overflow: 2^62 tuples of 3 floats are 12 * 2^62 bytes, which wraps to exactly 0
    // in 64 bits and would pass a plain comparison with the bytes left.
    std::memcpy(damaged.data() + at + name.size() + 8, &tuples, 8);
    EXPECT_THROW(PolyDataBlob::decode(damaged), std::runtime_error) << tuples;
  }
}

TEST_F(PolyDataStorage, GridObjectsKeepTheirOriginAndSpacingBitForBit)
{
  // Grids of the surveys' first nodes and steps, with and without data set
  // arrays ahead of the grid's header, saved and read from the project again.
  int n = 0;
  std::vector<vtkSmartPointer<vtkStructuredPoints>> grids;
  for (const SurveyCase& c : surveyCases()) {
    if (c.ilStep != 2 || c.deltaFactor != 3)
      continue;
    auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
    grid->SetDimensions(4, 3, 1);
    // The last crossline that the grid's step reaches, by integer division: from 100 to 111 with
    // step 4 it is 108.
    const int lastXl = c.firstXl + (c.lastXl() - c.firstXl) / c.deltaXl() * c.deltaXl();
    // A mirrored survey has its grid origin at the far end of the crosslines.
    const int xl = c.mirrored ? lastXl : c.firstXl;
    grid->SetOrigin(c.worldX(c.firstIl, xl), c.worldY(c.firstIl, xl), 0.0);
    const double a = c.angle * M_PI / 180.0;
    // The cosine and sine bring in rounding, and the division by 7 below gives an endless
    // fraction, so these spacings survive only if every bit is stored.
    grid->SetSpacing(std::hypot(c.ilBin * std::cos(a), c.ilBin * std::sin(a)) * c.deltaFactor,
                     c.xlBin * c.deltaFactor / 7.0, 1.0);
    // 4 * 3 * 1 = 12 nodes, one value each.
    auto time = named<vtkFloatArray>("TIME");
    for (int k = 0; k < 12; ++k)
      time->InsertNextValue(float(k) + 0.5f);
    grid->GetPointData()->SetScalars(time);
    // Every second grid, the odd ones, carries a field array. n is still this grid's number here;
    // it goes up when the object is named below.
    if (n % 2 == 1) {
      auto angle = named<vtkDoubleArray>("ROTATION_ANGLE_DEGREES");
      angle->InsertNextValue(c.angle);
      grid->GetFieldData()->AddArray(angle);
    }
    const DBaseRef<PointsObject> object(
        project().root().create_child(dbase_typename<PointsObject>(), QStringLiteral("grid%1").arg(n++)));
    object->setVtkData(grid);
    grids.push_back(grid);
  }
  // Makes sure that the filter above let the expected cases through, since the loop below would
  // pass with no grids at all.
  ASSERT_EQ(n, 32);
  Projects::closeAll();
  m_project = &Projects::open(path()).project();
  for (int k = 0; k < n; ++k) {
    const DBaseRef<PointsObject> back(project().get_ref({"/", QStringLiteral("grid%1").arg(k)}));
    ASSERT_FALSE(back.null()) << k;
    // Cast to the base class vtkImageData, so the check does not depend on which of the two
    // classes the reader creates.
    auto grid = vtkImageData::SafeDownCast(back->getVtkData());
    ASSERT_TRUE(grid) << k;
    for (int axis = 0; axis < 3; ++axis) {
      // Exact equality on purpose: EXPECT_DOUBLE_EQ would let the last bits differ.
      EXPECT_EQ(grid->GetOrigin()[axis], grids[k]->GetOrigin()[axis]) << k << " " << axis;
      EXPECT_EQ(grid->GetSpacing()[axis], grids[k]->GetSpacing()[axis]) << k << " " << axis;
    }
    expectSameArray(grids[k]->GetPointData()->GetScalars(), grid->GetPointData()->GetScalars(), "TIME");
    // Even grids must come back with no field array and odd ones with exactly one, so nothing may
    // be added on the way.
    EXPECT_EQ(grid->GetFieldData()->GetNumberOfArrays(), k % 2) << k;
  }
}
