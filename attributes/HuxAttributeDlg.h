#pragma once
// The attribute generation dialog: one attribute grid from the tracklines of
// a picked 2D line or cube slice, stored as a new line and as an
// attribute-grid dataset; also exports the samples and the tracklines.

#include "HuxDialogHooks.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class vtkActor;
class vtkRenderWindow;
class vtkRenderer;

namespace Kalvor {

class HuxAttributeDlg : public QDialog {
  Q_OBJECT
public:
  explicit HuxAttributeDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Replaceable questions: tests answer them without a modal loop.
  HuxDialogHooks hooks;
  // The file to save to for a filter text; empty when cancelled.
  std::function<QString(const QString& filter)> saveFileName;

public slots:
  void runJob() {}
  void seismicBrowserClicked();
  void l2dTrackingBrowserClicked();
  void inlTrackingBrowserClicked();
  void crlTrackingBrowserClicked();
  void currentAttributeChanged(const QString& attribute);
  void generate();
  void suggestName();
  void exportSeismic();
  void exportTrackLines();

private:
  void trackingBrowse(int datasetType, QLineEdit* field);
  void warn(const QString& text);

  QComboBox* m_attribute;
  QComboBox* m_value;
  QLineEdit* m_tracking2D;
  QLineEdit* m_inlineTracking;
  QLineEdit* m_crosslineTracking;
  QSpinBox* m_nw;
  QSpinBox* m_nh;
  QSpinBox* m_windowWidth;
  QSpinBox* m_windowHeight;
  QSpinBox* m_differentiation;
  QCheckBox* m_skip;
  QSpinBox* m_minimumSize;
  QLineEdit* m_output;
};

// The handler's callback: takes the picked line or cube slice.
void attributeDialogPickCallback(vtkRenderWindow* window, vtkRenderer* renderer, vtkActor* actor, double* position);

} // namespace Kalvor
