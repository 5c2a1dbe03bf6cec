#pragma once
// The host's report of an exception that reached an event handler: a warning
// box, or, without a screen to show it on, a warning line. Tests replace the
// report to read what was handled.

#include <exception>
#include <functional>

#include <QString>

class QObject;

namespace Kalvor {

void handle(const std::exception& error);
// Replaces the report; an empty function restores the default.
void setExceptionReport(std::function<void(const QString&)> report);

// Blocks or unblocks the signals of an object and of all its QObject children.
void block(QObject* object, bool on);

} // namespace Kalvor
