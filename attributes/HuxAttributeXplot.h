#pragma once
// Crossplots two attribute grids of a 2D line cell by cell and shows the
// covariance or correlation matrix of all its grids.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Kalvor {

class DBaseObject;
class DoubleMatrix;
class Plot2D;
class Plot2DItemCurve;

class HuxAttributeXplot : public QWidget {
  Q_OBJECT
public:
  explicit HuxAttributeXplot(QWidget* parent = nullptr);

  HuxDialogHooks hooks;
  // Shows the matrix; by default in a modal covariance dialog.
  std::function<void(const DoubleMatrix& matrix, const QStringList& names)> showMatrix;
  // Chooses the line directly (what browse does after the host's browser).
  void setLine(const QString& project, const DBaseRef<DBaseObject>& line);

  Plot2D* plot() const { return m_plot; }
  Plot2DItemCurve* curve() const { return m_curve; }

public slots:
  void updatePlot();
  void covariance();
  void browse();

private:
  QLineEdit* m_reference;
  DBaseRef<DBaseObject> m_line;
  QStringList m_names;
  QComboBox* m_x;
  QComboBox* m_y;
  QCheckBox* m_check;
  Plot2D* m_plot;
  Plot2DItemCurve* m_curve;
};

} // namespace Kalvor
