#pragma once
// The seismic reference of the tracking wizard: the reference text of a host
// object ("<project> : /<path>"), optionally followed by "->" and a slice
// picked in the 3D view ("->Inline120").

#include "DBaseRef.h"

#include <QString>

namespace Kalvor {

class DBase;

struct HuxTrackingReference {
  QString text;  // the reference without its slice part
  QString slice; // empty when no slice was picked
  DBaseRef<DBaseObject> object; // null when the project or the object is unknown
  bool projectLoaded = false;

  bool hasSlice() const { return !slice.isEmpty(); }
  bool isCube() const;
  bool isLine() const;
};

// Splits off the slice and finds the object in the loaded project. Never throws.
HuxTrackingReference resolveTrackingReference(const QString& text);

// "<project file name without .db> : <path>"; empty for a null reference.
QString objectReferenceText(const DBaseRefIFace& ref);

} // namespace Kalvor
