/*
 * Computes reflector dips of a bricked cube block by block and writes them as two new cubes.
 * writeTimeDips first creates both outputs, then reads each block with a margin, sums products of
 * amplitude gradients over a small box with boxAlong, takes the main direction of that sum as the
 * reflector's normal and turns it into two slopes. The value ranges gathered on the way are stored
 * before the writers close. The project tree's entry runs the same function and shows failures in
 * a box.
 */
#include "HostTimeDips.h"

#include "DBase.h"
#include "ExtractVolume.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"
#include "ProgressReporter.h"
#include "Streamer3DGridReader.h"
#include "StreamerManager.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <vtkDoubleArray.h>
#include <vtkMath.h>
#include <vtkPointData.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Kalvor {

namespace {

constexpr float Undefined = 1.05409e14f;

// Sums over 2r+1 samples along one axis of a grid of extents e, in place.
void boxAlong(std::vector<double>& v, const std::size_t e[3], int axis, int r)
{
  const std::size_t stride = axis == 0 ? 1 : axis == 1 ? e[0] : e[0] * e[1];
  const std::size_t n = e[axis];
  std::vector<double> line(n), sum(n + 1);
  const std::size_t lines = v.size() / n;
  for (std::size_t l = 0; l < lines; ++l) {
    std::size_t base;
    if (axis == 0)
      base = l * e[0];
    else if (axis == 1)
      base = (l / e[0]) * e[0] * e[1] + l % e[0];
    else
      base = l;
    // Running sums keep the cost independent of r, and finishing them before the write-back makes
    // working in place possible.
    sum[0] = 0.0;
    for (std::size_t k = 0; k < n; ++k)
      sum[k + 1] = sum[k] + v[base + k * stride];
    for (std::size_t k = 0; k < n; ++k) {
      // The window is cut at the ends: with r = 2 and n = 10, k = 5 sums samples 3 to 7, but k = 0
      // only 0 to 2. The smaller sums do no harm, since a common factor leaves eigenvectors
      // unchanged.
      const std::size_t lo = k >= std::size_t(r) ? k - r : 0, hi = std::min(n, k + r + 1);
      v[base + k * stride] = sum[hi] - sum[lo];
    }
  }
}

DBaseRef<DBaseSeismicBrickCube> newDipCube(const DBaseRef<DBaseSeismicBrickCube>& cube, const QString& name)
{
  const DBase& project = *cube.dbase();
  const QString base = (cube->dirName().isEmpty() ? cube.name() : cube->dirName()) + QLatin1Char('-') + name;
  // Numbers are appended until the folder is unused: base, base1, base2 and so on.
  QString dir = base;
  for (int k = 1; QFileInfo::exists(DBaseSeismicBrickCube::folderFor(project, dir)); ++k)
    dir = base + QString::number(k);
  QDir().mkpath(DBaseSeismicBrickCube::folderFor(project, dir));
  return DBaseSeismicBrickCube::create(cube, name, cube->geometry(), dir);
}

} // namespace

