/*
 * Turns data sets and seismic sections into the poly data, actors and colour tables that a view
 * draws. Images become triangles on their own plane, or a surface lifted to their TIME values;
 * other data goes through a geometry filter. A section is a triangle strip with its samples laid
 * on as a texture, coloured through a table that setSeismicColours fills for a given clip, which
 * amplitudeClip can supply. The standard table and the active seismic table are process-wide
 * objects made on first use; choosing another seismic table refills the same object, so pointers
 * to it stay valid.
 */
#include "KvDisplayFunctions.h"

#include "UndefinedValue.h"

#include <QString>
#include <QStringList>
#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkGeometryFilter.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kalvor {

namespace {

// The first two axes with more than one node; fewer when the image is thinner.
std::vector<int> surfaceAxes(const int dims[3])
{
  std::vector<int> axes;
  for (int axis = 0; axis < 3; ++axis)
    if (dims[axis] > 1)
      axes.push_back(axis);
  if (axes.size() > 2)
    axes.resize(2);
  return axes;
}

// Splits each grid cell spanned by the two axes into two triangles along the same diagonal; with
// fewer than two axes there are none. In a 4 x 3 x 1 image su is 1 and sv is 4, so the cell at u =
// 1, v = 1 starts at point 5 and gives 5, 6, 10 and 5, 10, 9.
vtkSmartPointer<vtkCellArray> triangles(const int dims[3], const std::vector<int>& axes)
{
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  if (axes.size() < 2)
    return cells;
  // Point ids run fastest along x, then y, then z. The cast comes before the product so that large
  // images do not overflow int.
  const vtkIdType stride[3] = {1, dims[0], static_cast<vtkIdType>(dims[0]) * dims[1]};
  const vtkIdType su = stride[axes[0]], sv = stride[axes[1]];
  for (int v = 0; v + 1 < dims[axes[1]]; ++v)
    for (int u = 0; u + 1 < dims[axes[0]]; ++u) {
      const vtkIdType a = u * su + v * sv;
      const vtkIdType first[3] = {a, a + su, a + su + sv};
      const vtkIdType second[3] = {a, a + su + sv, a + sv};
      cells->InsertNextCell(3, first);
      cells->InsertNextCell(3, second);
    }
  return cells;
}

vtkSmartPointer<vtkCellArray> vertices(vtkIdType count)
{
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType id = 0; id < count; ++id)
    cells->InsertNextCell(1, &id);
  return cells;
}

} // namespace

// Uses the given origin in place of the image's own. An image with two or more real axes shows
// triangles on the first two, at index 0 of the third; a line or a single point shows its nodes as
// vertices.
vtkSmartPointer<vtkPolyData> triangulateImage2(vtkImageData* image, const double origin[3])
{
  if (!image)
    return nullptr;
  int dims[3];
  image->GetDimensions(dims);
  double spacing[3];
  image->GetSpacing(spacing);
  auto points = vtkSmartPointer<vtkPoints>::New();
  // vtkPoints stores floats by default, which would round a map coordinate near 6,000,000 to steps
  // of 0.5.
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(image->GetNumberOfPoints());
  vtkIdType id = 0;
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i)
        points->SetPoint(id++, origin[0] + i * spacing[0], origin[1] + j * spacing[1], origin[2] + k * spacing[2]);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  const std::vector<int> axes = surfaceAxes(dims);
  if (axes.size() == 2)
    poly->SetPolys(triangles(dims, axes));
  else
    poly->SetVerts(vertices(points->GetNumberOfPoints()));
  // The arrays fit without reordering because the loops above number the points in the image's own
  // order.
  poly->GetPointData()->PassData(image->GetPointData());
  return poly;
}

// A vertex cell without points (a trace without a maximum, say) is valid
// data, but VTK's cell map, and so picking, cannot take it: the display
// shows a copy without such cells.
static vtkSmartPointer<vtkPolyData> withoutEmptyVertexCells(vtkPolyData* poly)
{
  vtkCellArray* verts = poly->GetVerts();
  bool empty = false;
  for (vtkIdType c = 0; verts && c < verts->GetNumberOfCells() && !empty; ++c)
    empty = verts->GetCellSize(c) == 0;
  if (!empty)
    return poly;
  auto kept = vtkSmartPointer<vtkCellArray>::New();
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (vtkIdType c = 0; c < verts->GetNumberOfCells(); ++c) {
    verts->GetCellAtId(c, n, ids);
    if (n > 0)
      kept->InsertNextCell(n, ids);
  }
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  // The shallow copy shares points and arrays but has its own cell lists, so the caller's data
  // keeps its empty cells.
  copy->ShallowCopy(poly);
  copy->SetVerts(kept);
  // Cell values no longer match the cells one to one.
  copy->GetCellData()->Initialize();
  return copy;
}

