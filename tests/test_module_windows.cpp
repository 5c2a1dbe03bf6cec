// Every window of the module loaded by the host, as a new user meets it:
// no visible button is blank (neither icon nor text), every tool-bar action
// says what it does, and every window fits a 1280 x 800 screen.
#include "ModuleMenu.h"
#include "ProjectFixture.h"

#include "DBaseSeismicCube.h"
#include "HuxInterpretationCenter.h"
#include "HuxSeismicObject.h"
#include "Plot2D.h"
#include "Plot2DView.h"
#include "Wizard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsView>
#include <QIcon>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

bool drawable(const QIcon& icon) { return !icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull(); }

QString describe(const QWidget* w)
{
  QString name = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty())
    name += QLatin1Char('#') + w->objectName();
  if (!w->toolTip().isEmpty())
    name += QStringLiteral(" \"") + w->toolTip() + QLatin1Char('"');
  return name;
}

// The visible buttons of a window that show nothing, and its tool-bar actions
// without a tooltip of their own or without an icon.
QStringList blanks(const QWidget* window)
{
  QStringList found;
  for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (!b->isVisible())
      continue;
    const auto* tool = qobject_cast<const QToolButton*>(b);
    if (tool && tool->arrowType() != Qt::NoArrow)
      continue;
    const bool textShown = !b->text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
    if (!textShown && !drawable(b->icon()) && (qobject_cast<const QPushButton*>(b) || tool))
      found << window->windowTitle() + QStringLiteral(": ") + describe(b);
  }
  for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (!bar->isVisible())
      continue;
    for (const QAction* a : bar->actions()) {
      if (a->isSeparator() || qobject_cast<const QWidgetAction*>(a) || !a->isVisible())
        continue;
      const QString tip = a->toolTip();
      if (tip.isEmpty() || !drawable(a->icon()))
        found << window->windowTitle() + QStringLiteral(": tool-bar action \"") + a->text() + QLatin1Char('"');
    }
  }
  return found;
}

QStringList tooLarge(const QWidget* window)
{
  const QSize size = window->frameGeometry().size().expandedTo(window->size());
  if (size.width() <= 1280 && size.height() <= 800)
    return {};
  return {window->windowTitle() + QStringLiteral(": %1 x %2").arg(size.width()).arg(size.height())};
}

// Every page of a wizard in turn: the window with that page shown, at least
// as large as its layout asks, fits the screen.
QStringList pagesTooLarge(QWidget* window)
{
  auto* wizard = qobject_cast<Wizard*>(window);
  if (!wizard)
    return {};
  auto* stack = wizard->findChild<QStackedWidget*>();
  if (!stack)
    return {window->windowTitle() + QStringLiteral(": no pages")};
  QStringList found;
  for (int i = 0; i < wizard->pageCount(); ++i) {
    stack->setCurrentIndex(i);
    QApplication::processEvents();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size().expandedTo(window->minimumSizeHint()) + frame;
    if (size.width() > 1280 || size.height() > 800)
      found << window->windowTitle() + QStringLiteral(", page %1 of %2: %3 x %4")
                                           .arg(i + 1)
                                           .arg(wizard->pageCount())
                                           .arg(size.width())
                                           .arg(size.height());
  }
  wizard->startOver();
  return found;
}

// A modal message box that a window may show is answered by closing it, so
// that the walk goes on.
void closeModalsMeanwhile(QObject* owner)
{
  auto* timer = new QTimer(owner);
  QObject::connect(timer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget())
      modal->close();
  });
  timer->start(50);
}

class ModuleWindows : public ProjectFixture {};

TEST_F(ModuleWindows, EveryDialogOfTheMenuShowsNoBlankButtonAndFitsTheScreen)
{
  ModuleMenu module("test_module_windows");
  ASSERT_TRUE(module.hux);
  closeModalsMeanwhile(&module.window);
  QStringList blank, large, shown;
  int wizards = 0;
  for (QWidget* child : module.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow())
      continue;
    child->show();
    QApplication::processEvents();
    shown << QString::fromLatin1(child->metaObject()->className());
    blank << blanks(child);
    large << tooLarge(child) << pagesTooLarge(child);
    wizards += qobject_cast<Wizard*>(child) ? 1 : 0;
    child->hide();
  }
  EXPECT_GE(shown.size(), 15) << shown.join(QLatin1Char(' ')).toStdString();
  EXPECT_GE(wizards, 4) << shown.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(blank.isEmpty()) << blank.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(large.isEmpty()) << large.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ModuleWindows, TheInterpretationWindowShowsNoBlankButtonAndFitsTheScreen)
{
  ModuleMenu module("test_module_windows_interpretation");
  auto cube = DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("cube"),
                                                 namedSamplesVolume(10, 30, 2, 200, 240, 4, 20));
  HuxInterpretationCenter window;
  HuxDialogHooks hooks;
  hooks.message = [](const HuxMessage&) { return 0; };
  window.setDialogHooks(hooks);
  window.setSeismicDataset(cube);
  window.openSession(QStringLiteral("S1"));
  window.show();
  QApplication::processEvents();
  const QStringList blank = blanks(&window);
  EXPECT_TRUE(blank.isEmpty()) << blank.join(QLatin1Char('\n')).toStdString();
  const QStringList large = tooLarge(&window);
  EXPECT_TRUE(large.isEmpty()) << large.join(QLatin1Char('\n')).toStdString();

  // The map's legend beside it is wide enough for its rows.
  QWidget* legendArea = window.map()->findChild<QWidget*>(QStringLiteral("legendArea"));
  ASSERT_NE(legendArea, nullptr);
  EXPECT_GE(legendArea->width(), 240);
  // The map takes most of the room and shows the survey filling its view.
  EXPECT_GT(window.map()->width(), window.width() / 2) << window.map()->width() << " of " << window.width();
  const HuxSeismicObject seismic(cube);
  const HuxCubeGeometry& g = seismic.geometry;
  QRectF survey;
  for (int il : {10, 30})
    for (int xl : {200, 240})
      survey = survey.united(QRectF(QPointF(g.worldX(il, xl), g.worldY(il, xl)), QSizeF(1e-9, 1e-9)));
  QGraphicsView* view = window.map()->view();
  const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
  EXPECT_TRUE(shown.contains(survey));
  EXPECT_GT(std::max(survey.width() / shown.width(), survey.height() / shown.height()), 0.6)
      << "shown " << shown.width() << " x " << shown.height() << " for " << survey.width() << " x " << survey.height();
}

} // namespace
