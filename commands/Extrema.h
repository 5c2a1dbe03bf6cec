#pragma once
// One extremum of a trace.

struct Extrema {
  int inlineIndex = 0;    // 0-based in the cube's inline range (horizons: the grid row)
  int crosslineIndex = 0; // 0-based in the crossline range (horizons: the grid column)
  float x = 0.0f;         // map position, set by the horizons step only
  float y = 0.0f;
  float time = 0.0f;      // refined time (horizons: the point's z)
  float amplitude = 0.0f;
  float geoTime = 0.0f;
};
