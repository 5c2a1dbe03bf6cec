/*
 * Line numbers must hit a grid line exactly, while times are rounded to the nearest sample.
 */
#include "CubeCoordIndex.h"

#include <cmath>

namespace Kalvor {

namespace {

bool lineIndex(int line, int first, int step, unsigned int size, unsigned int& out)
{
  const long long offset = static_cast<long long>(line) - first;
  if (step == 0 || offset % step != 0)
    return false;
  const long long i = offset / step;
  if (i < 0 || i >= static_cast<long long>(size))
    return false;
  out = static_cast<unsigned int>(i);
  return true;
}

} // namespace

CubeCoordIndex::CubeCoordIndex(const int inlineRange[3], const int crosslineRange[3], const double timeRange[3],
                               const vec<unsigned int, 3>& size)
    : m_size(size)
{
  m_inline[0] = inlineRange[0];
  m_inline[1] = inlineRange[2];
  m_crossline[0] = crosslineRange[0];
  m_crossline[1] = crosslineRange[2];
  m_time[0] = timeRange[0];
  m_time[1] = timeRange[2];
}

bool CubeCoordIndex::index(const CubeCoord& c, vec<unsigned int, 3>& out) const
{
  // On a false return, out may already hold some of the line indices.
  if (!lineIndex(c.inl, m_inline[0], m_inline[1], m_size[2], out[2]) ||
      !lineIndex(c.crl, m_crossline[0], m_crossline[1], m_size[1], out[1]) || m_time[1] == 0.0)
    return false;
  // Times reach here in single precision: the nearest sample is meant.
  const double k = std::floor((c.time - m_time[0]) / m_time[1] + 0.5);
  // Checked before the cast, and worded so that a NaN fails too.
  if (!(k >= 0.0 && k < static_cast<double>(m_size[0])))
    return false;
  out[0] = static_cast<unsigned int>(k);
  return true;
}

} // namespace Kalvor
