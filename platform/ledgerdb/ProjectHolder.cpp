/*
 * Holders without a project share one static DBase, built on first use.
 */
#include "ProjectHolder.h"

#include "DBase.h"

namespace Kalvor {

DBase& ProjectHolder::project() const
{
  static DBase none;
  return m_project ? *m_project : none;
}

} // namespace Kalvor
