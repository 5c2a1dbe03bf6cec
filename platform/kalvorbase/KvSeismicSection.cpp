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
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkTexture.h>

#include <cmath>

namespace Kalvor {

vtkStandardNewMacro(KvSeismicSection);

KvSeismicSection::KvSeismicSection()
    : m_bricks(std::make_unique<BrickSectionCache>()),
      m_plane(vtkSmartPointer<vtkPlaneSource>::New()),
      m_texture(vtkSmartPointer<vtkTexture>::New()),
      m_table(vtkSmartPointer<vtkLookupTable>::New()),
      m_actor(vtkSmartPointer<vtkActor>::New())
{
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(m_plane->GetOutputPort());
  mapper->ScalarVisibilityOff();
  m_texture->SetLookupTable(m_table);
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
  m_brick = cube.is_a(DBaseSeismicBrickCube::staticTypeName());
  *m_bricks = BrickSectionCache();
  setRef(cube);
  setObjectName(cube.name());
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
    range[0] = static_cast<int>(std::ceil(g.timesliceRange[0] - 1e-6));
    range[1] = static_cast<int>(std::floor(g.sampleTime(g.nSamples() - 1) + 1e-6));
    range[2] = std::max(1, static_cast<int>(std::lround(g.timesliceRange[2])));
  }
}

int KvSeismicSection::middleSlice(int sliceType) const
{
  int range[3];
  sliceRange(sliceType, range);
  const int step = range[2] ? range[2] : 1;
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
  if (!image)
    return false;
  // The colours are clipped once, at the first slice, so moving keeps them.
  if (m_clip <= 0.0) {
    m_clip = amplitudeClip(image->GetPointData()->GetScalars(), ClipPercentile);
    if (m_clip <= 0.0)
      m_clip = 1.0;
    applyActiveLookupTable();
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
    double il = 0.0, xl = 0.0, t = 0.0;
    if (sliceType == InlineSlice) {
      il = number, t = u, xl = v;
    } else if (sliceType == CrosslineSlice) {
      il = u, t = v, xl = number;
    } else {
      xl = u, il = v, t = g.sampleTime(static_cast<int>(std::lround((number - g.timesliceRange[0]) / g.timesliceRange[2])));
    }
    out[0] = g.worldX(il, xl);
    out[1] = g.worldY(il, xl);
    out[2] = t;
  };
  // The plane reaches half a step past the first and last samples, so that
  // each texel's centre lies on its sample.
  const double u0 = origin[0] - 0.5 * spacing[0], u1 = origin[0] + (dims[0] - 0.5) * spacing[0];
  const double v0 = origin[1] - 0.5 * spacing[1], v1 = origin[1] + (dims[1] - 0.5) * spacing[1];
  double o[3], p1[3], p2[3];
  world(u0, v0, o);
  world(u1, v0, p1);
  world(u0, v1, p2);
  m_plane->SetOrigin(o);
  m_plane->SetPoint1(p1);
  m_plane->SetPoint2(p2);
  m_plane->Update();
}

void KvSeismicSection::corners(double origin[3], double point1[3], double point2[3]) const
{
  m_plane->GetOrigin(origin);
  m_plane->GetPoint1(point1);
  m_plane->GetPoint2(point2);
}

void KvSeismicSection::applyActiveLookupTable()
{
  copyTableEntries(getActiveSeismicLookupTable(), m_table);
  m_table->SetRange(-m_clip, m_clip);
  m_table->Modified();
  m_texture->Modified();
}

vtkLookupTable* KvSeismicSection::lookupTable() const { return m_table; }

vtkImageData* KvSeismicSection::image() const { return m_image; }

vtkActor* KvSeismicSection::actor() const { return m_actor; }

} // namespace Kalvor
