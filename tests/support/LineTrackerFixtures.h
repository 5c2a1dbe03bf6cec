#pragma once
// Small 2D lines for the line tracker tests: sections built trace by trace,
// a recording monitor, conversions of imported or generated lines, and the
// count of crossings between tracked horizons.

#include "HuxLineInput.h"
#include "HuxLineTracker.h"
#include "HuxLineTrackerMonitor.h"
#include "HuxSlice.h"
#include "SeismicVolumeData.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace LineTrackerFixtures {

using Traces = std::vector<std::vector<float>>;

inline vtkSmartPointer<vtkImageData> image(int samples, int traces, const std::vector<float>& values)
{
  auto img = vtkSmartPointer<vtkImageData>::New();
  img->SetDimensions(samples, traces, 1);
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetNumberOfTuples(vtkIdType(samples) * traces);
  for (vtkIdType i = 0; i < array->GetNumberOfTuples(); ++i)
    array->SetValue(i, values[std::size_t(i)]);
  img->GetPointData()->SetScalars(array);
  return img;
}

inline std::vector<float> flatten(const Traces& traces)
{
  std::vector<float> v;
  for (const auto& t : traces)
    v.insert(v.end(), t.begin(), t.end());
  return v;
}

// Traces along x, spacing apart; dt and t0 in ms.
inline Kalvor::HuxLineInput line(const Traces& traces, double dtMs = 1.0, double t0 = 0.0, double spacing = 25.0)
{
  Kalvor::HuxLineInput in;
  const int samples = traces.empty() ? 0 : int(traces[0].size());
  in.seismic = image(samples, int(traces.size()), flatten(traces));
  for (std::size_t i = 0; i < traces.size(); ++i) {
    in.x.push_back(spacing * double(i));
    in.y.push_back(0.0);
  }
  in.firstSampleTime = t0;
  in.sampleInterval = unsigned(std::lround(dtMs * 1000.0));
  in.zMax = t0 + dtMs * (samples - 1);
  return in;
}

inline vtkSmartPointer<vtkImageData> constantDip(const Kalvor::HuxLineInput& in, float dip = 0.0f)
{
  int dims[3];
  in.seismic->GetDimensions(dims);
  return image(dims[0], dims[1], std::vector<float>(std::size_t(dims[0]) * dims[1], dip));
}

// Dip (ms per unit of trace distance) from the lag, within +-maxLag samples,
// that best correlates a window of each trace with the next trace; the last
// trace takes its neighbour's.
inline vtkSmartPointer<vtkImageData> estimatedDip(const Kalvor::HuxLineInput& in, int halfWindow = 6, int maxLag = 4)
{
  int dims[3];
  in.seismic->GetDimensions(dims);
  const int ns = dims[0], nt = dims[1];
  vtkDataArray* a = in.seismic->GetPointData()->GetScalars();
  auto at = [&](int i, int k) { return a->GetTuple1(vtkIdType(i) * ns + std::clamp(k, 0, ns - 1)); };
  const double dt = in.sampleInterval / 1000.0;
  std::vector<float> dip(std::size_t(ns) * nt, 0.0f);
  for (int i = 0; i + 1 < nt; ++i) {
    const double dx = std::hypot(in.x[std::size_t(i + 1)] - in.x[std::size_t(i)], in.y[std::size_t(i + 1)] - in.y[std::size_t(i)]);
    for (int k = 0; k < ns; ++k) {
      std::vector<double> c(std::size_t(2 * maxLag + 1));
      for (int lag = -maxLag; lag <= maxLag; ++lag)
        for (int w = -halfWindow; w <= halfWindow; ++w)
          c[std::size_t(lag + maxLag)] += at(i, k + w) * at(i + 1, k + w + lag);
      const int best = int(std::max_element(c.begin(), c.end()) - c.begin());
      double shift = best - maxLag;
      if (best > 0 && best < 2 * maxLag) {
        const double y0 = c[std::size_t(best - 1)], y1 = c[std::size_t(best)], y2 = c[std::size_t(best + 1)];
        const double den = y0 - 2 * y1 + y2;
        if (den != 0)
          shift += 0.5 * (y0 - y2) / den;
      }
      dip[std::size_t(i) * ns + std::size_t(k)] = dx > 0 ? float(shift * dt / dx) : 0.0f;
    }
  }
  if (nt > 1)
    std::copy_n(dip.begin() + std::ptrdiff_t(nt - 2) * ns, ns, dip.begin() + std::ptrdiff_t(nt - 1) * ns);
  return image(ns, nt, dip);
}

