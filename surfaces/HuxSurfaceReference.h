#pragma once
// Turns the text of a host object reference ("<project> : /<path>") into the
// object; a text that names no loaded project or no object gives a null
// reference. Safe from a job's thread.

#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

DBaseRef<DBaseObject> resolveSeismicReference(const QString& text);

} // namespace Kalvor
