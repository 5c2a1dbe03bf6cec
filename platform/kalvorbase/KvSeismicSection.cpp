/*
 * Draws one slice of a seismic cube as a single textured quad and moves it by swapping the image
 * and rewriting the quad's corners. setCube() comes first, as it stores the geometry and the
 * reference that later reads use. showSlice() then reads the image, fixes the colour clip at the
 * first slice, places the quad and records the slice's type and number. The actor, texture and
 * table are made once and kept, so a section already in the view follows each move. corners() and
 * clampToSection() work from the quad as it was last placed.
 */
#include "KvSeismicSection.h"

#include "BrickSectionCache.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "KvActorHandling.h"
#include "KvDisplayFunctions.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkObjectFactory.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

#include <algorithm>
#include <cmath>

namespace Kalvor {

vtkStandardNewMacro(KvSeismicSection);

KvSeismicSection::KvSeismicSection()
    : m_bricks(std::make_unique<BrickSectionCache>()),
      m_plane(vtkSmartPointer<vtkPolyData>::New()),
      m_texture(vtkSmartPointer<vtkTexture>::New()),
      m_table(vtkSmartPointer<vtkLookupTable>::New()),
      m_actor(vtkSmartPointer<vtkActor>::New())
{
  auto corners = vtkSmartPointer<vtkPoints>::New();
  // Map coordinates can be large: near 6000000 a float moves in steps of 0.5.
  corners->SetDataTypeToDouble();
  corners->SetNumberOfPoints(4);
  auto tcoords = vtkSmartPointer<vtkFloatArray>::New();
  tcoords->SetNumberOfComponents(2);
  tcoords->SetNumberOfTuples(4);
  auto quad = vtkSmartPointer<vtkCellArray>::New();
  const vtkIdType ids[4] = {0, 1, 2, 3};
  // The cell names its points by index, so place() only rewrites their positions and texture
  // coordinates.
  quad->InsertNextCell(4, ids);
  m_plane->SetPoints(corners);
  m_plane->SetPolys(quad);
  m_plane->GetPointData()->SetTCoords(tcoords);
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(m_plane);
  // The colours come from the texture, not from scalars on the quad.
  mapper->ScalarVisibilityOff();
  m_texture->SetLookupTable(m_table);
  // Without interpolation each sample keeps its own flat colour instead of blending into its
  // neighbours.
  m_texture->InterpolateOff();
  m_texture->SetColorModeToMapScalars();
  m_actor->SetMapper(mapper);
  m_actor->SetTexture(m_texture);
  // The table's colours as they are, whatever the light.
  m_actor->GetProperty()->LightingOff();
  addProp(m_actor);
}

KvSeismicSection::~KvSeismicSection() = default;

bool KvSeismicSection::setCube(const DBaseRef<DBaseObject>& cube)
{
  if (cube.is_a(DBaseSeismicCube::staticTypeName()))
    m_geometry = DBaseRef<DBaseSeismicCube>(cube)->geometry();
  else if (cube.is_a(DBaseSeismicBrickCube::staticTypeName()))
    m_geometry = DBaseRef<DBaseSeismicBrickCube>(cube)->geometry();
  else
    return false;
  // The flag picks the way readSlice() reads. The brick cache is emptied with it, since its bricks
  // belong to the cube set before.
  m_brick = cube.is_a(DBaseSeismicBrickCube::staticTypeName());
  *m_bricks = BrickSectionCache();
  setRef(cube);
  setObjectName(cube.name());
  // Zero means not yet set, so the next showSlice() works out the clip from the new cube.
  m_clip = 0.0;
  return true;
}

void KvSeismicSection::sliceRange(int sliceType, int range[3]) const
{
  const SeismicCubeGeometry& g = m_geometry;
  if (sliceType == InlineSlice) {
    std::copy(g.inlineRange, g.inlineRange + 3, range);
  } else if (sliceType == CrosslineSlice) {
    std::copy(g.crosslineRange, g.crosslineRange + 3, range);
  } else {
    // Slice times are whole milliseconds, so the range is rounded inwards: samples from 0.5 to
    // 1998.5 give 1 to 1998. The 1e-6 absorbs rounding noise, so 1200.0000001 stays 1200 and does
    // not become 1201.
    range[0] = static_cast<int>(std::ceil(g.timesliceRange[0] - 1e-6));
    range[1] = static_cast<int>(std::floor(g.sampleTime(g.nSamples() - 1) + 1e-6));
    // A sample step of 0.25 ms would round to 0, so the step is at least 1.
    range[2] = std::max(1, static_cast<int>(std::lround(g.timesliceRange[2])));
  }
}

int KvSeismicSection::middleSlice(int sliceType) const
{
  int range[3];
  sliceRange(sliceType, range);
  const int step = range[2] ? range[2] : 1;
  // For 100 to 200 by 8 there are 12 whole steps; half of them is 6, which gives 148. The plain
  // midpoint 150 would lie off the grid.
  return range[0] + ((range[1] - range[0]) / step / 2) * step;
}

QString KvSeismicSection::sliceText() const
{
  switch (sliceType()) {
  case InlineSlice: return QStringLiteral("Inline %1").arg(sliceNumber());
  case CrosslineSlice: return QStringLiteral("Crossline %1").arg(sliceNumber());
  case TimeSlice: return QStringLiteral("Time %1 ms").arg(sliceNumber());
  default: return QString();
  }
}

vtkSmartPointer<vtkImageData> KvSeismicSection::readSlice(int sliceType, int number) const
{
  const DBaseRef<DBaseObject>& cube = ref();
  if (cube.null())
    return nullptr;
  if (m_brick) {
    const DBaseSeismicBrickCube* brick = DBaseRef<DBaseSeismicBrickCube>(cube).get();
    if (sliceType == InlineSlice)
      return brick->iline(number, m_bricks.get());
    if (sliceType == CrosslineSlice)
      return brick->crossline(number, m_bricks.get());
    return sliceType == TimeSlice ? brick->timeslice(number, m_bricks.get()) : nullptr;
  }
  const DBaseSeismicCube* regular = DBaseRef<DBaseSeismicCube>(cube).get();
  if (sliceType == InlineSlice)
    return regular->iline(number);
  if (sliceType == CrosslineSlice)
    return regular->optimizedCrl(number) ? regular->crossline(number) : regular->crosslineFromInlines(number);
  return sliceType == TimeSlice ? regular->timeslice(number) : nullptr;
}

bool KvSeismicSection::showSlice(int sliceType, int number)
{
  vtkSmartPointer<vtkImageData> image = readSlice(sliceType, number);
  // Nothing has been changed yet, so a failed read keeps the old slice, its number and its
  // colours.
  if (!image)
    return false;
  // The colours are clipped once, at the first slice, so moving keeps them.
  if (m_clip <= 0.0) {
    m_clip = amplitudeClip(image->GetPointData()->GetScalars(), ClipPercentile);
    // A clip that is not positive becomes 1.0, which gives the table a span and also marks the
    // clip as set.
    if (m_clip <= 0.0)
      m_clip = 1.0;
    // applyActiveLookupTable() takes the scalars from m_image, so the image must be in place
    // before the call.
    m_image = image;
    applyActiveLookupTable();
    notifyDisplayChanged();
  }
  m_image = image;
  m_texture->SetInputData(image);
  place(sliceType, number, image);
  setSlice(sliceType, number);
  setDataSet(image);
  notifyDisplayChanged();
  return true;
}

void KvSeismicSection::place(int sliceType, int number, vtkImageData* image)
{
  int dims[3];
  double origin[3], spacing[3];
  image->GetDimensions(dims);
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  const SeismicCubeGeometry& g = m_geometry;
  // Image coordinates (u along dimension 0, v along dimension 1) to the world.
  auto world = [&](double u, double v, double out[3]) {
    // The image axes depend on the type: an inline has time along u and crosslines along v, a
    // crossline has inlines along u and time along v, a time slice has crosslines along u and
    // inlines along v. The remaining coordinate comes from the slice number.
    double il = 0.0, xl = 0.0, t = 0.0;
    if (sliceType == InlineSlice) {
      il = number, t = u, xl = v;
    } else if (sliceType == CrosslineSlice) {
      il = u, t = v, xl = number;
    } else {
      // The plane lies at the nearest sample's own time, not at the whole millisecond: number 12
      // on a grid from 0 by 2.5 gives lround(4.8), which is sample 5.
      xl = u, il = v, t = g.sampleTime(static_cast<int>(std::lround((number - g.timesliceRange[0]) / g.timesliceRange[2])));
    }
    out[0] = g.worldX(il, xl);
    out[1] = g.worldY(il, xl);
    out[2] = t;
  };
  // The quad ends at the first and last samples and traces, so a pick on it
  // never lies off the cube; the texture coordinates put each texel's centre
  // on its sample.
  double u0 = origin[0], u1 = origin[0] + (dims[0] - 1) * spacing[0];
  double v0 = origin[1], v1 = origin[1] + (dims[1] - 1) * spacing[1];
  // With 4 texels across, s runs from 0.125 to 0.875, the centres of the first and last texel.
  double s0 = 0.5 / dims[0], s1 = 1.0 - s0, t0 = 0.5 / dims[1], t1 = 1.0 - t0;
  // A single trace or sample still shows, one step wide.
  if (dims[0] == 1) {
    // With one texel both ends would coincide, so the quad grows half a step to each side and
    // takes the whole texture.
    u0 -= 0.5 * spacing[0], u1 += 0.5 * spacing[0], s0 = 0.0, s1 = 1.0;
  }
  if (dims[1] == 1) {
    v0 -= 0.5 * spacing[1], v1 += 0.5 * spacing[1], t0 = 0.0, t1 = 1.0;
  }
  double corner[3];
  vtkPoints* points = m_plane->GetPoints();
  vtkDataArray* tcoords = m_plane->GetPointData()->GetTCoords();
  // The corners go round the quad, so point 1 lies along u and point 3 along v from point 0;
  // corners() depends on this order.
  const double at[4][4] = {{u0, v0, s0, t0}, {u1, v0, s1, t0}, {u1, v1, s1, t1}, {u0, v1, s0, t1}};
  for (int k = 0; k < 4; ++k) {
    world(at[k][0], at[k][1], corner);
    points->SetPoint(k, corner);
    tcoords->SetTuple2(k, at[k][2], at[k][3]);
  }
  // SetPoint() and SetTuple2() do not mark the data as changed; without these calls the old quad
  // could stay on screen.
  points->Modified();
  tcoords->Modified();
  m_plane->Modified();
}

void KvSeismicSection::clampToSection(double point[3]) const
{
  double o[3], a[3], b[3];
  corners(o, a, b);
  // Coordinates along the quad's two edges, each kept within 0..1.
  double e1[3], e2[3], d[3];
  for (int i = 0; i < 3; ++i) {
    e1[i] = a[i] - o[i];
    e2[i] = b[i] - o[i];
    d[i] = point[i] - o[i];
  }
  const double l1 = e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2];
  const double l2 = e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2];
  // The point is projected on the edge as a fraction of its length: 12 along an edge of 10 gives
  // 1.2, which is clamped to 1. An edge of no length gives 0, which avoids a division by zero.
  const double f1 = l1 > 0.0 ? std::clamp((d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2]) / l1, 0.0, 1.0) : 0.0;
  const double f2 = l2 > 0.0 ? std::clamp((d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2]) / l2, 0.0, 1.0) : 0.0;
  for (int i = 0; i < 3; ++i)
    point[i] = o[i] + f1 * e1[i] + f2 * e2[i];
}

void KvSeismicSection::corners(double origin[3], double point1[3], double point2[3]) const
{
  m_plane->GetPoint(0, origin);
  m_plane->GetPoint(1, point1);
  m_plane->GetPoint(3, point2);
}

void KvSeismicSection::applyActiveLookupTable()
{
  // Before the first slice there is no image, so null goes in for the scalars.
  setSeismicColours(m_image ? m_image->GetPointData()->GetScalars() : nullptr, m_clip, m_table);
  setLegend(m_table, objectName());
  m_table->Modified();
  m_texture->Modified();
}

vtkLookupTable* KvSeismicSection::lookupTable() const { return m_table; }

vtkImageData* KvSeismicSection::image() const { return m_image; }

vtkActor* KvSeismicSection::actor() const { return m_actor; }

} // namespace Kalvor
