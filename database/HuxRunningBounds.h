#pragma once
// The running bounds of a surface's points, as HuxSurface::bounds keeps
// them: -1 marks a bound not yet set (and so a bound that reached -1 is
// taken over by the next value).

namespace Kalvor {

inline void widenMin(double& bound, double value)
{
  if (bound == -1.0 || bound > value)
    bound = value;
}

inline void widenMax(double& bound, double value)
{
  if (bound == -1.0 || bound < value)
    bound = value;
}

} // namespace Kalvor
