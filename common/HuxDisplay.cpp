/*
 * Puts poly data, grids, labels and draped attributes into the host's active 3D view. Poly data
 * and grids are first shaped (triangulated, lifted to times, moved to the grid's origin); then the
 * holder's old display is taken off, a KvVtkDisplay is configured, and show hands it the data,
 * stores the new collection in the holder and draws. Labels go through a Tcl command and draped
 * grids through LODManager. The active view objects are looked up at each call, and the batch
 * counter is plain shared state, so all of this belongs to one thread.
 */
#include "HuxDisplay.h"

#include "ColorTable.h"
#include "ErrorStream.h"
#include "HuxNumericHelpers.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "KvSeismicDisplay.h"
#include "KvVtkDisplay.h"
#include "LODManager.h"
#include "LODSeismic.h"
#include "LocalOrigo.h"
#include "RasterData.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QColor>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace Kalvor {

namespace {


// Leaves the holder set, so the caller must then refill or null it. Without an active handling
// object nothing is removed.
void removeHeld(PropHolder& holder)
{
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (holder && handling)
    handling->RemovePropCollection(holder);
}

// Number of live batches. Nested ones add up, so only the end of the outermost draws.
int batchDepth = 0;

void renderActive()
{
  if (batchDepth > 0)
    return;
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
}

// Reads the origin stored with the poly data, so setLocalOrigo has to be called before the display
// is configured.
void placeAtLocalOrigo(KvVtkDisplay& display, vtkPolyData* poly)
{
  double origo[3];
  getLocalOrigo(poly, origo);
  display.setActorOrigo(origo[0], origo[1], origo[2]);
}

void show(KvVtkDisplay& display, vtkPolyData* poly, PropHolder& holder)
{
  display.display(poly, StaticWrapper<vtkRenderer>::activeKvObject, true);
  // The assignment drops the holder's reference to the previous collection, which callers must
  // already have passed to removeHeld; afterwards nothing here could find it to take it off.
  holder = display.getKvPropCollection();
  renderActive();
}

// The named point array made active, else the active scalars with a warning.
vtkDataArray* attributeScalars(vtkPolyData* poly, const QString& attribute)
{
  vtkPointData* points = poly->GetPointData();
  // Grid arrays are named in UTF-8 (the module database's form).
  const QByteArray name = attribute.toUtf8();
  vtkDataArray* array = points->GetArray(name.constData());
  if (!array) {
    errstream << QStringLiteral("Array %1 not found, use current active scalar instead.").arg(attribute) << endl;
    return points->GetScalars();
  }
  // This changes the poly data passed in, which for displayDataSetScalars is the caller's own
  // object.
  points->SetActiveScalars(name.constData());
  return array;
}

void dataRange(vtkDataArray* array, double range[2])
{
  // The range starts inverted and stays so when no value is defined, which setTableRange
  // recognises. Values 2, 5 and a fill value above the threshold give 2 to 5. A NaN passes the
  // threshold test but changes nothing, since std::min and std::max keep their first argument when
  // the comparison fails.
  range[0] = static_cast<float>(1.0e38);
  range[1] = -static_cast<float>(1.0e38);
  for (vtkIdType i = 0; i < array->GetNumberOfTuples(); ++i) {
    const double value = array->GetComponent(i, 0);
    if (value > HuxUndefinedThreshold)
      continue;
    range[0] = std::min(range[0], value);
    range[1] = std::max(range[1], value);
  }
}

void setTableRange(vtkLookupTable* table, const double range[2])
{
  // A range with nothing defined in it leaves the table as it was.
  if (range[0] <= range[1])
    table->SetRange(range[0], range[1]);
}

// The range is both input and output: a table with an absolute range replaces the data's range,
// and the caller maps by the replaced one.
vtkSmartPointer<vtkLookupTable> lookupTable(ColorTable* table, double range[2])
{
  if (!table) {
    auto copy = vtkSmartPointer<vtkLookupTable>::New();
    // A copy keeps later changes away from the host's own table. Its range is not set here; the
    // data's range reaches the display through setMapRange.
    copy->DeepCopy(getActiveStandardLookupTable());
    return copy;
  }
  vtkSmartPointer<vtkLookupTable> lookup = table->getVtkTable();
  if (table->rangeStyle() == ColorTable::AbsoluteRangeStyle)
    table->absoluteRange(range[0], range[1]);
  setTableRange(lookup, range);
  return lookup;
}

void showScalars(vtkPolyData* poly, PropHolder& holder, ColorTable* table, vtkDataArray* scalars, double rotationZ)
{
  removeHeld(holder);
  KvVtkDisplay display;
  placeAtLocalOrigo(display, poly);
  display.setCollectActors(true);
  display.setActorRotationZ(rotationZ);
  // Without any scalars there is nothing to colour by: the data is shown plain.
  if (scalars) {
    double range[2];
    dataRange(scalars, range);
    // Must come before setMapRange, because it may rewrite the range.
    vtkSmartPointer<vtkLookupTable> lookup = lookupTable(table, range);
    display.setMapRange(range[0], range[1]);
    display.setScalarsToColors(lookup);
    show(display, poly, holder);
    // The view's legend names the array; it leaves with the display.
    if (holder) {
      holder->setLegend(lookup, QString::fromLatin1(scalars->GetName() ? scalars->GetName() : "values"));
      notifyDisplayChanged();
    }
    return;
  }
  show(display, poly, holder);
}

// The ids index the values directly, so the array needs a tuple for each point. The negated
// comparison makes a NaN count as undefined.
bool allDefined(vtkDataArray* values, vtkIdList* ids)
{
  for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
    if (!(values->GetComponent(ids->GetId(k), 0) <= HuxUndefinedThreshold))
      return false;
  return true;
}

// Only the cells whose nodes all hold defined values: an undefined node
// would otherwise pull its neighbours' colours toward the fill value.
vtkSmartPointer<vtkCellArray> definedCells(vtkCellArray* cells, vtkDataArray* values)
{
  auto kept = vtkSmartPointer<vtkCellArray>::New();
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (cells->InitTraversal(); cells->GetNextCell(ids);)
    if (allDefined(values, ids))
      kept->InsertNextCell(ids);
  return kept;
}

// Only polygons and vertices are filtered; lines stay whole. The points are kept as well, so the
// ids in the remaining cells and the tuples of the point arrays still match.
void keepDefinedCells(vtkPolyData* poly, vtkDataArray* values)
{
  if (poly->GetNumberOfPolys() > 0)
    poly->SetPolys(definedCells(poly->GetPolys(), values));
  if (poly->GetNumberOfVerts() > 0)
    poly->SetVerts(definedCells(poly->GetVerts(), values));
}

// Sets each point's z to its value. An undefined point takes the first defined value, so that it
// is not thrown far off to the fill value: fill, 900, 950 gives 900, 900, 950. The poly data stays
// as it is when the counts differ or no value is defined.
void liftToValues(vtkPolyData* poly, vtkDataArray* values)
{
  if (!poly || !values || !poly->GetPoints() || values->GetNumberOfTuples() != poly->GetNumberOfPoints())
    return;
  auto defined = [](double v) { return v <= HuxUndefinedThreshold; };
  vtkIdType first = 0;
  while (first < values->GetNumberOfTuples() && !defined(values->GetComponent(first, 0)))
    ++first;
  if (first == values->GetNumberOfTuples())
    return;
  const double rest = values->GetComponent(first, 0);
  vtkPoints* points = poly->GetPoints();
  for (vtkIdType k = 0; k < poly->GetNumberOfPoints(); ++k) {
    double x[3];
    points->GetPoint(k, x);
    const double v = values->GetComponent(k, 0);
    x[2] = defined(v) ? v : rest;
    points->SetPoint(k, x);
  }
  // SetPoint does not mark the points as changed, so without this VTK could go on using stale
  // results.
  points->Modified();
}

// A grid's drawing is kept relative to the grid's origin, which becomes its
// local origin: the display turns it about that origin, as the grid's own
// rotation turns its nodes, instead of about the world's origin.
void relativeToGridOrigin(vtkPolyData* poly, vtkImageData* grid)
{
  double origin[3];
  grid->GetOrigin(origin);
  if (vtkPoints* points = poly->GetPoints()) {
    for (vtkIdType k = 0; k < points->GetNumberOfPoints(); ++k) {
      double x[3];
      points->GetPoint(k, x);
      // With the origin at x 900, a node at 1000 is stored as 100, and the local origin set below
      // carries the 900. Shifting the same poly data twice would misplace it.
      points->SetPoint(k, x[0] - origin[0], x[1] - origin[1], x[2] - origin[2]);
    }
    points->Modified();
  }
  setLocalOrigo(poly, origin);
}

// The grid's nodes triangulated about its origin (see relativeToGridOrigin).
vtkSmartPointer<vtkPolyData> gridTriangles(vtkImageData* image)
{
  const double zero[3] = {0.0, 0.0, 0.0};
  vtkSmartPointer<vtkPolyData> poly = triangulateImage2(image, zero);
  setLocalOrigo(poly, image->GetOrigin());
  return poly;
}

// A surface grid (one layer of nodes with a TIME array) is shown at its
// times, cells with a node without one left out. Other images stay flat.
void liftToTimes(vtkPolyData* poly, vtkImageData* image)
{
  int dims[3];
  image->GetDimensions(dims);
  // Taken from the triangulated data, not the image, so that its tuples can be matched with the
  // points being lifted.
  vtkDataArray* time = poly->GetPointData()->GetArray("TIME");
  if (dims[2] != 1 || !time || time->GetNumberOfTuples() != poly->GetNumberOfPoints())
    return;
  liftToValues(poly, time);
  keepDefinedCells(poly, time);
}

// Builds a closed line round the lowest layer. Extents need not start at 0, so corners are given
// as extent indices: 0 to 10 by 0 to 20 gives (0,0), (10,0), (10,20), (0,20).
vtkSmartPointer<vtkPolyData> boundaryOf(vtkImageData* grid)
{
  int extent[6];
  grid->GetExtent(extent);
  const int corners[4][2] = {{extent[0], extent[2]}, {extent[1], extent[2]}, {extent[1], extent[3]},
                             {extent[0], extent[3]}};
  auto points = vtkSmartPointer<vtkPoints>::New();
  // Float points would round large world coordinates.
  points->SetDataTypeToDouble();
  for (const auto& corner : corners) {
    int ijk[3] = {corner[0], corner[1], extent[4]};
    double x[3];
    grid->GetPoint(grid->ComputePointId(ijk), x);
    points->InsertNextPoint(x);
  }
  auto line = vtkSmartPointer<vtkCellArray>::New();
  // Four corners but five ids: the first is repeated to close the outline.
  line->InsertNextCell(5);
  for (vtkIdType id : {0, 1, 2, 3, 0})
    line->InsertCellPoint(id);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  poly->SetLines(line);
  return poly;
}

// Characters that Tcl would substitute or end the word at inside double quotes.
QString escapedForQuotes(const QString& text)
{
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    // A text of $5 [a] becomes \$5 \[a\]. The backslash is escaped too, or one in the text would
    // swallow the character after it.
    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
        c == QLatin1Char('$'))
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return escaped;
}

} // namespace

