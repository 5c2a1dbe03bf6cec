#pragma once
// Where a geobody sub-volume sits in its cube: the host coordinates of index
// (0, 0, 0) and the step per index along inline, crossline and time.

namespace Kalvor {

struct GeobodyGeometry {
  int inlineFirst = 0;
  int inlineStep = 1;
  int crosslineFirst = 0;
  int crosslineStep = 1;
  float timeFirst = 0.0f;
  float timeStep = 1.0f;
};

} // namespace Kalvor
