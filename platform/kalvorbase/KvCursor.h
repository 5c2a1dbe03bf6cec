#pragma once
// The host's 3D cursor: a point in the world that a pick in the 3D view
// moves. Pressing y or n over the view picks the point under the mouse;
// each move emits cursorPointSignal with the new position.

#include <QObject>
#include <vtkSmartPointer.h>

class vtkCallbackCommand;
class vtkObject;
class vtkRenderer;
class vtkRenderWindowInteractor;

namespace Kalvor {

class KvCursor : public QObject {
  Q_OBJECT
public:
  KvCursor();
  ~KvCursor() override;

  void position(double out[3]) const;
  void moveTo(double x, double y, double z);
  // Picks at the view's key presses y and n.
  void watch(vtkRenderWindowInteractor* interactor, vtkRenderer* renderer);
  // Picks the prop point at display position (x, y); false, nothing moved, on empty space.
  bool pickAt(int x, int y, vtkRenderer* renderer);

signals:
  void cursorPointSignal(double x, double y, double z);

private:
  static void onKey(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);

  double m_position[3] = {0.0, 0.0, 0.0};
  vtkSmartPointer<vtkCallbackCommand> m_keyObserver;
  vtkRenderer* m_renderer = nullptr;
};

// The host's one cursor.
KvCursor* activeKvCursor();

} // namespace Kalvor