HuxDisplayBatch::HuxDisplayBatch() { ++batchDepth; }

HuxDisplayBatch::~HuxDisplayBatch()
{
  // The count drops before the test because renderActive draws nothing while it is above 0.
  if (--batchDepth == 0)
    renderActive();
}

void removeDisplay(PropHolder& holder)
{
  // Must precede the reset, since removal needs the collection the holder names.
  removeHeld(holder);
  holder = nullptr;
}

void displayPolyData(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, double rotationZ, const QColor* colour,
                     int lineWidth, int pointSize)
{
  // Returning before the removal keeps the previous display in view when there is no new data.
  if (!poly)
    return;
  removeHeld(holder);
  KvVtkDisplay display;
  if (colour && colour->isValid())
    display.setColor(colour->red() / 255.0, colour->green() / 255.0, colour->blue() / 255.0);
  placeAtLocalOrigo(display, poly);
  // A width or size of 0 or less means unset and leaves the display's own setting; the thin
  // wrappers below pass 0 for what they do not offer.
  if (lineWidth > 0)
    display.setLineWidth(lineWidth);
  if (pointSize > 0)
    display.setPointSize(pointSize);
  display.setCollectActors(true);
  display.setActorRotationZ(rotationZ);
  show(display, poly, holder);
}

void displayPoints(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QColor* colour, int pointSize)
{
  displayPolyData(poly, holder, 0.0, colour, 0, pointSize);
}

