#include "Kv3DView.h"

#include "KvActorHandling.h"
#include "KvCursor.h"
#include "KvPicking.h"
#include "KvPointDigitizer.h"
#include "StaticWrapper.h"

#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPNGWriter.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkVersion.h>
#include <vtkWindowToImageFilter.h>

#include <QFileInfo>

namespace Kalvor {

Kv3DView::Kv3DView(QWidget* parent)
    : QWidget(parent),
      m_widget(new QVTKOpenGLNativeWidget(this)),
      m_window(vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New()),
      m_renderer(vtkSmartPointer<vtkRenderer>::New()),
      m_handling(vtkSmartPointer<KvActorHandling>::New()),
      m_pickObserver(vtkSmartPointer<vtkCallbackCommand>::New()),
      m_keyObserver(vtkSmartPointer<vtkCallbackCommand>::New())
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_widget);

  m_renderer->SetBackground(0.1, 0.1, 0.15);
  // Seismic is looked at from the side, time growing downwards.
  vtkCamera* camera = m_renderer->GetActiveCamera();
  camera->SetFocalPoint(0.0, 0.0, 0.0);
  camera->SetPosition(0.0, -1.0, 0.0);
  camera->SetViewUp(0.0, 0.0, -1.0);
  m_window->AddRenderer(m_renderer);
#if VTK_MAJOR_VERSION >= 9
  m_widget->setRenderWindow(m_window);
#else
  m_widget->SetRenderWindow(m_window);
#endif
  // Picks come before the camera's own handling of the click.
  m_pickObserver->SetCallback(&Kv3DView::onLeftButton);
  m_pickObserver->SetClientData(this);
  interactor()->AddObserver(vtkCommand::LeftButtonPressEvent, m_pickObserver, 10.0f);
  m_keyObserver->SetCallback(&Kv3DView::onKey);
  m_keyObserver->SetClientData(this);
  interactor()->AddObserver(vtkCommand::KeyPressEvent, m_keyObserver, 10.0f);

  StaticWrapper<vtkRenderer>::activeKvObject = m_renderer;
  StaticWrapper<vtkRenderWindow>::activeKvObject = m_window;
  StaticWrapper<KvActorHandling>::activeKvObject = m_handling;
  StaticWrapper<Kv3DView>::activeKvObject = this;
}

Kv3DView::~Kv3DView()
{
  if (StaticWrapper<Kv3DView>::activeKvObject == this)
    StaticWrapper<Kv3DView>::activeKvObject = nullptr;
  if (StaticWrapper<vtkRenderer>::activeKvObject == m_renderer)
    StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
  if (StaticWrapper<vtkRenderWindow>::activeKvObject == m_window.GetPointer())
    StaticWrapper<vtkRenderWindow>::activeKvObject = nullptr;
  if (StaticWrapper<KvActorHandling>::activeKvObject == m_handling)
    StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
}

vtkRenderer* Kv3DView::renderer() const { return m_renderer; }

vtkRenderWindow* Kv3DView::renderWindow() const { return m_window; }

vtkRenderWindowInteractor* Kv3DView::interactor() const { return m_window->GetInteractor(); }

void Kv3DView::onLeftButton(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<Kv3DView*>(clientData);
  KvPicking& picking = KvPicking::instance();
  if (!picking.isPicking())
    return;
  const int* position = self->interactor()->GetEventPosition();
  picking.pickAt(position[0], position[1], self->m_renderer);
  self->m_pickObserver->SetAbortFlag(1);
}

void Kv3DView::onKey(vtkObject*, unsigned long, void* clientData, void*)
{
  auto* self = static_cast<Kv3DView*>(clientData);
  vtkRenderWindowInteractor* interactor = self->interactor();
  if (interactor->GetKeyCode() != 'y')
    return;
  const int* position = interactor->GetEventPosition();
  self->pointAt(position[0], position[1]);
  // "y" is ours: the interactor style must not act on it.
  self->m_keyObserver->SetAbortFlag(1);
}

void Kv3DView::pointAt(int x, int y)
{
  auto picker = vtkSmartPointer<vtkCellPicker>::New();
  picker->SetTolerance(0.005);
  if (!picker->Pick(x, y, 0.0, m_renderer))
    return;
  double p[3];
  picker->GetPickPosition(p);
  KvPointDigitizer::instance().addPoint(p[0], p[1], p[2]);
  KvCursor::instance().point(p[0], p[1], p[2]);
}

bool Kv3DView::saveImage(const QString& path)
{
  m_window->Render();
  auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
  grab->SetInput(m_window);
  grab->ReadFrontBufferOff();
  grab->Update();
  auto writer = vtkSmartPointer<vtkPNGWriter>::New();
  const QByteArray file = path.toLocal8Bit();
  writer->SetFileName(file.constData());
  writer->SetInputConnection(grab->GetOutputPort());
  writer->Write();
  return QFileInfo(path).size() > 0;
}

} // namespace Kalvor
