#pragma once
// One voxel of a geobody sub-volume by its indices along inline (i),
// crossline (j) and time (k), counted from the sub-volume's corner.

namespace Kalvor {

struct GeobodyVoxel {
  int i = 0;
  int j = 0;
  int k = 0;

  GeobodyVoxel() = default;
  GeobodyVoxel(int ii, int jj, int kk) : i(ii), j(jj), k(kk) {}
};

} // namespace Kalvor
