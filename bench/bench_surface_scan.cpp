// The surface scan on the demo project, as a new user would run it, under a
// display (xvfb-run): the demo project made by scripts/make_demo.tcl, its
// cube tracked in four directions and surfaces generated, then "Surface Scan"
// from the module's menu playing the surfaces from top to bottom in the 3D
// view. Prints the time of each step and writes pictures of the view while it
// plays: surface_scan_1.png .. surface_scan_3.png in the working folder.
//
// Usage: xvfb-run -a -s "-screen 0 1280x1024x24" bench_surface_scan [demo.db]
// (without a project the demo project is made in a temporary folder).

#include "ColorPaletteWidget.h"
#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "HostCurrentObject.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostSeismicCommands.h"
#include "HuxDatabase.h"
#include "HuxPickCubeSurf.h"
#include "HuxSeismicObject.h"
#include "HuxSurfMovieDlg.h"
#include "Kv3DView.h"
#include "KvDisplayQueue.h"
#include "MainWindow.h"
#include "MenuEntry.h"
#include "Projects.h"
#include "SyntheticTracking.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVTKOpenGLNativeWidget.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace Kalvor;

namespace {

// Reads the first field of /proc/loadavg, the one-minute average. Where the file cannot be opened
// the result stays 0. It is printed beside each time, so that a slow figure can be told from a
// busy machine.
double loadAverage()
{
  std::ifstream in("/proc/loadavg");
  double one = 0.0;
  in >> one;
  return one;
}

// std::exit does not unwind main, so the window, the interpreter and the temporary folder are not
// destroyed on this path.
[[noreturn]] void fail(const QString& why)
{
  std::fprintf(stderr, "%s\n", qPrintable(why));
  std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
  // The default surface format has to be set before the QApplication is constructed, or the VTK
  // widget's OpenGL contexts may not get it.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  HostInterp interp(argv[0]);
  registerHostSeismicCommands(interp.interp());
  registerHostCurrentObject(interp.interp());
  registerHostProjectDisplay();
  MainWindow window;
  window.resize(1200, 900);
  window.show();
  auto* view = qobject_cast<Kv3DView*>(window.centralWidget());
  if (!view)
    fail(QStringLiteral("The main window has no 3D view"));

  QElapsedTimer clock;
  QTemporaryDir temporary;
  QString demo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir(temporary.path()).filePath("demo.db");
  QString result;
  // A path given on the command line that does not exist yet takes this branch too, and is handed
  // to the script as the place for the project.
  if (!QFileInfo::exists(demo)) {
    clock.start();
    qputenv("HUX_DEMO_DB", demo.toLocal8Bit());
    // A false result counts as a failure only if the script did not ask to exit: a script that
    // ends itself with an exit is accepted.
    if (!interp.sourceScript(QStringLiteral(HUX_SOURCE_DIR "/scripts/make_demo.tcl"), &result) &&
        !interp.exitRequested())
      fail(QStringLiteral("Could not make the demo project: ") + result);
    std::printf("demo project made in %.1f s (load %.2f)\n", clock.elapsed() / 1000.0, loadAverage());
    // Closes what the script left open, so that the project is opened again from its file, through
    // the window as a user would.
    Projects::closeAll();
  }
  if (!window.openProject(demo))
    fail(QStringLiteral("Could not open ") + demo);
  if (!interp.loadModule(QStringLiteral(HUX_MODULE_PATH), QStringLiteral("Hux"), &result))
    fail(QStringLiteral("Could not load the module: ") + result);
  const QString projectName = Projects::names().first();
  const DBaseRef<DBaseSeismicCube> cube(Projects::project(projectName).project().get_ref({"Seismic", "Synthetic"}));
  if (cube.isNull())
    fail(QStringLiteral("The demo project has no /Seismic/Synthetic"));

  {
    int il[3], xl[3];
    double tx[3], ty[3];
    cube->inlineRange(il);
    cube->crosslineRange(xl);
    cube->transX(tx);
    cube->transY(ty);
    // World position of an inline and crossline: the third coefficient is the origin, the first
    // the step per inline, the second the step per crossline. With tx = {0, 12.5, 1000}, crossline
    // 4 lies at x = 1000 + 12.5 * 4 = 1050.
    auto at = [&](int i, int x) { return QStringLiteral("(%1, %2)").arg(tx[2] + tx[0] * i + tx[1] * x, 0, 'f', 0).arg(ty[2] + ty[0] * i + ty[1] * x, 0, 'f', 0); };
    std::printf("cube corners in the world: %s %s %s %s\n", qPrintable(at(il[0], xl[0])), qPrintable(at(il[1], xl[0])),
                qPrintable(at(il[1], xl[1])), qPrintable(at(il[0], xl[1])));
  }
  // Surface generation, as "HUX Tracking" and "Based on 3D Tracking" do it.
  bool generated = false;
  {
    // The block ends the life of this database object before the tracking and the surface
    // generation work on the same cube.
    HuxDatabase db{HuxSeismicObject(DBaseRef<DBaseObject>(cube))};
    db.open();
    generated = db.hasTable(QStringLiteral("SURF"));
  }
  // A project that already holds SURF goes straight to the scan, so a second run on the same file
  // prints no tracking or generation times.
  if (!generated) {
    clock.start();
    storeCubeTrackings(cube, 2);
    std::printf("tracking in four directions: %.1f s (load %.2f)\n", clock.elapsed() / 1000.0, loadAverage());
    clock.start();
    HuxPickCubeSurf pick{DBaseRef<DBaseObject>(cube)};
    pick.updateRanges();
    pick.inlineDataset = QStringLiteral("INL_TRACK");
    pick.crosslineDataset = QStringLiteral("CRL_TRACK");
    pick.inlineDiagonalDataset = QStringLiteral("INLDIA_TRACK");
    pick.crosslineDiagonalDataset = QStringLiteral("CRLDIA_TRACK");
    // This name must agree with the table looked for above and with the one the chooseDataset hook
    // returns below.
    pick.outputDataset = QStringLiteral("SURF");
    pick.criteria().deleteSmall = 20;
    pick.criteria().minConnectionsPoint = 3;
    pick.mergeSurfaces();
    std::printf("surface generation: %.1f s (load %.2f)\n", clock.elapsed() / 1000.0, loadAverage());
  }

  // "Surface Scan" from the module's menu.
  QMenu* hux = huxMenu(window.menuBar());
  // A missing menu and a missing entry both end as a null action, so one check covers them.
  QAction* scanEntry = hux ? menuEntry(hux, QStringLiteral("Surface Scan")) : nullptr;
  if (!scanEntry)
    fail(QStringLiteral("No \"Surface Scan\" entry"));
  scanEntry->trigger();
  HuxSurfMovieDlg* scan = window.findChild<HuxSurfMovieDlg*>();
  if (!scan || !scan->isVisible())
    fail(QStringLiteral("The scan dialog did not open"));
  // The hooks answer in place of the user, since nobody is there to close a message box or pick
  // from a list. They must be set before the Browse buttons are clicked.
  HuxDialogHooks hooks;
  hooks.message = [](const HuxMessage& m) {
    std::printf("message: %s\n", qPrintable(m.text));
    return 0;
  };
  // Captures projectName and cube by reference; both live until the end of main, as the hook may
  // be called at any click.
  hooks.browseHost = [&](HuxDialogHooks::BrowseFilter, const QString&) {
    HuxHostChoice c;
    c.valid = true;
    c.project = projectName;
    c.ref = DBaseRef<DBaseObject>(cube);
    return c;
  };
  hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int, QString& name) {
    name = QStringLiteral("SURF");
    return true;
  };
  scan->setDialogHooks(hooks);
  QList<QPushButton*> browse;
  // The buttons are found by their text and then used by position in the child list, like the
  // combo box and spin boxes below. Changing the order in which the dialog creates its controls
  // changes what these indexes reach.
  for (QPushButton* b : scan->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Browse"))
      browse << b;
  browse[0]->click();
  browse[1]->click();
  scan->findChildren<QComboBox*>()[0]->setCurrentText(QStringLiteral("Top to Bottom"));
  // The delay of a step in milliseconds; the text printed after the loop repeats the 40 and has to
  // change with it.
  scan->findChildren<QSpinBox*>()[1]->setValue(40);
  scan->move(window.geometry().right() - scan->width(), window.geometry().top());

  clock.start();
  scan->moviePlay();
  const int n = scan->loadedCount();
  std::printf("%s, %d surfaces loaded in %.2f s (load %.2f)\n", qPrintable(scan->statusBar()->currentMessage()), n,
              clock.elapsed() / 1000.0, loadAverage());
  if (n == 0)
    fail(QStringLiteral("No surface to play"));
  QStringList starts;
  for (const HuxScanSurface& s : scan->loadedSurfaces())
    starts << QString::number(s.startTime, 'f', 0);
  std::printf("playing order by minimum time (ms): %s\n", qPrintable(starts.join(' ')));
  view->resetView();
  // Pictures at a third, two thirds and the last surface: paused there, so the
  // queue still holds what was played.
  const int stops[3] = {std::max(0, n / 3 - 1), std::max(0, 2 * n / 3 - 1), n - 1};
  // Index into stops, and the count of pictures taken. For n = 9 the stops are 2, 5 and 8; for n =
  // 1 all three are 0, the lower bound keeping the first two from going negative.
  int picture = 0;
  clock.start();
  int steps = 0, last = -1;
  // The movie advances only while events are processed here. The loop ends after the third picture
  // or when the player stops by itself.
  while (scan->isPlaying() && picture < 3) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Counts the changes this loop sees: two advances within one round of events count as one
    // step.
    if (scan->currentIndex() != last) {
      last = scan->currentIndex();
      ++steps;
    }
    // Compares with "less than" so that a stop passed between two looks still gets its picture:
    // with a stop at 2 and the index already at 3, it is taken at 3.
    if (scan->currentIndex() < stops[picture])
      continue;
    scan->moviePlay(); // pause
    view->resetView();
    view->render();
    const QString path = QDir::current().filePath(QStringLiteral("surface_scan_%1.png").arg(picture + 1));
    view->saveImage(path);
    window.grab().save(QDir::current().filePath(QStringLiteral("surface_scan_window_%1.png").arg(picture + 1)));
    std::printf("%s: %s, %d on screen\n", qPrintable(path), qPrintable(scan->statusBar()->currentMessage()),
                scan->displayQueue()->size());
    ++picture;
    // Not resumed after the third picture, so the movie stays paused for the contour picture
    // below.
    if (picture < 3)
      scan->moviePlay(); // on
  }
  // The clock also ran during the pauses, so this time includes rendering and saving the pictures
  // and exceeds the steps times 40 ms.
  std::printf("played %d surfaces in %.2f s at 40 ms a step (load %.2f)\n", steps, clock.elapsed() / 1000.0,
              loadAverage());
  // Paused at the last: its contours and its outline, one surface on screen.
  scan->findChildren<QSpinBox*>()[0]->setValue(1);
  for (QToolButton* b : scan->findChildren<QToolButton*>())
    if (b->toolTip() == QLatin1String("Highlight boundary"))
      b->setChecked(true);
  // One step back and one forward return to the same surface, shown anew with the settings just
  // changed.
  scan->movieStepBackward();
  scan->movieStepForward();
  scan->displayQueue()->setMaxLength(1);
  // White lines on the dark view.
  scan->findChildren<ColorPaletteWidget*>()[1]->set_color(Qt::white);
  for (QGroupBox* g : scan->findChildren<QGroupBox*>())
    if (g->isCheckable())
      g->setChecked(true);
  view->resetView();
  view->render();
  view->saveImage(QDir::current().filePath(QStringLiteral("surface_scan_contours.png")));
  std::printf("surface_scan_contours.png: %s, %d on screen, contours %s, outline %s\n",
              qPrintable(scan->statusBar()->currentMessage()), scan->displayQueue()->size(),
              scan->contourDisplay() ? "shown" : "missing", scan->boundaryDisplay() ? "shown" : "missing");
  scan->grab().save(QDir::current().filePath(QStringLiteral("surface_scan_dialog.png")));
  // Success means that all three pictures were reached; missing contours or a missing outline show
  // only in the line printed above.
  return picture == 3 ? 0 : 1;
}
