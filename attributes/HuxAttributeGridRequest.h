#pragma once
// What the attribute generation dialog hands its job: the slice's trace
// range and time axis, the cell and window sizes, the attribute and value.

#include <QString>

namespace Kalvor {

struct HuxAttributeGridRequest {
  // 0 inline slice of a cube, 1 crossline slice, 2 2D line.
  int mode = 2;
  int firstTrace = 0;
  int lastTrace = 0;
  int traceStep = 1;
  double firstTime = 0.0;
  double lastTime = 0.0;
  double sampleInterval = 4.0;
  int cellWidth = 1;  // nw, in traces
  int cellHeight = 1; // nh, in samples
  int windowWidth = 21;
  int windowHeight = 21;
  int differentiationWidth = 21;
  // -1 keeps every trackline.
  int minimumLineSize = -1;
  QString attribute;
  QString value;
};

} // namespace Kalvor
