/*
 * Paints horizons as parabolic bumps along the time axis of 8-bit sections or bricks. The horizons
 * come from extrema looked up in the section itself, from poly data, from files holding such data,
 * or from the tracking of one brick. In each case a position is scaled by f to a centre, an extent
 * above and below is chosen, and bump hands the values to a small writer that checks bounds and
 * stores them. Values overwrite what is there, so the painting order decides where bumps overlap.
 */
#include "HuxExtremaPainting.h"

#include "HuxNumericHelpers.h"
#include "HuxVtkDownCast.h"

#include "HuxSeisLookup.h"
#include "VtkByteArray.h"

#include <vtkCellArray.h>
#include <vtkCharArray.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kalvor {

namespace {

// A bump's value at each written output sample.
template <class Write>
void bump(double x0, double D, double E, double P, bool peak, Write&& write)
{
  // Written as negations so that NaN is refused along with zero and negative extents or heights. A
  // centre that is not finite would give the loop no usable bounds.
  if (!(D > 0.0) || !(E > 0.0) || !(P > 0.0) || !std::isfinite(x0))
    return;
  // The parabola through (0, P), (-D, 0) and (E, 0), in its factored form so
  // that the centre gets exactly P.
  for (int g = static_cast<int>(x0 - D); x0 + E + 1.0 > g; ++g) {
    // The loop may start or end just outside the bump, and v > 0 drops those samples. With D = E =
    // 2.5 and P = 100, the centre gets 100, one sample away 84, two away 36 and three away
    // nothing.
    const double x = g - x0;
    const double v = P * (1.0 + x / D) * (1.0 - x / E);
    // With unequal extents the parabola's top lies off the centre and rises above P, so it is cut
    // to P. For D = 4.5, E = 2.5 and P = 100, the sample at x = -1 would be about 108.9 and
    // becomes 100.
    if (v > 0.0)
      write(g, peak ? std::min(P, v) : std::max(-P, -v));
  }
}

// Extents above (D) and below (E) of the point at position u with neighbours t (previous) and l (next).
void extents(double u, double t, double l, double width, double& D, double& E)
{
  // Half the gap to each neighbour is added to half the width so that bumps on steep horizons
  // reach towards those of the next traces. For width 5 and positions 10, 14, 16 the middle point
  // gets D = 2.5 + 2 = 4.5 and E = 2.5 + 1 = 3.5.
  const double v = std::abs(u - t) / 2.0, w = std::abs(u - l) / 2.0;
  const double q = v >= w ? v : w;
  const double a = width / 2.0;
  // A point deeper than both neighbours grows only upwards, by the larger half gap; one shallower
  // than both grows only downwards.
  if (u > t && u > l) {
    D = a + q;
    E = a;
  } else if (u < t && u < l) {
    D = a;
    E = a + q;
  } else if (u > t) {
    D = a + v;
    E = a + w;
  } else {
    D = a + w;
    E = a + v;
  }
}

// Creates the zeroed image that the painters write into. Negative sizes become 0.
vtkSmartPointer<vtkImageData> newOutput(int samples, int traces)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(std::max(samples, 0), std::max(traces, 0), 1);
  auto scalars = vtkSmartPointer<vtkCharArray>::New();
  scalars->SetNumberOfComponents(1);
  scalars->SetNumberOfTuples(static_cast<vtkIdType>(std::max(samples, 0)) * std::max(traces, 0));
  std::fill_n(scalars->GetPointer(0), scalars->GetNumberOfTuples(), char(0));
  image->GetPointData()->SetScalars(scalars);
  // The image keeps its scalar type and component count in its information as well as in the
  // array, so both have to agree.
  image->SetScalarType(VTK_CHAR, image->GetInformation());
  image->SetNumberOfScalarComponents(1, image->GetInformation());
  return image;
}

// Works only for images whose scalars are a vtkCharArray, as newOutput makes them; another type
// would end in a null dereference.
char* outputSamples(vtkImageData* image)
{
  return vtkCharArray::SafeDownCast(image->GetPointData()->GetScalars())->GetPointer(0);
}

