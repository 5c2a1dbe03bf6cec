#pragma once
// Synthetic seismic whose truth is known: reflectors (dipping, folded, offset
// by faults) convolved with a Ricker wavelet, plus optional Gaussian noise.
//
// The wavelet is evaluated at each reflector's exact time, so a reflector of
// positive coefficient has its peak there and one of negative coefficient
// its trough. The signal-to-noise ratio is RMS of the noise-free samples
// over the whole volume divided by the noise's standard deviation; 0 (the
// default) adds no noise. The same seed gives the same samples, whatever the
// number of threads.

#include "SeismicVolumeData.h"
#include "SyntheticFault.h"
#include "SyntheticReflector.h"
#include "SyntheticTruth.h"

#include <cstdint>
#include <vector>

namespace Kalvor {

class SyntheticSeismic {
public:
  int nInlines = 100;
  int nCrosslines = 100;
  int nSamples = 250;
  double sampleInterval = 4.0; // ms
  double firstSample = 0.0;    // ms
  int firstInline = 1;
  int firstCrossline = 1;
  double traceSpacing = 25.0; // m, for the map transform and a line's positions
  double peakFrequency = 30.0; // Hz
  double snr = 0.0;
  std::uint64_t seed = 1;
  std::vector<SyntheticReflector> reflectors;
  std::vector<SyntheticFault> faults;

  // A few reflectors of both polarities, dipping and folded, with one fault
  // across the middle inline; fills a cube of the set size.
  void addDefaultModel();
  // Throw std::invalid_argument on sizes or settings that make no volume.
  SeismicVolumeData generateCube(SyntheticTruth& truth) const;
  // One line of nCrosslines traces (the inline count is ignored).
  SeismicVolumeData generateLine(SyntheticTruth& truth) const;

  double reflectorTime(const SyntheticReflector& r, int i, int j) const;
  static double ricker(double tMs, double frequencyHz);

private:
  SeismicVolumeData generate(int inlines, SyntheticTruth& truth) const;
  void validate() const;
};

} // namespace Kalvor
