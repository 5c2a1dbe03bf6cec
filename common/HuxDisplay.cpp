#include "HuxDisplay.h"

#include "ColorTable.h"
#include "ErrorStream.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "KvPropCollection.h"
#include "KvVtkDisplay.h"
#include "LocalOrigo.h"
#include "StaticWrapper.h"
#include "TclBridge.h"

#include <QColor>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>

namespace Kalvor {

namespace {

// Values above this mark undefined samples and take no part in a range.
const double UndefinedAbove = 1.05409e13;

void removeHeld(PropHolder& holder)
{
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (holder && handling)
    handling->RemovePropCollection(holder);
}

void renderActive()
{
  if (vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject)
    if (vtkRenderWindow* window = renderer->GetRenderWindow())
      window->Render();
}

void placeAtLocalOrigo(KvVtkDisplay& display, vtkPolyData* poly)
{
  double origo[3];
  getLocalOrigo(poly, origo);
  display.setActorOrigo(origo[0], origo[1], origo[2]);
}

void show(KvVtkDisplay& display, vtkPolyData* poly, PropHolder& holder)
{
  display.display(poly, StaticWrapper<vtkRenderer>::activeKvObject, true);
  holder = display.getKvPropCollection();
  renderActive();
}

// The named point array made active, else the active scalars with a warning.
vtkDataArray* attributeScalars(vtkPolyData* poly, const QString& attribute)
{
  vtkPointData* points = poly->GetPointData();
  const QByteArray name = attribute.toLatin1();
  vtkDataArray* array = points->GetArray(name.constData());
  if (!array) {
    errstream << QStringLiteral("Array %1 not found, use current active scalar instead.").arg(attribute) << endl;
    return points->GetScalars();
  }
  points->SetActiveScalars(name.constData());
  return array;
}

void dataRange(vtkDataArray* array, double range[2])
{
  range[0] = static_cast<float>(1.0e38);
  range[1] = -static_cast<float>(1.0e38);
  for (vtkIdType i = 0; i < array->GetNumberOfTuples(); ++i) {
    const double value = array->GetComponent(i, 0);
    if (value > UndefinedAbove)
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

vtkSmartPointer<vtkLookupTable> lookupTable(ColorTable* table, double range[2])
{
  if (!table) {
    auto copy = vtkSmartPointer<vtkLookupTable>::New();
    copy->DeepCopy(getActiveStandardLookupTable());
    return copy;
  }
  vtkSmartPointer<vtkLookupTable> lookup = table->getVtkTable();
  if (table->rangeStyle() == ColorTable::AbsoluteRangeStyle)
    table->absoluteRange(range[0], range[1]);
  setTableRange(lookup, range);
  return lookup;
}

// Characters that Tcl would substitute or end the word at inside double quotes.
QString escapedForQuotes(const QString& text)
{
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
        c == QLatin1Char('$'))
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return escaped;
}

} // namespace

void displayPolyData(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, double rotationZ, const QColor* colour,
                     int lineWidth, int pointSize)
{
  if (!poly)
    return;
  removeHeld(holder);
  KvVtkDisplay display;
  if (colour && colour->isValid())
    display.setColor(colour->red() / 255.0, colour->green() / 255.0, colour->blue() / 255.0);
  placeAtLocalOrigo(display, poly);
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
  displayPolyData(triangulateImage2(image, image->GetOrigin()), holder, rotationZ, colour, 0, 0);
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
  removeHeld(holder);
  KvVtkDisplay display;
  placeAtLocalOrigo(display, poly);
  display.setCollectActors(true);
  display.setActorRotationZ(rotationZ);
  // Without any scalars there is nothing to colour by: the data is shown plain.
  if (vtkDataArray* scalars = attributeScalars(poly, attribute)) {
    double range[2];
    dataRange(scalars, range);
    vtkSmartPointer<vtkLookupTable> lookup = lookupTable(table, range);
    display.setMapRange(range[0], range[1]);
    display.setScalarsToColors(lookup);
  }
  show(display, poly, holder);
}

QString textLabelCommand(double x, double y, double z, const QString& text)
{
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
  KvPropCollection* before = handling ? handling->GetLastPropCollection() : nullptr;
  tcl_eval(textLabelCommand(x, y, z, text));
  // A label the host did not show must not leave the holder on another display.
  KvPropCollection* after = handling ? handling->GetLastPropCollection() : nullptr;
  if (after != before)
    holder = after;
}

} // namespace Kalvor