// Stored by truncation toward zero.
char toSample(double value) { return static_cast<char>(static_cast<int>(value)); }

struct SectionSize {
  int samples = 0;
  int traces = 0;
};

SectionSize sizeOf(vtkImageData* section)
{
  int dims[3];
  section->GetDimensions(dims);
  return {dims[0], dims[1]};
}

// How the pick painters turn a point's height into the written value.
struct Heights {
  bool amplitudes = false; // height = |scalar|
  // When set, values from -Dm to Dm are mapped linearly to -126 to 126.
  bool scale = false;
  // Largest absolute amplitude of the input section.
  double Dm = 0.0;
  // Output units per amplitude unit, 126 / Dm.
  double k = 1.0;
};

// The horizon lines of a poly data painted into the image (traces of c samples).
void paintLines(vtkPolyData* lines, bool troughs, const Heights& heights, char* out, int c, int traces, double width,
                double f, double timeOrigin, double timeStep, int firstTrace, int traceStep)
{
  if (!lines || !lines->GetLines() || lines->GetNumberOfPoints() == 0)
    return;
  vtkPointData* pd = lines->GetPointData();
  // Without either array, the point's place in its line serves as the trace number.
  vtkDataArray* traceNo = pd->GetArray("TraceNo");
  if (!traceNo)
    traceNo = pd->GetArray("SP");
  vtkDataArray* scalars = pd->GetScalars();
  if (traceStep == 0)
    traceStep = 1;
  vtkCellArray* cells = lines->GetLines();
  auto ids = vtkSmartPointer<vtkIdList>::New();
  cells->InitTraversal();
  while (cells->GetNextCell(ids)) {
    const vtkIdType n = ids->GetNumberOfIds();
    if (n == 0)
      continue;
    // Positions in input samples are worked out for the whole line first, because the extents of a
    // point need the one after it. A time of 120 with origin 100 and step 4 gives 5.
    std::vector<double> u(static_cast<std::size_t>(n));
    for (vtkIdType i = 0; i < n; ++i)
      u[static_cast<std::size_t>(i)] = (lines->GetPoint(ids->GetId(i))[2] - timeOrigin) / timeStep;
    for (vtkIdType i = 0; i < n; ++i) {
      const vtkIdType id = ids->GetId(i);
      const double ui = u[static_cast<std::size_t>(i)];
      // At the ends of a line the missing neighbour is replaced by the point itself, so its gap is
      // 0.
      const double t = i > 0 ? u[static_cast<std::size_t>(i - 1)] : ui;
      const double l = i + 1 < n ? u[static_cast<std::size_t>(i + 1)] : ui;
      double D = 0.0, E = 0.0;
      extents(ui, t, l, width, D, E);
      const double scalar = scalars ? scalars->GetTuple1(id) : 0.0;
      // The fixed height is 100, or 126 for a pick whose sign contradicts its polarity, such as a
      // trough with a positive scalar. A height of 0 from an amplitude paints nothing.
      double P = 100.0;
      if (heights.amplitudes)
        P = std::abs(scalar);
      else if ((troughs && scalar > 0.0) || (!troughs && scalar < 0.0))
        P = 126.0;
      const int traceValue = traceNo ? static_cast<int>(traceNo->GetTuple1(id)) : static_cast<int>(i);
      // With firstTrace 100 and traceStep 2, trace number 106 lands in column 3.
      const int trace = (traceValue - firstTrace) / traceStep;
      // Checked after the extents, so a point outside the image still shapes the bumps of its
      // neighbours.
      if (trace < 0 || trace >= traces)
        continue;
      char* column = out + static_cast<std::size_t>(trace) * c;
      bump(ui * f, D, E, P, !troughs, [&](int g, double value) {
        if (g < 0 || g >= c)
          return;
        // Both branches give the same mapping. With Dm = 1000, k is 0.126, so 500 becomes 63, -500
        // becomes -63 and 0 stays 0, level with the background.
        if (heights.scale)
          value = troughs ? (heights.Dm + value) * heights.k - 126.0 : (value + heights.Dm) * heights.k - 126.0;
        value = troughs ? std::max(value, -126.0) : std::min(value, 126.0);
        column[g] = toSample(value);
      });
    }
  }
}

