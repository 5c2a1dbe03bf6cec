#pragma once
// Chooses a seismic cube and an interpretation session of its module
// database; OK opens an interpretation window on that session. Each OK opens
// a further window.

#include "HuxDialogHooks.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace Kalvor {

class HuxDataBrowser;
class HuxInterpretationCenter;

class HuxIntSessionSelector : public QDialog {
  Q_OBJECT
public:
  explicit HuxIntSessionSelector(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  HuxDataBrowser* browser() const { return m_browser; }
  QLineEdit* sessionEdit() const { return m_session; }
  void setDialogHooks(const HuxDialogHooks& hooks) { m_hooks = hooks; }
  // Told each window before its session opens (tests set its hooks there).
  void setWindowPrepared(std::function<void(HuxInterpretationCenter*)> prepared) { m_prepared = std::move(prepared); }

public slots:
  void sessionBrowserClicked();
  void startInterpretationSession();

private:
  // Why the session name cannot be used for a new session; empty when it can.
  QString sessionNameClash() const;

  HuxDataBrowser* m_browser = nullptr;
  QLineEdit* m_session = nullptr;
  HuxDialogHooks m_hooks;
  std::function<void(HuxInterpretationCenter*)> m_prepared;
};

} // namespace Kalvor
