/*
 * Turns a SEG-Y file into a SeismicVolumeData, either as a cube or as a 2D line. Both imports read
 * every trace header first, derive the grid from them, then read the samples straight into their
 * place in the volume and fit the transform from line numbers to world coordinates. A cube's grid
 * comes from the line numbers found in the headers, while a 2D line is numbered by file order. The
 * lists of dead traces and CDP numbers stay in the importer until the next import of the same
 * kind.
 */
#include "SegyImport.h"

#include "SegyFile.h"

#include <segyio/segy.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>

namespace Kalvor {

namespace {

// What an import keeps of each trace header, in file order, so that the index of an entry is also
// the trace index for readTrace.
struct TraceHeader {
  int first = 0;  // inline (cube) or line number
  int second = 0; // crossline (cube) or CDP
  // World position with the coordinate scalar already applied.
  double x = 0.0, y = 0.0;
  double delay = 0.0;
};

// A positive scalar multiplies, a negative one divides and zero leaves the value alone: 12345678
// with scalar -100 becomes 123456.78. The division is done in double to keep the decimals.
double applyScalar(std::int32_t value, std::int32_t scalar)
{
  if (scalar > 0)
    return double(value) * scalar;
  if (scalar < 0)
    return double(value) / -scalar;
  return value;
}

[[noreturn]] void geometryFails(const std::string& path, const std::string& why)
{
  throw std::runtime_error("SEG-Y file " + path + ": geometry cannot be read (" + why + ")");
}

std::string linePair(int inlineNo, int crosslineNo)
{
  return "inline " + std::to_string(inlineNo) + ", crossline " + std::to_string(crosslineNo);
}

// A cube's traces each have their own (inline, crossline): two neighbours
// with the same pair (an empty or sparse file reads as zeros throughout)
// refuse the file at once instead of after every header.
std::vector<TraceHeader> readHeaders(const SegyFile& f, int firstByte, int secondByte, bool distinctNeighbours)
{
  std::vector<TraceHeader> out;
  char h[SEGY_TRACE_HEADER_SIZE];
  for (int t = 0; t < f.traceCount(); ++t) {
    // One read per trace serves all the fields taken below.
    f.readHeader(t, h);
    TraceHeader th;
    th.first = SegyFile::field(h, firstByte, f.path());
    th.second = SegyFile::field(h, secondByte, f.path());
    const std::int32_t scalar = SegyFile::field(h, SEGY_TR_SOURCE_GROUP_SCALAR, f.path());
    std::int32_t x = SegyFile::field(h, SEGY_TR_SOURCE_X, f.path());
    std::int32_t y = SegyFile::field(h, SEGY_TR_SOURCE_Y, f.path());
    // A source position of exactly (0, 0) counts as not filled in, and the CDP position is used in
    // its place. If just one of the two is zero, the source position stands.
    if (x == 0 && y == 0) {
      x = SegyFile::field(h, SEGY_TR_CDP_X, f.path());
      y = SegyFile::field(h, SEGY_TR_CDP_Y, f.path());
    }
    th.x = applyScalar(x, scalar);
    th.y = applyScalar(y, scalar);
    th.delay = SegyFile::field(h, SEGY_TR_DELAY_REC_TIME, f.path());
    // The message counts traces from 1, so the current trace is t + 1 and its predecessor t. Equal
    // pairs further apart pass here and are caught by importCube when their cell is already taken.
    if (distinctNeighbours && !out.empty() && out.back().first == th.first && out.back().second == th.second)
      geometryFails(f.path(), linePair(th.first, th.second) + " occurs twice: traces " + std::to_string(t) +
                                  " and " + std::to_string(t + 1));
    out.push_back(th);
  }
  return out;
}

// First, last and step of a set of line numbers that must lie on one lattice.
// Differences are taken in 64 bits; a span no int can hold forms no grid
// that the volume could index.
void lattice(const std::set<int>& values, const char* what, const std::string& path, int range[3])
{
  // The set is sorted, so its ends are the lowest and highest number. It must not be empty, which
  // holds because SegyFile refuses a file without traces.
  const long long first = *values.begin(), last = *values.rbegin();
  // At most INT_MAX - 1 apart, so that the line count fits an int too.
  if (last - first >= INT_MAX)
    geometryFails(path, std::string(what) + " numbers " + std::to_string(first) + " to " + std::to_string(last) +
                            " are " + std::to_string(last - first) + " apart; a grid takes at most " +
                            std::to_string(INT_MAX - 1));
  long long step = 0;
  for (auto it = std::next(values.begin()); it != values.end(); ++it)
    step = std::gcd(step, static_cast<long long>(*it) - *std::prev(it));
  range[0] = int(first);
  range[1] = int(last);
  range[2] = step == 0 ? 1 : int(step);
}

// Index of a trace in the volume, checked against its grid.
std::size_t cellOf(const SeismicVolumeData& v, long long inlineNo, long long crosslineNo, const std::string& path)
{
  // On inlines from 100 by 2 and 50 crosslines from 1 by 1, inline 104 and crossline 3 give 2 * 50
  // + 2 = 102. The sign is tested separately because a negative multiple of the step also has
  // remainder 0.
  const long long i = inlineNo - v.inlineRange[0], c = crosslineNo - v.crosslineRange[0];
  if (i < 0 || c < 0 || i % v.inlineRange[2] != 0 || c % v.crosslineRange[2] != 0 ||
      i / v.inlineRange[2] >= v.nInlines() || c / v.crosslineRange[2] >= v.nCrosslines())
    geometryFails(path, linePair(int(inlineNo), int(crosslineNo)) + " lies off the grid");
  return std::size_t(i / v.inlineRange[2]) * std::size_t(v.nCrosslines()) + std::size_t(c / v.crosslineRange[2]);
}

// Least-squares fit of v = c0*a + c1*b + c2; a coefficient whose column does
// not vary (a single inline, a 2D line) is left 0.
void fitPlane(const std::vector<double>& a, const std::vector<double>& b, const std::vector<double>& v, double c[3])
{
  // Normal equations of the fit: the first three columns hold the sums of products of a, b and 1,
  // the fourth the sums with v.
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
    // Takes the largest entry among the rows not yet used as a pivot, which keeps the rounding
    // error of the division small.
    int best = -1;
    for (int r = 0; r < 3; ++r)
      if (!used[r] && (best < 0 || std::fabs(m[r][col]) > std::fabs(m[best][col])))
        best = r;
    // The limit grows with the size of the sums. A column that the earlier pivots already account
    // for has nothing but rounding noise left here and gets no pivot, so its coefficient becomes 0
    // and not a quotient of noise.
    if (best < 0 || std::fabs(m[best][col]) < 1e-9 * (1.0 + std::fabs(m[2][2])))
      continue;
    used[best] = true;
    pivotOf[col] = best;
    // Clears the column in every other row, above and below, so the coefficients can be read off
    // without back substitution.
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

// The lists il and xl must have one entry per header, in the same order. World x and y are fitted
// independently.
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
  // The first trace's delay becomes the start time of the whole volume.
  out.firstSample = hs.empty() ? 0.0 : hs.front().delay;
}

} // namespace

SeismicVolumeData SegyImport::importCube(const std::string& path)
{
  // Cleared before anything can throw, so a failed import does not leave the list of the previous
  // file.
  dead_.clear();
  const SegyFile f(path);
  const std::vector<TraceHeader> hs = readHeaders(f, inlineByte_, crosslineByte_, true);
  std::set<int> inlines, crosslines;
  for (const TraceHeader& h : hs) {
    inlines.insert(h.first);
    crosslines.insert(h.second);
  }
  SeismicVolumeData out;
  startVolume(f, hs, out);
  // The ranges must be set before nInlines, nCrosslines and cellOf are used, since all three work
  // from them.
  lattice(inlines, "inline", path, out.inlineRange);
  lattice(crosslines, "crossline", path, out.crosslineRange);
  const std::size_t nTraces = std::size_t(out.nInlines()) * std::size_t(out.nCrosslines());
  if (hs.size() > 1 && inlines.size() == 1 && crosslines.size() == 1)
    geometryFails(path, "every trace has inline " + std::to_string(out.inlineRange[0]) + " and crossline " +
                            std::to_string(out.crosslineRange[0]));
  // Bounds the memory before it is allocated, as one stray line number can stretch the grid
  // enormously. A file of 100 traces may fill a grid of at most 16 * 100 + 1024 = 2624 cells.
  if (nTraces > 16 * hs.size() + 1024)
    geometryFails(path, "inline and crossline numbers span far more traces than the file holds");
  // Every cell starts as a dead trace of zeros, and the loop below overwrites those the file
  // provides.
  out.samples.assign(nTraces * std::size_t(out.nSamples), 0.0f);
  out.live.assign(nTraces, 0);
  std::vector<double> il, xl;
  for (std::size_t t = 0; t < hs.size(); ++t) {
    const std::size_t at = cellOf(out, hs[t].first, hs[t].second, path);
    if (out.live[at])
      geometryFails(path, linePair(hs[t].first, hs[t].second) + " occurs twice");
    out.live[at] = 1;
    f.readTrace(static_cast<int>(t), out.samples.data() + at * std::size_t(out.nSamples));
    il.push_back(hs[t].first);
    xl.push_back(hs[t].second);
  }
  fitTransforms(hs, il, xl, out);
  // By index: stepping the line numbers themselves could pass INT_MAX.
  for (int i = 0; i < out.nInlines(); ++i)
    for (int c = 0; c < out.nCrosslines(); ++c)
      if (!out.live[std::size_t(i) * std::size_t(out.nCrosslines()) + std::size_t(c)])
        dead_.emplace_back(int(out.inlineRange[0] + static_cast<long long>(i) * out.inlineRange[2]),
                           int(out.crosslineRange[0] + static_cast<long long>(c) * out.crosslineRange[2]));
  return out;
}

SeismicVolumeData SegyImport::importLine(const std::string& path)
{
  cdps_.clear();
  const SegyFile f(path);
  // Neighbours may share line and CDP numbers here, because traces are placed by file order and
  // not by these words.
  const std::vector<TraceHeader> hs = readHeaders(f, lineByte_, cdpByte_, false);
  SeismicVolumeData out;
  startVolume(f, hs, out);
  const int n = f.traceCount();
  // The first trace's line number stands for the whole line.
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
    // The CDP numbers are kept beside the volume, whose crosslines are the trace numbers 1 to n.
    cdps_.push_back(h.second);
    il.push_back(out.inlineRange[0]);
    // Matches the crossline range above, so the transform takes trace numbers counted from 1.
    xl.push_back(t + 1);
  }
  fitTransforms(hs, il, xl, out);
  return out;
}

} // namespace Kalvor
