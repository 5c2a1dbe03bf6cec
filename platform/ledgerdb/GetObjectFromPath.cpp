/*
 * Finds an object by its slash-separated path; empty parts are dropped, so "/" gives the root and
 * "/A//B/" looks up A, then B.
 */
#include "GetObjectFromPath.h"

#include "DBase.h"
#include "Projects.h"

namespace Kalvor {

DBaseRef<DBaseObject> GetObjectFromPath(const QString& project, const QString& path)
{
  const ProjectHolder holder = Projects::project(project);
  if (!holder.isValid())
    return DBaseRef<DBaseObject>();
  const QStringList elements = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  return elements.isEmpty() ? holder.project().root() : holder.project().get_ref(elements);
}

} // namespace Kalvor
