#pragma once
// Choosing an object in the host's browser for the line edits of the HUX
// seismic generation and gradient tracking dialogs, with the messages the
// user sees when no project is loaded or the object does not fit.

#include "HuxDialogHooks.h"

#include "DBaseRef.h"

#include <QString>

#include <functional>

namespace Kalvor {

void tellUser(const HuxDialogHooks& hooks, HuxMessage::Kind kind, const QString& title, const QString& text);

// True when an object that accept takes was chosen; text is then
// "<project> : <path>" and ref the object. The messages are titled title;
// refused is the warning for an object that does not fit.
bool browseHostObject(const HuxDialogHooks& hooks, const QString& title,
                      const std::function<bool(const DBaseRefIFace&)>& accept, const QString& refused, QString& text,
                      DBaseRef<DBaseObject>& ref);

} // namespace Kalvor
