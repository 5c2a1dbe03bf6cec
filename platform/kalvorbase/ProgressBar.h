#pragma once
// Progress of a long loop in the GUI thread, shown in a window over the main
// window with a Cancel button. set_progress lets the event loop run once, so
// the user can press Cancel between steps; the loop asks was_canceled.

#include <memory>

class QProgressDialog;

namespace Kalvor {

class ProgressBar {
public:
  ProgressBar();
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void set_total_number_of_steps(int steps);
  // The number of steps done, 0 up to the total.
  void set_progress(int step);
  bool was_canceled() const;

private:
  std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace Kalvor
