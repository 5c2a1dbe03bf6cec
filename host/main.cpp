// The host application: a main window, a Tcl interpreter and the hux module
// loaded through it. Usage: kalvor [project.db] [--script file.tcl] [--module lib]

#include "HostCurrentObject.h"
#include "HostInterp.h"
#include "HostProjectDisplay.h"
#include "HostRunCommandDialog.h"
#include "HostTimeDips.h"
#include "HostUnattended.h"
#include "HostSeismicCommands.h"
#include "MainWindow.h"
#include "ProjectTreeMenu.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>
#include <QTimer>
#include <cstdio>
#include <tcl.h>

namespace {

QString defaultModulePath()
{
  // An installed host finds the module beside its own library folder.
  const QString installed = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/libhux.so"));
  if (QFileInfo::exists(installed))
    return QFileInfo(installed).canonicalFilePath();
  return QStringLiteral(HUX_MODULE_BUILD_PATH);
}

} // namespace

int main(int argc, char** argv)
{
  // The 3D view needs its OpenGL format before the application makes any context.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kalvor"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Kalvor geoscience workbench"));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project file to open."), QStringLiteral("[project]"));
  QCommandLineOption scriptOption(QStringList{QStringLiteral("s"), QStringLiteral("script")},
                                  QStringLiteral("Tcl script to source after start-up."), QStringLiteral("file"));
  QCommandLineOption moduleOption(QStringList{QStringLiteral("m"), QStringLiteral("module")},
                                  QStringLiteral("Module library to load."), QStringLiteral("library"), defaultModulePath());
  parser.addOption(scriptOption);
  parser.addOption(moduleOption);
  parser.process(app);

  // A script on a platform that shows nothing has nobody to answer a box.
  if (parser.isSet(scriptOption) && Kalvor::hostHasNoDisplay(QGuiApplication::platformName()))
    Kalvor::answerMessageBoxesUnattended();

  Kalvor::HostInterp interp(argv[0]);
  Kalvor::registerHostSeismicCommands(interp.interp());
  Kalvor::registerHostCurrentObject(interp.interp());
  Kalvor::registerHostProjectDisplay();
  Kalvor::MainWindow window;
  Kalvor::ProjectTreeMenu::install(window.projectTree());
  Kalvor::HostRunCommandDialog::installInProjectTree();
  Kalvor::installTimeDipsInProjectTree();
  window.show();
  // A project named on the command line is opened, or made when it does not exist yet.
  if (!parser.positionalArguments().isEmpty())
    window.openProject(parser.positionalArguments().first(), true);

  QString error;
  if (!interp.loadModule(parser.value(moduleOption), QStringLiteral("Hux"), &error)) {
    std::fprintf(stderr, "Could not load module %s: %s\n", qPrintable(parser.value(moduleOption)), qPrintable(error));
    if (!parser.isSet(scriptOption))
      QMessageBox::warning(&window, QStringLiteral("Kalvor"), QStringLiteral("Could not load the module:\n%1").arg(error));
    else
      return 2;
  }

  if (parser.isSet(scriptOption)) {
    const QString script = parser.value(scriptOption);
    QTimer::singleShot(0, &app, [&interp, script]() {
      QString text;
      if (!interp.sourceScript(script, &text)) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QCoreApplication::exit(1);
      }
    });
  }
  // Tcl's own events (after, fileevent) run alongside Qt's.
  QTimer tclEvents;
  QObject::connect(&tclEvents, &QTimer::timeout, [] { while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) {} });
  tclEvents.start(20);
  return app.exec();
}
