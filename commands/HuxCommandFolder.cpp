/*
 * Finds the object a text names, trying the reference form first and then the longest matching
 * project name.
 */
#include "HuxCommandFolder.h"

#include "DBase.h"
#include "HuxReferenceText.h"
#include "Projects.h"

namespace Kalvor {

DBaseRef<DBaseObject> commandFolderFromText(const QString& text)
{
  const QString project = projectFromReference(text);
  if (!project.isEmpty()) {
    return Projects::project(project).project().get_ref(objectPathFromReference(text));
  }
  // The longest project name that the text starts with, followed by "/".
  QString best;
  // With projects "demo" and "demo/x", the text "demo/x/a" belongs to "demo/x".
  for (const QString& name : Projects::names())
    if (text.startsWith(name + QLatin1Char('/')) && name.size() > best.size())
      best = name;
  if (best.isEmpty())
    return DBaseRef<DBaseObject>();
  // "demo/Results/a" becomes "/", "Results", "a".
  QStringList path = text.mid(best.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  path.prepend(QStringLiteral("/"));
  return Projects::project(best).project().get_ref(path);
}

} // namespace Kalvor
