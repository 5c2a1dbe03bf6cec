#pragma once
// The attribute-grid filter: a folder of text grids, each draped on a 2D
// line, one row per attribute with Min and Max percentile sliders whose
// window the display shows, saved and loaded as a filter file.

#include "DBaseRef.h"
#include "HuxAttributeGridSet.h"
#include "HuxDialogHooks.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <functional>

#include <vtkSmartPointer.h>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class vtkImageData;

namespace Kalvor {

class DBaseObject;
class HuxAttributeSlider;
class LODSeismic;

class HuxFilterAttributeGrid : public QDialog {
  Q_OBJECT
public:
  explicit HuxFilterAttributeGrid(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  HuxDialogHooks hooks;
  // Replaceable file questions; empty when cancelled.
  std::function<QString()> chooseFolder;
  std::function<QString()> saveFileName;
  std::function<QString()> openFileName;

  const HuxAttributeGridSet& grids() const { return m_grids; }
  // The thresholds of the last filter pass, per attribute.
  const std::vector<double>& low() const { return m_low; }
  const std::vector<double>& high() const { return m_high; }
  HuxAttributeSlider* minSlider(const QString& name) const { return m_min.value(name); }
  HuxAttributeSlider* maxSlider(const QString& name) const { return m_max.value(name); }
  QCheckBox* checkBox(const QString& name) const;
  // The attribute's grid draped on the chosen line; null until a folder and
  // a line are chosen (or without a 3D view).
  LODSeismic* display(const QString& name) const;

public slots:
  void browseSeismic();
  void browseTrackingAttributes();
  void minmaxValueChanged(int value, QString attribute);
  void attributeStateChanged(int state);
  void saveFilter();
  void loadFilter();

private:
  void buildAttributeRows();
  void applyFilter();
  // Every grid of the folder on the chosen line, once both are chosen.
  void displayGrids();
  void displayGrid(vtkImageData* image, const QString& name);

  QLineEdit* m_reference;
  QLineEdit* m_folder;
  QWidget* m_rows;
  QGridLayout* m_rowLayout;
  HuxAttributeGridSet m_grids;
  DBaseRef<DBaseObject> m_line;
  QMap<QString, HuxAttributeSlider*> m_min, m_max;
  QList<QCheckBox*> m_boxes;
  std::vector<double> m_low, m_high;
  QMap<QString, vtkSmartPointer<LODSeismic>> m_displays;
};

} // namespace Kalvor