// A peak (amplitude > 0) or trough (< 0) exactly at sample k: half the
// amplitude on both neighbours makes the parabola's top fall on k.
inline void event(std::vector<float>& trace, int k, float amplitude)
{
  trace[std::size_t(k - 1)] = amplitude / 2;
  trace[std::size_t(k)] = amplitude;
  trace[std::size_t(k + 1)] = amplitude / 2;
}

// Runs the point stage only, as run does before merging.
inline void findPoints(Kalvor::HuxLineTracker& t, const Kalvor::HuxLineInput& in,
                       vtkSmartPointer<vtkImageData> dip)
{
  int dims[3];
  in.seismic->GetDimensions(dims);
  t.setLine(in);
  t.setDip(dip);
  t.reset_traces(dims[1]);
  t.find_tracking_points(Kalvor::vec<int, 2>(0, dims[1]), dims[0], in.seismic->GetPointData()->GetScalars(),
                         dip->GetPointData()->GetScalars());
}

// The id of the link between two points, -1 when there is none.
inline int linkBetween(const Kalvor::HuxLineTracker& t, int a, int b)
{
  const auto& links = t.mergeLinks();
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i].pointA == a && links[i].pointB == b)
      return int(i);
  return -1;
}

// The point of a trace at a time, -1 when there is none.
inline int pointAt(const Kalvor::HuxLineTracker& t, int trace, float time)
{
  const auto& pts = t.points();
  for (std::size_t i = 0; i < pts.size(); ++i)
    if (pts[i].trace == trace && std::fabs(pts[i].time - time) < 1e-4f)
      return int(i);
  return -1;
}

// Pairs of neighbouring traces on which two horizons of one snap mode swap
// their order in time, over every pair of such horizons.
inline int sameKindCrossings(const Kalvor::HuxSlice& slice)
{
  std::map<int, std::map<int, std::vector<std::pair<int, double>>>> byTrace; // mode -> trace -> (horizon, time)
  for (int h = 0; h < slice.size(); ++h)
    for (const Kalvor::HuxPoint& p : slice.horizons()[h].points())
      byTrace[slice.horizons()[h].snapMode()][p.crossline()].emplace_back(h, p.time());
  int crossings = 0;
  for (const auto& [mode, traces] : byTrace)
    for (const auto& [trace, here] : traces) {
      const auto next = traces.find(trace + 1);
      if (next == traces.end())
        continue;
      std::map<int, double> there(next->second.begin(), next->second.end());
      for (std::size_t i = 0; i < here.size(); ++i)
        for (std::size_t j = i + 1; j < here.size(); ++j) {
          const auto a = there.find(here[i].first), b = there.find(here[j].first);
          if (a != there.end() && b != there.end() &&
              (here[i].second - here[j].second) * (a->second - b->second) <= 0.0)
            ++crossings;
        }
    }
  return crossings;
}

class RecordingMonitor : public Kalvor::HuxLineTrackerMonitor {
public:
  void setInfoMessage(const QString& text) override
  {
    std::lock_guard<std::mutex> lock(mutex);
    infos << text;
  }
  void setProgress(int percent, int type) override
  {
    std::lock_guard<std::mutex> lock(mutex);
    progress.push_back(percent);
    types.push_back(type);
  }
  void showWarning(const QString& title, const QString& text) override
  {
    warnings << (title + ": " + text);
  }
  std::mutex mutex;
  QStringList infos;
  QStringList warnings;
  std::vector<int> progress;
  std::vector<int> types;
};

inline Kalvor::HuxLineInput lineFromVolume(const Kalvor::SeismicVolumeData& v)
{
  Kalvor::HuxLineInput in;
  const int traces = v.nInlines() * v.nCrosslines();
  in.seismic = image(v.nSamples, traces, v.samples);
  in.x = v.x;
  in.y = v.y;
  in.firstSampleTime = v.firstSample;
  in.sampleInterval = unsigned(std::lround(v.sampleInterval * 1000.0));
  in.zMax = v.firstSample + v.sampleInterval * (v.nSamples - 1);
  return in;
}

// Raw big-endian float32 samples; empty when the file cannot be read.
inline std::vector<float> readBigEndianFloats(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<float> v(bytes.size() / 4);
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::uint32_t u = 0;
    for (int b = 0; b < 4; ++b)
      u = (u << 8) | std::uint8_t(bytes[4 * i + std::size_t(b)]);
    std::memcpy(&v[i], &u, 4);
  }
  return v;
}

} // namespace LineTrackerFixtures
