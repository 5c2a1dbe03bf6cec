/*
 * Cuts a plane out of one brick and returns it as a VTK image. Both cuts check the brick against
 * the grid, place the image with AxisFrame, list the brick offsets of the wanted samples in image
 * order and copy them in one pass. The geometry is thus the same for 8-bit and float samples, and
 * the sample type matters just when the array is made and filled.
 */
#include "BrickSlices.h"

#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkSignedCharArray.h>

#include <algorithm>
#include <vector>

namespace Kalvor {

namespace {

// First value and step of each axis (time, crossline, inline).
struct AxisFrame {
  double first[3] = {0.0, 0.0, 0.0};
  double step[3] = {1.0, 1.0, 1.0};
  double origin[3] = {0.0, 0.0, 0.0}; // coordinate of brick-local index 0

  // Elements 0 and 2 of a range are its first value and step; element 1 is not read. A null range
  // leaves first 0 and step 1, which makes coordinates grid indices.
  AxisFrame(const vec<unsigned int, 3>& pos, const Info3DGrid& g, const int il[3], const int xl[3],
            const double t[3])
  {
    if (t) {
      first[0] = t[0];
      step[0] = t[2];
    }
    if (xl) {
      first[1] = xl[0];
      step[1] = xl[2];
    }
    if (il) {
      first[2] = il[0];
      step[2] = il[2];
    }
    // Worked in double because position 0 gives a negative grid index, which unsigned arithmetic
    // would wrap. With core 60, border 2, position 1, first 100 and step 2 the origin is 100 + 58
    // * 2 = 216, and local index 2, the first own line, lies at 220.
    for (int a = 0; a < 3; ++a)
      origin[a] = first[a] + (static_cast<double>(pos[a]) * g.core() - g.border) * step[a];
  }
  double at(int axis, unsigned int l) const { return origin[axis] + l * step[axis]; }
};

// The byte count must match exactly, because the copy later reads through raw pointers without
// bounds checks.
bool usable(const Brick* brick, const Info3DGrid* grid)
{
  return brick && grid && !brick->undefined && brick->brickSize == grid->brickSize &&
         brick->data.size() == grid->brickSamples() * grid->sampleBytes();
}

// The array class chosen here must agree with the casts in copySamples, which tests the same
// sampleType.
vtkSmartPointer<vtkDataArray> scalarsFor(const Brick& brick, vtkIdType n)
{
  vtkSmartPointer<vtkDataArray> a;
  if (brick.sampleType == Info3DGrid::SAMPLE_INT8)
    a = vtkSmartPointer<vtkSignedCharArray>::New();
  else
    a = vtkSmartPointer<vtkFloatArray>::New();
  a->SetName("amplitude");
  a->SetNumberOfTuples(n);
  return a;
}

// Copies brick samples into the image scalars through typed pointers; the
// per-tuple setters cost more than the copy itself.
template <typename T>
void copyCells(const T* from, T* to, const std::vector<std::size_t>& sourceIndex)
{
  for (std::size_t k = 0; k < sourceIndex.size(); ++k)
    to[k] = from[sourceIndex[k]];
}

void copySamples(const Brick& brick, vtkDataArray* to, const std::vector<std::size_t>& sourceIndex)
{
  if (brick.sampleType == Info3DGrid::SAMPLE_INT8)
    copyCells(brick.int8s(), static_cast<vtkSignedCharArray*>(to)->GetPointer(0), sourceIndex);
  else
    copyCells(brick.floats(), static_cast<vtkFloatArray*>(to)->GetPointer(0), sourceIndex);
}

} // namespace

vtkSmartPointer<vtkImageData> extract_slice(const Brick* brick, const vec<unsigned int, 3>& position,
                                            const Info3DGrid* grid, const int inlineRange[3],
                                            const int crosslineRange[3], const double timeRange[3],
                                            int sliceDim, unsigned int index, int dimA, int dimB)
{
  if (!usable(brick, grid))
    return nullptr;
  const unsigned int B = grid->brickSize;
  const auto validDim = [](int d) { return d >= 0 && d <= 2; };
  // The three dimensions must differ, so that together they fill all of l below.
  if (!validDim(sliceDim) || !validDim(dimA) || !validDim(dimB) || sliceDim == dimA || sliceDim == dimB ||
      dimA == dimB || grid->border + index >= B)
    return nullptr;
  const AxisFrame frame(position, *grid, inlineRange, crosslineRange, timeRange);
  const unsigned int local = grid->border + index;

  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(static_cast<int>(B), static_cast<int>(B), 1);
  // The third origin puts the plane at its place along sliceDim; that axis has one layer, so its
  // spacing has no effect on the points.
  image->SetOrigin(frame.origin[dimA], frame.origin[dimB], frame.at(sliceDim, local));
  image->SetSpacing(frame.step[dimA], frame.step[dimB], 1.0);
  vtkSmartPointer<vtkDataArray> scalars = scalarsFor(*brick, static_cast<vtkIdType>(B) * B);
  std::vector<std::size_t> source(static_cast<std::size_t>(B) * B);
  unsigned int l[3];
  l[sliceDim] = local;
  std::size_t at = 0;
  // The dimA index runs fastest, as VTK stores image axis 0.
  for (unsigned int b = 0; b < B; ++b)
    for (unsigned int a = 0; a < B; ++a) {
      l[dimA] = a;
      l[dimB] = b;
      source[at++] = brick->index(l[0], l[1], l[2]);
    }
  copySamples(*brick, scalars, source);
  image->GetPointData()->SetScalars(scalars);
  return image;
}

vtkSmartPointer<vtkImageData> extract_diag_slice(const Brick* brick, const vec<unsigned int, 3>& position,
                                                 const Info3DGrid* grid, const int inlineRange[3],
                                                 const int crosslineRange[3], const double timeRange[3],
                                                 bool inlineDiagonal, unsigned int index)
{
  if (!usable(brick, grid))
    return nullptr;
  const int B = static_cast<int>(grid->brickSize);
  const int d = static_cast<int>(index);
  // A square of B by B cells has 2B - 1 diagonals in either direction, so 2B - 2 is the last
  // index.
  if (d > 2 * B - 2)
    return nullptr;
  // The cells of the diagonal, by rising inline i; c follows from i.
  const int shift = d - (B - 1);
  // The limits keep both i and c within 0 .. B-1. For B = 4 and index 5 the shift is 2 and i runs
  // from 2 to 3 in both cases: c is 0, 1 on the inline diagonal and 3, 2 on the crossline
  // diagonal. For index 1, i runs from 0 to 1, with c 2, 3 and 1, 0.
  const int i0 = inlineDiagonal ? std::max(0, shift) : std::max(0, d - (B - 1));
  const int i1 = inlineDiagonal ? std::min(B - 1, B - 1 + shift) : std::min(B - 1, d);
  const auto crosslineOf = [&](int i) { return inlineDiagonal ? i - shift : d - i; };
  const int n = i1 - i0 + 1;
  const AxisFrame frame(position, *grid, inlineRange, crosslineRange, timeRange);

  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(B, n, 1);
  // Axis 1 merely counts cells from 0, since a step along the diagonal changes inline and
  // crossline together; the field arrays carry the line numbers.
  image->SetOrigin(frame.origin[0], 0.0, 0.0);
  image->SetSpacing(frame.step[0], 1.0, 1.0);
  vtkSmartPointer<vtkDataArray> scalars = scalarsFor(*brick, static_cast<vtkIdType>(B) * n);
  auto inlines = vtkSmartPointer<vtkIntArray>::New();
  auto crosslines = vtkSmartPointer<vtkIntArray>::New();
  inlines->SetName("Inline");
  crosslines->SetName("Crossline");
  std::vector<std::size_t> source;
  source.reserve(static_cast<std::size_t>(B) * n);
  for (int i = i0; i <= i1; ++i) {
    const int c = crosslineOf(i);
    inlines->InsertNextValue(static_cast<int>(frame.at(2, static_cast<unsigned int>(i))));
    crosslines->InsertNextValue(static_cast<int>(frame.at(1, static_cast<unsigned int>(c))));
    // Time is image axis 0, so it runs innermost, and each trace is one contiguous row of the
    // image.
    for (int s = 0; s < B; ++s)
      source.push_back(brick->index(static_cast<unsigned int>(s), static_cast<unsigned int>(c),
                                    static_cast<unsigned int>(i)));
  }
  copySamples(*brick, scalars, source);
  image->GetPointData()->SetScalars(scalars);
  image->GetFieldData()->AddArray(inlines);
  image->GetFieldData()->AddArray(crosslines);
  return image;
}

} // namespace Kalvor
