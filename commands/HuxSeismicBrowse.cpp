/*
 * Runs the host's browser through the dialog hooks and passes back an object only if the caller's
 * accept test takes it.
 */
#include "HuxSeismicBrowse.h"

#include "Projects.h"

namespace Kalvor {

void tellUser(const HuxDialogHooks& hooks, HuxMessage::Kind kind, const QString& title, const QString& text)
{
  HuxMessage m;
  m.kind = kind;
  m.title = title;
  m.text = text;
  // Without a message hook the text is dropped silently.
  if (hooks.message)
    hooks.message(m);
}

bool browseHostObject(const HuxDialogHooks& hooks, const QString& title,
                      const std::function<bool(const DBaseRefIFace&)>& accept, const QString& refused, QString& text,
                      DBaseRef<DBaseObject>& ref)
{
  if (Projects::empty()) {
    tellUser(hooks, HuxMessage::Information, title, QStringLiteral("No projects loaded"));
    return false;
  }
  if (!hooks.browseHost)
    return false;
  const HuxHostChoice choice = hooks.browseHost(HuxDialogHooks::Seismics, QStringLiteral("Select seismic dataset"));
  // An invalid choice or one without a project ends quietly; only an object that does not fit
  // brings a warning.
  if (!choice.valid || choice.project.isEmpty())
    return false;
  if (!accept(choice.ref)) {
    tellUser(hooks, HuxMessage::Warning, title, refused);
    return false;
  }
  // The outputs are written only here, so callers keep their old values on false.
  text = choice.project + QStringLiteral(" : ") + choice.ref.path_as_string();
  ref = choice.ref;
  return true;
}

} // namespace Kalvor
