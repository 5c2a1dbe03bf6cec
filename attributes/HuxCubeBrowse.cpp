/*
 * Lets the user pick a seismic cube in the host's browser and turns the choice into a text of the
 * form "project : path". browseCubeInto puts that text into a line edit, and
 * referencedObjectExists takes such a text apart again to look the object up in its project.
 */
#include "HuxCubeBrowse.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseTypeName.h"
#include "Projects.h"
#include "HuxReferenceText.h"

#include <QLineEdit>

namespace Kalvor {

namespace {

void tell(const HuxDialogHooks& hooks, HuxMessage::Kind kind, const QString& text)
{
  HuxMessage m;
  m.kind = kind;
  m.title = QStringLiteral("HUX Data Generation");
  m.text = text;
  if (hooks.message)
    hooks.message(m);
}

} // namespace

// On false, text and ref keep what they held, since both are written only after the last check.
bool browseSeismicCube(const HuxDialogHooks& hooks, const QString& prompt, QString& text, DBaseRef<DBaseObject>& ref)
{
  if (Projects::empty()) {
    tell(hooks, HuxMessage::Information, QStringLiteral("No projects loaded"));
    return false;
  }
  if (!hooks.browseHost)
    return false;
  const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, prompt);
  // An invalid choice or one without a project ends silently; only a wrong object type earns a
  // warning.
  if (!choice.valid || choice.project.isEmpty())
    return false;
  if (!choice.ref.is_a(dbase_typename<DBaseSeismicCube>()) &&
      !choice.ref.is_a(dbase_typename<DBaseSeismicBrickCube>())) {
    tell(hooks, HuxMessage::Warning,
         QStringLiteral("You did not select a seismic cube!\n") + QStringLiteral("Selection cancelled"));
    return false;
  }
  text = choice.project + QStringLiteral(" : ") + choice.ref.path_as_string();
  ref = choice.ref;
  return true;
}

void browseCubeInto(const HuxDialogHooks& hooks, QLineEdit* edit)
{
  huxGuarded(hooks, QStringLiteral("HUX Data Generation"), [&] {
    QString text;
    DBaseRef<DBaseObject> ref;
    if (browseSeismicCube(hooks, QStringLiteral("Select seismic cube"), text, ref))
      edit->setText(text);
  });
}

bool referencedObjectExists(const QString& text)
{
  const ProjectHolder holder = Projects::project(projectFromReference(text));
  // The holder is tested first, so project() is not called on an invalid one. Any object at the
  // path counts, not just a cube.
  return holder.isValid() && holder.project().object_exists(objectPathFromReference(text));
}

} // namespace Kalvor
