/*
 * Pushes the wait cursor on Qt's override stack and pops it on destruction, so scopes nest.
 */
#include "ScopedWaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace Kalvor {

ScopedWaitCursor::ScopedWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

ScopedWaitCursor::~ScopedWaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace Kalvor
