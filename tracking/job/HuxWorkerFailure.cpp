/*
 * Runs work for parallel threads, keeps the first failure's message and skips work started after
 * it.
 */
#include "HuxWorkerFailure.h"

#include <exception>

namespace Kalvor {

void HuxWorkerFailure::guard(const std::function<void()>& work, const std::function<void(const QString&)>& report)
{
  if (m_failed.load())
    return;
  QString message;
  try {
    work();
    return;
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
  }
  if (message.isEmpty())
    message = QStringLiteral("Unknown exception");
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Workers may fail together: the first to get the lock sets the message, though each reports
    // its own.
    if (m_message.isEmpty())
      m_message = message;
  }
  // Raised after the message is stored, so whoever sees failed() finds the text.
  m_failed.store(true);
  report(QStringLiteral("Error: %1").arg(message));
}

QString HuxWorkerFailure::message() const
{
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_message;
}

} // namespace Kalvor
