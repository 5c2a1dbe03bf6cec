#pragma once
// Synthetic seismic sections with known horizon times, for tracking tests and
// benchmarks. A layered model of reflectors, each with its own dip along
// inlines and crosslines and a common fold, is cut along an inline, a
// crossline or either diagonal; every reflector is a spike of alternating
// polarity convolved analytically (so at its exact sub-sample time) with a
// Ricker wavelet. Noise is white Gaussian, scaled to the section's RMS
// amplitude divided by the signal-to-noise ratio.

#include <vector>

namespace Kalvor {

class SyntheticSection {
public:
  struct Model {
    int samples = 300;
    double sampleInterval = 4.0; // ms
    double startTime = 0.0;      // ms of the first sample
    int reflectors = 8;
    double firstTime = 100.0; // ms of the first reflector at inline 0, crossline 0
    double spacing = 120.0;   // ms between reflectors
    double inlineDip = 0.8;   // ms per inline
    double crosslineDip = -0.5;
    double foldAmplitude = 12.0;  // ms
    double foldWavelength = 90.0; // lines
    double frequency = 25.0;      // Hz, the wavelet's peak frequency
  };
  enum Direction { Inline, Crossline, InlineDiagonal, CrosslineDiagonal };

  // traces cells from (inline0, crossline0) along the direction.
  SyntheticSection(const Model& model, Direction direction, int inline0, int crossline0, int traces);

  // Adds noise at this signal-to-noise ratio (RMS over RMS); deterministic per seed.
  void addNoise(double snr, unsigned seed);

  int samples() const { return m_model.samples; }
  int traces() const { return m_traces; }
  const Model& model() const { return m_model; }
  // Samples fastest: trace * samples + sample.
  const std::vector<float>& amplitudes() const { return m_amplitudes; }

  // True time (ms) of a reflector on a trace, and its polarity: +1 gives a
  // peak at that time, -1 a trough.
  double trueTime(int reflector, int trace) const;
  int polarity(int reflector) const { return reflector % 2 == 0 ? 1 : -1; }
  // Offset of the wavelet's side lobes from its centre, in ms.
  double sideLobeOffset() const;

  static double ricker(double t, double frequency);

private:
  double modelTime(int reflector, double iline, double crossline) const;

  Model m_model;
  int m_traces;
  std::vector<double> m_cellInline, m_cellCrossline;
  std::vector<float> m_amplitudes;
};

} // namespace Kalvor
