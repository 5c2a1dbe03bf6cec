#pragma once
// Horizons of the four tracking kinds built straight from known surface
// times, as a tracker would leave them on a clean cube: one horizon per line
// and surface, points on every trace in line order, first and last points
// typed, lists sorted by line key.

#include "HuxHorizon.h"

#include <QList>

#include <array>
#include <functional>
#include <vector>

namespace Kalvor {

struct PlaneGrid {
  int il[3] = {1, 20, 1};
  int xl[3] = {1, 20, 1};
};

// time(surface, il, xl) is NaN where a surface is absent: a horizon breaks there.
using PlaneTime = std::function<double(int surface, int il, int xl)>;

inline std::array<QList<HuxHorizon>, 4> planeHorizons(const PlaneGrid& g, int surfaces, const PlaneTime& time,
                                                      int snapMode = 2)
{
  std::array<QList<HuxHorizon>, 4> kinds;
  auto addLine = [&](int kind, const std::vector<std::pair<int, int>>& traces) {
    for (int s = 0; s < surfaces; ++s) {
      HuxHorizon h(snapMode);
      auto flush = [&] {
        if (h.size() > 0) {
          h.points().first().setType(HuxPoint::First);
          h.points().last().setType(HuxPoint::Last);
          kinds[std::size_t(kind)].append(h);
        }
        h = HuxHorizon(snapMode);
      };
      for (const auto& t : traces) {
        const double v = time(s, t.first, t.second);
        if (v != v)
          flush();
        else
          h.append(HuxPoint(t.first, t.second, v, 1.0f));
      }
      flush();
    }
  };
  for (int a = g.il[0]; a <= g.il[1]; a += g.il[2]) {
    std::vector<std::pair<int, int>> t;
    for (int b = g.xl[0]; b <= g.xl[1]; b += g.xl[2])
      t.emplace_back(a, b);
    addLine(0, t);
  }
  for (int b = g.xl[0]; b <= g.xl[1]; b += g.xl[2]) {
    std::vector<std::pair<int, int>> t;
    for (int a = g.il[0]; a <= g.il[1]; a += g.il[2])
      t.emplace_back(a, b);
    addLine(1, t);
  }
  auto diagonal = [&](int kind, int a, int b) {
    std::vector<std::pair<int, int>> t;
    const int db = kind == 2 ? g.xl[2] : -g.xl[2];
    for (; a <= g.il[1] && b >= g.xl[0] && b <= g.xl[1]; a += g.il[2], b += db)
      t.emplace_back(a, b);
    addLine(kind, t);
  };
  for (int b = g.xl[1]; b >= g.xl[0]; b -= g.xl[2])
    diagonal(2, g.il[0], b);
  for (int a = g.il[0] + g.il[2]; a <= g.il[1]; a += g.il[2])
    diagonal(2, a, g.xl[0]);
  for (int b = g.xl[0]; b <= g.xl[1]; b += g.xl[2])
    diagonal(3, g.il[0], b);
  for (int a = g.il[0] + g.il[2]; a <= g.il[1]; a += g.il[2])
    diagonal(3, a, g.xl[1]);
  return kinds;
}

} // namespace Kalvor
