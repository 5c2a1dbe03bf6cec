#pragma once
// A switch as text for reports: "true" or "false".

#include <QString>

namespace Kalvor {

QString boolToQString(bool value);

} // namespace Kalvor
