#pragma once
// An object holding one VTK data set, kept in the project file as legacy VTK bytes.

#include "DBaseObject.h"

#include <vtkDataSet.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class DBaseVTKDataSet : public DBaseObject {
public:
  static QString staticTypeName() { return QStringLiteral("DBaseVTKDataSet"); }
  QString typeName() const override { return staticTypeName(); }

  // The stored data set, or null when none was set.
  vtkSmartPointer<vtkDataSet> getVtkData() const { return m_data; }
  // Stores a copy of the data set and writes it to the project. Throws
  // DBaseException when this kind of object cannot hold that data set.
  void setVtkData(vtkDataSet* data);

  QByteArray dataBlob() const override;
  void setDataBlob(const QByteArray& blob) override;

  // The data set class this object holds (vtkDataSet: any).
  virtual QString dataClassName() const { return QStringLiteral("vtkDataSet"); }

protected:
  virtual bool accepts(vtkDataSet* data) const;

private:
  vtkSmartPointer<vtkDataSet> m_data;
};

} // namespace Kalvor
