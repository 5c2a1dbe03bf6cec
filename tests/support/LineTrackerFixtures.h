#pragma once
// Small 2D lines for the line tracker tests: sections built trace by trace,
// a recording monitor, and conversions of imported or generated lines.

#include "tracking/HuxLineInput.h"
#include "tracking/HuxLineTracker.h"
#include "tracking/HuxLineTrackerMonitor.h"
#include "SeismicVolumeData.h"

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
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
