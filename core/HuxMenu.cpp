#include "HuxMenu.h"

#include "HuxModule.h"

#include "HuxDataGenHuxSeismicDlg.h"
#include "HuxDataGenSeismicAttributesDlg.h"
#include "HuxDataGenSurface3DDiaDlg.h"
#include "HuxDataGenSurface3DDiaDlgGrow.h"
#include "HuxGradientTrackingDlg.h"
#include "HuxSurfMagDlg.h"
#include "HuxTrackingDisplayDlg.h"
#include "HuxTrackingDlg.h"
#include "HuxTrackingMovieDlg.h"
#include "HuxAttributeDlg.h"
#include "MainWindow.h"
#include "HuxDataGenSurfacePostProcessDlg.h"
#include "HuxSurfaceImportDlg.h"
#include "GeobodyCube.h"
#include "GeobodyCubeContour.h"
#include "SmoothGeobody.h"
#include "HuxBodyGenerationDlg.h"
#include "HuxFaultTrackingDialog.h"
#include "HuxGenerateTracklinesAttributes.h"
#include "HuxFilterAttributeGrid.h"
#include "HuxFilterTracklines.h"
#include "HuxIntSessionSelector.h"
#include "HuxSurfMovieDlg.h"
#include "HuxSurfaceDisplayDlg.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace Kalvor {

