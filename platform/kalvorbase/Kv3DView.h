#pragma once
// The host's 3D view: a VTK render window in the main window with one
// renderer. While it exists it is the host's active 3D window, and its
// renderer, render window and actor handling are the active ones.

#include <QWidget>
#include <vtkSmartPointer.h>

class QString;
class QVTKOpenGLNativeWidget;
class vtkCallbackCommand;
class vtkGenericOpenGLRenderWindow;
class vtkObject;
class vtkRenderer;
class vtkRenderWindow;
class vtkRenderWindowInteractor;

namespace Kalvor {

class KvActorHandling;

class Kv3DView : public QWidget {
  Q_OBJECT
public:
  explicit Kv3DView(QWidget* parent = nullptr);
  ~Kv3DView() override;

  vtkRenderer* renderer() const;
  vtkRenderWindow* renderWindow() const;
  vtkRenderWindowInteractor* interactor() const;
  QVTKOpenGLNativeWidget* vtkWidget() const { return m_widget; }

  // "y" at display position (x, y), origin at the bottom left: the point of
  // the shown data under it goes to the cursor and to an open digitizing.
  void pointAt(int x, int y);

  // Renders the view and writes it as a PNG file; false when it can not be written.
  bool saveImage(const QString& path);

private:
  static void onLeftButton(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);
  static void onKey(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);

  QVTKOpenGLNativeWidget* m_widget = nullptr;
  vtkSmartPointer<vtkGenericOpenGLRenderWindow> m_window;
  vtkSmartPointer<vtkRenderer> m_renderer;
  vtkSmartPointer<KvActorHandling> m_handling;
  vtkSmartPointer<vtkCallbackCommand> m_pickObserver;
  vtkSmartPointer<vtkCallbackCommand> m_keyObserver;
};

// The host's active 3D window, under the name its callers use.
using KvXWI = Kv3DView;

} // namespace Kalvor
