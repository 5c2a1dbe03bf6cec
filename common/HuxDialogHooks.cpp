/*
 * Builds the set of modal functions through which a dialog questions its user, and offers two
 * helpers that reach the user only through such a set, so they work the same with replaced
 * functions. The message, text and browse hooks capture the parent pointer, so they must not be
 * called once that widget is gone. The dataset choice goes through one slot shared by the whole
 * process instead.
 */
#include "HuxDialogHooks.h"

#include "DBaseException.h"
#include "DataBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>

namespace Kalvor {

namespace {

int showMessage(QWidget* parent, const HuxMessage& m)
{
  QMessageBox box(m.kind == HuxMessage::Warning ? QMessageBox::Warning : QMessageBox::Information, m.title, m.text,
                  QMessageBox::NoButton, parent);
  QList<QPushButton*> buttons;
  for (int i = 0; i < m.buttons.size(); ++i) {
    // Only the first button accepts: of Replace, Skip and Cancel, the last two get the reject
    // role.
    const bool reject = i > 0 && m.buttons.size() > 1;
    buttons << box.addButton(m.buttons[i], reject ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  if (m.defaultButton >= 0 && m.defaultButton < buttons.size())
    box.setDefaultButton(buttons[m.defaultButton]);
  box.exec();
  // A null clicked button, or one not in the list, gives -1.
  return buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
}

bool askTextModal(QWidget* parent, const QString& title, const QString& label, QString& answer)
{
  bool ok = false;
  // On cancel getText returns an empty string, so the caller's answer is overwritten even when
  // this returns false.
  answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
  return ok;
}

HuxHostChoice browseHostModal(QWidget* parent, HuxDialogHooks::BrowseFilter filter, const QString& prompt)
{
  DataBrowser browser(parent);
  if (filter == HuxDialogHooks::Folders)
    browser.setFolderFilter();
  else
    browser.setSeismicsDataFilter();
  browser.setBrowseInfo(prompt);
  browser.browseProjects();
  HuxHostChoice choice;
  // Project and reference are filled in whether or not the selection is valid, so callers test
  // valid first.
  choice.valid = browser.validSelection();
  choice.project = browser.getProject();
  choice.ref = browser.getRef();
  return choice;
}

HuxDialogHooks::DatasetChooser& modalDatasetChooser()
{
  // Built at first use, so a chooser can be installed even during another file's static
  // initialisation.
  static HuxDialogHooks::DatasetChooser chooser;
  return chooser;
}

} // namespace

HuxDialogHooks HuxDialogHooks::modal(QWidget* parent)
{
  HuxDialogHooks hooks;
  hooks.message = [parent](const HuxMessage& m) { return showMessage(parent, m); };
  hooks.askText = [parent](const QString& t, const QString& l, QString& a) { return askTextModal(parent, t, l, a); };
  hooks.browseHost = [parent](BrowseFilter f, const QString& p) { return browseHostModal(parent, f, p); };
  hooks.chooseDataset = [](const DBaseRef<DBaseObject>& o, int type, QString& n) {
    // The slot is read at each call, so a chooser installed after this set was made is still
    // found. Until then the answer is that of a cancel and the name stays untouched.
    const DatasetChooser& chooser = modalDatasetChooser();
    return chooser ? chooser(o, type, n) : false;
  };
  return hooks;
}

void HuxDialogHooks::setModalDatasetChooser(DatasetChooser chooser) { modalDatasetChooser() = std::move(chooser); }

void huxGuarded(const HuxDialogHooks& hooks, const QString& title, const std::function<void()>& work)
{
  QString failure;
  try {
    work();
    return;
  } catch (const std::exception& e) {
    // Also DBaseException, which is no runtime_error.
    failure = QString::fromLocal8Bit(e.what());
  } catch (...) {
    failure = QStringLiteral("Unknown error.");
  }
  HuxMessage m;
  m.kind = HuxMessage::Warning;
  m.title = title;
  m.text = failure;
  // Calling an empty std::function would itself throw, out of the very function that keeps
  // exceptions in.
  if (hooks.message)
    hooks.message(m);
}

ExistingFile askBeforeReplacing(const HuxDialogHooks& hooks, const QString& title, const QString& path)
{
  const QFileInfo file(path);
  if (!file.exists())
    return ExistingFile::Write;
  HuxMessage message;
  message.title = title;
  message.text = QStringLiteral("The file %1 exists already in %2.\nReplace it?")
                     .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
  message.buttons = QStringList{QStringLiteral("Replace"), QStringLiteral("Skip"), QStringLiteral("Cancel")};
  // Skip is the default, so a hasty Enter leaves the existing file alone.
  message.defaultButton = 1;
  // A message that cannot be shown replaces nothing.
  const int answer = hooks.message ? hooks.message(message) : 2;
  // Any answer but 0 or 1 cancels, including the -1 of a closed box.
  return answer == 0 ? ExistingFile::Write : answer == 1 ? ExistingFile::Skip : ExistingFile::Cancel;
}

} // namespace Kalvor
