/*
 * Builds surfaces around clusters of points, one script command at a time: points are counted into
 * a cube, sparse cells can be cleared, and the cells that remain are contoured and then smoothed
 * or given normals. The steps share two pieces of state, the active data set and the last count
 * image. Clearing, contouring and mapping read the count image, so a count has to come first, and
 * clearing changes it in place for the steps after it. Smoothing and normals read the active data
 * set instead. A command that does its work leaves its result active for the next one.
 */
#include "HostBodyCommands.h"

#include "KvHostData.h"
#include "KvWorkspace.h"
#include "StaticWrapper.h"

#include <vtkCellArray.h>
#include <vtkContourFilter.h>
#include <vtkDataSet.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

// A missing word, text that is no number and a number too large for int all leave ok false, so
// they end in the same error as a value below the minimum.
int count(const QStringList& words, int index, int minimum)
{
  bool ok = false;
  const int value = index < words.size() ? words[index].toInt(&ok) : 0;
  if (!ok || value < minimum)
    fail(QStringLiteral("%1: expected a whole number of at least %2 but got \"%3\"")
             .arg(words[0])
             .arg(minimum)
             .arg(index < words.size() ? words[index] : QString()));
  return value;
}

vtkDataSet* active(const char* command)
{
  vtkDataSet* data = StaticWrapper<vtkDataSet>::activeKvObject;
  if (!data)
    fail(QStringLiteral("%1: no active data set").arg(QLatin1String(command)));
  return data;
}

// The last count image; the body commands work on it.
vtkSmartPointer<vtkImageData>& countImage()
{
  static vtkSmartPointer<vtkImageData> image;
  return image;
}

// Looks at the kept image and not at the active data set, so the body commands go on working after
// another data set has become active.
vtkImageData* counted(const char* command)
{
  if (!countImage())
    fail(QStringLiteral("%1: no counted cube (\"cub count\" first)").arg(QLatin1String(command)));
  return countImage();
}

vtkPolyData* activeSurface(const char* command)
{
  auto* poly = vtkPolyData::SafeDownCast(active(command));
  if (!poly)
    fail(QStringLiteral("%1: the active data set is no surface").arg(QLatin1String(command)));
  return poly;
}

void makeActive(vtkDataSet* data) { StaticWrapper<vtkDataSet>::activeKvObject = data; }

void countPoints(const QStringList& words)
{
  // The three sizes are checked before any data is touched, so a bad word leaves the previous
  // count in place.
  const int n[3] = {count(words, 2, 1), count(words, 3, 1), count(words, 4, 1)};
  vtkDataSet* data = active("cub");
  double lo[3], hi[3];
  // Corners that were set take precedence; without them the cube spans the bounds, which VTK gives
  // as min and max pairs for each axis.
  if (!countCorners(lo, hi)) {
    double b[6];
    data->GetBounds(b);
    for (int a = 0; a < 3; ++a) {
      lo[a] = b[2 * a];
      hi[a] = b[2 * a + 1];
    }
  }
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(n[0], n[1], n[2]);
  double spacing[3];
  // The nodes include both ends, so n nodes span n - 1 steps: 0 to 100 with 5 nodes gives 25. A
  // single node or an axis without extent gets 1, since the spacing divides the coordinates below.
  for (int a = 0; a < 3; ++a)
    spacing[a] = n[a] > 1 && hi[a] > lo[a] ? (hi[a] - lo[a]) / (n[a] - 1) : 1.0;
  image->SetOrigin(lo);
  image->SetSpacing(spacing);
  auto counts = vtkSmartPointer<vtkIntArray>::New();
  counts->SetName("Count");
  // Widening the first factor makes the whole product a vtkIdType, which keeps a large cube from
  // overflowing int.
  counts->SetNumberOfTuples(vtkIdType(n[0]) * n[1] * n[2]);
  counts->FillValue(0);
  for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i) {
    double p[3];
    data->GetPoint(i, p);
    int ijk[3];
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
      // Each point goes to its nearest node. From 0 with a spacing of 25, a point at 37 counts for
      // node 1 and one at 38 for node 2. A point less than half a step outside the corners still
      // lands on the edge node.
      ijk[a] = int(std::lround((p[a] - lo[a]) / spacing[a]));
      inside = inside && ijk[a] >= 0 && ijk[a] < n[a];
    }
    if (inside) {
      // VTK order, with x running fastest: in a 5 x 4 x 3 cube the node (1, 2, 1) has the id 1 + 5
      // * (2 + 4 * 1) = 31.
      const vtkIdType id = ijk[0] + vtkIdType(n[0]) * (ijk[1] + vtkIdType(n[1]) * ijk[2]);
      counts->SetValue(id, counts->GetValue(id) + 1);
    }
  }
  image->GetPointData()->SetScalars(counts);
  // The kept image and the active data set are the same object, so a later removal changes both.
  countImage() = image;
  makeActive(image);
}

