#pragma once
// The object of a loaded project at a path ("/Folder/Child", "/" the root);
// a null reference when the project is not loaded or nothing lies there.

#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

DBaseRef<DBaseObject> GetObjectFromPath(const QString& project, const QString& path);

} // namespace Kalvor
