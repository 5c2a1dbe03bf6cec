#include "SegyImport.h"

#include "SegyFile.h"

#include <segyio/segy.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>

namespace Kalvor {

namespace {

struct TraceHeader {
  int first = 0;  // inline (cube) or line number
  int second = 0; // crossline (cube) or CDP
  double x = 0.0, y = 0.0;
  double delay = 0.0;
};

double applyScalar(std::int32_t value, std::int32_t scalar)
{
  if (scalar > 0)
    return double(value) * scalar;
  if (scalar < 0)
    return double(value) / -scalar;
  return value;
}

std::vector<TraceHeader> readHeaders(const SegyFile& f, int firstByte, int secondByte)
{
  std::vector<TraceHeader> out(static_cast<std::size_t>(f.traceCount()));
  char h[SEGY_TRACE_HEADER_SIZE];
  for (int t = 0; t < f.traceCount(); ++t) {
    f.readHeader(t, h);
    TraceHeader& th = out[static_cast<std::size_t>(t)];
    th.first = SegyFile::field(h, firstByte, f.path());
    th.second = SegyFile::field(h, secondByte, f.path());
    const std::int32_t scalar = SegyFile::field(h, SEGY_TR_SOURCE_GROUP_SCALAR, f.path());
    std::int32_t x = SegyFile::field(h, SEGY_TR_SOURCE_X, f.path());
    std::int32_t y = SegyFile::field(h, SEGY_TR_SOURCE_Y, f.path());
    if (x == 0 && y == 0) {
      x = SegyFile::field(h, SEGY_TR_CDP_X, f.path());
      y = SegyFile::field(h, SEGY_TR_CDP_Y, f.path());
    }
    th.x = applyScalar(x, scalar);
    th.y = applyScalar(y, scalar);
    th.delay = SegyFile::field(h, SEGY_TR_DELAY_REC_TIME, f.path());
  }
  return out;
}

// First, last and step of a set of line numbers that must lie on one lattice.
bool lattice(const std::set<int>& values, int range[3])
{
  range[0] = *values.begin();
  range[1] = *values.rbegin();
  int step = 0;
  for (auto it = std::next(values.begin()); it != values.end(); ++it)
    step = std::gcd(step, *it - *std::prev(it));
  range[2] = step == 0 ? 1 : step;
  return true;
}

// Least-squares fit of v = c0*a + c1*b + c2; a coefficient whose column does
// not vary (a single inline, a 2D line) is left 0.
void fitPlane(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& v, double c[3])
{
  double m[3][4] = {};
  for (std::size_t k = 0; k < v.size(); ++k) {
    const double row[3] = {a[k], b[k], 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j)
        m[i][j] += row[i] * row[j];
      m[i][3] += row[i] * v[k];
    }
  }
  bool used[3] = {false, false, false};
  int pivotOf[3] = {-1, -1, -1};
  for (int col = 0; col < 3; ++col) {
    int best = -1;
    for (int r = 0; r < 3; ++r)
      if (!used[r] && (best < 0 || std::fabs(m[r][col]) > std::fabs(m[best][col])))
        best = r;
    if (best < 0 || std::fabs(m[best][col]) < 1e-9 * (1.0 + std::fabs(m[2][2])))
      continue;
    used[best] = true;
    pivotOf[col] = best;
    for (int r = 0; r < 3; ++r) {
      if (r == best)
        continue;
      const double f = m[r][col] / m[best][col];
      for (int j = 0; j < 4; ++j)
        m[r][j] -= f * m[best][j];
    }
  }
  for (int col = 0; col < 3; ++col)
    c[col] = pivotOf[col] < 0 ? 0.0 : m[pivotOf[col]][3] / m[pivotOf[col]][col];
}

void fitTransforms(const std::vector<TraceHeader>& hs, const std::vector<double>& il, const std::vector<double>& xl,
                   SeismicVolumeData& out)
{
  std::vector<double> xs, ys;
  for (const TraceHeader& h : hs) {
    xs.push_back(h.x);
    ys.push_back(h.y);
  }
  fitPlane(il, xl, xs, out.transX);
  fitPlane(il, xl, ys, out.transY);
}

void startVolume(const SegyFile& f, const std::vector<TraceHeader>& hs, SeismicVolumeData& out)
{
  out.nSamples = f.sampleCount();
  out.sampleInterval = f.sampleInterval();
  out.firstSample = hs.empty() ? 0.0 : hs.front().delay;
}

} // namespace

