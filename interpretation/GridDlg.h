#pragma once
// Grids the scattered points of a poly data object into structured points
// stored next to it, by local, spline or multilevel B-spline gridding,
// optionally only inside a boundary polygon.

#include "DBaseObject.h"
#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QPolygonF>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace Kalvor {

class GridDlg : public QDialog {
  Q_OBJECT
public:
  explicit GridDlg(QWidget* parent = nullptr);

  HuxDialogHooks hooks;

public slots:
  void inputChanged(DBaseRef<DBaseObject> ref);
  void boundaryChanged(DBaseRef<DBaseObject> ref);
  void faultsChanged(DBaseRef<DBaseObject> ref);
  // The boundary's points as a polygon (owned by the caller); null without one.
  QPolygonF* getBoundaryPolygon();
  void mainMethodChanged(int i);
  void run();

private:
  void grid();

  DBaseRef<DBaseObject> input, boundary, faults;
  QSpinBox* columns;
  QSpinBox* rows;
  QComboBox* method;
  QStackedWidget* methodPages;
  QComboBox* localOption;
  QComboBox* splineOption;
  QSpinBox* localMinPoints;
  QSpinBox* localMaxPoints;
  QSpinBox* localRadius;
  QSpinBox* localMaxRadius;
  QLineEdit* localPower;
  QSpinBox* localPasses;
  QCheckBox* localExtrapolate;
  QSpinBox* localHalfWidth;
  QCheckBox* timing;
  QLineEdit* splineSmoothing;
  QLineEdit* mbaTolerance;
  QSpinBox* mbaLevels;
};

} // namespace Kalvor
