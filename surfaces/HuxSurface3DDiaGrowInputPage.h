#pragma once
// Input page of the grow wizard: the merge wizard's page, its grid left at
// the default alignment.

#include "HuxSurface3DDiaInputPage.h"

namespace Kalvor {

class HuxSurface3DDiaGrowInputPage : public HuxSurface3DDiaInputPage {
  Q_OBJECT
public:
  explicit HuxSurface3DDiaGrowInputPage(QWidget* parent = nullptr) : HuxSurface3DDiaInputPage(parent, false) {}
  ~HuxSurface3DDiaGrowInputPage() override = default;
};

} // namespace Kalvor
