#pragma once
// The host's active-object slots: one per type, shared by the host and every
// module (the active renderer, render window, 3D window, actor handling and
// the data set that the next host command works on). VTK objects are held by
// smart pointer so that a data set handed over outlives its maker; other
// types are plain pointers to objects the host owns.

#include "KvActorHandling.h"

#include <vtkDataSet.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class Kv3DView;

template <typename T>
struct StaticWrapperHolder {
  using type = vtkSmartPointer<T>;
};
template <>
struct StaticWrapperHolder<Kv3DView> {
  using type = Kv3DView*;
};

template <typename T>
struct StaticWrapper {
  using Holder = typename StaticWrapperHolder<T>::type;
  static Holder activeKvObject;
};

template <typename T>
typename StaticWrapper<T>::Holder StaticWrapper<T>::activeKvObject{};

// The slots live once, in this library; the module must not make copies.
extern template struct StaticWrapper<vtkDataSet>;
extern template struct StaticWrapper<vtkRenderer>;
extern template struct StaticWrapper<vtkRenderWindow>;
extern template struct StaticWrapper<KvActorHandling>;
extern template struct StaticWrapper<Kv3DView>;

} // namespace Kalvor
