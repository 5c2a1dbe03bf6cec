#pragma once
// Keeps the points whose type shares a bit with the mask: 1 horizon starts,
// 2 horizon ends, 3 both. The result is a new point set that the caller owns.

#include "HuxDataSetFilter.h"

namespace Kalvor {

class HuxPointFilterType : public HuxDataSetFilter {
public:
  explicit HuxPointFilterType(int mask) : m_mask(mask) {}
  void setMask(int mask) { m_mask = mask; }
  int mask() const { return m_mask; }
  void apply() override;

private:
  int m_mask;
};

} // namespace Kalvor
