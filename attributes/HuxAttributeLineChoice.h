#pragma once
// The plots' browse: a 2D line chosen in the host's browser.

#include "HuxDialogHooks.h"

namespace Kalvor {

// False, after saying why where the user should know, when no line was chosen.
bool chooseAttributeLine(const HuxDialogHooks& hooks, HuxHostChoice& choice);

} // namespace Kalvor
