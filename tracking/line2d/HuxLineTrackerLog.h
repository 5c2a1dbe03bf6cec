#pragma once
// The line tracker's developer traces; off with QT_LOGGING_RULES="hux.linetracker=false".

#include <QLoggingCategory>

namespace Kalvor {
Q_DECLARE_LOGGING_CATEGORY(lcLineTracker)
}
