#pragma once
// The parameter block of one attribute-grid calculation: the slice's trace
// range, the grid's columns and rows and the analysis window.

namespace Kalvor {

struct HuxAttributeGridParameters {
  // 0 inline slice of a cube, 1 crossline slice, 2 2D line.
  int mode = 2;
  int firstTrace = 0;
  int lastCoveredTrace = 0;
  int traceStep = 1;
  int cellWidth = 1;
  int traceCount = 0;
  int columnCount = 0;
  int windowWidth = 1;
  // Compared directly with point times.
  int windowHeight = 0;
  int differentiationWidth = 1;
  // -1 keeps every trackline.
  int minimumLineSize = -1;
  double firstTime = 0.0;
  double lastCoveredTime = 0.0;
  double cellHeight = 1.0;
  int rowCount = 0;
};

} // namespace Kalvor
