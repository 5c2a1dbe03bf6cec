#pragma once
// "Geobody Smoothing": smooths a triangle surface of the project (typically
// a geobody contour) with VTK's Laplacian smoothing and stores the result
// beside it as "<name>_Smooth", made unique.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <vtkPolyData.h>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Kalvor {

class DoubleLineEdit;
class ProjectInputConnector;

class SmoothGeobody : public QDialog {
  Q_OBJECT
public:
  using PolyDataRef = DBaseRef<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>>;

  // A child of the host's main window (none without one).
  SmoothGeobody();

  HuxDialogHooks hooks;
  ProjectInputConnector* chooser() const { return m_chooser; }
  DoubleLineEdit* relaxationField() const { return m_relaxation; }
  QSpinBox* iterationsBox() const { return m_iterations; }
  QPushButton* runButton() const { return m_run; }

private slots:
  void run();
  void inputChanged(DBaseRef<DBaseObject> ref);

private:
  PolyDataRef m_input;
  QLineEdit* m_field;
  DoubleLineEdit* m_relaxation;
  QSpinBox* m_iterations;
  QPushButton* m_run;
  ProjectInputConnector* m_chooser;
};

} // namespace Kalvor
