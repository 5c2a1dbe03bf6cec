#pragma once
// The points of a stored surface record (RAW_DATA) read straight from its
// bytes into one flat array, for jobs that need positions and times of many
// points and no surface object. The bytes are checked as HuxSurface's reader
// checks them and a damaged record throws the same errors.

#include <cstddef>
#include <vector>

namespace Kalvor {

struct HuxRecordPoint {
  int iline = 0;
  int crossline = 0;
  double time = 0.0;
  float amplitude = 0.0f;
};

struct HuxSurfaceRecordPoints {
  std::vector<HuxRecordPoint> points; // in the record's order
  // Minimum and maximum inline and crossline as HuxSurface::bounds gives
  // them (-1 where the record holds no point).
  double bounds[4] = {-1.0, -1.0, -1.0, -1.0};
};

// Empty bytes give no points. Throws std::runtime_error on a damaged record.
void readSurfaceRecordPoints(const char* bytes, std::size_t size, HuxSurfaceRecordPoints& out);

} // namespace Kalvor
