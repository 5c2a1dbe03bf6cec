#pragma once
// The last page of a job wizard: the lines a job writes and its progress.
//
// setInfoMessage and setProgress may be called from any thread, also from
// several at once: they only post a JobInfoEvent or JobProgressEvent to the
// page, which shows it in the GUI thread. Events posted to one object arrive
// in the order they were posted, so each thread's lines keep their order.
// Jobs may as well post those events to the page themselves.

#include <WizardPage.h>

class QPlainTextEdit;
class QProgressBar;

namespace Kalvor {

class JobWizardRunningPage : public WizardPage {
  Q_OBJECT
public:
  explicit JobWizardRunningPage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~JobWizardRunningPage() override;

  void setInfoMessage(const QString& text);
  // progressType: 2235 inside one step, 2236 over items (JobProgressEventType).
  void setProgress(int percent, int progressType);

  // GUI thread only. The view holds every text shown, each ending in "\n".
  QPlainTextEdit* messageView() const { return m_messages; }
  // The bar of type 2235 and the bar of type 2236; hidden until their first progress.
  QProgressBar* stepProgressBar() const { return m_stepBar; }
  QProgressBar* itemProgressBar() const { return m_itemBar; }

protected:
  void customEvent(QEvent* event) override;

private:
  void showInfo(const QString& text);
  void showProgress(QProgressBar* bar, int percent);

  QPlainTextEdit* m_messages = nullptr;
  QProgressBar* m_stepBar = nullptr;
  QProgressBar* m_itemBar = nullptr;
};

} // namespace Kalvor
