/*
 * Reads one sample of either type as a float, without range checks.
 */
#include "Brick.h"

namespace Kalvor {

float Brick::value(unsigned int s, unsigned int c, unsigned int i) const
{
  const std::size_t k = index(s, c, i);
  return sampleType == Info3DGrid::SAMPLE_INT8 ? static_cast<float>(int8s()[k]) : floats()[k];
}

} // namespace Kalvor