// Poly data without empty vertex cells comes back as the same object, not a copy, so a change to
// the result changes the input too.
vtkSmartPointer<vtkPolyData> polyDataForDisplay(vtkDataSet* data)
{
  if (!data)
    return nullptr;
  if (auto* poly = vtkPolyData::SafeDownCast(data))
    return withoutEmptyVertexCells(poly);
  if (auto* image = vtkImageData::SafeDownCast(data))
    return triangulateImage2(image, image->GetOrigin());
  auto surface = vtkSmartPointer<vtkGeometryFilter>::New();
  surface->SetInputData(data);
  surface->Update();
  // The returned smart pointer takes its own reference, so the output outlives the filter.
  return surface->GetOutput();
}

// Every caller gets the same 256-colour table, running from blue at 0 to red at 1; a range set on
// it changes it for all of them.
vtkLookupTable* getActiveStandardLookupTable()
{
  static vtkSmartPointer<vtkLookupTable> table = [] {
    auto made = vtkSmartPointer<vtkLookupTable>::New();
    made->SetNumberOfTableValues(256);
    made->SetHueRange(0.667, 0.0);
    made->SetRange(0.0, 1.0);
    made->Build();
    return made;
  }();
  return table;
}

namespace {

struct SeismicTables {
  vtkSmartPointer<vtkLookupTable> active = vtkSmartPointer<vtkLookupTable>::New();
  QString activeName;
};

// Overwrites both the entries and the range of the table. Every name but "Grey" gives
// red-white-blue, so setActiveSeismicLookupTable checks the name first.
void buildSeismicTable(vtkLookupTable* table, const QString& name)
{
  const int n = 256;
  table->SetNumberOfTableValues(n);
  for (int i = 0; i < n; ++i) {
    const double f = double(i) / (n - 1);
    if (name == QLatin1String("Grey")) {
      table->SetTableValue(i, f, f, f, 1.0);
    } else {
      // Red through white to blue: the lowest amplitudes red, zero white.
      const double toWhite = f < 0.5 ? f * 2.0 : 1.0;
      // No entry is pure white, as 256 is even: entry 127 is (1, 0.996, 0.996) and entry 128 is
      // (0.996, 0.996, 1), with zero between them.
      const double fromWhite = f < 0.5 ? 1.0 : (1.0 - f) * 2.0;
      if (f < 0.5)
        table->SetTableValue(i, 1.0, toWhite, toWhite, 1.0);
      else
        table->SetTableValue(i, fromWhite, fromWhite, 1.0, 1.0);
    }
  }
  table->SetRange(-1.0, 1.0);
}

SeismicTables& seismicTables()
{
  static SeismicTables tables = [] {
    SeismicTables made;
    made.activeName = QStringLiteral("Red-white-blue");
    buildSeismicTable(made.active, made.activeName);
    return made;
  }();
  return tables;
}

// The largest float marks a node without a time, so callers cast to float before asking.
bool hasTime(float v)
{
  return std::isfinite(v) && v != std::numeric_limits<float>::max();
}

vtkDataArray* timeArray(vtkImageData* grid)
{
  return grid ? grid->GetPointData()->GetArray("TIME") : nullptr;
}

} // namespace

vtkLookupTable* getActiveSeismicLookupTable() { return seismicTables().active; }

QStringList seismicLookupTableNames() { return {QStringLiteral("Grey"), QStringLiteral("Red-white-blue")}; }

QString activeSeismicLookupTableName() { return seismicTables().activeName; }

// An unknown name returns false and leaves the table as it was. A known one also resets the range
// to -1..1. Tables filled by setSeismicColours are copies and keep their old colours until it is
// called for them again.
bool setActiveSeismicLookupTable(const QString& name)
{
  if (!seismicLookupTableNames().contains(name))
    return false;
  SeismicTables& tables = seismicTables();
  tables.activeName = name;
  buildSeismicTable(tables.active, name);
  tables.active->Modified();
  return true;
}