void displayDataSet(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QColor* colour, int lineWidth)
{
  displayPolyData(poly, holder, 0.0, colour, lineWidth, 0);
}

void displayImage(vtkSmartPointer<vtkImageData> image, PropHolder& holder, double rotationZ, const QColor* colour)
{
  if (!image)
    return;
  vtkSmartPointer<vtkPolyData> poly = gridTriangles(image);
  liftToTimes(poly, image);
  displayPolyData(poly, holder, rotationZ, colour, 0, 0);
}

void displayDataSetScalars(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QString& attribute)
{
  displayDataSetScalars(poly, holder, nullptr, attribute, 0.0);
}

void displayDataSetScalars(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, ColorTable* table,
                           const QString& attribute, double rotationZ)
{
  if (!poly)
    return;
  showScalars(poly, holder, table, attributeScalars(poly, attribute), rotationZ);
}

void displayImageAttribute(vtkSmartPointer<vtkImageData> image, PropHolder& holder, const QString& attribute,
                           double rotationZ, ColorTable* table)
{
  if (!image)
    return;
  vtkSmartPointer<vtkPolyData> poly = gridTriangles(image);
  liftToTimes(poly, image);
  vtkDataArray* scalars = attributeScalars(poly, attribute);
  // liftToTimes may already have dropped cells without a time, so on a surface a cell is drawn
  // only when all its nodes have both a time and an attribute value.
  if (scalars)
    keepDefinedCells(poly, scalars);
  showScalars(poly, holder, table, scalars, rotationZ);
}

