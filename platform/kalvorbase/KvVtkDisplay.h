#pragma once
// One display of a poly data in the 3D view: an actor with colour, line
// width, point size, placement at the data's local origin and a rotation about
// Z, optionally coloured through a lookup table. With collect actors on, the
// actor goes into a prop collection that the caller keeps to remove it later.

#include <vtkSmartPointer.h>

class QColor;
class vtkActor;
class vtkPolyData;
class vtkRenderer;
class vtkScalarsToColors;

namespace Kalvor {

class KvPropCollection;

class KvVtkDisplay {
public:
  KvVtkDisplay();
  ~KvVtkDisplay();
  KvVtkDisplay(const KvVtkDisplay&) = delete;
  KvVtkDisplay& operator=(const KvVtkDisplay&) = delete;

  // The host's colour for a new display: the current one of its palette, or
  // with next the one after it (the palette then moves on).
  static QColor getColor(bool next);
  // The palette moves on by one; starts again at its first colour.
  static void changeColor();
  static void resetRandomColor();

  void setColor(double red, double green, double blue);
  void setActorOrigo(double x, double y, double z);
  void setLineWidth(double width);
  void setPointSize(double size);
  void setCollectActors(bool on);
  void setActorRotationZ(double degrees);
  void setMapRange(double low, double high);
  void setScalarsToColors(vtkScalarsToColors* table);

  // Shows the poly data in the renderer. With handled, the display's prop
  // collection is registered with the host's active actor handling, so that it
  // can be picked and removed there; otherwise the actor goes straight into
  // the renderer.
  void display(vtkPolyData* poly, vtkRenderer* renderer, bool handled);

  // The collection of what display showed; null before display or without
  // collect actors.
  KvPropCollection* getKvPropCollection() const { return m_collection; }
  vtkActor* actor() const { return m_actor; }

private:
  vtkSmartPointer<vtkActor> makeActor(vtkPolyData* poly) const;

  double m_color[3] = {1.0, 1.0, 1.0};
  double m_origo[3] = {0.0, 0.0, 0.0};
  double m_lineWidth = 1.0;
  double m_pointSize = 1.0;
  double m_rotationZ = 0.0;
  double m_mapRange[2] = {0.0, 1.0};
  bool m_hasMapRange = false;
  bool m_collect = false;
  vtkSmartPointer<vtkScalarsToColors> m_table;
  vtkSmartPointer<vtkActor> m_actor;
  vtkSmartPointer<KvPropCollection> m_collection;
};

} // namespace Kalvor
