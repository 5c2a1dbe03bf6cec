#pragma once
// What the host calls when the user picks in the 3D view for a module: the
// module's callback with the render window, the renderer, the picked actor
// (null when the click hit nothing) and the picked world position. The icon
// and cursor show that picking is on; the options are handed to the host.

#include <QCursor>
#include <QIcon>
#include <QStringList>

class vtkActor;
class vtkRenderer;
class vtkRenderWindow;

namespace Kalvor {

class PickedActorHandler {
public:
  using Callback = void (*)(vtkRenderWindow* window, vtkRenderer* renderer, vtkActor* actor, double* position);

  PickedActorHandler(const QIcon& icon, const QCursor& cursor, Callback callback, const QStringList& options);

  const QIcon& icon() const { return m_icon; }
  const QCursor& cursor() const { return m_cursor; }
  const QStringList& options() const { return m_options; }

  void handle(vtkRenderWindow* window, vtkRenderer* renderer, vtkActor* actor, double* position) const;

private:
  QIcon m_icon;
  QCursor m_cursor;
  Callback m_callback;
  QStringList m_options;
};

} // namespace Kalvor