void displayRaster(boost::shared_ptr<RasterData> raster, PropHolder& holder, const QColor* colour)
{
  if (!raster)
    return;
  displayImage(raster->getVtkStructuredPoints(), holder, raster->getRotationAngleDegrees(), colour);
}

void displayRasterAttribute(boost::shared_ptr<RasterData> raster, PropHolder& holder, const QString& attribute,
                            ColorTable* table)
{
  if (!raster)
    return;
  displayImageAttribute(raster->getVtkImageData(), holder, attribute, raster->getRotationAngleDegrees(), table);
}

void displayGridBoundary(vtkSmartPointer<vtkImageData> grid, PropHolder& holder, double rotationZ)
{
  if (!grid || grid->GetNumberOfPoints() == 0)
    return;
  const QColor white(Qt::white);
  vtkSmartPointer<vtkPolyData> outline = boundaryOf(grid);
  // A surface's outline sits at its shallowest time, where the surface is shown.
  int dims[3];
  grid->GetDimensions(dims);
  if (vtkDataArray* time = grid->GetPointData()->GetArray("TIME"); time && dims[2] == 1) {
    double range[3];
    scalarRange(time, range);
    if (range[0] <= range[1]) {
      for (vtkIdType k = 0; k < outline->GetNumberOfPoints(); ++k) {
        double x[3];
        outline->GetPoint(k, x);
        outline->GetPoints()->SetPoint(k, x[0], x[1], range[0]);
      }
    }
  }
  // Comes after the lift, because the times are world values: a time of 900 with the origin's z at
  // 100 is stored as 800, and the local origin adds the 100 back.
  relativeToGridOrigin(outline, grid);
  displayPolyData(outline, holder, rotationZ, &white, 3, 0);
}

