#include "ProgressBar.h"

#include "MainWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace Kalvor {

ProgressBar::ProgressBar() : m_dialog(std::make_unique<QProgressDialog>(MainWindow::instance()))
{
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setMinimumDuration(0);
  // The caller ends the loop; the window must not vanish at the last step
  // before the caller has asked was_canceled.
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setRange(0, 0);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::set_total_number_of_steps(int steps)
{
  m_dialog->setRange(0, std::max(steps, 0));
  m_dialog->setValue(0);
}

void ProgressBar::set_progress(int step)
{
  m_dialog->setValue(std::clamp(step, m_dialog->minimum(), m_dialog->maximum()));
  QCoreApplication::processEvents();
}

bool ProgressBar::was_canceled() const { return m_dialog->wasCanceled(); }

} // namespace Kalvor
