#pragma once
// Collects the failure of the workers of a parallel loop: no exception may
// leave an OpenMP loop, so each iteration runs through guard(), which
// catches, reports the message and makes the remaining iterations skip.

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

namespace Kalvor {

class HuxWorkerFailure {
public:
  // Runs work unless an earlier iteration failed; an exception becomes the
  // report's line "Error: <message>" and the failure.
  void guard(const std::function<void()>& work, const std::function<void(const QString&)>& report);
  bool failed() const { return m_failed.load(); }
  QString message() const;

private:
  std::atomic<bool> m_failed{false};
  mutable std::mutex m_mutex;
  QString m_message;
};

} // namespace Kalvor