void removeDispersive(const QStringList& words)
{
  const int limit = count(words, 2, 1);
  vtkImageData* image = counted("cub");
  int n[3];
  image->GetDimensions(n);
  auto* counts = vtkIntArray::SafeDownCast(image->GetPointData()->GetScalars());
  // A corner cell has 7 neighbours inside the cube and 19 outside. With a limit from 8 to 12 it
  // can therefore not be cleared, while from 13 up the 19 outside ones alone are enough for limits
  // up to 19.
  const bool outsideEmpty = limit >= 13;
  auto id = [&n](int i, int j, int k) { return i + vtkIdType(n[0]) * (j + vtkIdType(n[1]) * k); };
  // Cells are only gathered here and cleared after the scan. Clearing them at once would make
  // their neighbours look emptier, and the result would depend on the scan order.
  std::vector<vtkIdType> clear;
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i) {
        if (counts->GetValue(id(i, j, k)) == 0)
          continue;
        int empty = 0;
        for (int dk = -1; dk <= 1; ++dk)
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
              if (!di && !dj && !dk)
                continue;
              const int a = i + di, b = j + dj, c = k + dk;
              if (a < 0 || b < 0 || c < 0 || a >= n[0] || b >= n[1] || c >= n[2])
                empty += outsideEmpty ? 1 : 0;
              else if (counts->GetValue(id(a, b, c)) == 0)
                ++empty;
            }
        if (empty >= limit)
          clear.push_back(id(i, j, k));
      }
  for (vtkIdType cell : clear)
    counts->SetValue(cell, 0);
  // SetValue does not mark the array as changed, so this tells VTK filters that use it to run
  // again.
  counts->Modified();
  makeActive(image);
}

// Counted cells joined through faces, edges or corners form one body; a body
// of fewer than minimumPoints counted points is left out.
std::vector<char> keptCells(vtkIntArray* counts, const int n[3], int minimumPoints)
{
  // Fills each body from its first unseen cell. The explicit stack takes the place of recursion,
  // which a large body could drive too deep.
  const vtkIdType total = vtkIdType(n[0]) * n[1] * n[2];
  std::vector<char> kept(total, 0);
  std::vector<char> seen(total, 0);
  std::vector<vtkIdType> body, stack;
  for (vtkIdType start = 0; start < total; ++start) {
    if (seen[start] || counts->GetValue(start) == 0)
      continue;
    body.clear();
    stack.assign(1, start);
    // Cells are marked when pushed and not when popped, so a cell reached from several neighbours
    // enters the stack, and the point sum, once.
    seen[start] = 1;
    long points = 0;
    while (!stack.empty()) {
      const vtkIdType cell = stack.back();
      stack.pop_back();
      body.push_back(cell);
      points += counts->GetValue(cell);
      // Undoes the id formula: 31 in a 5 x 4 x 3 cube gives i = 1, j = 6 % 4 = 2 and k = 31 / 20 =
      // 1.
      const int i = int(cell % n[0]), j = int((cell / n[0]) % n[1]), k = int(cell / (vtkIdType(n[0]) * n[1]));
      for (int dk = -1; dk <= 1; ++dk)
        for (int dj = -1; dj <= 1; ++dj)
          for (int di = -1; di <= 1; ++di) {
            const int a = i + di, b = j + dj, c = k + dk;
            if (a < 0 || b < 0 || c < 0 || a >= n[0] || b >= n[1] || c >= n[2])
              continue;
            const vtkIdType next = a + vtkIdType(n[0]) * (b + vtkIdType(n[1]) * c);
            if (!seen[next] && counts->GetValue(next) > 0) {
              seen[next] = 1;
              stack.push_back(next);
            }
          }
    }
    // The limit applies to points and not to cells: two joined cells with 3 and 4 points pass a
    // minimum of 7 but not of 8. A minimum of 0 or 1 keeps every body.
    if (points >= minimumPoints)
      for (vtkIdType cell : body)
        kept[cell] = 1;
  }
  return kept;
}

