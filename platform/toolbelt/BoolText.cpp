/*
 * Gives a fixed, untranslated word for each of the two values.
 */
#include "BoolText.h"

namespace Kalvor {

QString boolToQString(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace Kalvor
