#pragma once
// What a surface generation job takes from its wizard's pages before its
// thread starts: the seismic reference text, the four tracking dataset names
// (inline, crossline, inline diagonal, crossline diagonal), the output name
// and the page values for the criteria.

#include "HuxSurfGenCriteria.h"

#include <QString>

namespace Kalvor {

struct HuxSurfaceJobInputs {
  QString seismic;
  QString tracking[4];
  QString output;
  HuxSurfGenCriteria values;
};

} // namespace Kalvor
