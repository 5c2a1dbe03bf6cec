#include "KvCursor.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkPropPicker.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

namespace Kalvor {

KvCursor::KvCursor() : m_keyObserver(vtkSmartPointer<vtkCallbackCommand>::New())
{
  m_keyObserver->SetCallback(&KvCursor::onKey);
  m_keyObserver->SetClientData(this);
}

KvCursor::~KvCursor() = default;

void KvCursor::position(double out[3]) const
{
  for (int i = 0; i < 3; ++i)
    out[i] = m_position[i];
}

void KvCursor::moveTo(double x, double y, double z)
{
  m_position[0] = x;
  m_position[1] = y;
  m_position[2] = z;
  emit cursorPointSignal(x, y, z);
}

void KvCursor::watch(vtkRenderWindowInteractor* interactor, vtkRenderer* renderer)
{
  m_renderer = renderer;
  if (interactor)
    interactor->AddObserver(vtkCommand::KeyPressEvent, m_keyObserver, 5.0f);
}

bool KvCursor::pickAt(int x, int y, vtkRenderer* renderer)
{
  if (!renderer)
    return false;
  auto picker = vtkSmartPointer<vtkPropPicker>::New();
  if (!picker->Pick(x, y, 0.0, renderer))
    return false;
  double world[3];
  picker->GetPickPosition(world);
  moveTo(world[0], world[1], world[2]);
  return true;
}

void KvCursor::onKey(vtkObject* caller, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<KvCursor*>(clientData);
  auto* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
  if (!interactor)
    return;
  const char key = interactor->GetKeyCode();
  if (key != 'y' && key != 'n')
    return;
  const int* at = interactor->GetEventPosition();
  self->pickAt(at[0], at[1], self->m_renderer);
}

KvCursor* activeKvCursor()
{
  static KvCursor cursor;
  return &cursor;
}

} // namespace Kalvor
