#pragma once
// The review fixture with a renderer without a window and the host's actor
// handling as the active ones, an empty host command log and a cleared
// workspace after each test. A suite makes its own host interpreter in s_interp.

#include "ActiveView.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "KvActorHandling.h"
#include "KvWorkspace.h"
#include "ReviewFixture.h"
#include "StaticWrapper.h"

#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace Kalvor {

class ReviewViewFixture : public ReviewFixture, protected ActiveView {
protected:
  void SetUp() override
  {
    ReviewFixture::SetUp();
    activateView();
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    KvWorkspace::instance().clear();
    deactivateView();
    ReviewFixture::TearDown();
  }

  inline static std::unique_ptr<HostInterp> s_interp;
};

} // namespace Kalvor
