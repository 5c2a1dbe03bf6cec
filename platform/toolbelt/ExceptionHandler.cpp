/*
 * Turns an exception into text and hands it to the replaceable report or, when none is set, to a
 * message box or a warning line. A separate helper switches signals for a whole object tree.
 */
#include "ExceptionHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

namespace Kalvor {

namespace {
// A function-local static is built on first use, so a report can be set even during static
// initialisation.
std::function<void(const QString&)>& report()
{
  static std::function<void(const QString&)> r;
  return r;
}
} // namespace

void handle(const std::exception& error)
{
  const QString text = QString::fromLocal8Bit(error.what());
  if (report()) {
    report()(text);
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QGuiApplication::platformName() != "offscreen")
    QMessageBox::warning(nullptr, QObject::tr("Error"), text);
  else
    qWarning("%s", qPrintable(text));
}

void setExceptionReport(std::function<void(const QString&)> r)
{
  report() = std::move(r);
}

void block(QObject* object, bool on)
{
  if (!object)
    return;
  object->blockSignals(on);
  // findChildren searches recursively, so grandchildren are reached too; blockSignals itself
  // affects just the object it is called on.
  for (QObject* child : object->findChildren<QObject*>())
    child->blockSignals(on);
}

} // namespace Kalvor
