#pragma once
// The host's current object: the project object that commands working "on
// the current object" take. A selection in the project tree makes its object
// current, and so does the host command "current PROJECT PATH".

#include "DBaseRef.h"

namespace Kalvor {

// Null when nothing is current or the object has gone.
DBaseRef<DBaseObject> projectObject();
void setProjectObject(const DBaseRef<DBaseObject>& object);

} // namespace Kalvor
