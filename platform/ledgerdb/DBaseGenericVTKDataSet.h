#pragma once
// A data set object of one VTK class (poly data, image data, structured
// points, unstructured grid); Base is the object type it derives from.

#include "DBaseVTKDataSet.h"

#include <vtkNew.h>

namespace Kalvor {

template <class Data, class Base>
class DBaseGenericVTKDataSet : public Base {
public:
  static QString vtkClass()
  {
    vtkNew<Data> probe;
    return QString::fromLatin1(probe->GetClassName());
  }
  static QString staticTypeName()
  {
    return QStringLiteral("DBaseGenericVTKDataSet<%1,%2>").arg(vtkClass(), Base::staticTypeName());
  }
  QString typeName() const override { return staticTypeName(); }
  QString dataClassName() const override { return vtkClass(); }

protected:
  bool accepts(vtkDataSet* data) const override { return Data::SafeDownCast(data) != nullptr; }
};

} // namespace Kalvor
