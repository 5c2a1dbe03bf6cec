/*
 * Copies the reader's name and grid together with the caller's numbering; each range pointer must
 * lead to three values, since exactly three are read from it.
 */
#include "SEGYCubeInfo.h"

#include "Streamer3DGridReader.h"

#include <algorithm>

namespace Kalvor {

SEGYCubeInfo SEGYCubeInfo::fromReader(const Streamer3DGridReader& reader, const int inlineRange[3],
                                      const int crosslineRange[3], const double timeRange[3])
{
  SEGYCubeInfo info;
  info.texts = {reader.name()};
  std::copy(inlineRange, inlineRange + 3, info.inlineRange);
  std::copy(crosslineRange, crosslineRange + 3, info.crosslineRange);
  std::copy(timeRange, timeRange + 3, info.timeRange);
  info.grid = reader.info();
  return info;
}

} // namespace Kalvor
