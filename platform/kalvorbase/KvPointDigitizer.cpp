/*
 * Records points into a poly data, shows them as dots meanwhile and hands them to the workspace at
 * the end. start opens a recording, addPoint extends it, and finish stores the points under the
 * name given to start. m_display is the temporary display of the dots, which showPoints makes once
 * a handling and a renderer are active.
 */
#include "KvPointDigitizer.h"

#include "KvCursor.h"

#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "StaticWrapper.h"

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>

namespace Kalvor {

KvPointDigitizer& KvPointDigitizer::instance()
{
  static KvPointDigitizer digitizer;
  return digitizer;
}

void KvPointDigitizer::start(const QString& name, const QColor& colour)
{
  // A recording still open is dropped with its dots.
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (m_display && handling)
    handling->RemovePropCollection(m_display);
  m_display = nullptr;
  m_recording = true;
  KvCursor::instance().listen(this, tr("Digitizing of %1").arg(name), tr("y adds the point under the mouse"));
  m_name = name;
  m_colour = colour;
  // A new poly data for each recording, so that points stored by an earlier finish are not added
  // to.
  m_points = vtkSmartPointer<vtkPolyData>::New();
  m_points->SetPoints(vtkSmartPointer<vtkPoints>::New());
  m_points->SetVerts(vtkSmartPointer<vtkCellArray>::New());
  showPoints();
}

void KvPointDigitizer::addPoint(double x, double y, double z)
{
  if (!m_recording)
    return;
  const vtkIdType id = m_points->GetPoints()->InsertNextPoint(x, y, z);
  // Points without a cell are not drawn, so each one gets its own vertex.
  m_points->GetVerts()->InsertNextCell(1, &id);
  // Inserting does not change the modification time; without this call the mapper would go on
  // drawing the old dots.
  m_points->Modified();
  showPoints();
  emit pointAdded(x, y, z);
}

void KvPointDigitizer::finish()
{
  if (!m_recording)
    return;
  // Cleared first, so that a call coming back here during the steps below returns at once.
  m_recording = false;
  KvCursor::instance().release(this);
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  if (m_display && handling)
    handling->RemovePropCollection(m_display);
  m_display = nullptr;
  // A recording without points is stored too, as an empty poly data.
  KvWorkspace::instance().store(m_name, m_points);
  KvWorkspace::instance().show(m_name);
}

void KvPointDigitizer::showPoints()
{
  KvActorHandling* handling = StaticWrapper<KvActorHandling>::activeKvObject;
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  if (!handling || !renderer)
    return;
  // Made once per recording: the mapper holds m_points itself, so later points need just a new
  // render.
  if (!m_display) {
    auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    mapper->SetInputData(m_points);
    auto actor = vtkSmartPointer<vtkActor>::New();
    actor->SetMapper(mapper);
    actor->GetProperty()->SetColor(m_colour.redF(), m_colour.greenF(), m_colour.blueF());
    actor->GetProperty()->SetPointSize(8.0f);
    m_display = vtkSmartPointer<KvPropCollection>::New();
    m_display->addProp(actor);
    m_display->setObjectName(m_name);
    handling->AddPropCollection(m_display, renderer);
  }
  if (vtkRenderWindow* window = renderer->GetRenderWindow())
    window->Render();
}

} // namespace Kalvor
