#pragma once
// An object holding one VTK data set. Poly data is kept in its compact form
// (PolyDataBlob): in the project row when small, else in a file of its own
// beside the project that the row names. Other data sets are kept in the row
// as legacy VTK bytes, and rows of that form (older projects' poly data too)
// are read as before.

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
  // Keeps the data set itself rather than a copy, for large results their
  // maker hands over and no longer changes.
  void adoptVtkData(vtkSmartPointer<vtkDataSet> data);

  QByteArray dataBlob() const override;
  void setDataBlob(const QByteArray& blob) override;
  void removeFiles() override;

  // Compact forms from this size on are kept in a file beside the project.
  static constexpr int BesideFrom = 1 << 20;
  // The file beside the project that holds the data set, when it has one.
  QString dataFile() const;

  // The data set class this object holds (vtkDataSet: any).
  virtual QString dataClassName() const { return QStringLiteral("vtkDataSet"); }

protected:
  virtual bool accepts(vtkDataSet* data) const;

private:
  void checkAccepts(vtkDataSet* data) const;
  vtkMTimeType dataTime() const;

  vtkSmartPointer<vtkDataSet> m_data;
  // The data set's modification time when its file was last written; 0: the
  // file, if any, does not hold the current data.
  mutable vtkMTimeType m_fileTime = 0;
};

} // namespace Kalvor
