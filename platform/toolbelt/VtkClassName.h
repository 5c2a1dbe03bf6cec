#pragma once
// The VTK class name of a VTK type, as a QString.

#include <QString>
#include <vtkNew.h>

namespace Kalvor {

template <class T>
QString vtk_classname()
{
  static const QString name = [] {
    vtkNew<T> probe;
    return QString::fromLatin1(probe->GetClassName());
  }();
  return name;
}

} // namespace Kalvor
