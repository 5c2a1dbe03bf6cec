/*
 * Asks for a seismic object and a session name, then opens an interpretation window on them. The
 * name may be typed or picked with the Browse button; OK first checks it and, when it can be used,
 * makes the window, hands it to the prepared callback, gives it the seismic object and then the
 * session. That order matters, because setting the object opens the database from which the
 * session is read. Messages go through m_hooks.
 */
#include "HuxIntSessionSelector.h"

#include "HuxDataBrowser.h"
#include "HuxDatasetType.h"
#include "HuxJobOutput.h"
#include "HuxScopedDatabase.h"
#include "HuxInterpretationCenter.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Kalvor {

HuxIntSessionSelector::HuxIntSessionSelector(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("HUX Interpretation Session"));
  m_browser = new HuxDataBrowser;
  m_browser->objectKind = 0;
  m_browser->setTrackingTypeVisible(false);
  m_browser->setTrackingDataVisible(false);
  m_session = new QLineEdit(this);
  auto* browse = new QPushButton(QIcon(QStringLiteral(":/folderopen")), tr("Browse"), this);
  // The session row goes into the browser's own grid below its last row, so that the labels and
  // edits line up. Adding the browser to the dialog's layout further down also makes the dialog
  // its parent.
  if (auto* grid = qobject_cast<QGridLayout*>(m_browser->layout())) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("Interpretation Session:")), row, 0);
    grid->addWidget(m_session, row, 1);
    grid->addWidget(browse, row, 2);
  }
  connect(browse, &QPushButton::clicked, this, &HuxIntSessionSelector::sessionBrowserClicked);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &HuxIntSessionSelector::startInterpretationSession);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(buttons);
}

void HuxIntSessionSelector::sessionBrowserClicked()
{
  if (m_browser->object().isNull() || !m_hooks.chooseDataset)
    return;
  QString name;
  if (m_hooks.chooseDataset(m_browser->object(), 7, name))
    m_session->setText(name);
}

QString HuxIntSessionSelector::sessionNameClash() const
{
  if (m_browser->object().null())
    return QString();
  try {
    const HuxSeismicObject object(m_browser->object());
    HuxScopedDatabase db(object);
    db.open(false);
    // An existing session of this name is no clash: it will be opened. For other names
    // huxOutputNameClash gives the answer.
    if (db.datasetType(m_session->text()) == InterpretationSession)
      return QString();
    return huxOutputNameClash(db, m_session->text(), InterpretationSession);
  } catch (const std::exception& e) {
    // A database that cannot be read is reported as the reason too, so no window is opened on it.
    return QString::fromLocal8Bit(e.what());
  }
}

void HuxIntSessionSelector::startInterpretationSession()
{
  if (m_session->text().isEmpty()) {
    HuxMessage message;
    message.kind = HuxMessage::Warning;
    message.title = QStringLiteral("kalvor");
    message.text = tr("Session name can not be empty");
    m_hooks.message(message);
    return;
  }
  if (const QString clash = sessionNameClash(); !clash.isEmpty()) {
    HuxMessage message;
    message.kind = HuxMessage::Warning;
    message.title = QStringLiteral("kalvor");
    message.text = clash;
    m_hooks.message(message);
    return;
  }
  auto* window = new HuxInterpretationCenter;
  // The window has no parent: it outlives this dialog and deletes itself when closed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (m_prepared)
    m_prepared(window);
  huxGuarded(m_hooks, windowTitle(), [&] {
    window->setSeismicDataset(m_browser->object());
    // The window's own size (it fits a 1280 x 800 screen, the map taking most of it).
    window->openSession(m_session->text());
  });
  window->show();
  accept();
}

} // namespace Kalvor
