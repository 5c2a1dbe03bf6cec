/*
 * Swaps the data set for a new one holding the matching points in their input order; a null data
 * set or one of another kind stays in place.
 */
#include "HuxPointFilterType.h"

#include "HuxPointSet.h"

namespace Kalvor {

void HuxPointFilterType::apply()
{
  if (!m_dataSet || m_dataSet->kind() != HuxPointSet::Kind)
    return;
  auto* input = static_cast<HuxPointSet*>(m_dataSet);
  auto* kept = new HuxPointSet;
  for (const HuxPoint& point : input->points())
    if (point.type() & m_mask)
      kept->append(point);
  m_dataSet = kept;
}

} // namespace Kalvor
