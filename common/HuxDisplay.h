#pragma once
// Temporary displays in the host's 3D view. Each function takes the caller's
// holder of its previous display: the held display is taken off the view
// before the new data is shown, and the holder then keeps the new display, so
// one holder shows one thing at a time. A null data argument changes nothing.

#include <QString>
#include <boost/shared_ptr.hpp>
#include <vtkSmartPointer.h>

class QColor;
class vtkImageData;
class vtkPolyData;

namespace Kalvor {

class ColorTable;
class KvPropCollection;
class LODSeismic;
class RasterData;

using PropHolder = vtkSmartPointer<KvPropCollection>;

// While one lives, displays are not drawn one by one: the view is drawn once
// when the last one ends (a list of many displays stays quick).
class HuxDisplayBatch {
public:
  HuxDisplayBatch();
  ~HuxDisplayBatch();
  HuxDisplayBatch(const HuxDisplayBatch&) = delete;
  HuxDisplayBatch& operator=(const HuxDisplayBatch&) = delete;
};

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

// An image's nodes triangulated and coloured by the named point array through
// the colour table (the host's standard table without one). Only cells whose
// nodes all hold defined values are drawn, and the colour range spans the
// defined values. A missing array falls back to the active scalars with a
// warning.
void displayImageAttribute(vtkSmartPointer<vtkImageData> image, PropHolder& holder, const QString& attribute,
                           double rotationZ, ColorTable* table);

// A raster placed by its own rotation (about the grid's origin): plain in the
// colour, or coloured by a point array (see displayImageAttribute). A grid of
// one layer with a TIME array is shown at its times. A null raster changes
// nothing.
void displayRaster(boost::shared_ptr<RasterData> raster, PropHolder& holder, const QColor* colour);
void displayRasterAttribute(boost::shared_ptr<RasterData> raster, PropHolder& holder, const QString& attribute,
                            ColorTable* table);

// The outline of the grid's node rectangle in white, line width 3, turned
// about the grid's origin; a surface's at its shallowest time.
void displayGridBoundary(vtkSmartPointer<vtkImageData> grid, PropHolder& holder, double rotationZ);

// Lines in a grid's plane whose point scalars are the grid's values (the
// host's contours or ortho lines of it), shown where the grid is shown: each
// point lifted to its value and turned about the grid's origin.
void displayGridLines(vtkSmartPointer<vtkPolyData> lines, vtkImageData* grid, PropHolder& holder, double rotationZ,
                      const QColor* colour, int lineWidth);

// Takes the held display off the view and empties the holder.
void removeDisplay(PropHolder& holder);

// A text label at (x, y, z), shown by the host's "tx2" command.
void displayText(double x, double y, double z, const QString& text, PropHolder& holder);

// The "tx2" command for a label; the text is escaped so that it reaches the
// host literally, whatever brackets, dollars, quotes or backslashes it holds.
QString textLabelCommand(double x, double y, double z, const QString& text);

// An attribute grid draped along a line's outline in the host's active view,
// at first all transparent; null without an image, an outline or a view.
LODSeismic* drapeAttributeGrid(vtkImageData* image, vtkPolyData* outline);
// A filter's window on a draped grid: values from low to high transparent,
// those outside it black.
void showValueWindow(LODSeismic* display, double low, double high);

} // namespace Kalvor
