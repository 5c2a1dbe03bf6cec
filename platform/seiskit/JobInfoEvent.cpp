/*
 * Builds an event of one fixed type that holds its text.
 */
#include "JobInfoEvent.h"

namespace Kalvor {

JobInfoEvent::JobInfoEvent(const QString& text) : QEvent(InfoEventType), m_text(text) {}

JobInfoEvent::~JobInfoEvent() = default;

} // namespace Kalvor
