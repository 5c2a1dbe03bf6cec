#pragma once
// A position in a seismic cube in the host's own numbering: inline and
// crossline numbers and the time (or depth) of a sample.

namespace Kalvor {

struct CubeCoord {
  int inl = 0;
  int crl = 0;
  double time = 0.0;

  CubeCoord() = default;
  CubeCoord(int inlineNo, int crosslineNo, double t) : inl(inlineNo), crl(crosslineNo), time(t) {}
};

} // namespace Kalvor