// Returns the magnitude at the given percentile of the first component, or 0 when no usable value
// is found; setSeismicColours turns that 0 into 1.
double amplitudeClip(vtkDataArray* values, double percentile)
{
  if (!values)
    return 0.0;
  std::vector<double> magnitudes;
  const vtkIdType n = values->GetNumberOfTuples();
  // A strided sample keeps this cheap on large sections; the stride is fixed, so the result is too.
  const vtkIdType stride = std::max<vtkIdType>(1, n / 200000);
  magnitudes.reserve(static_cast<std::size_t>(n / stride + 1));
  // 1,000,000 values give a stride of 5 and 200,000 samples; below 400,000 the stride is 1 and
  // each value is read.
  for (vtkIdType k = 0; k < n; k += stride) {
    const double v = values->GetComponent(k, 0);
    // Undefined samples (an attribute's faces, say) are no amplitudes.
    if (std::isfinite(v) && std::fabs(v) < std::numeric_limits<float>::max() && !isUndefined(v))
      magnitudes.push_back(std::fabs(v));
  }
  if (magnitudes.empty())
    return 0.0;
  const double p = std::min(100.0, std::max(0.0, percentile));
  // Rounds to the nearest rank: with 1001 magnitudes and percentile 99 this is index 990.
  const std::size_t at = std::min(magnitudes.size() - 1, static_cast<std::size_t>(p / 100.0 * (magnitudes.size() - 1) + 0.5));
  // Only the element at this index has to be in sorted place, so a full sort is not needed.
  std::nth_element(magnitudes.begin(), magnitudes.begin() + static_cast<std::ptrdiff_t>(at), magnitudes.end());
  return magnitudes[at];
}

// The range starts inverted, so it stays so, and the result is false, when no value is defined.
// Callers must not use the range then.
bool definedRange(vtkDataArray* values, double range[2])
{
  range[0] = std::numeric_limits<double>::max();
  range[1] = -std::numeric_limits<double>::max();
  if (!values)
    return false;
  for (vtkIdType k = 0; k < values->GetNumberOfTuples(); ++k) {
    const double v = values->GetComponent(k, 0);
    if (!hasTime(static_cast<float>(v)))
      continue;
    range[0] = std::min(range[0], v);
    range[1] = std::max(range[1], v);
  }
  return range[0] <= range[1];
}

// Builds one strip that alternates top and bottom points, trace by trace. The first texture
// coordinate runs down the samples and the second along the traces, so the image needs its samples
// on the first axis.
vtkSmartPointer<vtkPolyData> sectionStrip(vtkPoints* tops, vtkPoints* bottoms, int samples)
{
  if (!tops || !bottoms || tops->GetNumberOfPoints() < 2 || tops->GetNumberOfPoints() != bottoms->GetNumberOfPoints())
    return nullptr;
  const vtkIdType traces = tops->GetNumberOfPoints();
  // Aims at the centres of the first and last sample instead of the image's edges: 4 samples give
  // 0.125 and 0.875. Traces are centred likewise, at 0.25 and 0.75 for two.
  const double first = samples > 1 ? 0.5 / samples : 0.0, last = 1.0 - first;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  auto tcoords = vtkSmartPointer<vtkFloatArray>::New();
  tcoords->SetNumberOfComponents(2);
  tcoords->SetName("tcoords");
  auto strip = vtkSmartPointer<vtkCellArray>::New();
  // The count must equal the number of InsertCellPoint calls below, two for each trace.
  strip->InsertNextCell(static_cast<int>(2 * traces));
  for (vtkIdType t = 0; t < traces; ++t) {
    const float along = static_cast<float>((t + 0.5) / traces);
    strip->InsertCellPoint(points->InsertNextPoint(tops->GetPoint(t)));
    tcoords->InsertNextTuple2(first, along);
    strip->InsertCellPoint(points->InsertNextPoint(bottoms->GetPoint(t)));
    tcoords->InsertNextTuple2(last, along);
  }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetStrips(strip);
  poly->GetPointData()->SetTCoords(tcoords);
  return poly;
}

vtkSmartPointer<vtkActor> texturedActor(vtkPolyData* strip, vtkImageData* image, vtkScalarsToColors* table)
{
  auto texture = vtkSmartPointer<vtkTexture>::New();
  texture->SetInputData(image);
  texture->SetLookupTable(table);
  // Otherwise VTK would take unsigned char samples as ready colours and pass the table by.
  texture->SetColorModeToMapScalars();
  // Each sample keeps its own table colour instead of blending with its neighbours.
  texture->InterpolateOff();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(strip);
  mapper->ScalarVisibilityOff();
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->SetTexture(texture);
  // Shading would shift the colours away from those of the table as the view turns.
  actor->GetProperty()->LightingOff();
  return actor;
}

// Copies colours only; the target keeps its range, which the caller sets.
void copyTableEntries(vtkLookupTable* from, vtkLookupTable* to)
{
  const vtkIdType n = from->GetNumberOfTableValues();
  to->SetNumberOfTableValues(n);
  for (vtkIdType i = 0; i < n; ++i)
    to->SetTableValue(i, from->GetTableValue(i));
}

bool isTimeGrid(vtkDataSet* data)
{
  auto* grid = vtkImageData::SafeDownCast(data);
  return timeArray(grid) != nullptr;
}