// The isosurface between the kept counted cells and the empty ones.
vtkSmartPointer<vtkPolyData> bodies(vtkImageData* image, int minimumPoints)
{
  auto* counts = vtkIntArray::SafeDownCast(image->GetPointData()->GetScalars());
  int n[3];
  image->GetDimensions(n);
  const std::vector<char> kept = keptCells(counts, n, minimumPoints);
  double origin[3], spacing[3];
  image->GetOrigin(origin);
  image->GetSpacing(spacing);
  // Padded by one empty cell on every side, so that bodies at the edge close.
  auto padded = vtkSmartPointer<vtkImageData>::New();
  padded->SetDimensions(n[0] + 2, n[1] + 2, n[2] + 2);
  padded->SetSpacing(spacing);
  // The origin moves back by one step to match the padding, so cell i, now at index i + 1, keeps
  // its place in space.
  padded->SetOrigin(origin[0] - spacing[0], origin[1] - spacing[1], origin[2] - spacing[2]);
  auto occupied = vtkSmartPointer<vtkFloatArray>::New();
  occupied->SetNumberOfTuples(vtkIdType(n[0] + 2) * (n[1] + 2) * (n[2] + 2));
  occupied->FillValue(0.0f);
  for (int k = 0; k < n[2]; ++k)
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
        if (kept[i + vtkIdType(n[0]) * (j + vtkIdType(n[1]) * k)])
          occupied->SetValue(i + 1 + vtkIdType(n[0] + 2) * (j + 1 + vtkIdType(n[1] + 2) * (k + 1)), 1.0f);
  padded->GetPointData()->SetScalars(occupied);
  auto contour = vtkSmartPointer<vtkContourFilter>::New();
  contour->SetInputData(padded);
  // Cells hold 0 or 1 whatever their count was, so the surface runs halfway between a kept node
  // and an empty one: at a spacing of 25 it lies 12.5 from the node.
  contour->SetValue(0, 0.5);
  contour->Update();
  // The smart pointer keeps the output alive after the local filter is gone.
  vtkSmartPointer<vtkPolyData> result = contour->GetOutput();
  return result;
}

} // namespace

// Words that match neither form do nothing and raise no error.
void hostCubeCommand(const QStringList& words)
{
  if (words.size() >= 2 && words[1] == QLatin1String("count"))
    return countPoints(words);
  if (words.size() >= 2 && words[1] == QLatin1String("remove"))
    return removeDispersive(words);
}

void hostC3dCommand(const QStringList& words)
{
  if (words.size() < 5 || words[1] != QLatin1String("sav") || words[2] != QLatin1String("bsu") ||
      words[3] != QLatin1String("eli"))
    return;
  const int minimum = count(words, 4, 0);
  vtkSmartPointer<vtkPolyData> body = bodies(counted("c3d"), minimum);
  KvWorkspace::instance().store(QStringLiteral("c3d0"), body);
  makeActive(body);
}

void hostFilterCommand(const QStringList& words)
{
  if (words.size() < 2 || words[1] != QLatin1String("smo"))
    return;
  vtkPolyData* surface = activeSurface("filt");
  auto smooth = vtkSmartPointer<vtkWindowedSincPolyDataFilter>::New();
  smooth->SetInputData(surface);
  smooth->SetNumberOfIterations(15);
  smooth->SetPassBand(0.1);
  smooth->NonManifoldSmoothingOn();
  // Coordinates are scaled to a small range while smoothing and scaled back afterwards, which
  // keeps the arithmetic stable for large map coordinates.
  smooth->NormalizeCoordinatesOn();
  smooth->Update();
  vtkSmartPointer<vtkPolyData> result = smooth->GetOutput();
  makeActive(result);
}

void hostMakeCommand(const QStringList& words)
{
  if (words.size() < 2 || words[1] != QLatin1String("sca"))
    return;
  vtkPolyData* surface = activeSurface("mak");
  auto normals = vtkSmartPointer<vtkPolyDataNormals>::New();
  normals->SetInputData(surface);
  normals->Update();
  vtkSmartPointer<vtkPolyData> result = normals->GetOutput();
  auto z = vtkSmartPointer<vtkFloatArray>::New();
  z->SetName("Z");
  // Sized from the filter's result and not from its input, because the normals filter splits sharp
  // edges by default and can add points there.
  z->SetNumberOfTuples(result->GetNumberOfPoints());
  for (vtkIdType i = 0; i < result->GetNumberOfPoints(); ++i)
    z->SetValue(i, float(result->GetPoint(i)[2]));
  result->GetPointData()->SetScalars(z);
  makeActive(result);
}

void hostPointsCommand(const QStringList& words)
{
  if (words.size() < 2 || words[1] != QLatin1String("map"))
    return;
  vtkImageData* image = counted("poi");
  auto* counts = vtkIntArray::SafeDownCast(image->GetPointData()->GetScalars());
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto verts = vtkSmartPointer<vtkCellArray>::New();
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
    if (counts->GetValue(i) > 0) {
      verts->InsertNextCell(1);
      // The id returned for the new point goes straight into its vertex cell. It differs from i as
      // soon as an empty cell has been skipped.
      verts->InsertCellPoint(points->InsertNextPoint(image->GetPoint(i)));
    }
  auto map = vtkSmartPointer<vtkPolyData>::New();
  map->SetPoints(points);
  map->SetVerts(verts);
  Mhi(QStringLiteral("pointmap"), map, 0);
  makeActive(map);
}

} // namespace Kalvor