std::pair<DBaseRef<DBaseSeismicBrickCube>, DBaseRef<DBaseSeismicBrickCube>>
writeTimeDips(const DBaseRef<DBaseSeismicBrickCube>& cube, int radius)
{
  const QString names[2] = {QStringLiteral("InlTimeDip"), QStringLiteral("CrlTimeDip")};
  // Both names are checked before anything is created, so a refusal leaves no single dip cube
  // behind.
  for (const QString& n : names)
    if (cube.child_exists(n))
      throw std::runtime_error(QStringLiteral("%1 already has a child %2").arg(cube.name(), n).toStdString());
  const std::shared_ptr<Streamer3DGridReader> reader = cube->get_brick_reader();
  if (!reader)
    throw std::runtime_error(QStringLiteral("the brick file of %1 cannot be read").arg(cube.name()).toStdString());
  const Info3DGrid& grid = reader->info();
  // The slopes come out in samples per trace; this factor turns them into time per trace.
  const double dt = cube->geometry().timesliceRange[2];

  DBaseRef<DBaseSeismicBrickCube> out[2];
  std::unique_ptr<Streamer3DGridWriterSliceBySlice> writers[2];
  std::vector<InputDataRange> blocks;
  for (int d = 0; d < 2; ++d) {
    out[d] = newDipCube(cube, names[d]);
    CreateInputParams params;
    params.filename = out[d]->kvfPath().toLocal8Bit().toStdString();
    params.name = names[d].toStdString();
    params.size = grid.size;
    params.brickSize = grid.brickSize;
    params.border = grid.border;
    params.undefValue = Undefined;
    writers[d] = StreamerManager::get_instance().open_3dgrid_writer_slice_by_slice();
    writers[d]->create(params, blocks);
  }

  // The ranges start inverted, so the first defined dip replaces both ends and a still inverted
  // range means there was none.
  float range[2][2] = {{1e30f, -1e30f}, {1e30f, -1e30f}};
  // The box sum reaches radius samples outside the block, and the differences there reach two
  // more. With radius 2 the margin is 4, so dips do not depend on where blocks meet.
  const unsigned int m = unsigned(radius) + 2;
  ProgressReporter progress(QStringLiteral("Time dips"), 0, int(blocks.size()));
  Volume vol[2];
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    progress.setValue(int(b));
    const InputDataRange& r = blocks[b];
    vec<unsigned int, 3> s, e;
    std::size_t ext[3];
    for (int a = 0; a < 3; ++a) {
      // The indices are unsigned, so subtracting the margin near the start of the grid would wrap
      // around without this test.
      s[a] = r.start[a] >= m ? r.start[a] - m : 0u;
      e[a] = std::min(r.end[a] + m, grid.size[a]);
      ext[a] = e[a] - s[a];
    }
    vtkSmartPointer<vtkImageData> image = extract_volume(*reader, s, e);
    const double* f = vtkDoubleArray::SafeDownCast(image->GetPointData()->GetScalars())->GetPointer(0);
    const std::size_t n = ext[0] * ext[1] * ext[2];
    // Gradient products: t (samples), x (inline traces), y (crossline traces).
    std::vector<double> T[6];
    for (auto& t : T)
      t.assign(n, 0.0);
    const auto at = [&](std::size_t i0, std::size_t i1, std::size_t i2) { return f[i0 + ext[0] * (i1 + ext[1] * i2)]; };
    // Fourth-order differences: plain central ones bend steep dips by the
    // ratio of their sines. Near the box's faces lower orders do.
    const auto diff = [&](std::size_t i, std::size_t n_, const std::function<double(std::size_t)>& g) {
      if (i >= 2 && i + 2 < n_)
        return (8.0 * (g(i + 1) - g(i - 1)) - (g(i + 2) - g(i - 2))) / 12.0;
      const std::size_t lo = i > 0 ? i - 1 : i, hi = i + 1 < n_ ? i + 1 : i;
      return hi > lo ? (g(hi) - g(lo)) / double(hi - lo) : 0.0;
    };
    for (std::size_t i2 = 0; i2 < ext[2]; ++i2)
      for (std::size_t i1 = 0; i1 < ext[1]; ++i1)
        for (std::size_t i0 = 0; i0 < ext[0]; ++i0) {
          const double gt = diff(i0, ext[0], [&](std::size_t k) { return at(k, i1, i2); });
          const double gy = diff(i1, ext[1], [&](std::size_t k) { return at(i0, k, i2); });
          const double gx = diff(i2, ext[2], [&](std::size_t k) { return at(i0, i1, k); });
          const std::size_t k = i0 + ext[0] * (i1 + ext[1] * i2);
          T[0][k] = gt * gt;
          T[1][k] = gt * gx;
          T[2][k] = gt * gy;
          T[3][k] = gx * gx;
          T[4][k] = gx * gy;
          T[5][k] = gy * gy;
        }
    // The products are summed, not the gradients: above and below a peak the gradients point
    // opposite ways and would cancel, while their products agree. Three passes with radius 2 cover
    // 125 samples.
    for (auto& t : T)
      for (int a = 0; a < 3; ++a)
        boxAlong(t, ext, a, radius);
    for (int d = 0; d < 2; ++d) {
      vol[d].range = r;
      vol[d].samples.resize(std::size_t(r.extent(0)) * r.extent(1) * r.extent(2));
    }
    std::size_t o = 0;
    for (unsigned int i2 = r.start[2]; i2 < r.end[2]; ++i2)
      for (unsigned int i1 = r.start[1]; i1 < r.end[1]; ++i1)
        for (unsigned int i0 = r.start[0]; i0 < r.end[0]; ++i0, ++o) {
          const std::size_t k = (i0 - s[0]) + ext[0] * ((i1 - s[1]) + ext[1] * (i2 - s[2]));
          double a[3][3] = {{T[0][k], T[1][k], T[2][k]}, {T[1][k], T[3][k], T[4][k]}, {T[2][k], T[4][k], T[5][k]}};
          double* rows[3] = {a[0], a[1], a[2]};
          double w[3], v[3][3];
          double* vr[3] = {v[0], v[1], v[2]};
          // Jacobi overwrites its input matrix, which is therefore built anew for each sample, and
          // sorts the eigenvalues in decreasing order.
          vtkMath::Jacobi(rows, w, vr);
          // The normal is the eigenvector of the largest eigenvalue (column 0).
          const double nt = v[0][0], nx = v[1][0], ny = v[2][0];
          float dips[2] = {Undefined, Undefined};
          // Constant amplitudes have no normal, and a normal without a t part has no finite slope;
          // both stay undefined. For t = 0.5 x the normal is along (1, -0.5), so the dip is 0.5
          // samples, or 2 ms at dt = 4. The eigenvector's sign cancels in the ratio.
          if (std::fabs(nt) > 1e-6 && w[0] > 0.0) {
            dips[0] = float(-nx / nt * dt);
            dips[1] = float(-ny / nt * dt);
          }
          for (int d = 0; d < 2; ++d) {
            vol[d].samples[o] = dips[d];
            if (dips[d] != Undefined) {
              range[d][0] = std::min(range[d][0], dips[d]);
              range[d][1] = std::max(range[d][1], dips[d]);
            }
          }
        }
    for (int d = 0; d < 2; ++d)
      writers[d]->set_volume(vol[d]);
  }
  progress.setValue(int(blocks.size()));
  for (int d = 0; d < 2; ++d) {
    // Without a single defined dip, the geometry keeps the range it was created with.
    if (range[d][0] <= range[d][1]) {
      writers[d]->set_amplitude_range(range[d][0], range[d][1]);
      SeismicCubeGeometry g = cube->geometry();
      g.amplitudeRange[0] = range[d][0];
      g.amplitudeRange[1] = range[d][1];
      out[d]->setGeometry(g);
    }
    writers[d]->close();
  }
  return {out[0], out[1]};
}

void installTimeDipsInProjectTree()
{
  ProjectTreeMenu::addProvider([](QMenu* menu, const QString&, const DBaseRef<DBaseObject>& object) {
    if (object.null() || !object.is_a(DBaseSeismicBrickCube::staticTypeName()))
      return;
    QAction* action = menu->addAction(QStringLiteral("Make time dips"));
    // The lambda holds its own copy of the reference, because it runs after the provider has
    // returned.
    QObject::connect(action, &QAction::triggered, menu, [object] {
      try {
        writeTimeDips(DBaseRef<DBaseSeismicBrickCube>(object));
      } catch (const std::exception& e) {
        QMessageBox::warning(MainWindow::instance(), QStringLiteral("Time dips"), QString::fromUtf8(e.what()));
      }
      if (MainWindow* window = MainWindow::instance())
        QMetaObject::invokeMethod(window, "refreshProjectTree");
    });
  });
}

} // namespace Kalvor
