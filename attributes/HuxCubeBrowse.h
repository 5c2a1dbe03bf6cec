#pragma once
// Choosing a seismic cube or bricked cube in the host's browser for a line
// edit of the attribute pages: the reference text "<project> : <path>" of the
// chosen object, with the messages the user sees when nothing fits.

#include "DBaseRef.h"
#include "HuxDialogHooks.h"

#include <QString>

class QLineEdit;

namespace Kalvor {

// True when a cube or bricked cube was chosen; text and ref then name it.
bool browseSeismicCube(const HuxDialogHooks& hooks, const QString& prompt, QString& text, DBaseRef<DBaseObject>& ref);

// The same for the line edit of an attribute page: the chosen cube's text
// goes into edit; errors become a warning box.
void browseCubeInto(const HuxDialogHooks& hooks, QLineEdit* edit);

// Whether the reference text names an object of a loaded project.
bool referencedObjectExists(const QString& text);

} // namespace Kalvor
