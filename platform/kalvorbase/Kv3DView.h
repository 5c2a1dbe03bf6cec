#pragma once
// The host's 3D view: a VTK render window in the main window with one
// renderer. While it exists it is the host's active 3D window, and its
// renderer, render window and actor handling are the active ones.
//
// Everything lies in one frame: map x and y, z = time, shown growing
// downwards. Above the picture a bar moves the shown cube section, chooses
// the seismic colour table, switches the axes and resets the view. The axes
// span what is shown, annotated in inlines, crosslines and time when a cube
// section is shown and its lines run along x and y. The camera fits new data
// that reaches past what it fitted last. One colour legend shows the table of
// the last visible display drawn through one, in a strip of its own at the
// right so that it never covers the picture; the bar's "Range" fields set the
// range of that table.

#include <QWidget>
#include <vtkSmartPointer.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;
class QVTKOpenGLNativeWidget;
class vtkCallbackCommand;
class vtkCubeAxesActor;
class vtkGenericOpenGLRenderWindow;
class vtkObject;
class vtkRenderer;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkScalarBarActor;

namespace Kalvor {

class KvActorHandling;
class KvSectionBar;

class Kv3DView : public QWidget {
  Q_OBJECT
public:
  explicit Kv3DView(QWidget* parent = nullptr);
  ~Kv3DView() override;

  vtkRenderer* renderer() const;
  vtkRenderWindow* renderWindow() const;
  vtkRenderWindowInteractor* interactor() const;
  QVTKOpenGLNativeWidget* vtkWidget() const { return m_widget; }
  KvActorHandling* actorHandling() const;
  KvSectionBar* sectionBar() const { return m_sectionBar; }
  QComboBox* colourTableChooser() const { return m_colourTable; }
  QCheckBox* axesSwitch() const { return m_axesSwitch; }
  vtkCubeAxesActor* axes() const;
  // The colour legend of the last visible display drawn through a table.
  vtkScalarBarActor* legend() const;
  // The renderer of the legend's strip; the picture's renderer leaves it the room.
  vtkRenderer* legendRenderer() const;
  // The legend's range as the bar shows it; editing either sets the table's range.
  QLineEdit* legendMinimum() const { return m_legendMin; }
  QLineEdit* legendMaximum() const { return m_legendMax; }
  // Says why a typed range was not taken; empty otherwise.
  QLabel* legendRangeMessage() const { return m_legendMessage; }

  // "y" at display position (x, y), origin at the bottom left: the point of
  // the shown data under it goes to the cursor and to an open digitizing.
  void pointAt(int x, int y);
  // "n" there: the cursor signals the point under it (on the focal plane
  // when nothing is shown there), never the digitizing.
  void keyAt(int x, int y);

  // Renders the view and writes it as a PNG file; false when it can not be written.
  bool saveImage(const QString& path);

public slots:
  // Looks at everything shown from above the north-east, time downwards.
  void resetView();
  // Colours every cube section with the named seismic table.
  void setSeismicColourTable(const QString& name);
  void render();

private:
  static void onLeftButton(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);
  static void onKey(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);
  static void onDisplayChanged(vtkObject* caller, unsigned long eventId, void* clientData, void* callData);
  // Bounds of the visible handled collections; false when nothing is shown.
  bool shownBounds(double bounds[6]) const;
  void updateAxes();
  void updateLegend();
  void showLegendRange();
  void applyLegendRange();
  void fitNewData(class KvPropCollection* added);

  QVTKOpenGLNativeWidget* m_widget = nullptr;
  KvSectionBar* m_sectionBar = nullptr;
  QComboBox* m_colourTable = nullptr;
  QCheckBox* m_axesSwitch = nullptr;
  QToolButton* m_resetButton = nullptr;
  vtkSmartPointer<vtkGenericOpenGLRenderWindow> m_window;
  vtkSmartPointer<vtkRenderer> m_renderer;
  vtkSmartPointer<KvActorHandling> m_handling;
  vtkSmartPointer<vtkCallbackCommand> m_pickObserver;
  vtkSmartPointer<vtkCallbackCommand> m_keyObserver;
  vtkSmartPointer<vtkCallbackCommand> m_displayObserver;
  vtkSmartPointer<vtkCubeAxesActor> m_axes;
  vtkSmartPointer<vtkScalarBarActor> m_legend;
  vtkSmartPointer<vtkRenderer> m_legendRenderer;
  // The display whose table the legend shows.
  class KvPropCollection* m_legendDisplay = nullptr;
  QLineEdit* m_legendMin = nullptr;
  QLineEdit* m_legendMax = nullptr;
  QLabel* m_legendMessage = nullptr;
  double m_fitBounds[6] = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0};
};

// The host's active 3D window, under the name its callers use.
using KvXWI = Kv3DView;

} // namespace Kalvor
