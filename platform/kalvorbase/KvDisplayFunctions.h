#pragma once
// Display helpers of the host: image nodes as a triangulated surface, any data
// set as poly data for display, surfaces at their times, and the host's
// standard and seismic colour tables.

#include <vtkSmartPointer.h>

class QString;
class QStringList;
class vtkActor;
class vtkDataArray;
class vtkDataSet;
class vtkImageData;
class vtkLookupTable;
class vtkPoints;
class vtkPolyData;
class vtkScalarsToColors;

namespace Kalvor {

// The image's nodes as points placed from the given origin with the image's
// spacing, two triangles per cell of its first two non-flat axes, with the
// image's point arrays. Null for a null image.
vtkSmartPointer<vtkPolyData> triangulateImage2(vtkImageData* image, const double origin[3]);

// Poly data as it is, images triangulated, other data sets as their surface.
vtkSmartPointer<vtkPolyData> polyDataForDisplay(vtkDataSet* data);

// Turns (x, y) about (cx, cy) by degrees, counter-clockwise.
void rotatePointZ(double& x, double& y, double cx, double cy, double degrees);

// The host's current standard lookup table (blue to red over 256 entries).
vtkLookupTable* getActiveStandardLookupTable();

// The host's current seismic lookup table, lowest amplitude first; sections
// copy it and span it over their clipped amplitudes.
vtkLookupTable* getActiveSeismicLookupTable();
// The names of the seismic tables the host offers ("Grey", "Red-white-blue").
QStringList seismicLookupTableNames();
QString activeSeismicLookupTableName();
// Makes the named table the active one; false (nothing changed) for an unknown name.
bool setActiveSeismicLookupTable(const QString& name);

// The amplitude that the given percentile (0..100) of the absolute values
// stays under; NaN, infinite and undefined values are left out. 0 without values.
double amplitudeClip(vtkDataArray* values, double percentile);

// A grid of times (structured points with a "TIME" point array, or the named
// array's grid) as a surface at its times: each node at its map position
// (turned by rotationZ degrees about the grid's origin) with z = its time,
// two triangles per cell whose four nodes have a time. Nodes without a time
// (NaN, infinite or the float maximum) leave a hole. The point arrays come
// along; the colouring array becomes the active scalars. Null when the grid
// has no time array.
vtkSmartPointer<vtkPolyData> surfaceForDisplay(vtkImageData* grid, const QString& colourArray, double rotationZ);

// The smallest and largest value that is no hole (see surfaceForDisplay);
// false when every value is one.
bool definedRange(vtkDataArray* values, double range[2]);

// A strip hanging from each top point to its bottom point, trace by trace,
// with texture coordinates for a section image of `samples` texels along
// dimension 0 (from the tops to the bottoms) and one texel per trace along
// dimension 1, each texel's centre on its sample and trace. Null for fewer
// than two traces or unequal counts.
vtkSmartPointer<vtkPolyData> sectionStrip(vtkPoints* tops, vtkPoints* bottoms, int samples);

// An actor showing the image as the strip's texture through the table
// (nearest texel, no lighting, so the table's colours stay as they are).
vtkSmartPointer<vtkActor> texturedActor(vtkPolyData* strip, vtkImageData* image, vtkScalarsToColors* table);

// Copies the table entries one by one, so that the copy counts as set by hand
// and is never rebuilt from its hue range; the copy's range is left to the caller.
void copyTableEntries(vtkLookupTable* from, vtkLookupTable* to);

// Colours for values that have one sign (an RMS, a variance): a table from
// pale yellow through orange to dark red over [0, clip] when every defined
// value is at least 0; else the active seismic table over [-clip, clip].
// Returns true for the one-sided table.
bool setSeismicColours(vtkDataArray* values, double clip, vtkLookupTable* table);

// True for the grids that surfaceForDisplay draws.
bool isTimeGrid(vtkDataSet* data);

} // namespace Kalvor