// Returns null for a closed or empty file, which paintLines then skips.
vtkSmartPointer<vtkPolyData> readLines(QFileDevice& file)
{
  if (!file.isOpen())
    return nullptr;
  // The caller may have left the file position anywhere, for instance at the end after writing.
  file.seek(0);
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty())
    return nullptr;
  vtkSmartPointer<vtkDataSet> data = QByteArrayToVTKDataSet(bytes);
  return vtkSmartPointer<vtkPolyData>(vtkDownCast<vtkPolyData>(data));
}

// The section supplies the image size and, for amplitudes, the value range; its samples are not
// copied. Peaks are painted last and win where they overlap troughs.
vtkSmartPointer<vtkImageData> paintFiles(vtkSmartPointer<vtkImageData> section, QFileDevice& troughs,
                                         QFileDevice& peaks, double width, double f, double timeOrigin,
                                         double timeStep, int firstTrace, int traceStep, bool amplitudes)
{
  vtkImageData* in = vtkDownCast<vtkImageData>(section);
  const SectionSize size = sizeOf(in);
  const int c = extremaOutputSamples(size.samples, f);
  auto out = newOutput(c, size.traces);
  Heights heights;
  if (amplitudes) {
    heights.amplitudes = true;
    double range[2] = {0.0, 0.0};
    if (vtkDataArray* s = in->GetPointData()->GetScalars())
      s->GetRange(range, 0);
    heights.Dm = std::max(std::abs(range[0]), std::abs(range[1]));
    if (heights.Dm > 0.0 && std::isfinite(heights.Dm)) {
      heights.k = 252.0 / (2.0 * heights.Dm);
      // 8-bit input with amplitudes up to 126 is written unchanged. A range reaching -128 gives k
      // of about 0.98 and is scaled to fit, and input of another type is scaled even if it is
      // small.
      heights.scale = heights.k < 1.0 || in->GetScalarType() != VTK_CHAR;
    } else {
      // Nothing to scale by: the horizons get their fixed heights.
      heights.amplitudes = false;
    }
  }
  const vtkSmartPointer<vtkPolyData> t = readLines(troughs);
  const vtkSmartPointer<vtkPolyData> p = readLines(peaks);
  paintLines(t, true, heights, outputSamples(out), c, size.traces, width, f, timeOrigin, timeStep, firstTrace, traceStep);
  paintLines(p, false, heights, outputSamples(out), c, size.traces, width, f, timeOrigin, timeStep, firstTrace, traceStep);
  return out;
}

