/*
 * Sums Ricker wavelets centred on computed reflector times into a section held in memory. The
 * constructor lays out the trace cells first, because trueTime looks them up before calling
 * modelTime. Tests can therefore compare against the formula that placed the wavelets, and
 * addNoise changes only the amplitudes.
 */
#include "SyntheticSection.h"

#include <cmath>
#include <random>

namespace Kalvor {

SyntheticSection::SyntheticSection(const Model& model, Direction direction, int inline0, int crossline0, int traces)
    : m_model(model), m_traces(traces)
{
  // The last case steps inline up and crossline down: from (10, 20) the cells run (10, 20), (11,
  // 19), (12, 18).
  const int di = direction == Crossline ? 1 : (direction == Inline ? 0 : 1);
  const int dc = direction == Inline ? 1 : (direction == Crossline ? 0 : (direction == InlineDiagonal ? 1 : -1));
  for (int t = 0; t < traces; ++t) {
    m_cellInline.push_back(inline0 + t * di);
    m_cellCrossline.push_back(crossline0 + t * dc);
  }
  m_amplitudes.assign(size_t(model.samples) * size_t(traces), 0.0f);
  for (int t = 0; t < traces; ++t)
    for (int r = 0; r < model.reflectors; ++r) {
      const double tau = trueTime(r, t);
      for (int k = 0; k < model.samples; ++k) {
        const double time = model.startTime + k * model.sampleInterval;
        // Adding lets neighbouring reflectors interfere, which can move an extremum off its true
        // time.
        m_amplitudes[size_t(t) * model.samples + k] += float(polarity(r) * ricker(time - tau, model.frequency));
      }
    }
}

double SyntheticSection::ricker(double t, double frequency)
{
  // The division by 1000 turns milliseconds into seconds for a frequency in hertz.
  const double a = M_PI * frequency * t / 1000.0;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

double SyntheticSection::sideLobeOffset() const
{
  // The wavelet's minima lie where a * a = 1.5, about 13 ms from the centre at 30 Hz.
  return 1000.0 * std::sqrt(1.5) / (M_PI * m_model.frequency);
}

double SyntheticSection::modelTime(int reflector, double iline, double crossline) const
{
  const Model& m = m_model;
  const double fold = m.foldAmplitude * std::sin(2.0 * M_PI * (iline + 0.7 * crossline) / m.foldWavelength);
  // Each deeper reflector dips a tenth more, so spacing varies along the section.
  const double dipScale = 1.0 + 0.1 * reflector;
  return m.firstTime + reflector * m.spacing + dipScale * (m.inlineDip * iline + m.crosslineDip * crossline) + fold;
}

double SyntheticSection::trueTime(int reflector, int trace) const
{
  return modelTime(reflector, m_cellInline[size_t(trace)], m_cellCrossline[size_t(trace)]);
}

void SyntheticSection::addNoise(double snr, unsigned seed)
{
  double sum = 0.0;
  for (float v : m_amplitudes)
    sum += double(v) * v;
  // Measured before any noise is added; an snr of 2 gives noise with half this deviation.
  const double rms = std::sqrt(sum / double(m_amplitudes.size()));
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, rms / snr);
  for (float& v : m_amplitudes)
    v += float(noise(random));
}

} // namespace Kalvor