void displayGridLines(vtkSmartPointer<vtkPolyData> lines, vtkImageData* grid, PropHolder& holder, double rotationZ,
                      const QColor* colour, int lineWidth)
{
  if (!lines || !grid)
    return;
  auto shown = vtkSmartPointer<vtkPolyData>::New();
  // Lifting and shifting rewrite the points, so they are done on a copy and the caller's lines can
  // be displayed again.
  shown->DeepCopy(lines);
  // Lines without scalars, or with a count that differs from the points, keep their own z.
  liftToValues(shown, shown->GetPointData()->GetScalars());
  relativeToGridOrigin(shown, grid);
  displayPolyData(shown, holder, rotationZ, colour, lineWidth, 0);
}

QString textLabelCommand(double x, double y, double z, const QString& text)
{
  // The text is filled in last: put in earlier, a label holding %2 would have that replaced by a
  // coordinate.
  return QStringLiteral("tx2 0.7 col fol bla coor %1 %2 %3 txt \"%4\"")
      .arg(x, 0, 'g', 6)
      .arg(y, 0, 'g', 6)
      .arg(z, 0, 'g', 6)
      .arg(escapedForQuotes(text));
}

void displayText(double x, double y, double z, const QString& text, PropHolder& holder)
{
  removeHeld(holder);
  holder = nullptr;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  // Read after the old label is removed, so that the removal itself cannot look like a new display
  // in the comparison below.
  KvPropCollection* before = handling ? handling->GetLastPropCollection() : nullptr;
  tcl_eval(textLabelCommand(x, y, z, text));
  // A label the host did not show must not leave the holder on another display.
  KvPropCollection* after = handling ? handling->GetLastPropCollection() : nullptr;
  if (after != before)
    holder = after;
}

LODSeismic* drapeAttributeGrid(vtkImageData* image, vtkPolyData* outline)
{
  KvSeismicDisplay display;
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  // Copying the active table takes over its other settings and leaves the host's table unchanged.
  // Without one, VTK's defaults serve.
  if (vtkLookupTable* active = getActiveSeismicLookupTable())
    table->DeepCopy(active);
  table->SetNumberOfTableValues(1);
  // The table's single entry has alpha 0, so whatever a value is, it maps to transparent.
  table->SetTableValue(0, 1, 1, 1, 0);
  display.setLookupTable(table);
  return LODManager::displaySeismic(display, image, outline, StaticWrapper<vtkRenderer>::activeKvObject);
}

void showValueWindow(LODSeismic* display, double low, double high)
{
  if (!display)
    return;
  // A window of one value still needs a range to colour by.
  if (!(high > low))
    high = low + std::max(std::fabs(low), 1.0) * 1e-6;
  // Three equal thirds over (2 low - high, 2 high - low): the middle one,
  // transparent, is the window.
  ColorTable colors;
  auto table = vtkSmartPointer<vtkLookupTable>::New();
  table->SetNumberOfTableValues(3);
  table->SetTableValue(0, 0, 0, 0, 1);
  table->SetTableValue(1, 1, 1, 1, 0);
  table->SetTableValue(2, 0, 0, 0, 1);
  colors.setVtkTable(table);
  colors.setRangeStyle(ColorTable::AbsoluteRangeStyle);
  // A window of 10 to 20 gives a range of 0 to 30, whose thirds are 0 to 10, 10 to 20 and 20 to
  // 30. Values beyond the range take the end colours, so they are black too.
  colors.setAbsoluteRange(2 * low - high, 2 * high - low);
  display->setColorTable(&colors);
  // Draws at once, even while a HuxDisplayBatch is alive, since this does not go through
  // renderActive.
  if (vtkRenderWindow* window = StaticWrapper<vtkRenderWindow>::activeKvObject)
    window->Render();
}

} // namespace Kalvor