// Shared by both brick painters. Only core samples are written; the border of the output bricks
// keeps what the caller put there.
void paintBricks(bool troughs, bool amplitudes, bool scale, const HuxBrickTracking& tracking, double width,
                 const int inlineRange[3], const int crosslineRange[3], const double timeRange[3],
                 const float amplitudeRange[2], int m, int o, const unsigned position[3],
                 std::vector<HuxOutputBrick>& bricks)
{
  const int f = static_cast<int>(bricks.size());
  // Core size of a brick, the stride between neighbouring bricks: m = 64 and o = 2 give 60.
  const int H = m - 2 * o;
  if (f <= 0 || H <= 0)
    return;
  double Dm = std::max(std::abs(double(amplitudeRange[0])), std::abs(double(amplitudeRange[1])));
  double k = 1.0;
  if (amplitudes) {
    if (Dm > 0.0 && std::isfinite(Dm)) {
      k = 252.0 / (2.0 * Dm);
      // Scaling is forced when the amplitudes exceed 126, even if the caller did not ask for it.
      scale = scale || k < 1.0;
    } else {
      // Without a usable range the horizons fall back to the fixed heights.
      amplitudes = false;
    }
  }
  // A step of 0, as a range with a single line may have, would divide by zero below.
  const int ilStep = inlineRange[2] == 0 ? 1 : inlineRange[2];
  const int xlStep = crosslineRange[2] == 0 ? 1 : crosslineRange[2];
  QList<HuxHorizon> horizons;
  tracking.horizons(horizons);
  for (const HuxHorizon& h : horizons) {
    const auto& points = h.points();
    const int n = points.size();
    if (n == 0)
      continue;
    // These positions count input samples from the start of the whole cube, not of the brick.
    std::vector<double> u(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
      u[static_cast<std::size_t>(i)] = (points[i].time() - timeRange[0]) / timeRange[2];
    for (int i = 0; i < n; ++i) {
      const HuxPoint& pt = points[i];
      const double ui = u[static_cast<std::size_t>(i)];
      double D = 0.0, E = 0.0;
      extents(ui, i > 0 ? u[static_cast<std::size_t>(i - 1)] : ui, i + 1 < n ? u[static_cast<std::size_t>(i + 1)] : ui,
              width, D, E);
      const float amp = pt.amplitude();
      double P = 100.0;
      if (amplitudes)
        P = std::abs(double(amp));
      else if ((troughs && amp > 0.0f) || (!troughs && amp < 0.0f))
        P = 126.0;
      // Turns a line number into an index within this brick's core. With H = 60 and brick position
      // 2, cube index 130 becomes 10; points outside the core are skipped.
      const int crosslineIndex = (pt.crossline() - crosslineRange[0]) / xlStep - H * int(position[1]);
      const int inlineIndex = (pt.iline() - inlineRange[0]) / ilStep - H * int(position[2]);
      if (crosslineIndex < 0 || crosslineIndex >= H || inlineIndex < 0 || inlineIndex >= H)
        continue;
      bump(f * ui, D, E, P, !troughs, [&](int B, double value) {
        // Counts output samples from the start of this input brick's share; parts of a bump beyond
        // its f * H samples are cut off.
        const int M = B - H * int(position[0]) * f;
        if (M < 0 || M >= f * H)
          return;
        if (amplitudes) {
          if (scale)
            value = (value + Dm) * k - 126.0;
          value = std::clamp(value, -126.0, 126.0);
        }
        HuxOutputBrick& brick = bricks[static_cast<std::size_t>(M / H)];
        // With f = 2, H = 60 and time position 3, output sample 435 gives M = 75: brick 1, core
        // sample 15. For m = 64, o = 2, inline index 0 and crossline index 10 that is (2 * 64 +
        // 12) * 64 + 17 = 8977.
        const std::size_t at = (static_cast<std::size_t>(inlineIndex + o) * m + crosslineIndex + o) * m + (M % H) + o;
        if (at < brick.samples.size())
          brick.samples[at] = static_cast<std::int8_t>(static_cast<int>(value));
      });
    }
  }
}

} // namespace

// Each gap between input samples gains f - 1 new ones and none follow the last: 5 samples with f =
// 3 give 13.
int extremaOutputSamples(int n, double f)
{
  if (n <= 0)
    return 0;
  return std::max(0, static_cast<int>(n * f - (f - 1.0)));
}

