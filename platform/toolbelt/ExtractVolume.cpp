#include "ExtractVolume.h"

#include "Streamer3DGridReader.h"

#include <vtkDoubleArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

vtkSmartPointer<vtkImageData> extract_volume(Streamer3DGridReader& reader, const vec<unsigned int, 3>& start,
                                             const vec<unsigned int, 3>& end)
{
  const Info3DGrid& g = reader.info();
  for (std::size_t a = 0; a < 3; ++a)
    if (start[a] >= end[a] || end[a] > g.size[a])
      throw std::invalid_argument("extract_volume: box outside the grid of " + reader.path());
  const unsigned int core = g.core();
  const std::size_t e0 = end[0] - start[0], e1 = end[1] - start[1], e2 = end[2] - start[2];
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(int(e0), int(e1), int(e2));
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetNumberOfTuples(vtkIdType(e0 * e1 * e2));
  double* out = values->GetPointer(0);
  // Each sample comes from the brick that owns it (its core), so border
  // copies are never needed; bricks are read one inline slice at a time.
  const unsigned int p0a = start[0] / core, p0b = (end[0] - 1) / core;
  const unsigned int p1a = start[1] / core, p1b = (end[1] - 1) / core;
  for (unsigned int p2 = start[2] / core; p2 <= (end[2] - 1) / core; ++p2) {
    std::vector<BrickKey> keys;
    for (unsigned int p1 = p1a; p1 <= p1b; ++p1)
      for (unsigned int p0 = p0a; p0 <= p0b; ++p0)
        keys.push_back(BrickKey(0, reader.pos2id(vec<unsigned int, 3>(p0, p1, p2))));
    std::sort(keys.begin(), keys.end());
    std::vector<Brick> bricks;
    reader.get_bricks(keys, bricks);
    for (const Brick& b : bricks) {
      const vec<unsigned int, 3> p = reader.id2pos(b.key);
      unsigned int lo[3], hi[3];
      for (std::size_t a = 0; a < 3; ++a) {
        lo[a] = std::max(start[a], p[a] * core);
        hi[a] = std::min({end[a], (p[a] + 1) * core, g.size[a]});
      }
      for (unsigned int i = lo[2]; i < hi[2]; ++i)
        for (unsigned int c = lo[1]; c < hi[1]; ++c) {
          double* row = out + ((i - start[2]) * e1 + (c - start[1])) * e0 - start[0];
          for (unsigned int s = lo[0]; s < hi[0]; ++s)
            row[s] = b.undefined ? double(g.undefValue)
                                 : double(b.value(s - p[0] * core + g.border, c - p[1] * core + g.border,
                                                  i - p[2] * core + g.border));
        }
    }
  }
  image->GetPointData()->SetScalars(values);
  return image;
}

} // namespace Kalvor