namespace {

// The dialogs the menu shows, in order of construction. A dialog that this
// build does not have stays null and its entry is disabled.
struct HuxDialogs {
  QWidget* surfMag = nullptr;            // HuxSurfMagDlg
  QWidget* surfMovie = nullptr;          // HuxSurfMovieDlg
  QWidget* trackingDisplay = nullptr;    // HuxTrackingDisplayDlg
  QWidget* surfaceDisplay = nullptr;     // HuxSurfaceDisplayDlg
  QWidget* huxSeismic = nullptr;         // HuxDataGenHuxSeismicDlg
  QWidget* tracking = nullptr;           // HuxTrackingDlg
  QWidget* surfacePostProcess = nullptr; // HuxDataGenSurfacePostProcessDlg
  QWidget* seismicAttributes = nullptr;  // HuxDataGenSeismicAttributesDlg
  QWidget* surface3D = nullptr;          // HuxDataGenSurface3DDiaDlg
  QWidget* surface3DGrow = nullptr;      // HuxDataGenSurface3DDiaDlgGrow
  QWidget* surfaceImport = nullptr;      // HuxSurfaceImportDlg
  QWidget* trackingMovie = nullptr;      // HuxTrackingMovieDlg
  QWidget* bodyGeneration = nullptr;     // HuxBodyGenerationDlg
  QWidget* trackingAttributes = nullptr; // HuxGenerateTracklinesAttributes
  QWidget* filterTracklines = nullptr;   // HuxFilterTracklines
  QWidget* sessionSelector = nullptr;    // HuxIntSessionSelector
  QWidget* faultTracking = nullptr;      // HuxFaultTrackingDialog
};

// Dialogs built before the menus, each parented to the main window. Those
// without an entry (gradient tracking, attribute generation, attribute-grid
// filter) are built here too, for the handlers their constructors install.
HuxDialogs createDialogs(QMainWindow* mainWindow)
{
  HuxDialogs dialogs;
  dialogs.surfMag = new HuxSurfMagDlg(mainWindow);
  dialogs.surfMovie = new HuxSurfMovieDlg(mainWindow);
  dialogs.trackingDisplay = new HuxTrackingDisplayDlg(mainWindow);
  dialogs.surfaceDisplay = new HuxSurfaceDisplayDlg(mainWindow);
  dialogs.huxSeismic = new HuxDataGenHuxSeismicDlg(mainWindow);
  dialogs.tracking = new HuxTrackingDlg(mainWindow, {});
  new HuxGradientTrackingDlg(mainWindow);
  dialogs.surfacePostProcess = new HuxDataGenSurfacePostProcessDlg(mainWindow);
  dialogs.seismicAttributes = new HuxDataGenSeismicAttributesDlg(mainWindow);
  dialogs.surface3D = new HuxDataGenSurface3DDiaDlg(mainWindow);
  dialogs.surface3DGrow = new HuxDataGenSurface3DDiaDlgGrow(mainWindow);
  dialogs.surfaceImport = new HuxSurfaceImportDlg(mainWindow);
  dialogs.trackingMovie = new HuxTrackingMovieDlg(mainWindow);
  dialogs.bodyGeneration = new HuxBodyGenerationDlg(mainWindow);
  // Slot 15: no entry; it installs its picking handler.
  new HuxAttributeDlg(mainWindow);
  dialogs.trackingAttributes = new HuxGenerateTracklinesAttributes(mainWindow);
  dialogs.filterTracklines = new HuxFilterTracklines(mainWindow);
  // Slot 18: no entry.
  new HuxFilterAttributeGrid(mainWindow);
  dialogs.sessionSelector = new HuxIntSessionSelector(mainWindow);
  dialogs.faultTracking = new HuxFaultTrackingDialog(mainWindow);
  return dialogs;
}

void connectEntry(QAction* entry, QWidget* dialog)
{
  if (dialog)
    QObject::connect(entry, SIGNAL(triggered()), dialog, SLOT(show()));
  else
    entry->setEnabled(false);
}

QAction* addEntry(QMenu* menu, const char* text, QWidget* dialog)
{
  QAction* entry = menu->addAction(HuxModule::tr(text));
  connectEntry(entry, dialog);
  return entry;
}

QMenu* buildDataGenerationMenu(const HuxDialogs& d)
{
  auto* menu = new QMenu(HuxModule::tr("HUX Data Generation"));
  addEntry(menu, "HUX Seismic", d.huxSeismic);
  addEntry(menu, "HUX Tracking", d.tracking);
  QMenu* surfaces = menu->addMenu(HuxModule::tr("Surfaces"));
  // No dialog builds surfaces from 2D tracking: the entry is shown greyed out.
  surfaces->addAction(HuxModule::tr("Based on 2D Tracking"))->setEnabled(false);
  addEntry(surfaces, "Based on 3D Tracking", d.surface3D);
  addEntry(surfaces, "Based on 3D Tracking (grow)", d.surface3DGrow);
  addEntry(surfaces, "Based on Interpretation", d.surfaceImport);
  addEntry(menu, "Surface post processing", d.surfacePostProcess);
  addEntry(menu, "Seismic Attributes", d.seismicAttributes);
  return menu;
}

QMenu* buildVisualizationMenu(const HuxDialogs& d)
{
  auto* menu = new QMenu(HuxModule::tr("HUX Data Visualization"));
  addEntry(menu, "Surface Interactive", d.surfaceDisplay);
  addEntry(menu, "Surface Scan", d.surfMovie);
  addEntry(menu, "From List", d.trackingDisplay);
  addEntry(menu, "Tracking Scan", d.trackingMovie);
  return menu;
}

QMenu* buildInterpretationMenu(const HuxDialogs& d)
{
  auto* menu = new QMenu(HuxModule::tr("HUX Interpretation"));
  QAction* entry = addEntry(menu, "Surface Interpretation", d.sessionSelector);
  entry->setStatusTip(QStringLiteral("Open Hux surface interpretation dialog"));
  return menu;
}

QMenu* buildAnalysisMenu(const HuxDialogs& d)
{
  auto* menu = new QMenu(HuxModule::tr("HUX Analysis"));
  addEntry(menu, "Body Generation", d.bodyGeneration);
  addEntry(menu, "Fault Tracking", d.faultTracking);
  addEntry(menu, "Generate Trackline Attributes", d.trackingAttributes);
  addEntry(menu, "Tracking Filter", d.filterTracklines);
  QAction* geobodyCube = menu->addAction(HuxModule::tr("Calculate Geobody Cube"));
  QAction* geobodyContour = menu->addAction(HuxModule::tr("Contour Geobody Cube"));
  QAction* geobodySmooth = menu->addAction(HuxModule::tr("Smooth Geobody"));
  // The geobody dialogs parent themselves to the main window; they are made
  // after the other dialogs, each just before its entry is connected.
  connectEntry(geobodyCube, new GeobodyCube);
  connectEntry(geobodyContour, new GeobodyCubeContour);
  connectEntry(geobodySmooth, new SmoothGeobody);
  return menu;
}

} // namespace

void buildHuxMenu(HuxModule& /*module*/)
{
  MainWindow* mainWindow = MainWindow::instance();
  if (!mainWindow)
    return;

  auto* top = new QMenu(QStringLiteral("HUX"));
  mainWindow->menuBar()->insertMenu(mainWindow->helpMenu()->menuAction(), top);

  const HuxDialogs dialogs = createDialogs(mainWindow);
  QMenu* generation = buildDataGenerationMenu(dialogs);
  QMenu* visualization = buildVisualizationMenu(dialogs);
  QMenu* interpretation = buildInterpretationMenu(dialogs);
  QMenu* analysis = buildAnalysisMenu(dialogs);

  auto* management = new QAction(QStringLiteral("HUX Management"), mainWindow);
  management->setStatusTip(QStringLiteral("Open Hux surface management dialog"));
  connectEntry(management, dialogs.surfMag);

  top->addMenu(generation);
  top->addMenu(visualization);
  top->addMenu(interpretation);
  top->addMenu(analysis);
  top->addAction(management);
}

} // namespace Kalvor
