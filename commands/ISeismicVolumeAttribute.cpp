/*
 * Keeps the base class's destructor out of line and lists category titles in the order of the
 * Category values.
 */
#include "ISeismicVolumeAttribute.h"

namespace Kalvor {

ISeismicVolumeAttribute::~ISeismicVolumeAttribute() = default;

QStringList volumeAttributeCategoryNames()
{
  return {QStringLiteral("Complex Trace Attributes"), QStringLiteral("Structural"),
          QStringLiteral("Trackline based")};
}

} // namespace Kalvor
