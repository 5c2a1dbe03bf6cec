#pragma once
// Point digitizing in the 3D view: while a recording is on ("rcd poi sav
// NAME col COLOUR"), each "y" pressed over the view adds the point under the
// mouse, shown as a dot of the colour; "u" ends the recording and keeps the
// points in the workspace under the name (a poly data of vertices), so that
// "mlo NAME" makes them the active data set.

#include <QColor>
#include <QObject>
#include <QString>
#include <vtkSmartPointer.h>

class vtkPolyData;

namespace Kalvor {

class KvPropCollection;

class KvPointDigitizer : public QObject {
  Q_OBJECT
public:
  static KvPointDigitizer& instance();

  void start(const QString& name, const QColor& colour);
  bool isRecording() const { return m_recording; }
  // Adds a point to the open recording; nothing when none is open.
  void addPoint(double x, double y, double z);
  // Ends the recording and stores its points; nothing when none is open.
  void finish();

signals:
  void pointAdded(double x, double y, double z);

private:
  KvPointDigitizer() = default;
  void showPoints();

  bool m_recording = false;
  QString m_name;
  QColor m_colour;
  vtkSmartPointer<vtkPolyData> m_points;
  vtkSmartPointer<KvPropCollection> m_display;
};

} // namespace Kalvor