// Finds the extrema of each trace on its own, so no neighbouring traces widen the bumps and both
// extents are half the width. Troughs are painted after peaks here and win where they overlap.
vtkSmartPointer<vtkImageData> paintExtremaFromSection(vtkSmartPointer<vtkImageData> section, double width, double f)
{
  vtkImageData* in = vtkDownCast<vtkImageData>(section);
  const SectionSize size = sizeOf(in);
  const int n = size.samples, T = size.traces;
  std::vector<float> samples(static_cast<std::size_t>(n) * T, 0.0f);
  if (vtkDataArray* s = in->GetPointData()->GetScalars()) {
    // The smaller count guards both buffers; samples without a source value stay 0.
    const vtkIdType count = std::min<vtkIdType>(s->GetNumberOfTuples(), static_cast<vtkIdType>(samples.size()));
    // Single-component float data is copied as a block; other types are converted value by value.
    if (s->GetDataType() == VTK_FLOAT && s->GetNumberOfComponents() == 1)
      std::copy_n(static_cast<const float*>(s->GetVoidPointer(0)), count, samples.begin());
    else
      for (vtkIdType i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<float>(s->GetTuple1(i));
  }
  HuxSeisLookup lookup;
  // Only the peaks and troughs are painted.
  lookup.setAmpGrid(samples, n, T, std::max(n, 1), HuxUndefinedThreshold, -HuxUndefinedThreshold,
                    HuxSeisLookup::familyBit(HuxSeisLookup::Maxima) | HuxSeisLookup::familyBit(HuxSeisLookup::Minima));
  const int c = extremaOutputSamples(n, f);
  auto out = newOutput(c, T);
  char* o = outputSamples(out);
  const double a = width / 2.0;
  for (int j = 0; j < T; ++j) {
    char* column = o + static_cast<std::size_t>(j) * c;
    auto write = [&](int g, double value) {
      if (g >= 0 && g < c)
        column[g] = toSample(value);
    };
    for (int k = 0; k < lookup.getNumberOfMaxPoints(j); ++k)
      bump(lookup.getMaxPoint(j, k).first * f, a, a, 100.0, true, write);
    for (int k = 0; k < lookup.getNumberOfMinPoints(j); ++k)
      bump(lookup.getMinPoint(j, k).first * f, a, a, 100.0, false, write);
  }
  return out;
}

// The section is used for its size only. Default Heights select the fixed heights, so point
// scalars matter by their sign alone.
vtkSmartPointer<vtkImageData> paintExtremaFromPicks(vtkSmartPointer<vtkImageData> section,
                                                    vtkSmartPointer<vtkPolyData> troughs,
                                                    vtkSmartPointer<vtkPolyData> peaks, double width, double f,
                                                    double timeOrigin, double timeStep, int firstTrace, int traceStep)
{
  vtkImageData* in = vtkDownCast<vtkImageData>(section);
  const SectionSize size = sizeOf(in);
  const int c = extremaOutputSamples(size.samples, f);
  auto out = newOutput(c, size.traces);
  const Heights plain;
  paintLines(troughs, true, plain, outputSamples(out), c, size.traces, width, f, timeOrigin, timeStep, firstTrace, traceStep);
  paintLines(peaks, false, plain, outputSamples(out), c, size.traces, width, f, timeOrigin, timeStep, firstTrace, traceStep);
  return out;
}

vtkSmartPointer<vtkImageData> paintExtremaFromTrackingFiles(vtkSmartPointer<vtkImageData> section, QFileDevice& troughs,
                                                            QFileDevice& peaks, double width, double f,
                                                            double timeOrigin, double timeStep, int firstTrace,
                                                            int traceStep)
{
  return paintFiles(std::move(section), troughs, peaks, width, f, timeOrigin, timeStep, firstTrace, traceStep, false);
}

vtkSmartPointer<vtkImageData> paintAmplitudesFromTrackingFiles(vtkSmartPointer<vtkImageData> section,
                                                               QFileDevice& troughs, QFileDevice& peaks, double width,
                                                               double f, double timeOrigin, double timeStep,
                                                               int firstTrace, int traceStep)
{
  return paintFiles(std::move(section), troughs, peaks, width, f, timeOrigin, timeStep, firstTrace, traceStep, true);
}

void paintExtremaIntoBricks(bool troughs, const HuxBrickTracking& tracking, double width, const int inlineRange[3],
                            const int crosslineRange[3], const double timeRange[3], const float amplitudeRange[2],
                            int m, int o, const unsigned brickPosition[3], std::vector<HuxOutputBrick>& bricks)
{
  // With amplitudes off, the heights are fixed and amplitudeRange has no influence on the result.
  paintBricks(troughs, false, false, tracking, width, inlineRange, crosslineRange, timeRange, amplitudeRange, m, o,
              brickPosition, bricks);
}

void paintAmplitudesIntoBricks(bool troughs, bool scale, const HuxBrickTracking& tracking, double width,
                               const int inlineRange[3], const int crosslineRange[3], const double timeRange[3],
                               const float amplitudeRange[2], int m, int o, const unsigned brickPosition[3],
                               std::vector<HuxOutputBrick>& bricks)
{
  // The scale flag is a minimum request: paintBricks also scales when the range exceeds 126.
  paintBricks(troughs, true, scale, tracking, width, inlineRange, crosslineRange, timeRange, amplitudeRange, m, o,
              brickPosition, bricks);
}

} // namespace Kalvor
