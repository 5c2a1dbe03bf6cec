#pragma once
// One reflecting surface of a synthetic model. Its time (ms) at the trace of
// inline index i and crossline index j (both from 0) is
//   t0 + dipInline * i + dipCrossline * j
//      + foldAmplitude * cos(2 pi i / foldWavelengthInline) * cos(2 pi j / foldWavelengthCrossline)
// where a wavelength of 0 leaves that factor at 1. Faults shift it further.
// A positive coefficient gives a peak at the reflector's time, a negative one
// a trough.

namespace Kalvor {

struct SyntheticReflector {
  double t0 = 100.0;
  double dipInline = 0.0;    // ms per inline
  double dipCrossline = 0.0; // ms per crossline
  double foldAmplitude = 0.0;
  double foldWavelengthInline = 0.0;    // in inlines
  double foldWavelengthCrossline = 0.0; // in crosslines
  double coefficient = 1.0;
};

} // namespace Kalvor
