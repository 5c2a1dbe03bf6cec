/*
 * Converts between reference text and database objects. Resolving splits off the picked slice
 * first, then uses the remaining text to find the project and the object in it; the reverse
 * direction builds the text from an object's database file name and path.
 */
#include "HuxTrackingReference.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "HuxReferenceText.h"
#include "Projects.h"

#include <QFileInfo>

namespace Kalvor {

bool HuxTrackingReference::isCube() const
{
  return object.is_a(DBaseSeismicCube::staticTypeName()) || object.is_a(DBaseSeismicBrickCube::staticTypeName());
}

bool HuxTrackingReference::isLine() const { return object.is_a(DBaseSeismicLine::staticTypeName()); }

HuxTrackingReference resolveTrackingReference(const QString& text)
{
  HuxTrackingReference ref;
  // "P : /a->Inline120" gives the slice "Inline120" and the text "P : /a". The arrow part must be
  // gone before the project and path are read from the text.
  ref.slice = textAfterArrow(text);
  ref.text = text;
  if (ref.hasSlice())
    ref.text.remove(QStringLiteral("->") + ref.slice, Qt::CaseSensitive);
  // A project closed since the choice gives a null object, not an error.
  const ProjectHolder holder = Projects::project(projectFromReference(ref.text));
  ref.projectLoaded = holder.isValid();
  if (ref.projectLoaded)
    ref.object = holder.project().get_ref(objectPathFromReference(ref.text));
  return ref;
}

QString objectReferenceText(const DBaseRefIFace& ref)
{
  if (ref.null() || !ref.dbase())
    return QString();
  // The project's file name without its folder and its ".db".
  const QString file = QFileInfo(ref.dbase()->filename()).fileName();
  // Dropping three characters relies on the file name ending in ".db": "survey.db" gives "survey".
  return file.left(file.size() - 3) + QStringLiteral(" : ") + ref.path_as_string();
}

} // namespace Kalvor
