#pragma once
// Output page of the grow wizard; the same as the merge wizard's.

#include "HuxSurface3DDiaOutputPage.h"

namespace Kalvor {

class HuxSurface3DDiaGrowOutputPage : public HuxSurface3DDiaOutputPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaGrowOutputPage(QWidget* parent = nullptr) : HuxSurface3DDiaOutputPage(parent) {}
  ~HuxSurface3DDiaGrowOutputPage() override = default;
};

} // namespace Kalvor
