#pragma once
// Shows chosen attribute grids of a 2D line in the 3D view, each with a
// Min/Max window: values inside it are transparent, values outside black.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <vtkSmartPointer.h>

class QGridLayout;
class QLineEdit;

namespace Kalvor {

class DBaseObject;
class HuxAttributeSlider;
class LODSeismic;

class HuxAttributePlot : public QWidget {
  Q_OBJECT
public:
  explicit HuxAttributePlot(QWidget* parent = nullptr);

  HuxDialogHooks hooks;
  void setLine(const QString& project, const DBaseRef<DBaseObject>& line);

  struct Attribute {
    HuxAttributeSlider* min = nullptr;
    HuxAttributeSlider* max = nullptr;
    double low = 0.0, high = 0.0;
    vtkSmartPointer<LODSeismic> display;
  };
  const QMap<QString, Attribute>& attributes() const { return m_attributes; }
  QWidget* rows() const { return m_rows; }

public slots:
  void browse();
  void minmaxValueChanged(int value, QString attribute);
  void attributeStateChanged(int state);

private:
  DBaseRef<DBaseObject> m_line;
  QLineEdit* m_reference;
  QWidget* m_rows;
  QGridLayout* m_rowLayout;
  QStringList m_names;
  QMap<QString, Attribute> m_attributes;
};

} // namespace Kalvor
