#pragma once
// A renderer without a window and the host's actor handling, made the active
// ones for a test and cleared again after it. Fixtures mix it in and call
// activateView() in SetUp and deactivateView() in TearDown.

#include "KvActorHandling.h"
#include "StaticWrapper.h"

#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

namespace Kalvor {

class ActiveView {
protected:
  void activateView()
  {
    renderer = vtkSmartPointer<vtkRenderer>::New();
    handling = vtkSmartPointer<KvActorHandling>::New();
    StaticWrapper<vtkRenderer>::activeKvObject = renderer;
    StaticWrapper<KvActorHandling>::activeKvObject = handling;
  }
  static void deactivateView()
  {
    StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
    StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
  }

  vtkSmartPointer<vtkRenderer> renderer;
  vtkSmartPointer<KvActorHandling> handling;
};

} // namespace Kalvor
