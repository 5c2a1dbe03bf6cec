/*
 * Passes the progress type on as the event's own type, beside the percentage.
 */
#include "JobProgressEvent.h"

namespace Kalvor {

JobProgressEvent::JobProgressEvent(int percentage, int progressType)
    : QEvent(static_cast<QEvent::Type>(progressType)), m_percentage(percentage)
{
}

JobProgressEvent::~JobProgressEvent() = default;

} // namespace Kalvor