SeismicVolumeData SegyImport::importCube(const std::string& path)
{
  dead_.clear();
  const SegyFile f(path);
  const std::vector<TraceHeader> hs = readHeaders(f, inlineByte_, crosslineByte_);
  std::set<int> inlines, crosslines;
  for (const TraceHeader& h : hs) {
    inlines.insert(h.first);
    crosslines.insert(h.second);
  }
  SeismicVolumeData out;
  startVolume(f, hs, out);
  lattice(inlines, out.inlineRange);
  lattice(crosslines, out.crosslineRange);
  const std::size_t nTraces = std::size_t(out.nInlines()) * std::size_t(out.nCrosslines());
  if (hs.size() > 1 && inlines.size() == 1 && crosslines.size() == 1)
    throw std::runtime_error("SEG-Y file " + path + ": geometry cannot be read (every trace has inline " +
                             std::to_string(out.inlineRange[0]) + " and crossline " +
                             std::to_string(out.crosslineRange[0]) + ")");
  if (nTraces > 16 * hs.size() + 1024)
    throw std::runtime_error("SEG-Y file " + path + ": geometry cannot be read (inline and crossline numbers "
                             "span far more traces than the file holds)");
  out.samples.assign(nTraces * std::size_t(out.nSamples), 0.0f);
  out.live.assign(nTraces, 0);
  std::vector<double> il, xl;
  for (std::size_t t = 0; t < hs.size(); ++t) {
    const std::size_t at = out.traceIndex(hs[t].first, hs[t].second);
    if (out.live[at])
      throw std::runtime_error("SEG-Y file " + path + ": geometry cannot be read (inline " +
                               std::to_string(hs[t].first) + ", crossline " + std::to_string(hs[t].second) +
                               " occurs twice)");
    out.live[at] = 1;
    f.readTrace(static_cast<int>(t), out.samples.data() + at * std::size_t(out.nSamples));
    il.push_back(hs[t].first);
    xl.push_back(hs[t].second);
  }
  fitTransforms(hs, il, xl, out);
  for (int i = out.inlineRange[0]; i <= out.inlineRange[1]; i += out.inlineRange[2])
    for (int c = out.crosslineRange[0]; c <= out.crosslineRange[1]; c += out.crosslineRange[2])
      if (!out.live[out.traceIndex(i, c)])
        dead_.emplace_back(i, c);
  return out;
}

SeismicVolumeData SegyImport::importLine(const std::string& path)
{
  cdps_.clear();
  const SegyFile f(path);
  const std::vector<TraceHeader> hs = readHeaders(f, lineByte_, cdpByte_);
  SeismicVolumeData out;
  startVolume(f, hs, out);
  const int n = f.traceCount();
  out.inlineRange[0] = out.inlineRange[1] = hs.front().first;
  out.crosslineRange[0] = 1;
  out.crosslineRange[1] = n;
  out.samples.resize(std::size_t(n) * std::size_t(out.nSamples));
  out.live.assign(std::size_t(n), 1);
  std::vector<double> il, xl;
  for (int t = 0; t < n; ++t) {
    const TraceHeader& h = hs[std::size_t(t)];
    f.readTrace(t, out.samples.data() + std::size_t(t) * std::size_t(out.nSamples));
    out.x.push_back(h.x);
    out.y.push_back(h.y);
    cdps_.push_back(h.second);
    il.push_back(out.inlineRange[0]);
    xl.push_back(t + 1);
  }
  fitTransforms(hs, il, xl, out);
  return out;
}

} // namespace Kalvor
