/*
 * Wraps a QProgressDialog for loops that block the GUI thread, and installs the same window as the
 * sink behind ProgressReporter. A reporter's steps go through ProgressWindowSink to Progress and
 * on to the dialog; the cancel state is read back along the same path.
 */
#include "Progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "ProgressReporter.h"

#include <algorithm>

namespace Kalvor {

// A range given backwards is put in order here, which also gives the clamp in setValue the ordered
// bounds it needs.
Progress::Progress(const QString& title, int minimum, int maximum)
    : m_dialog(std::make_unique<QProgressDialog>(title, QStringLiteral("Cancel"), std::min(minimum, maximum),
                                                 std::max(minimum, maximum)))
{
  m_dialog->setWindowTitle(title);
  m_dialog->setMinimumDuration(0);
  // Without these two the dialog would reset and hide on reaching its maximum; it stays until this
  // object is destroyed.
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

namespace Kalvor {

namespace {

// Work that links no widgets shows its progress in this window, modal.
class ProgressWindowSink : public ProgressReporter::Sink {
public:
  ProgressWindowSink(const QString& title, int minimum, int maximum) : m_progress(title, minimum, maximum)
  {
    m_progress.dialog()->setWindowModality(Qt::ApplicationModal);
  }
  void setValue(int value) override { m_progress.setValue(value); }
  bool wasCanceled() const override { return m_progress.wasCanceled(); }

private:
  Progress m_progress;
};

// The comma expression installs the factory while the program's statics are initialised; the bool
// exists just to carry that call.
[[maybe_unused]] const bool installed = (ProgressReporter::setFactory([](const QString& title, int minimum, int maximum) {
                          return std::unique_ptr<ProgressReporter::Sink>(
                              std::make_unique<ProgressWindowSink>(title, minimum, maximum));
                        }),
                        true);

} // namespace

} // namespace Kalvor
