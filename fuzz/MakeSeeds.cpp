// Writes a small seed corpus of valid byte forms for each fuzz target:
// MakeSeeds <folder> makes <folder>/slice, <folder>/surface, <folder>/brick,
// <folder>/pool, <folder>/polygon, <folder>/polydata and <folder>/legacyvtk.

#include "HuxBrickTracking.h"
#include "HuxPolygonBlob.h"
#include "PolyDataBlob.h"
#include "VtkByteArray.h"
#include "HuxSurfacePool.h"
#include "HuxSurface.h"

#include <QDir>
#include <QFile>
#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkFieldData.h>
#include <vtkStringArray.h>
#include <vtkStructuredPoints.h>

#include <cstdio>

using namespace Kalvor;

namespace {

// The arguments vary the slice as well as size it. seedSlice(3, 9) passes 43 and 7 to the
// constructor, sets tracking type 3 and builds three horizons made with 1, 2 and 3, of which only
// the middle one has a name. Zero horizons or zero points give valid empty forms.
HuxSlice seedSlice(int horizons, int points)
{
  HuxSlice slice(40 + horizons, horizons % 2 ? 7 : -1);
  slice.setTrackingType(horizons % 4);
  for (int h = 0; h < horizons; ++h) {
    HuxHorizon horizon(1 + h % 5);
    horizon.setName(h % 2 ? "named" : "");
    // The fourth value starts below zero, so three points carry -2, -1 and 0, and only the first
    // point gets 1 as its last argument.
    for (int p = 0; p < points; ++p)
      horizon.append(HuxPoint(40, p, 100.0 + h * 8 + p * 0.5, float(p) - 2.0f, p == 0 ? 1 : 0));
    slice.horizons().append(horizon);
  }
  return slice;
}

// Groups nested `depth` deep, each with `width` plain entries first.
HuxSurfacePool seedPool(int depth, int width)
{
  HuxSurfacePool pool;
  // Null only on the first round, so the outermost group goes into the pool and each later one
  // into the group before it. A depth of 0 leaves only the plain entry appended at the end.
  boost::shared_ptr<HuxSurfaceElementGroup> parent;
  for (int d = 0; d < depth; ++d) {
    boost::shared_ptr<HuxSurfaceElementGroup> g(new HuxSurfaceElementGroup(QString("group %1").arg(d)));
    // Every second entry has a null name: a width of 3 gives "0", a null string and "2".
    for (int w = 0; w < width; ++w)
      g->addChild(boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElement(w % 2 ? QString() : QString::number(w))));
    if (parent)
      parent->addChild(g);
    else
      pool.append(g);
    parent = g;
  }
  // The name holds a character outside ASCII, so its encoded length differs from its character
  // count.
  pool.append(boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElement(QString::fromUtf8("top \u00c5"))));
  return pool;
}

// Trace maxima-like poly data: points on a lattice, one vertex each, a time
// array, a constant array, a counting array and a few cells of polygons.
QByteArray seedPolyData(int n)
{
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  // Even n stores coordinates as float and odd n as double, so the seeds cover both point types.
  points->SetDataType(n % 2 ? VTK_DOUBLE : VTK_FLOAT);
  auto verts = vtkSmartPointer<vtkCellArray>::New();
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  auto amp = vtkSmartPointer<vtkDoubleArray>::New();
  amp->SetName("AMP");
  auto id = vtkSmartPointer<vtkIntArray>::New();
  id->SetName("ID");
  for (int p = 0; p < 6 * n; ++p) {
    // Four points make a row: p = 5 lies at x 25, y 12.5 and z 201.25. The division p / 4 has to
    // stay an integer one, or the rows would slant.
    points->InsertNextPoint(25.0 * (p % 4), 12.5 * (p / 4), 200.0 + 0.25 * p);
    verts->InsertNextCell(1);
    verts->InsertCellPoint(p);
    time->InsertNextValue(200.0f + 0.25f * float(p));
    // Every third value follows the index (p = 3 gives -1.5, p = 6 gives -3) and the rest are 1,
    // so the array mixes repeats with changes.
    amp->InsertNextValue(p % 3 ? 1.0 : -0.5 * p);
    id->InsertNextValue(p);
  }
  poly->SetPoints(points);
  poly->SetVerts(verts);
  // The triangle uses point ids up to 4, which would not exist for n = 0. With n = 1 the seed has
  // vertices but no polygons.
  if (n > 1) {
    auto polys = vtkSmartPointer<vtkCellArray>::New();
    const vtkIdType triangle[3] = {0, 1, 4};
    polys->InsertNextCell(3, triangle);
    poly->SetPolys(polys);
  }
  poly->GetPointData()->AddArray(time);
  poly->GetPointData()->AddArray(amp);
  poly->GetPointData()->AddArray(id);
  return Kalvor::PolyDataBlob::encode(poly);
}

