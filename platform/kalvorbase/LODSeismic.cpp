/*
 * Turns an outline's points into a strip, puts the image on it as a texture and keeps that
 * texture, so that setColorTable can recolour the image later without rebuilding the strip. drape
 * has to succeed first; until then there is no table to return or replace.
 */
#include "LODSeismic.h"

#include "ColorTable.h"
#include "KvDisplayFunctions.h"

#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTexture.h>

#include <cmath>

namespace Kalvor {

vtkStandardNewMacro(LODSeismic);

LODSeismic::LODSeismic() = default;
LODSeismic::~LODSeismic() = default;

bool LODSeismic::drape(vtkImageData* image, vtkPolyData* outline, vtkLookupTable* table)
{
  if (!image || !outline || !table)
    return false;
  // An outline of 200 points has 100 traces, trace 0 pairing points 0 and 100. An odd last point
  // is ignored.
  const vtkIdType traces = outline->GetNumberOfPoints() / 2;
  auto tops = vtkSmartPointer<vtkPoints>::New();
  auto bottoms = vtkSmartPointer<vtkPoints>::New();
  for (vtkIdType t = 0; t < traces; ++t) {
    double top[3], bottom[3];
    outline->GetPoint(t, top);
    outline->GetPoint(traces + t, bottom);
    // The view's z is time, growing downwards.
    top[2] = std::fabs(top[2]);
    bottom[2] = std::fabs(bottom[2]);
    tops->InsertNextPoint(top);
    bottoms->InsertNextPoint(bottom);
  }
  int dims[3];
  image->GetDimensions(dims);
  // Up to here no member has changed, so a failed drape leaves the object as it was.
  vtkSmartPointer<vtkPolyData> strip = sectionStrip(tops, bottoms, dims[0]);
  if (!strip)
    return false;
  vtkSmartPointer<vtkActor> actor = texturedActor(strip, image, table);
  m_texture = actor->GetTexture();
  m_image = image;
  addProp(actor);
  setDataSet(image);
  return true;
}

vtkLookupTable* LODSeismic::lookupTable() const
{
  return m_texture ? vtkLookupTable::SafeDownCast(m_texture->GetLookupTable()) : nullptr;
}

// Does nothing before drape. The texture gets its own copy, so the range set here does not alter
// the colour table's. Rendering is left to the caller.
void LODSeismic::setColorTable(ColorTable* table)
{
  if (!table || !table->getVtkTable() || !m_texture)
    return;
  auto copy = vtkSmartPointer<vtkLookupTable>::New();
  copyTableEntries(table->getVtkTable(), copy);
  double range[2];
  if (table->rangeStyle() == ColorTable::AbsoluteRangeStyle)
    table->absoluteRange(range[0], range[1]);
  else
    m_image->GetScalarRange(range);
  copy->SetRange(range);
  m_texture->SetLookupTable(copy);
  m_texture->Modified();
}

} // namespace Kalvor
