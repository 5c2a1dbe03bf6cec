/*
 * Builds a seismic volume from reflectors and faults and records where each reflector lies on each
 * trace. The cube and line entry points both run generate(), which checks the settings, fills the
 * geometry and the truth, then works in two passes. The first adds a wavelet per reflector to each
 * trace and sums its energy; the second adds noise scaled to that energy, so it has to come after
 * the first has finished. Truth and samples share one trace order, inline by inline with the
 * crossline fastest.
 */
#include "SyntheticSeismic.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <limits>
#include <random>
#include <stdexcept>

namespace Kalvor {

namespace {

constexpr double kPi = 3.14159265358979323846;

double foldFactor(double index, double wavelength)
{
  return wavelength == 0.0 ? 1.0 : std::cos(2.0 * kPi * index / wavelength);
}

// Gaussian noise of one trace from its own stream, so results do not depend
// on how traces are shared between threads.
void addNoise(float* trace, int n, double sigma, std::uint64_t seed, std::size_t traceIndex)
{
  // seed_seq keeps 32 bits of each value it is given, so the 64-bit seed and trace index go in as
  // two halves; passed whole, their upper bits would be lost.
  std::seed_seq seq{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(traceIndex),
                    std::uint32_t(std::uint64_t(traceIndex) >> 32)};
  std::mt19937_64 rng(seq);
  std::normal_distribution<double> normal(0.0, sigma);
  for (int k = 0; k < n; ++k)
    trace[k] += static_cast<float>(normal(rng));
}

} // namespace

double SyntheticSeismic::ricker(double tMs, double frequencyHz)
{
  // The time is in ms and the frequency in Hz, hence the 1000. The result is 1 at time 0 and
  // crosses zero where a * a = 0.5, about 7.5 ms from the centre at 30 Hz.
  const double a = kPi * frequencyHz * tMs / 1000.0;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

double SyntheticSeismic::reflectorTime(const SyntheticReflector& r, int i, int j) const
{
  // With an amplitude of 10, an inline wavelength of 20 and a crossline wavelength of 0, inline
  // index 10 gives 10 * cos(pi) * 1, so the reflector lies 10 ms earlier there.
  double t = r.t0 + r.dipInline * i + r.dipCrossline * j +
             r.foldAmplitude * foldFactor(i, r.foldWavelengthInline) * foldFactor(j, r.foldWavelengthCrossline);
  // Throws add up: a trace on the moved side of two 20 ms faults gets 40 ms.
  for (const SyntheticFault& f : faults)
    if (f.moves(i, j))
      t += f.throwMs;
  return t;
}

// Times and dips are taken from the current sizes and sampling, so set those first. The model is
// appended to what the lists already hold; a second call would double it.
void SyntheticSeismic::addDefaultModel()
{
  const double span = (nSamples - 1) * sampleInterval;
  SyntheticReflector r;
  r.t0 = firstSample + 0.2 * span;
  r.dipInline = 0.05 * span / std::max(1, nInlines);
  r.coefficient = 1.0;
  reflectors.push_back(r);
  r = SyntheticReflector();
  r.t0 = firstSample + 0.4 * span;
  r.foldAmplitude = 0.04 * span;
  // The floor of 4 keeps a small survey from getting a wavelength of 0, which would switch the
  // fold off. With 100 inlines the wavelength is 50, two folds across the cube.
  r.foldWavelengthInline = std::max(4, nInlines / 2);
  r.foldWavelengthCrossline = std::max(4, nCrosslines / 2);
  r.coefficient = -0.8;
  reflectors.push_back(r);
  r = SyntheticReflector();
  r.t0 = firstSample + 0.6 * span;
  r.dipCrossline = 0.08 * span / std::max(1, nCrosslines);
  r.coefficient = 0.6;
  reflectors.push_back(r);
  r = SyntheticReflector();
  r.t0 = firstSample + 0.8 * span;
  r.dipInline = -0.03 * span / std::max(1, nInlines);
  r.dipCrossline = 0.03 * span / std::max(1, nCrosslines);
  r.coefficient = -1.0;
  reflectors.push_back(r);
  SyntheticFault f;
  f.normalInline = 1.0;
  f.normalCrossline = 0.3;
  // Puts the fault through the middle of the survey: for 100 by 100 traces the offset is 65, so at
  // crossline index 50 the inlines with index above 50 move.
  f.offset = 0.5 * nInlines + 0.15 * nCrosslines;
  f.throwMs = 0.03 * span;
  faults.push_back(f);
}

void SyntheticSeismic::validate() const
{
  if (nInlines < 1 || nCrosslines < 1 || nSamples < 2)
    throw std::invalid_argument("A synthetic volume needs at least one trace and two samples");
  // The negated comparisons also reject NaN, which a plain "<= 0.0" would let through.
  if (!(sampleInterval > 0.0) || !(peakFrequency > 0.0) || snr < 0.0)
    throw std::invalid_argument("Sample interval and peak frequency must be positive and the SNR not negative");
  // Multiplied as double because the product of the three counts can exceed an int.
  if (double(nInlines) * nCrosslines * nSamples > 4.0e9)
    throw std::invalid_argument("Synthetic volume too large");
}

SeismicVolumeData SyntheticSeismic::generateCube(SyntheticTruth& truth) const
{
  return generate(nInlines, truth);
}

SeismicVolumeData SyntheticSeismic::generateLine(SyntheticTruth& truth) const
{
  SeismicVolumeData v = generate(1, truth);
  for (int j = 0; j < nCrosslines; ++j) {
    v.x.push_back(v.transX[1] * (firstCrossline + j) + v.transX[2]);
    v.y.push_back(v.transY[1] * (firstCrossline + j) + v.transY[2]);
  }
  return v;
}

SeismicVolumeData SyntheticSeismic::generate(int inlines, SyntheticTruth& truth) const
{
  validate();
  SeismicVolumeData v;
  v.inlineRange[0] = firstInline;
  v.inlineRange[1] = firstInline + inlines - 1;
  v.crosslineRange[0] = firstCrossline;
  v.crosslineRange[1] = firstCrossline + nCrosslines - 1;
  v.firstSample = firstSample;
  v.sampleInterval = sampleInterval;
  v.nSamples = nSamples;
  // Inlines run north, crosslines east, one trace spacing apart.
  v.transX[1] = traceSpacing;
  // Cancels the number of the first crossline, so that x starts at 0 whatever the numbering.
  v.transX[2] = -traceSpacing * firstCrossline;
  v.transY[0] = traceSpacing;
  v.transY[2] = -traceSpacing * firstInline;
  const std::size_t nTraces = std::size_t(inlines) * std::size_t(nCrosslines);
  v.samples.assign(nTraces * std::size_t(nSamples), 0.0f);
  v.live.assign(nTraces, 1);

  truth = SyntheticTruth();
  truth.firstInline = firstInline;
  truth.nInlines = inlines;
  truth.firstCrossline = firstCrossline;
  truth.nCrosslines = nCrosslines;
  truth.reflectors.resize(reflectors.size());
  for (std::size_t r = 0; r < reflectors.size(); ++r) {
    // A coefficient of 0 counts as a peak.
    truth.reflectors[r].peak = reflectors[r].coefficient >= 0.0;
    truth.reflectors[r].coefficient = reflectors[r].coefficient;
    truth.reflectors[r].times.resize(nTraces);
  }

  const double lastTime = firstSample + (nSamples - 1) * sampleInterval;
  const double halfWidth = 1500.0 / peakFrequency; // ms; the wavelet is below 1e-9 beyond
  // Per-trace energies summed in trace order keep the noise level the same
  // for any thread count.
  std::vector<double> energy(nTraces, 0.0);
#pragma omp parallel for schedule(static)
  // An iteration writes only to its own trace, energy and truth entries, which were sized
  // beforehand, so the threads need no locking.
  for (long long tr = 0; tr < static_cast<long long>(nTraces); ++tr) {
    // With 100 crosslines, trace 205 is inline index 2, crossline index 5.
    const int i = int(tr / nCrosslines), j = int(tr % nCrosslines);
    float* trace = v.samples.data() + std::size_t(tr) * std::size_t(nSamples);
    for (std::size_t r = 0; r < reflectors.size(); ++r) {
      const double t = reflectorTime(reflectors[r], i, j);
      const bool inside = t >= firstSample && t <= lastTime;
      truth.reflectors[r].times[std::size_t(tr)] = inside ? float(t) : std::numeric_limits<float>::quiet_NaN();
      // Only samples within reach of the wavelet are computed. With t = 100, a half width of 50
      // and samples every 4 ms from 0, k runs from 12 to 38. A reflector just outside the time
      // range still adds its tail here although its truth is NaN.
      const int k0 = std::max(0, int(std::floor((t - halfWidth - firstSample) / sampleInterval)));
      const int k1 = std::min(nSamples - 1, int(std::ceil((t + halfWidth - firstSample) / sampleInterval)));
      for (int k = k0; k <= k1; ++k)
        trace[k] += float(reflectors[r].coefficient * ricker(firstSample + k * sampleInterval - t, peakFrequency));
    }
    for (int k = 0; k < nSamples; ++k)
      energy[std::size_t(tr)] += double(trace[k]) * trace[k];
  }
  const double sumSquares = std::accumulate(energy.begin(), energy.end(), 0.0);
  if (snr > 0.0) {
    // The RMS of the noise-free samples over the ratio: an RMS of 0.2 at an SNR of 4 gives a sigma
    // of 0.05.
    const double sigma = std::sqrt(sumSquares / double(v.samples.size())) / snr;
#pragma omp parallel for schedule(static)
    for (long long tr = 0; tr < static_cast<long long>(nTraces); ++tr)
      addNoise(v.samples.data() + std::size_t(tr) * std::size_t(nSamples), nSamples, sigma, seed, std::size_t(tr));
  }
  return v;
}

} // namespace Kalvor