// Legacy VTK bytes as the module stores them: a surface grid with point and
// field arrays (one of strings), and a slice's display poly data.
QByteArray seedLegacyVtk(int n)
{
  // Odd n gives a grid and even n poly data, so the four seeds hold two of each kind.
  if (n % 2) {
    auto grid = vtkSmartPointer<vtkStructuredPoints>::New();
    grid->SetDimensions(2 + n, 1 + n, 1);
    grid->SetSpacing(12.5, 25.0, 1.0);
    grid->SetOrigin(419680.46, 6722924.21, 0.0);
    auto time = vtkSmartPointer<vtkFloatArray>::New();
    time->SetName("TIME");
    // One value for each grid node: n = 1 gives 3 x 2 = 6 and n = 3 gives 5 x 4 = 20. The array is
    // sized first because SetValue does not grow it.
    time->SetNumberOfValues(vtkIdType(2 + n) * (1 + n));
    for (vtkIdType i = 0; i < time->GetNumberOfValues(); ++i)
      time->SetValue(i, 200.0f + float(i));
    grid->GetPointData()->SetScalars(time);
    auto note = vtkSmartPointer<vtkStringArray>::New();
    note->SetName("NOTE");
    note->InsertNextValue(std::string(size_t(30 * n), 'n'));
    grid->GetFieldData()->AddArray(note);
    return Kalvor::vtkDataSetToQByteArray(grid);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  auto time = vtkSmartPointer<vtkFloatArray>::New();
  time->SetName("TIME");
  // The cell states its length before its points are inserted, so the loop below must add exactly
  // 3 + n of them.
  lines->InsertNextCell(3 + n);
  for (int p = 0; p < 3 + n; ++p) {
    points->InsertNextPoint(25.0 * p, 12.5, 200.0 + 0.25 * p);
    lines->InsertCellPoint(p);
    time->InsertNextValue(200.0f + 0.25f * float(p));
  }
  poly->SetPoints(points);
  poly->SetLines(lines);
  poly->GetPointData()->SetScalars(time);
  return Kalvor::vtkDataSetToQByteArray(poly);
}

// Replaces a file of the same name. A folder that cannot be made shows up as a failed open, and a
// short write counts as a failure too.
bool writeSeed(const QString& folder, const QString& name, const QByteArray& bytes)
{
  QDir().mkpath(folder);
  QFile file(QDir(folder).filePath(name));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Exits with 2 on wrong usage, 1 when a seed could not be written and 0 otherwise.
int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeSeeds <folder>\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (int n = 0; n < 4; ++n) {
    // Once a write has failed, the && skips each later one, so the folder may be left partly
    // filled. Round n = 0 supplies the empty or smallest form for the targets.
    ok = ok && writeSeed(root + "/slice", QString("seed%1").arg(n), seedSlice(n, 3 * n).toByteArray());
    HuxSurface surface;
    surface.setName(n % 2 ? "surface" : "");
    surface.snapMode = 1 + n;
    // Points fill rows of three: n = 1 gives (0,0), (0,1), (0,2), (1,0) and (1,1), which leaves
    // the last row incomplete.
    for (int p = 0; p < 5 * n; ++p)
      surface.appendPoint(HuxPoint(p / 3, p % 3, 200.0 + p, float(p)));
    ok = ok && writeSeed(root + "/surface", QString("seed%1").arg(n), surface.toByteArray());
    HuxBrickTracking record(n, n % 4);
    // The keys leave gaps: n = 3 fills 0, 3 and 6. Slice s has s horizons of two points, so the
    // first one has no horizons.
    for (int s = 0; s < n; ++s)
      record.slices()[s * 3] = boost::shared_ptr<HuxSlice>(new HuxSlice(seedSlice(s, 2)));
    ok = ok && writeSeed(root + "/brick", QString("seed%1").arg(n), record.toByteArray());
    ok = ok && writeSeed(root + "/pool", QString("seed%1").arg(n), seedPool(n, n + 1).toBytes());
    QVector<QPointF> polygon;
    for (int p = 0; p < 3 * n; ++p)
      polygon << QPointF(p * 12.5, (p % 3) * -7.25);
    ok = ok && writeSeed(root + "/polygon", QString("seed%1").arg(n), polygonToBytes(polygon));
    ok = ok && writeSeed(root + "/polydata", QString("seed%1").arg(n), seedPolyData(n));
    ok = ok && writeSeed(root + "/legacyvtk", QString("seed%1").arg(n), seedLegacyVtk(n));
  }
  return ok ? 0 : 1;
}