// Lifts each node to its TIME value and turns the grid about its origin by rotationZ degrees.
// Returns null without a TIME array. The grid must be one layer thick, as dims[2] is not read and
// the point arrays are passed on one to one.
vtkSmartPointer<vtkPolyData> surfaceForDisplay(vtkImageData* grid, const QString& colourArray, double rotationZ)
{
  vtkDataArray* time = timeArray(grid);
  if (!time)
    return nullptr;
  int dims[3];
  double spacing[3], origin[3];
  grid->GetDimensions(dims);
  grid->GetSpacing(spacing);
  grid->GetOrigin(origin);
  const vtkIdType count = vtkIdType(dims[0]) * dims[1];
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToDouble();
  points->SetNumberOfPoints(count);
  std::vector<char> defined(static_cast<std::size_t>(count));
  // Nodes without a time sit at a defined time, so they do not stretch the surface's bounds.
  double rest = 0.0;
  for (vtkIdType k = 0; k < count; ++k)
    if (hasTime(static_cast<float>(time->GetComponent(k, 0)))) {
      rest = time->GetComponent(k, 0);
      break;
    }
  for (int j = 0; j < dims[1]; ++j)
    for (int i = 0; i < dims[0]; ++i) {
      const vtkIdType k = vtkIdType(j) * dims[0] + i;
      const float t = static_cast<float>(time->GetComponent(k, 0));
      defined[static_cast<std::size_t>(k)] = hasTime(t) ? 1 : 0;
      double x = origin[0] + i * spacing[0], y = origin[1] + j * spacing[1];
      rotatePointZ(x, y, origin[0], origin[1], rotationZ);
      points->SetPoint(k, x, y, defined[static_cast<std::size_t>(k)] ? double(t) : rest);
    }
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  for (int j = 0; j + 1 < dims[1]; ++j)
    for (int i = 0; i + 1 < dims[0]; ++i) {
      // Corners of one cell: with dims[0] = 3, i = 0 and j = 1 they are 3, 4, 6 and 7, giving
      // triangles 3, 4, 7 and 3, 7, 6.
      const vtkIdType a = vtkIdType(j) * dims[0] + i, b = a + 1, d = a + dims[0], e = d + 1;
      auto at = [&](vtkIdType id) { return defined[static_cast<std::size_t>(id)] != 0; };
      // One undefined corner drops the whole cell, so the placeholder height of such a node is
      // never drawn as surface.
      if (!at(a) || !at(b) || !at(d) || !at(e))
        continue;
      const vtkIdType first[3] = {a, b, e};
      const vtkIdType second[3] = {a, e, d};
      cells->InsertNextCell(3, first);
      cells->InsertNextCell(3, second);
    }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetPolys(cells);
  poly->GetPointData()->PassData(grid->GetPointData());
  const QByteArray name = colourArray.toUtf8();
  vtkDataArray* colours = colourArray.isEmpty() ? nullptr : poly->GetPointData()->GetArray(name.constData());
  // An empty or unknown array name falls back to colouring by time.
  poly->GetPointData()->SetScalars(colours ? colours : poly->GetPointData()->GetArray("TIME"));
  return poly;
}

// Turns x and y in place, counter-clockwise with x to the right and y up: (1, 0) about (0, 0) by
// 90 degrees becomes (0, 1). Both offsets are taken first because x is overwritten before y is
// computed.
void rotatePointZ(double& x, double& y, double cx, double cy, double degrees)
{
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const double dx = x - cx, dy = y - cy;
  x = cx + dx * c - dy * s;
  y = cy + dx * s + dy * c;
}

// Fills the table for the values and returns true when they are one-sided, that is, when no
// defined value is negative. Null or wholly undefined values count as two-sided.
bool setSeismicColours(vtkDataArray* values, double clip, vtkLookupTable* table)
{
  double range[2];
  const bool oneSided = values && definedRange(values, range) && range[0] >= 0.0;
  // Keeps the range from being empty or reversed.
  if (clip <= 0.0)
    clip = 1.0;
  if (!oneSided) {
    copyTableEntries(getActiveSeismicLookupTable(), table);
    // Symmetric about zero, so zero amplitude falls in the middle of the colours.
    table->SetRange(-clip, clip);
    return false;
  }
  const int n = 256;
  table->SetNumberOfTableValues(n);
  for (int i = 0; i < n; ++i) {
    const double f = double(i) / (n - 1);
    // Runs from pale yellow (1, 1, 0.75) at zero to dark red (0.55, 0.1, 0) at the clip; halfway,
    // f = 0.5 would give (0.8875, 0.55, 0.1875).
    table->SetTableValue(i, 1.0 - 0.45 * f * f, 1.0 - 0.9 * f, 0.75 * (1.0 - f) * (1.0 - f), 1.0);
  }
  table->SetRange(0.0, clip);
  table->Modified();
  return true;
}

} // namespace Kalvor
