#include "Progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace Kalvor {

Progress::Progress(const QString& title, int minimum, int maximum)
    : m_dialog(std::make_unique<QProgressDialog>(title, QStringLiteral("Cancel"), std::min(minimum, maximum),
                                                 std::max(minimum, maximum)))
{
  m_dialog->setWindowTitle(title);
  m_dialog->setMinimumDuration(0);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
}

Progress::~Progress() = default;

void Progress::setValue(int value)
{
  m_dialog->setValue(std::clamp(value, m_dialog->minimum(), m_dialog->maximum()));
  QCoreApplication::processEvents();
}

bool Progress::wasCanceled() const { return m_dialog->wasCanceled(); }

} // namespace Kalvor
