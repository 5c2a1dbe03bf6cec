/*
 * Answers message boxes through an event filter on the whole application. The filter notices a box
 * being shown, waits for the event loop, then logs the text and clicks the button defaultAnswer
 * picks. Boxes shown before answerMessageBoxesUnattended is called are missed.
 */
#include "HostUnattended.h"

#include "ErrorStream.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

namespace Kalvor {

namespace {

// The button a user pressing Enter would press: the default one, else the
// first that accepts, else the first.
QAbstractButton* defaultAnswer(QMessageBox* box)
{
  if (QAbstractButton* b = box->defaultButton())
    return b;
  const QList<QAbstractButton*> buttons = box->buttons();
  for (QAbstractButton* b : buttons) {
    const QMessageBox::ButtonRole role = box->buttonRole(b);
    if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole)
      return b;
  }
  return buttons.isEmpty() ? nullptr : buttons.first();
}

class Answerer : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (!box)
      return false;
    // Once the box's own loop runs, so that the answer ends that loop.
    QPointer<QMessageBox> guarded(box);
    QTimer::singleShot(0, box, [guarded] {
      // The box may already have been closed or deleted when the timer fires.
      if (!guarded || !guarded->isVisible())
        return;
      QAbstractButton* answer = defaultAnswer(guarded);
      errstream << QStringLiteral("%1: %2 [answered %3]")
                       .arg(guarded->windowTitle(), guarded->text(),
                            answer ? answer->text().remove(QLatin1Char('&')) : QStringLiteral("close"))
                << endl;
      // A box without buttons has nothing to click, so rejecting it ends its loop.
      if (answer)
        answer->click();
      else
        guarded->reject();
    });
    // The show event must still reach the box, so it is not consumed here.
    return false;
  }
};

} // namespace

bool hostHasNoDisplay(const QString& platformName)
{
  return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

void answerMessageBoxesUnattended()
{
  static Answerer* answerer = nullptr;
  // Repeated calls add no second filter, and without an application there is nothing to install
  // one on.
  if (answerer || !qApp)
    return;
  answerer = new Answerer(qApp);
  qApp->installEventFilter(answerer);
}

} // namespace Kalvor
