/*
 * Builds a VTK actor from poly data with a stored colour, sizes, position and rotation, and puts
 * it in a view. The setters only store values that makeActor() reads during display(), so they
 * must be called before it and do not alter an actor already made. display() passes the actor to
 * the active actor handling inside a prop collection, or adds it straight to the renderer. The
 * place in the colour palette is shared by all instances, so it carries on from one display to the
 * next.
 */
#include "KvVtkDisplay.h"

#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "StaticWrapper.h"

#include <vtkActor.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarsToColors.h>

#include <QColor>

namespace Kalvor {

namespace {

const QColor palette[] = {QColor(230, 25, 75),  QColor(60, 180, 75),  QColor(0, 130, 200),
                          QColor(245, 130, 48), QColor(145, 30, 180), QColor(70, 240, 240),
                          QColor(240, 50, 230), QColor(210, 245, 60)};
constexpr int paletteSize = int(sizeof(palette) / sizeof(palette[0]));
int currentColour = 0;

} // namespace

QColor KvVtkDisplay::getColor(bool next)
{
  // The place moves on before the colour is read, so after a reset getColor(true) gives the second
  // colour and getColor(false) the first.
  if (next)
    changeColor();
  return palette[currentColour];
}

// The palette wraps round: from index 7 the next is (7 + 1) % 8 = 0.
void KvVtkDisplay::changeColor() { currentColour = (currentColour + 1) % paletteSize; }

void KvVtkDisplay::resetRandomColor() { currentColour = 0; }

KvVtkDisplay::KvVtkDisplay() = default;
KvVtkDisplay::~KvVtkDisplay() = default;

void KvVtkDisplay::setColor(double red, double green, double blue)
{
  m_color[0] = red;
  m_color[1] = green;
  m_color[2] = blue;
}

void KvVtkDisplay::setActorOrigo(double x, double y, double z)
{
  m_origo[0] = x;
  m_origo[1] = y;
  m_origo[2] = z;
}

void KvVtkDisplay::setLineWidth(double width) { m_lineWidth = width; }
void KvVtkDisplay::setPointSize(double size) { m_pointSize = size; }
void KvVtkDisplay::setCollectActors(bool on) { m_collect = on; }
void KvVtkDisplay::setActorRotationZ(double degrees) { m_rotationZ = degrees; }

void KvVtkDisplay::setMapRange(double low, double high)
{
  m_mapRange[0] = low;
  m_mapRange[1] = high;
  m_hasMapRange = true;
}

void KvVtkDisplay::setScalarsToColors(vtkScalarsToColors* table) { m_table = table; }

vtkSmartPointer<vtkActor> KvVtkDisplay::makeActor(vtkPolyData* poly) const
{
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputData(poly);
  // Scalars colour the display only when a table is given; else the colour holds.
  if (m_table) {
    mapper->SetLookupTable(m_table);
    // The range comes from the mapper, not from the table; until setMapRange() is called that is
    // the mapper's default of 0 to 1.
    mapper->UseLookupTableScalarRangeOff();
    mapper->ScalarVisibilityOn();
    if (m_hasMapRange)
      mapper->SetScalarRange(m_mapRange[0], m_mapRange[1]);
  } else {
    mapper->ScalarVisibilityOff();
  }
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  vtkProperty* property = actor->GetProperty();
  property->SetColor(m_color[0], m_color[1], m_color[2]);
  property->SetLineWidth(static_cast<float>(m_lineWidth));
  property->SetPointSize(static_cast<float>(m_pointSize));
  // The data's coordinates are relative to its local origin; the rotation
  // turns them about that origin.
  actor->SetOrigin(0.0, 0.0, 0.0);
  // VTK turns the actor about its origin before it moves it to the position, whatever the order of
  // these calls.
  actor->SetPosition(m_origo[0], m_origo[1], m_origo[2]);
  actor->RotateZ(m_rotationZ);
  return actor;
}

void KvVtkDisplay::display(vtkPolyData* poly, vtkRenderer* renderer, bool handled)
{
  if (!poly)
    return;
  m_actor = makeActor(poly);
  // A repeated display() must not keep the collection of the previous actor when collecting is
  // off.
  m_collection = nullptr;
  if (m_collect) {
    m_collection = vtkSmartPointer<KvPropCollection>::New();
    m_collection->addProp(m_actor);
    m_collection->setDataSet(poly);
  }
  // The first thing shown in an empty view brings the camera to it.
  const bool emptyView = renderer && renderer->VisibleActorCount() == 0;
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  // The handling can only take a collection, so with collecting off the actor goes straight to the
  // renderer even when handled is true.
  if (handled && handling && m_collection)
    handling->AddPropCollection(m_collection, renderer);
  else if (renderer)
    renderer->AddViewProp(m_actor);
  if (m_collection && !handled)
    m_collection->setRenderer(renderer);
  // emptyView implies a renderer, so no null test is needed. It was read before the actor was
  // added, as the new actor would count as visible.
  if (emptyView)
    renderer->ResetCamera();
}

} // namespace Kalvor
