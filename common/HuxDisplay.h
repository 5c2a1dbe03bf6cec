#pragma once
// Temporary displays in the host's 3D view. Each function takes the caller's
// holder of its previous display: the held display is taken off the view
// before the new data is shown, and the holder then keeps the new display, so
// one holder shows one thing at a time. A null data argument changes nothing.

#include <QString>
#include <vtkSmartPointer.h>

class QColor;
class vtkImageData;
class vtkPolyData;

namespace Kalvor {

class ColorTable;
class KvPropCollection;

using PropHolder = vtkSmartPointer<KvPropCollection>;

void displayPolyData(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, double rotationZ, const QColor* colour,
                     int lineWidth, int pointSize);
void displayPoints(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QColor* colour, int pointSize);
void displayDataSet(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QColor* colour, int lineWidth);
void displayImage(vtkSmartPointer<vtkImageData> image, PropHolder& holder, double rotationZ, const QColor* colour);

// Coloured by the named point array through the colour table (or a copy of
// the host's standard table without one). A missing array falls back to the
// active scalars with a warning; without any scalars the data is shown plain.
void displayDataSetScalars(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, const QString& attribute);
void displayDataSetScalars(vtkSmartPointer<vtkPolyData> poly, PropHolder& holder, ColorTable* table,
                           const QString& attribute, double rotationZ);

// A text label at (x, y, z), shown by the host's "tx2" command.
void displayText(double x, double y, double z, const QString& text, PropHolder& holder);

// The "tx2" command for a label; the text is escaped so that it reaches the
// host literally, whatever brackets, dollars, quotes or backslashes it holds.
QString textLabelCommand(double x, double y, double z, const QString& text);

} // namespace Kalvor
