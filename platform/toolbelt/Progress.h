#pragma once
// A progress window with a title, a range and a Cancel button, for loops in
// the GUI thread. setValue lets the event loop run once so that Cancel can be
// pressed between steps; the loop asks wasCanceled.

#include <QString>

#include <memory>

class QProgressDialog;

namespace Kalvor {

class Progress {
public:
  Progress(const QString& title, int minimum, int maximum);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void setValue(int value);
  bool wasCanceled() const;
  // The window itself, for callers that need to reach its Cancel button.
  QProgressDialog* dialog() const { return m_dialog.get(); }

private:
  std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace Kalvor
