/*
 * Resolves the project first and the object path second, and returns a null reference as soon as
 * either is missing, so callers test one result.
 */
#include "HuxSurfaceReference.h"

#include "HuxReferenceText.h"

#include "DBase.h"
#include "Projects.h"

namespace Kalvor {

DBaseRef<DBaseObject> resolveSeismicReference(const QString& text)
{
  const ProjectHolder holder = Projects::project(projectFromReference(text));
  if (!holder.isValid())
    return DBaseRef<DBaseObject>();
  const QStringList path = objectPathFromReference(text);
  if (path.isEmpty())
    return DBaseRef<DBaseObject>();
  return holder.project().get_ref(path);
}

} // namespace Kalvor
