#pragma once
// The synthetic generator with its default model on a cube of the given size.

#include "SyntheticSeismic.h"

namespace Kalvor {

inline SyntheticSeismic defaultSynthetic(int inlines, int crosslines, int samples)
{
  SyntheticSeismic synthetic;
  synthetic.nInlines = inlines;
  synthetic.nCrosslines = crosslines;
  synthetic.nSamples = samples;
  synthetic.addDefaultModel();
  return synthetic;
}

} // namespace Kalvor
