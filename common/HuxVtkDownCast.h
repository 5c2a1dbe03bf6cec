#pragma once
// Down-casts of VTK data that must be of one class: a null pointer or another
// class is an internal inconsistency and throws std::logic_error. The result
// adds no reference; the caller keeps the object alive.

#include "VtkClassName.h"

#include <stdexcept>
#include <vtkDataObject.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

template <class T, class From>
T* vtkDownCast(vtkSmartPointer<From> object)
{
  if (!object)
    throw std::logic_error(QStringLiteral("Failed to cast null pointer to %1").arg(vtk_classname<T>()).toStdString());
  if (T* cast = T::SafeDownCast(object))
    return cast;
  throw std::logic_error(QStringLiteral("Failed to cast %1 to %2")
                             .arg(QString::fromLatin1(object->GetClassName()), vtk_classname<T>())
                             .toStdString());
}

} // namespace Kalvor
