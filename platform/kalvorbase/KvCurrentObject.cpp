/*
 * Holds one process-wide reference, created on first use; the getter copies it, the setter
 * overwrites it.
 */
#include "KvCurrentObject.h"

namespace Kalvor {

namespace {
DBaseRef<DBaseObject>& current()
{
  static DBaseRef<DBaseObject> object;
  return object;
}
} // namespace

DBaseRef<DBaseObject> projectObject() { return current(); }

void setProjectObject(const DBaseRef<DBaseObject>& object) { current() = object; }

} // namespace Kalvor
