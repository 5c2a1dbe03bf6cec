#pragma once
// The folder a command's result folder text names: a loaded project's name
// immediately followed by the folder's path ("demo/Results"), or the
// reference form "demo : /Results". Null when no loaded project and object match.

#include "DBaseRef.h"

namespace Kalvor {

DBaseRef<DBaseObject> commandFolderFromText(const QString& text);

} // namespace Kalvor
