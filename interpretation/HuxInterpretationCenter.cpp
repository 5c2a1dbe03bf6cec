/*
 * Shows the grids of an interpretation session on a map and lets the user pick, cut, merge,
 * expand, snap, store and export them. Edits that change the set of grids go through pushEdit and
 * applyEdit, which keep the map, the entries of the selection pool and the 3D displays in step.
 * Cut, merge, expand and snap make new grids, so undo can put the old ones back. Grids taken off
 * the map stay in m_offMap until the destructor frees them. setSeismicDataset opens the database
 * and has to come before openSession, which loads the grids.
 */
#include "HuxInterpretationCenter.h"

#include "GridData.h"
#include "GridExportDlg.h"
#include "HuxAttributeNames.h"
#include "HuxCubeRotationAngle.h"
#include "HuxDatasetType.h"
#include "HuxExportFileName.h"
#include "HuxJobOutput.h"
#include "HuxSeismicObject.h"
#include "HuxSessionGrids.h"
#include "HuxSurfaceElement.h"
#include "HuxSurfaceElementGroup.h"
#include "HuxSurfaceMerge.h"
#include "HuxSurfaceModel.h"
#include "HuxSurfacePool.h"
#include "HuxSurfaceView.h"
#include "HuxReferenceText.h"
#include "HuxHostCommands.h"
#include "HuxSurfaceReference.h"
#include "HuxSurfaceSnap.h"
#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "DBaseTypeName.h"
#include "Projects.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "ColorPaletteWidget.h"
#include "ColorTableModel.h"
#include "ColorTable.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "KvCursor.h"
#include "KvVtkDisplay.h"
#include "KvWorkspace.h"
#include "Plot2D.h"
#include "Plot2DGridEditor.h"
#include "Plot2DItemGrid.h"
#include "Plot2DView.h"
#include "StaticWrapper.h"
#include "KvHostData.h"
#include "TclBridge.h"

#include <tcl.h>

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkImageData.h>
#include <vtkImageDataGeometryFilter.h>
#include <vtkPolyData.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

namespace {

const QString Title = QStringLiteral("HUX Interpretation Center");
// Set for the session's name just before createInterpretationSession, when a new session is opened
// and at each save.
const QString SessionParameters = QStringLiteral("DATASET_TYPE=INTERPRETATION_SESSION;");

Plot2DItemGrid* asGrid(Plot2DItem* item) { return dynamic_cast<Plot2DItemGrid*>(item); }

Plot2DItemGrid* gridOf(const HuxSurfaceElement& element) { return dynamic_cast<Plot2DItemGrid*>(element.item()); }

// A new grid item styled like its source: same colour, or same table and attribute.
Plot2DItemGrid* styledLike(const Plot2DItemGrid& source, boost::shared_ptr<GridData> grid)
{
  if (source.displayType() == Plot2DItemGrid::MonochromeDisplay)
    return new Plot2DItemGrid(grid, source.color());
  auto* item = new Plot2DItemGrid(grid, source.lookupTable());
  item->setAttributeName(source.attributeName());
  return item;
}

// A new surface on the lattice and with the snap mode of another, without points.
HuxSurface latticeOf(const HuxSurface& source)
{
  HuxSurface surface;
  surface.deltaInline = source.deltaInline;
  surface.deltaCrossline = source.deltaCrossline;
  surface.snapMode = source.snapMode;
  return surface;
}

// Returns 1 for structured points, 2 for poly data and 3 for Cancel or a closed box; 0 is not
// returned, because sendGridToPM uses it for "not yet chosen". The check box is read whichever
// button was pressed, so Cancel with "Apply to All" turns down the remaining surfaces too.
int askDataTypeModal(const QString& name, bool& applyToAll)
{
  QMessageBox box;
  box.setFixedWidth(200);
  box.setIcon(QMessageBox::Question);
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* label = new QLabel(HuxInterpretationCenter::tr("Send surface %1 into project manager. Please select the "
                                                       "destination datatype.")
                               .arg(name));
  label->setScaledContents(true);
  label->setIndent(20);
  auto* all = new QCheckBox(HuxInterpretationCenter::tr("Apply to All"));
  QPushButton* points = box.addButton(QStringLiteral("VtkStructuredPoints"), QMessageBox::YesRole);
  QPushButton* poly = box.addButton(QStringLiteral("vtkPolyData"), QMessageBox::YesRole);
  QPushButton* cancel = box.addButton(HuxInterpretationCenter::tr("Cancel"), QMessageBox::RejectRole);
  box.setDefaultButton(points);
  if (grid) {
    grid->addWidget(label, 0, 1, 1, 4);
    grid->addWidget(all, 4, 1);
    grid->addWidget(points, 4, 2);
    grid->addWidget(poly, 4, 3);
    grid->addWidget(cancel, 4, 4);
  }
  box.exec();
  applyToAll = all->isChecked();
  if (box.clickedButton() == points)
    return 1;
  if (box.clickedButton() == poly)
    return 2;
  return 3;
}

// The folder a storage text names: the project's root for "project : ".
DBaseRef<DBaseObject> storageFolder(const QString& storage)
{
  // Both failures throw, so this has to run inside guarded. A storage text "P : " has an empty
  // path, which is replaced by "/" to reach the root of project P.
  const ProjectHolder holder = Projects::project(projectFromReference(storage));
  if (!holder.isValid())
    throw std::runtime_error("No project named \"" + projectFromReference(storage).toStdString() + "\" is loaded");
  QStringList path = objectPathFromReference(storage);
  if (path.isEmpty())
    path = QStringList{QStringLiteral("/")};
  DBaseRef<DBaseObject> folder = holder.project().get_ref(path);
  if (folder.isNull())
    throw std::runtime_error("No folder \"" + storage.toStdString() + "\"");
  return folder;
}

} // namespace

HuxInterpretationCenter::HuxInterpretationCenter(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("HUX Interpretation Center"));
  m_windowHooks.chooseFolder = [](QWidget* owner) {
    return QFileDialog::getExistingDirectory(owner, tr("Grid Export"), QString(), QFileDialog::ShowDirsOnly);
  };
  m_windowHooks.choosePdfFile = [](QWidget* owner) {
    // The window asks itself, once the name has its ".pdf".
    return QFileDialog::getSaveFileName(owner, tr("Save Renderwindow"), QString(), tr("PDF(*.pdf)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  m_windowHooks.askDataType = [](const QString& name, bool& applyToAll) { return askDataTypeModal(name, applyToAll); };

  m_map = new Plot2D;
  m_map->wheelZoomEnabled = true;
  m_map->axesShown = true;
  m_map->legendShown = true;
  m_map->rubberBandSelection = true;
  m_map->replot();
  setCentralWidget(m_map);
  // The legend rows (name, visibility, contours, display) shown whole beside the map.
  if (auto* legendArea = m_map->findChild<QWidget*>(QStringLiteral("legendArea")))
    legendArea->setMinimumWidth(240);
  connect(m_map->view(), &Plot2DView::digitizationFinished, this, &HuxInterpretationCenter::digitizationReady);
  connect(m_map->view(), &Plot2DView::mouseMoved, this, &HuxInterpretationCenter::locator);

  buildSurfaceDock();
  buildPoolDock();
  buildActions();
  statusBar()->showMessage(tr("Ready"));
  // Opened at a size that fits a 1280 x 800 screen, the map taking most of it.
  resize(1240, 740);
  QList<QDockWidget*> docks = findChildren<QDockWidget*>();
  QList<int> widths;
  for (int i = 0; i < docks.size(); ++i)
    widths << 250;
  resizeDocks(docks, widths, Qt::Horizontal);
}

void HuxInterpretationCenter::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // Fitted before the window had its size, the map would show the data as a dot.
  if (!m_fittedOnShow) {
    // Done at the first show alone: a window hidden and shown again keeps the zoom the user has
    // chosen.
    m_fittedOnShow = true;
    fitMapToData();
  }
}

// Shows the survey outline together with the grids on the map. A null rectangle is replaced by the
// first grid's, so without an outline the position (0, 0) does not pull the view aside. With
// nothing to show the view stays as it is.
void HuxInterpretationCenter::fitMapToData()
{
  QRectF data = m_surveyOutline;
  for (Plot2DItemGrid* grid : mapGrids())
    data = data.isNull() ? grid->sceneBoundingRect() : data.united(grid->sceneBoundingRect());
  if (data.isEmpty())
    return;
  // Room for the axes drawn over the view's left and bottom edges.
  const double m = 0.05 * std::max(data.width(), data.height());
  // For data 1000 wide and 600 high m is 50: 200 is added on the left, 50 on the right, 100 at the
  // low y side and 50 at the high y side, giving 1250 by 750.
  m_map->view()->fitInView(data.adjusted(-4 * m, -2 * m, m, m), Qt::KeepAspectRatio);
  m_map->replot();
}

// The order counts. The cursor is disconnected before anything goes, and the hand-over is
// withdrawn while handedOverGrid can still look through the grids. Deleting the records frees no
// grids; those off the map are taken out of their scene and deleted here, and the map goes last
// because such a grid may still be in its scene.
HuxInterpretationCenter::~HuxInterpretationCenter()
{
  disconnect(activeKvCursor(), nullptr, this, nullptr);
  withdrawHandOver(true);
  activeKvCursor()->release(this);
  delete m_printer;
  m_db.close();
  qDeleteAll(m_records);
  // The candidate belongs to the window too. Joining the set has it deleted together with the
  // others, unless the map's list already holds it.
  if (m_candidate && !m_map->itemList().contains(m_candidate))
    m_offMap.insert(m_candidate);
  for (Plot2DItemGrid* grid : m_offMap) {
    grid->remove3DDisplays();
    if (grid->scene())
      grid->scene()->removeItem(grid);
    delete grid;
  }
  delete m_map;
}

void HuxInterpretationCenter::buildSurfaceDock()
{
  auto* dock = new QDockWidget(tr("Surface Pool"), this);
  dock->setObjectName(QStringLiteral("Surface Pool"));
  auto* page = new QWidget(dock);
  auto* grid = new QGridLayout(page);
  auto browseButton = [&](const char* tip) {
    auto* button = new QPushButton(QIcon(QStringLiteral(":/folderopen")), QString(), page);
    button->setToolTip(tr(tip));
    return button;
  };
  m_storageEdit = new QLineEdit(page);
  m_storageEdit->setReadOnly(true);
  m_datasetEdit = new QLineEdit(page);
  m_datasetEdit->setReadOnly(true);
  m_cubeEdit = new QLineEdit(page);
  grid->addWidget(new QLabel(tr("Surface Storage:"), page), 0, 0);
  grid->addWidget(m_storageEdit, 0, 1);
  QPushButton* storageBrowse = browseButton("Select folder for storing output surface");
  grid->addWidget(storageBrowse, 0, 2);
  connect(storageBrowse, &QPushButton::clicked, this, &HuxInterpretationCenter::surfaceStorageBrowserClicked);
  grid->addWidget(new QLabel(tr("Surface Dataset:"), page), 1, 0);
  grid->addWidget(m_datasetEdit, 1, 1);
  QPushButton* datasetBrowse = browseButton("Select surface dataset from project");
  grid->addWidget(datasetBrowse, 1, 2);
  grid->addWidget(new QLabel(tr("External cube:"), page), 2, 0);
  grid->addWidget(m_cubeEdit, 2, 1);
  QPushButton* cubeBrowse = browseButton("Select optional external cube for back-snap");
  grid->addWidget(cubeBrowse, 2, 2);
  connect(cubeBrowse, &QPushButton::clicked, this, &HuxInterpretationCenter::externalCubeBrowse);
  // The edit is read-only for the user, but setText still emits textChanged. So a dataset picked
  // below and one set by openSession both fill the table through surfaceDatasetChanged.
  connect(m_datasetEdit, &QLineEdit::textChanged, this, &HuxInterpretationCenter::surfaceDatasetChanged);
  connect(datasetBrowse, &QPushButton::clicked, this, [this] {
    QString name;
    if (!m_object.isNull() && m_hooks.chooseDataset && m_hooks.chooseDataset(m_object, 5, name))
      m_datasetEdit->setText(name);
  });

  m_tableModel = new HuxTableModel(this);
  m_table = new HuxTableView(page);
  grid->addWidget(m_table, 3, 0, 1, 3);
  connect(m_table->tableView(), &QTableView::clicked, this, &HuxInterpretationCenter::updateAttributeList);

  m_displayType = new QComboBox(page);
  m_displayType->addItems({tr("Monochrome"), tr("Cyclic"), tr("Map")});
  grid->addWidget(new QLabel(tr("Display Type:"), page), 4, 0);
  grid->addWidget(m_displayType, 4, 1, 1, 2);
  auto* pages = new QStackedWidget(page);
  pages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* palette = new ColorPaletteWidget(pages);
  palette->set_color(QColor(255, 255, 0));
  pages->addWidget(palette);
  pages->addWidget(new QWidget(pages));
  auto* mapPage = new QGroupBox(pages);
  mapPage->setFlat(true);
  auto* mapRow = new QHBoxLayout(mapPage);
  m_mapAttribute = new QComboBox(mapPage);
  m_colourTable = new QComboBox(mapPage);
  m_colourTable->setModel(ColorTableModel::instance());
  // gridItemFor later passes the box's index straight to cTable, so the box has to show this model
  // unsorted and unfiltered.
  m_colourTable->setCurrentIndex(ColorTableModel::instance()->indexOf(QStringLiteral("Default")));
  mapRow->addWidget(m_mapAttribute);
  mapRow->addWidget(m_colourTable);
  pages->addWidget(mapPage);
  grid->addWidget(pages, 5, 0, 1, 3);
  // Page and entry share one index: 0 is the palette, 1 an empty page, 2 the attribute and colour
  // table. gridItemFor tests for 2 and updateAttributeList falls back to 1, so a new entry in
  // between would upset both. Cyclic is selected after the connection so that the pages follow it.
  connect(m_displayType, QOverload<int>::of(&QComboBox::currentIndexChanged), pages, &QStackedWidget::setCurrentIndex);
  m_displayType->setCurrentIndex(1);

  m_start = new QPushButton(tr("Start Interpretation"), page);
  m_start->setCheckable(true);
  connect(m_start, &QPushButton::toggled, this, &HuxInterpretationCenter::startInterpretationToggled);
  grid->addWidget(m_start, 6, 0, 1, 2);
  auto* send = new QPushButton(QIcon(QStringLiteral(":/arrow_right")), QString(), page);
  send->setToolTip(tr("Send selected surface into selection pool"));
  connect(send, &QPushButton::clicked, this, &HuxInterpretationCenter::sendSelectedGridsIntoSelectionPool);
  grid->addWidget(send, 6, 2);
  auto* remove = new QPushButton(QIcon(QStringLiteral(":/grid_delete")), QString(), page);
  remove->setObjectName(QStringLiteral("deleteRows"));
  remove->setToolTip(tr("Delete selected surfaces from database"));
  connect(remove, &QPushButton::clicked, this, &HuxInterpretationCenter::deleteSelectedSurfacesFromDB);
  grid->addWidget(remove, 6, 3);

  dock->setWidget(page);
  addDockWidget(Qt::LeftDockWidgetArea, dock);
}

void HuxInterpretationCenter::buildPoolDock()
{
  auto* dock = new QDockWidget(tr("Selection Pool"), this);
  dock->setObjectName(QStringLiteral("Selection Pool"));
  auto* page = new QWidget(dock);
  auto* layout = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  m_poolModel = new HuxSurfaceModel(this);
  m_poolView = new HuxSurfaceView(page);
  m_poolView->setModel(m_poolModel);
  m_poolView->setExpandsOnDoubleClick(true);
  // The selection model comes with the model, so setModel has to stand before this connection.
  connect(m_poolView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &HuxInterpretationCenter::surfacePoolViewSelectionChanged);
  const struct {
    const char* text;
    const char* icon;
    const char* tip;
    // The type of this member picks the removeElements without argument, the one that starts with
    // yesToAll off.
    void (HuxInterpretationCenter::*slot)();
  } tools[] = {
      {"New group", ":/folderclosed", "New group", &HuxInterpretationCenter::addNewGroup},
      {"Rename", ":/command_rename", "Rename item", &HuxInterpretationCenter::renameElement},
      {"Remove", ":/grid_delete", "Remove selected items", &HuxInterpretationCenter::removeElements},
      {"Send to Project Manager", ":/send_to_pm", "Send selected items to Project Manager",
       &HuxInterpretationCenter::sendElementsToPM},
      {"Store in database", ":/databasesave", "Store selected items in database",
       &HuxInterpretationCenter::storeElementsInDb},
      {"Display options", ":/map_edit", "Display options for selected items", &HuxInterpretationCenter::editElements},
  };
  for (const auto& tool : tools) {
    QAction* a = addAction(tr(tool.text), QLatin1String(tool.icon), tool.slot);
    a->setToolTip(tr(tool.tip));
    bar->addAction(a);
  }
  layout->addWidget(bar);
  layout->addWidget(m_poolView);
  dock->setWidget(page);
  addDockWidget(Qt::RightDockWidgetArea, dock);
}

// Also enters the action in m_actions, where action() looks it up by its text. The toggles pass a
// null slot and are connected to toggled by the caller, because triggered would not report a
// change made from code.
QAction* HuxInterpretationCenter::addAction(const QString& text, const QString& icon,
                                            void (HuxInterpretationCenter::*slot)())
{
  auto* a = new QAction(QIcon(icon), text, this);
  if (slot)
    connect(a, &QAction::triggered, this, slot);
  m_actions.append(a);
  return a;
}

QAction* HuxInterpretationCenter::action(const QString& text) const
{
  for (QAction* a : m_actions)
    if (a->text() == text)
      return a;
  return nullptr;
}

void HuxInterpretationCenter::buildActions()
{
  QAction* save = addAction(tr("Save current session"), QStringLiteral(":/databasesave"),
                            &HuxInterpretationCenter::saveCurrentSession);
  QAction* savePolygon = addAction(tr("Save current polygon"), QStringLiteral(":/polygonsave"),
                                   &HuxInterpretationCenter::saveCurrentPolygon);
  QAction* clear = addAction(tr("Clear selection pool"), QStringLiteral(":/clear"),
                             &HuxInterpretationCenter::clearSelectionPool);
  QAction* pdf = addAction(tr("PDF export"), QStringLiteral(":/pdf"), &HuxInterpretationCenter::pdfExport);
  QAction* printer = addAction(tr("Print"), QStringLiteral(":/print"), &HuxInterpretationCenter::print);
  QAction* close = addAction(tr("&Close"), QStringLiteral(":/quit"), &HuxInterpretationCenter::closeCurrentSession);
  QAction* insert = addAction(tr("Insert surface candidate into selection pool"), QStringLiteral(":/grid_add"),
                              &HuxInterpretationCenter::sendCandidateIntoSelectionPool);
  m_undo = addAction(tr("Undo"), QStringLiteral(":/undo"), &HuxInterpretationCenter::undo);
  m_redo = addAction(tr("Redo"), QStringLiteral(":/redo"), &HuxInterpretationCenter::redo);
  m_undo->setEnabled(false);
  m_redo->setEnabled(false);
  m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  m_undo->setToolTip(tr("Undo (Ctrl+Z)"));
  m_redo->setToolTip(tr("Redo (Ctrl+Y)"));
  m_link = addAction(tr("Connect 2D and 3D"), QStringLiteral(":/link"), nullptr);
  m_link->setCheckable(true);
  // Checked before the connection below, so toggleLinkTo3D does not run while the window is being
  // built.
  m_link->setChecked(true);
  connect(m_link, &QAction::toggled, this, &HuxInterpretationCenter::toggleLinkTo3D);
  m_digitizer = addAction(tr("Toggle digitizer state"), QStringLiteral(":/polygon"), nullptr);
  m_digitizer->setCheckable(true);
  connect(m_digitizer, &QAction::toggled, this, &HuxInterpretationCenter::toggleDigitizerState);
  QAction* cutIn = addAction(tr("Cut inside area"), QStringLiteral(":/cut"), &HuxInterpretationCenter::cutInsideDigitizedArea);
  QAction* cutOut =
      addAction(tr("Cut outside area"), QStringLiteral(":/cut_red"), &HuxInterpretationCenter::cutOutsideDigitizedArea);
  QAction* fill = addAction(tr("Fill digitized area"), QStringLiteral(":/fill"), &HuxInterpretationCenter::fillDigitizedArea);
  QAction* merge = addAction(tr("Merge selected surfaces"), QStringLiteral(":/merge_surface"),
                             &HuxInterpretationCenter::mergeSelectedSurfaces);
  QAction* expand = addAction(tr("Expand selected surfaces"), QStringLiteral(":/expand"),
                              &HuxInterpretationCenter::expandSelectedSurfaces);
  QAction* backsnap = addAction(tr("Back-snap selected surfaces"), QStringLiteral(":/huxbacksnap"),
                                &HuxInterpretationCenter::backsnapSelectedSurfaces);
  QAction* irap = addAction(tr("Export selected grids in Irap binary"), QStringLiteral(":/export_surface"),
                            &HuxInterpretationCenter::gridExport);
  QAction* ascii = addAction(tr("Export selected grids in ASCII format"), QStringLiteral(":/ascii"),
                             &HuxInterpretationCenter::asciiExport);

  m_tolerance = new QSpinBox(this);
  m_tolerance->setRange(1, 100);
  m_tolerance->setValue(4);
  m_tolerance->setToolTip(tr("Maximum dT for back-snap"));
  m_polygons = new QComboBox(this);
  connect(m_polygons, &QComboBox::currentTextChanged, this, &HuxInterpretationCenter::updatePolygon);

  QToolBar* tools = addToolBar(tr("Tool"));
  tools->addActions({insert, m_undo, m_redo, m_link, m_digitizer, cutIn, cutOut, fill, merge, expand, backsnap});
  tools->addWidget(m_tolerance);
  tools->addActions({irap, ascii});
  tools->addWidget(m_polygons);

  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addActions({save, savePolygon, clear});
  file->addSeparator();
  file->addActions({pdf, printer});
  file->addSeparator();
  file->addAction(close);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addActions({m_undo, m_redo});
  // Lists the docks and tool bars made so far and is null if there are none, so it comes after all
  // of them.
  QMenu* view = createPopupMenu();
  if (view) {
    view->setTitle(tr("&View"));
    menuBar()->addMenu(view);
  }
  updatePolygonList();
}

// Shows a message through the hook and returns the index of the chosen button in buttons. With
// {Yes, No} callers go on at 0 and stop at any other value, and defaultButton 1 makes No the
// default.
int HuxInterpretationCenter::info(const QString& text, const QStringList& buttons, int defaultButton,
                                  const QString& title)
{
  HuxMessage message;
  message.title = title;
  message.text = text;
  message.buttons = buttons;
  message.defaultButton = defaultButton;
  return m_hooks.message(message);
}

void HuxInterpretationCenter::guarded(const std::function<void()>& work) { huxGuarded(m_hooks, Title, work); }

QString HuxInterpretationCenter::surfaceDataset() const { return m_datasetEdit->text(); }

QString HuxInterpretationCenter::surfaceStorage() const { return m_storageEdit->text(); }

// The list is a new one, so callers may take grids off the map while they go through it.
QList<Plot2DItemGrid*> HuxInterpretationCenter::mapGrids() const
{
  QList<Plot2DItemGrid*> grids;
  for (Plot2DItem* item : m_map->itemList())
    if (Plot2DItemGrid* grid = asGrid(item))
      grids.append(grid);
  return grids;
}

QList<Plot2DItemGrid*> HuxInterpretationCenter::selectedGrids() const
{
  QList<Plot2DItemGrid*> grids;
  for (Plot2DItem* item : m_map->selectedItemList())
    if (Plot2DItemGrid* grid = asGrid(item))
      if (grid->data(0).toInt() == Plot2DItemGrid::ItemType)
        grids.append(grid);
  return grids;
}

// ---- sessions ----

void HuxInterpretationCenter::setSeismicDataset(DBaseRef<DBaseObject> object)
{
  if (object.isNull())
    return;
  m_object = object;
  const HuxSeismicObject seismic(m_object);
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  if (seismic.isCube()) {
    const HuxCubeGeometry& g = seismic.geometry;
    const int il[2] = {g.inlineRange[0], g.inlineRange[1]};
    const int xl[2] = {g.crosslineRange[0], g.crosslineRange[1]};
    // A rotated survey has its smallest x at one corner and its smallest y at another, so all four
    // corners are tried. first makes the first corner replace the zeros, which may lie outside the
    // survey. An object that is no cube leaves the zeros, and the outline is null.
    bool first = true;
    for (int i : il)
      for (int c : xl) {
        const double x = g.worldX(i, c), y = g.worldY(i, c);
        xmin = first ? x : std::min(xmin, x);
        xmax = first ? x : std::max(xmax, x);
        ymin = first ? y : std::min(ymin, y);
        ymax = first ? y : std::max(ymax, y);
        first = false;
      }
  }
  m_map->scene()->addRect(QRectF(xmin, ymin, xmax - xmin, ymax - ymin));
  // The scene is made larger than the survey by the square root of 2 about the same centre. For
  // xmin 0 and xmax 1000 this gives x0 near -207 and x1 near 1207, a width of about 1414.
  const double s = std::sqrt(2.0);
  const double x0 = (xmin * (1 + s) + xmax * (1 - s)) * 0.5, x1 = (xmax * (1 + s) + xmin * (1 - s)) * 0.5;
  const double y0 = (ymin * (1 + s) + ymax * (1 - s)) * 0.5, y1 = (ymax * (1 + s) + ymin * (1 - s)) * 0.5;
  m_map->scene()->setSceneRect(x0, y0, x1 - x0, y1 - y0);
  m_surveyOutline = QRectF(xmin, ymin, xmax - xmin, ymax - ymin);
  fitMapToData();

  // The old database is closed before the object is changed. The table model is given the file
  // name of the same database, so the two have to be set together.
  m_db.close();
  m_db.setObject(seismic);
  m_db.open(false);
  m_tableModel->connectionName = HuxDatabase::fileName(seismic);
}

// Loads a stored session, or first creates an empty one when the name is not yet a session. Pool
// entries and grids are stored apart: loadSessionInfo gives the entries, loadSurfacePool the
// grids, and attachItemsToElement joins them by name. With no open database the name is kept but
// nothing is loaded.
void HuxInterpretationCenter::openSession(const QString& name)
{
  if (name.isEmpty())
    return;
  m_session = name;
  // Found by its object name, which stays the same when the title changes to the session's name.
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("Surface Pool")))
    dock->setWindowTitle(name);
  KvVtkDisplay::resetRandomColor();
  if (!m_db.isOpen())
    return;
  if (m_db.datasetType(name) != InterpretationSession) {
    // Names are looked up without case: a new session never takes another dataset's table.
    huxRequireOutputName(m_db, name, InterpretationSession);
    HuxTransaction transaction(m_db);
    m_db.setParameters(name, SessionParameters);
    m_db.createInterpretationSession(name);
    transaction.commit();
  }
  boost::shared_ptr<HuxSurfacePool> pool(new HuxSurfacePool);
  QString storage, dataset;
  loadSessionInfo(m_db, name, storage, dataset, pool);
  const QList<Plot2DItemGrid*> loaded = loadSurfacePool(m_db, name, dataset);
  for (int i = 0; i < pool->size(); ++i)
    attachItemsToElement(pool->at(i), loaded);
  // Grids no entry took are not kept.
  for (Plot2DItemGrid* grid : loaded)
    if (!m_map->itemList().contains(grid))
      delete grid;
  m_storageEdit->setText(storage);
  m_datasetEdit->setText(dataset);
  m_poolModel->setPool(pool);
  updatePolygonList();
}

// Goes down through groups and binds each single entry to a stored grid. It attaches the grid
// directly and not through pushEdit, so loading a session cannot be undone.
void HuxInterpretationCenter::attachItemsToElement(const boost::shared_ptr<HuxSurfaceElement>& element,
                                                   const QList<Plot2DItemGrid*>& loaded)
{
  if (HuxSurfaceElementGroup* group = element->asGroup()) {
    for (const auto& child : group->children())
      attachItemsToElement(child, loaded);
    return;
  }
  // The first stored grid of the entry's name that no earlier entry took:
  // grids are stored in the order of their entries, so repeated names bind back as they were.
  for (Plot2DItemGrid* grid : loaded) {
    // A grid already on the map counts as taken. With stored grids A, A and entries A, A the first
    // entry attaches the first grid, and the second finds that one on the map and takes the other.
    if (grid->name() != element->name() || m_map->itemList().contains(grid))
      continue;
    grid->enableEmitDataChange(m_link->isChecked());
    if (m_link->isChecked()) {
      grid->display3DSurface();
      grid->display3DLabel();
    }
    grid->attach(m_map);
    element->setItem(grid);
    return;
  }
}

void HuxInterpretationCenter::saveCurrentSession()
{
  if (!m_db.isOpen() || m_session.isEmpty()) {
    info(tr("No interpretation session is open: nothing was saved.\n"
            "Start or open a session from HUX Interpretation > Surface Interpretation."));
    return;
  }
  const int grids = mapGrids().size();
  bool saved = false;
  guarded([&] {
    huxRequireOutputName(m_db, m_session, InterpretationSession);
    // The session's tables are replaced together or not at all.
    HuxTransaction transaction(m_db);
    m_db.setParameters(m_session, SessionParameters);
    m_db.createInterpretationSession(m_session);
    saveSessionInfo(m_db, m_session, surfaceStorage(), surfaceDataset(), m_poolModel->pool());
    const boost::shared_ptr<HuxSurfacePool> pool = m_poolModel->pool();
    // Pool order is what lets attachItemsToElement bind repeated names again: the first entry A
    // has to meet the first stored grid A.
    saveSurfacePool(m_db, m_session, pool ? gridsInPoolOrder(*pool, mapGrids()) : mapGrids());
    transaction.commit();
    // guarded can return without the work being finished, so this flag tells whether success may
    // be reported.
    saved = true;
  });
  if (!saved)
    return;
  if (grids == 0)
    info(tr("Session \"%1\" was saved without surfaces: the selection pool is empty.\n"
            "Send surfaces into the selection pool to keep them in the session.").arg(m_session));
  else
    statusBar()->showMessage(tr("Session \"%1\" saved with %n surface(s).", nullptr, grids).arg(m_session), 10000);
}

void HuxInterpretationCenter::closeCurrentSession()
{
  // Asks only about a modified pool; any answer but Yes keeps the window open. The grids go to
  // m_offMap without a record, since no undo follows and the destructor frees them. The hand-over
  // and the cursor are given back before close, which may delete the window.
  boost::shared_ptr<HuxSurfacePool> pool = m_poolModel->pool();
  if (pool && pool->isModified() &&
      info(tr("Editor is going to be closed, please check if the current session has been saved. Continue?"),
           {tr("Yes"), tr("No")}, 1) != 0)
    return;
  for (Plot2DItemGrid* grid : mapGrids())
    takeOffMap(grid);
  dropCandidate();
  disconnect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxInterpretationCenter::surfaceInteractiveDisplay);
  withdrawHandOver(true);
  activeKvCursor()->release(this);
  close();
}

// selectAll feeds removeElements, which makes one record for each grid it takes off. Clearing a
// pool of five grids therefore needs five undos to bring them all back.
void HuxInterpretationCenter::clearSelectionPool()
{
  if (info(tr("Selection pool will be empty. Continue?"), {tr("Yes"), tr("No")}, 1) != 0)
    return;
  dropCandidate();
  m_map->replot();
  m_poolView->selectAll();
  removeElements(true);
}

// ---- polygons ----

void HuxInterpretationCenter::updatePolygonList()
{
  // Clearing and filling the box would emit currentTextChanged, and updatePolygon would then
  // switch off a digitization in progress.
  const QSignalBlocker block(m_polygons);
  m_polygons->clear();
  // Not translated, because updatePolygon compares with this very text.
  m_polygons->addItem(QStringLiteral("Empty"));
  if (m_db.isOpen() && !m_session.isEmpty())
    guarded([this] {
      m_polygons->addItems(m_db.select(m_session + QStringLiteral("_polygon"), {QStringLiteral("NAME")}, QString()));
    });
}

void HuxInterpretationCenter::saveCurrentPolygon()
{
  const QPolygonF polygon = m_map->view()->digitizer();
  if (polygon.isEmpty()) {
    info(tr("No digitizer available"));
    return;
  }
  QString name = tr("polygon");
  if (!m_hooks.askText(tr("Save current digitizer"), tr("Provide name:"), name) || name.isEmpty())
    return;
  if (!m_db.isOpen() || m_session.isEmpty())
    return;
  guarded([&] {
    m_db.savePolygon(m_session, name, polygon);
    updatePolygonList();
    // The blocker of updatePolygonList is gone by now, so this selection makes updatePolygon load
    // the polygon from the database.
    m_polygons->setCurrentIndex(m_polygons->count() - 1);
  });
}

void HuxInterpretationCenter::updatePolygon(const QString& name)
{
  if (name == QLatin1String("Empty")) {
    m_map->view()->setDragMode(QGraphicsView::ScrollHandDrag);
    m_map->view()->setOperationMode(0);
    return;
  }
  if (m_session.isEmpty() || !m_db.isOpen())
    return;
  guarded([&] { m_map->view()->setDigitizer(QPolygonF(m_db.loadPolygon(m_session + QStringLiteral("_polygon"), name))); });
}

void HuxInterpretationCenter::toggleDigitizerState(bool on)
{
  // Blocking keeps setChecked from emitting toggled and entering this slot again.
  const QSignalBlocker block(m_digitizer);
  m_digitizer->setChecked(on);
  Plot2DView* view = m_map->view();
  if (on) {
    view->setDragMode(QGraphicsView::NoDrag);
    // Leaving ScrollHandDrag resets the viewport's cursor, so the cross is set after the drag
    // mode.
    view->viewport()->setCursor(Qt::CrossCursor);
    view->setOperationMode(1);
    view->digitizeStart();
  } else {
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    view->setOperationMode(0);
  }
}

void HuxInterpretationCenter::digitizationReady()
{
  // Raises the button without emitting toggled; the finished polygon stays in the view, where the
  // cut and save actions read it with digitizer().
  const QSignalBlocker block(m_digitizer);
  m_digitizer->setChecked(false);
  m_map->view()->setDragMode(QGraphicsView::ScrollHandDrag);
  m_map->view()->setOperationMode(0);
}

// Changes the grids on the map now; grids that come later read m_link themselves in putOnMap and
// attachItemsToElement.
void HuxInterpretationCenter::toggleLinkTo3D(bool on)
{
  for (Plot2DItemGrid* grid : mapGrids())
    grid->enableEmitDataChange(on);
}

void HuxInterpretationCenter::locator(const QPointF& point)
{
  statusBar()->showMessage(
      QStringLiteral("x=%1, y=%2").arg(point.x(), 10, 'f', 2).arg(point.y(), 10, 'f', 2));
}

void HuxInterpretationCenter::keyPressEvent(QKeyEvent* event)
{
  // Each grid flips its own state, so with contours on one of two grids the key moves them to the
  // other.
  if (event->key() == Qt::Key_C)
    for (Plot2DItemGrid* grid : mapGrids())
      grid->showContours(!grid->contoursAreShown());
  QWidget::keyPressEvent(event);
}

// ---- edits ----

void HuxInterpretationCenter::updateUndoActions()
{
  // m_undoPosition counts the records in force. With three records and position 2, record 1 is the
  // next to undo and record 2 the next to redo, so both actions are enabled.
  m_undo->setEnabled(m_undoPosition > 0);
  m_redo->setEnabled(m_undoPosition < m_records.size());
}

// Takes over the record, whose new grids must not be on the map yet. With three records and
// position 1, records 2 and 1 are deleted and the new one becomes record 1, with the position at
// 2.
void HuxInterpretationCenter::pushEdit(HuxEditRecord* record)
{
  // Records after the position are discarded; their grids stay with the window.
  while (m_records.size() > m_undoPosition)
    delete m_records.takeLast();
  m_records.append(record);
  ++m_undoPosition;
  updateUndoActions();
  applyEdit(record, true);
}

// Counterpart of putOnMap. The selection is cleared while the grid is still attached, and m_offMap
// takes the grid over so that the destructor can free it.
void HuxInterpretationCenter::takeOffMap(Plot2DItemGrid* grid)
{
  grid->enableEmitDataChange(m_link->isChecked());
  if (m_link->isChecked())
    grid->remove3DDisplays();
  grid->setSelected(false);
  grid->detach();
  m_offMap.insert(grid);
}

// The grid leaves m_offMap when the map gets it, so that the destructor's loop does not delete a
// grid that is on the map.
void HuxInterpretationCenter::putOnMap(Plot2DItemGrid* grid)
{
  grid->enableEmitDataChange(m_link->isChecked());
  if (m_link->isChecked()) {
    grid->display3DSurface();
    grid->display3DLabel();
  }
  m_offMap.remove(grid);
  grid->attach(m_map);
}

// Runs a record forwards for a new edit or redo and backwards for undo, by exchanging its two
// lists. Grids and entries are taken off first, then grids are put on, then entries are put back
// or made. The hand-over is checked last, when it is settled which grids are on the map.
void HuxInterpretationCenter::applyEdit(HuxEditRecord* record, bool forward)
{
  const QList<Plot2DItem*>& off = forward ? record->removed : record->added;
  const QList<Plot2DItem*>& on = forward ? record->added : record->removed;
  for (Plot2DItem* item : off) {
    Plot2DItemGrid* grid = asGrid(item);
    if (!grid)
      continue;
    takeEntryOff(grid);
    takeOffMap(grid);
  }
  // Collected because the entries are restored in reverse order. If A and B sit in rows 1 and 2, A
  // is noted at row 1 and then B, moved up by that removal, also at row 1. Putting back B first
  // and then A at row 1 gives A, B again.
  QList<Plot2DItemGrid*> putOn;
  for (Plot2DItem* item : on)
    if (Plot2DItemGrid* grid = asGrid(item)) {
      putOnMap(grid);
      putOn << grid;
    }
  // Entries that had a place go back last taken off first, so that each row
  // is the one it had; new grids follow in order.
  for (int i = putOn.size() - 1; i >= 0; --i)
    if (m_poolPlaces.contains(putOn[i]))
      putEntryBack(putOn[i]);
  // A grid with no noted place, such as the result of a cut, gets its entry here. The test by item
  // leaves alone those that putEntryBack has just served.
  for (Plot2DItemGrid* grid : putOn)
    if (!m_poolModel->pool() || !m_poolModel->pool()->findByItem(grid))
      addItemToPool(grid);
  withdrawHandOver(false);
  m_map->replot();
}

// Notes where the entry stood before removing it, for putEntryBack. The group is kept as a weak
// reference, so a note does not keep a removed group alive and its loss can be noticed.
void HuxInterpretationCenter::takeEntryOff(Plot2DItemGrid* grid)
{
  // The entry of this grid, wherever it sits in the pool: names repeat.
  const boost::shared_ptr<HuxSurfacePool> pool = m_poolModel->pool();
  const boost::shared_ptr<HuxSurfaceElement> entry = pool ? pool->findByItem(grid) : nullptr;
  if (!entry)
    return;
  PoolPlace place;
  if (HuxSurfaceElementGroup* group = entry->group()) {
    place.inGroup = true;
    place.group = pool->find(group);
  }
  place.row = pool->indexOf(entry);
  m_poolPlaces.insert(grid, place);
  m_poolModel->removeElement(m_poolModel->indexOf(entry.get()).parent(), entry);
}

// take also deletes the note, so a place is used once and the next removal records a new one. The
// old entry is not kept: a new one is made for the same grid, at the noted row.
void HuxInterpretationCenter::putEntryBack(Plot2DItemGrid* grid)
{
  const PoolPlace place = m_poolPlaces.take(grid);
  QModelIndex parent;
  if (place.inGroup) {
    const boost::shared_ptr<HuxSurfaceElement> group = place.group.lock();
    parent = group ? m_poolModel->indexOf(group.get()) : QModelIndex();
    // A group no longer in the pool: the grid gets a new entry.
    if (!parent.isValid()) {
      addItemToPool(grid);
      return;
    }
  }
  m_poolModel->insertElement(parent, place.row, boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElement(grid)));
}

// Finds the window's grid behind the data now treated by the host, or null if it comes from
// elsewhere. The data set is a copy, so its own pointer says nothing; the shared scalars array is
// compared by address instead. Grids off the map and the candidate are searched too, as they may
// have been handed over earlier.
Plot2DItemGrid* HuxInterpretationCenter::handedOverGrid() const
{
  // Hand-overs pass copies of a grid's points that share its arrays.
  vtkDataSet* treated = KvWorkspace::instance().treatedData();
  vtkDataArray* shown = treated ? treated->GetPointData()->GetScalars() : nullptr;
  if (!shown)
    return nullptr;
  auto holds = [shown](Plot2DItemGrid* grid) {
    vtkImageData* image = grid && grid->grid() ? grid->grid()->getVtkImageData().Get() : nullptr;
    return image && image->GetPointData()->GetScalars() == shown;
  };
  for (Plot2DItemGrid* grid : mapGrids())
    if (holds(grid))
      return grid;
  for (Plot2DItemGrid* grid : m_offMap)
    if (holds(grid))
      return grid;
  return holds(m_candidate) ? m_candidate : nullptr;
}

// While the window lives, a grid still on the map keeps its display, and one that an edit has
// taken off loses it. When closing, the display goes for any of the window's grids. Data that
// belongs to none of them is left alone.
void HuxInterpretationCenter::withdrawHandOver(bool closing)
{
  Plot2DItemGrid* grid = handedOverGrid();
  if (grid && (closing || !m_map->itemList().contains(grid)))
    KvWorkspace::instance().removeTreatedDisplay();
}

// Looks at the first selected index alone. A group there takes the element in; a single entry or
// no selection leaves parent invalid, which means the top level.
void HuxInterpretationCenter::addUnderSelectedGroup(const boost::shared_ptr<HuxSurfaceElement>& element)
{
  const QModelIndexList selected = m_poolView->selectionModel()->selectedIndexes();
  QModelIndex parent;
  if (!selected.isEmpty()) {
    HuxSurfaceElement* first = HuxSurfaceModel::elementOf(selected.first());
    if (first && first->asGroup())
      parent = selected.first();
  }
  m_poolModel->addElement(parent, element);
}

void HuxInterpretationCenter::addItemToPool(Plot2DItemGrid* grid)
{
  addUnderSelectedGroup(boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElement(grid)));
}

// The grid has to be new and not yet owned; the record and putOnMap bring it to the map, and
// applyEdit makes its pool entry.
void HuxInterpretationCenter::addGridEdit(Plot2DItemGrid* grid)
{
  auto* record = new HuxEditRecord;
  record->added.append(grid);
  pushEdit(record);
}

// Asks unless yesToAll is set, and sets it when the answer is 1, so the caller's later grids go
// without a question. Cancel keeps just this grid: the caller still goes on to the next.
void HuxInterpretationCenter::removeGrid(Plot2DItemGrid* grid, bool& yesToAll)
{
  if (!grid) {
    info(tr("No selected grid"));
    return;
  }
  if (!yesToAll) {
    const int answer = info(tr("Remove grid %1 from selection pool").arg(grid->name()),
                            {tr("Yes"), tr("Yes to All"), tr("Cancel")}, 2);
    if (answer != 0 && answer != 1)
      return;
    yesToAll = answer == 1;
  }
  auto* record = new HuxEditRecord;
  record->removed.append(grid);
  pushEdit(record);
}

// A group passes yesToAll on to its children, and its own entry stays in the pool. That lets undo
// put the grids back into the group, as the places noted by takeEntryOff still find it.
void HuxInterpretationCenter::removeElementGrids(const boost::shared_ptr<HuxSurfaceElement>& element, bool& yesToAll)
{
  if (HuxSurfaceElementGroup* group = element->asGroup()) {
    // A copy, since removing an entry changes the group's own list.
    const auto children = group->children();
    for (const auto& child : children)
      removeElementGrids(child, yesToAll);
    return;
  }
  Plot2DItemGrid* grid = gridOf(*element);
  // An entry whose grid is already off the map has nothing to take off.
  if (grid && !m_map->itemList().contains(grid)) {
    m_poolModel->removeElement(m_poolModel->indexOf(element.get()).parent(), element);
    return;
  }
  removeGrid(grid, yesToAll);
}

void HuxInterpretationCenter::removeElements(bool yesToAll)
{
  // The entries first: removing one changes the indexes of the others.
  std::vector<boost::shared_ptr<HuxSurfaceElement>> entries;
  boost::shared_ptr<HuxSurfacePool> pool = m_poolModel->pool();
  for (const QModelIndex& index : m_poolView->selectionModel()->selectedRows()) {
    HuxSurfaceElement* element = HuxSurfaceModel::elementOf(index);
    if (!element)
      continue;
    // elementOf gives a bare pointer; the shared one keeps the entry alive after it has left the
    // pool.
    boost::shared_ptr<HuxSurfaceElement> shared = pool->find(element);
    if (shared)
      entries.push_back(shared);
  }
  guarded([&] {
    // When a group and its child are both selected, the group's turn may remove the child, whose
    // index is then invalid. Without this test it would be handled twice.
    for (const auto& entry : entries)
      if (m_poolModel->indexOf(entry.get()).isValid())
        removeElementGrids(entry, yesToAll);
  });
}

void HuxInterpretationCenter::removeElements() { removeElements(false); }

void HuxInterpretationCenter::undo()
{
  if (m_undoPosition <= 0)
    return;
  // Lowered first, because the record to undo is the one before the position: with three records
  // and position 3 this is record 2.
  --m_undoPosition;
  guarded([this] { applyEdit(m_records[m_undoPosition], false); });
  updateUndoActions();
}

void HuxInterpretationCenter::redo()
{
  if (m_undoPosition >= m_records.size())
    return;
  // The record at the position is the next one, so here the position is raised after the work.
  guarded([this] { applyEdit(m_records[m_undoPosition], true); });
  ++m_undoPosition;
  updateUndoActions();
}

// ---- pool actions ----

void HuxInterpretationCenter::addNewGroup()
{
  addUnderSelectedGroup(boost::shared_ptr<HuxSurfaceElement>(new HuxSurfaceElementGroup(QStringLiteral("Group"))));
}

void HuxInterpretationCenter::renameElement()
{
  const QModelIndexList selected = m_poolView->selectionModel()->selectedIndexes();
  if (selected.isEmpty())
    return;
  HuxSurfaceElement* element = HuxSurfaceModel::elementOf(selected.first());
  if (!element)
    return;
  QString name = element->name();
  if (!m_hooks.askText(tr("Rename Element"), tr("Enter new name"), name) || name.isEmpty())
    return;
  // The entry is named here because a group has no grid; for a single entry renameGrid names the
  // grid and its surface as well.
  element->setName(name);
  if (Plot2DItemGrid* grid = gridOf(*element))
    renameGrid(grid, name);
  m_poolModel->setModified(true);
}

// Three names have to agree: those of the grid, its surface and its pool entry. The surface is
// copied, renamed and set again. The editor's signal also leads here with the name the grid
// already has, and the first test then leaves out setting it again.
void HuxInterpretationCenter::renameGrid(Plot2DItemGrid* grid, const QString& name)
{
  if (grid->name() != name)
    grid->setName(name);
  HuxSurface surface = grid->surface();
  surface.setName(name.toStdString());
  grid->setSurface(surface);
  // Entries bind back to stored grids by name when a session opens.
  if (const boost::shared_ptr<HuxSurfacePool> pool = m_poolModel->pool())
    if (const boost::shared_ptr<HuxSurfaceElement> entry = pool->findByItem(grid))
      entry->setName(name);
  m_poolModel->setModified(true);
}

void HuxInterpretationCenter::editElements()
{
  QList<Plot2DItemGrid*> grids;
  for (const QModelIndex& index : m_poolView->selectionModel()->selectedRows())
    if (HuxSurfaceElement* element = HuxSurfaceModel::elementOf(index))
      if (!element->asGroup())
        if (Plot2DItemGrid* grid = gridOf(*element))
          grids.append(grid);
  if (grids.isEmpty()) {
    info(tr("No selected surface"));
    return;
  }
  auto* editor = new Plot2DGridEditor(this);
  editor->setAttribute(Qt::WA_DeleteOnClose);
  editor->setItems(grids);
  connect(editor, &Plot2DGridEditor::renamed, this,
          [this](Plot2DItemGrid* grid) { renameGrid(grid, grid->name()); });
  editor->show();
}

void HuxInterpretationCenter::surfacePoolViewSelectionChanged(const QItemSelection& selected,
                                                             const QItemSelection& deselected)
{
  // The signal brings just the differences, so the map's selection follows the pool's without
  // being rebuilt. Group entries have no grid to mark.
  auto mark = [](const QItemSelection& selection, bool on) {
    for (const QModelIndex& index : selection.indexes())
      if (HuxSurfaceElement* element = HuxSurfaceModel::elementOf(index))
        if (!element->asGroup())
          if (Plot2DItemGrid* grid = gridOf(*element))
            grid->setSelected(on);
  };
  mark(selected, true);
  mark(deselected, false);
}

// ---- editing ----

void HuxInterpretationCenter::cutDigitizedArea(bool inside)
{
  const QPolygonF polygon = m_map->view()->digitizer();
  if (polygon.isEmpty()) {
    info(tr("No digitization available"));
    return;
  }
  if (m_map->selectedItemList().isEmpty()) {
    info(tr("No selected surface"));
    return;
  }
  guarded([&] {
    const HuxSeismicObject cube = m_object.isNull() ? HuxSeismicObject() : HuxSeismicObject(m_object);
    // Each source is copied and the copy is cut, so undo can bring back the source unchanged. All
    // selected grids share one record, and one undo takes back the whole cut.
    auto* record = new HuxEditRecord;
    for (Plot2DItemGrid* source : selectedGrids()) {
      auto* copy = new Plot2DItemGrid(*source);
      copy->setDialogHooks(m_hooks);
      copy->cutByPolygon(polygon, cube, inside);
      record->removed.append(source);
      record->added.append(copy);
    }
    pushEdit(record);
  });
}

void HuxInterpretationCenter::cutInsideDigitizedArea() { cutDigitizedArea(true); }

void HuxInterpretationCenter::cutOutsideDigitizedArea() { cutDigitizedArea(false); }

void HuxInterpretationCenter::fillDigitizedArea()
{
  if (m_map->view()->digitizer().isEmpty())
    info(tr("No digitization available"));
  else if (m_map->selectedItemList().isEmpty())
    info(tr("No selected surface"));
}

void HuxInterpretationCenter::replaceGrids(const QList<Plot2DItemGrid*>& sources, Plot2DItemGrid* result)
{
  // One edit takes the sources off and puts the result on with one pool entry.
  auto* record = new HuxEditRecord;
  for (Plot2DItemGrid* source : sources)
    record->removed.append(source);
  record->added.append(result);
  pushEdit(record);
}

void HuxInterpretationCenter::mergeSelectedSurfaces()
{
  const QList<Plot2DItemGrid*> grids = selectedGrids();
  if (grids.size() != 2) {
    info(tr("Two and only two surfaces should be selected"), {QStringLiteral("OK")}, 0);
    return;
  }
  Plot2DItemGrid* first = grids[0];
  Plot2DItemGrid* second = grids[1];
  // The index of the answer becomes the mode of mergeSurfaces: 0 lets the first grid win, 1 the
  // second, and 2 deletes the conflict area. Without a collision it stays 0. "Solve Conflict
  // Manually" is 3 and ends here with both grids unchanged.
  int mode = 0;
  if (first->collidesWithItem(second, Qt::IntersectsItemShape)) {
    const int answer = info(tr("Grid %1 collides with Grid %2, please select proper solution.")
                                .arg(first->name(), second->name()),
                            {tr("%1 Wins").arg(first->name()), tr("%2 Wins").arg(second->name()),
                             tr("Delete Conflict Area"), tr("Solve Conflict Manually")},
                            3, QString());
    if (answer < 0 || answer > 2)
      return;
    mode = answer;
  }
  guarded([&] {
    replaceGrids({first, second}, gridFromSurface(*first, mergeSurfaces(first->surface(), second->surface(), mode),
                                                  first->name() + QStringLiteral("_m_") + second->name()));
  });
}

// Makes a new grid item from changed points, for replaceGrids to put on the map. The surface comes
// by value, so naming it here does not touch the caller's; the item and its surface get the same
// name. The colours come from the source and the rotation angle from the seismic object.
Plot2DItemGrid* HuxInterpretationCenter::gridFromSurface(const Plot2DItemGrid& source, HuxSurface surface,
                                                         const QString& name)
{
  boost::shared_ptr<GridData> grid(new GridData(surface.toStructuredPoints(HuxSeismicObject(m_object))));
  grid->setRotationAngleDegrees(cubeRotationAngle(m_object));
  Plot2DItemGrid* result = styledLike(source, grid);
  result->setName(name);
  surface.setName(name.toStdString());
  result->setSurface(surface);
  return result;
}

void HuxInterpretationCenter::expandSelectedSurfaces()
{
  HuxMessage question;
  question.text = tr("Select surface expansion method for surfaces:");
  question.buttons = QStringList{tr("by Interpolation"), tr("by Extrapolation"), tr("by Interpolation and Extrapolation"),
                      tr("Cancel")};
  question.defaultButton = 3;
  // The button's index is the mode given to hostGridDataSet; 3 is Cancel, and a negative answer is
  // taken the same way.
  const int mode = m_hooks.message(question);
  if (mode < 0 || mode > 2)
    return;
  guarded([&] {
    const HuxSeismicObject cube(m_object);
    // The list is made once, before the loop, so the grids put on meanwhile are not expanded
    // again. Each source gets a record of its own and is undone separately.
    for (Plot2DItemGrid* source : selectedGrids()) {
      vtkSmartPointer<vtkStructuredPoints> gridded = hostGridDataSet(mode, source->grid()->getVtkStructuredPoints());
      HuxSurface surface = latticeOf(source->surface());
      surface.fromGrid(gridded, cube);
      replaceGrids({source}, gridFromSurface(*source, surface, source->name() + QStringLiteral("_expand")));
    }
  });
}

void HuxInterpretationCenter::backsnapSelectedSurfaces()
{
  guarded([&] {
    // An external cube replaces the session's object for the snapping alone; gridFromSurface still
    // uses m_object.
    DBaseRef<DBaseObject> snapCube = m_object;
    if (!m_cubeEdit->text().isEmpty()) {
      snapCube = resolveSeismicReference(m_cubeEdit->text());
      if (snapCube.isNull())
        throw std::runtime_error("No seismic object \"" + m_cubeEdit->text().toStdString() + "\"");
    }
    for (Plot2DItemGrid* source : selectedGrids()) {
      HuxSurface surface = latticeOf(source->surface());
      // Snapping works on a copy of the points, which leaves the source as it was for undo.
      surface.setPoints(source->surface().points());
      snapSurfaceToExtrema(surface, snapCube, m_tolerance->value());
      replaceGrids({source}, gridFromSurface(*source, surface, source->name() + QStringLiteral("_backsnap")));
    }
  });
}

// ---- the surface dataset and candidates ----

void HuxInterpretationCenter::refreshTable()
{
  // Called directly because setText with the same text emits no textChanged, and the table would
  // keep its old rows.
  surfaceDatasetChanged(m_datasetEdit->text());
}

void HuxInterpretationCenter::surfaceStorageBrowserClicked()
{
  if (Projects::empty()) {
    info(tr("No projects loaded"));
    return;
  }
  const HuxHostChoice choice = m_hooks.browseHost(HuxDialogHooks::Folders, tr("Select Generic folder"));
  if (!choice.valid || choice.project.isEmpty())
    return;
  // A null reference is the choice of the project itself and gives "P : ", the form storageFolder
  // reads as the root. For a folder its path follows the same separator.
  if (choice.ref.isNull())
    m_storageEdit->setText(choice.project + QStringLiteral(" : "));
  else if (choice.ref.is_a(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>()))
    m_storageEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  else
    info(tr("You did not select a ") + format_dbase_typename(choice.ref.type_name()) + QLatin1Char('\n') +
         tr("Selection cancelled"));
}

void HuxInterpretationCenter::externalCubeBrowse()
{
  if (Projects::empty()) {
    info(tr("No projects loaded"));
    return;
  }
  const HuxHostChoice choice = m_hooks.browseHost(HuxDialogHooks::Seismics, tr("Select seismic dataset"));
  if (!choice.valid || choice.project.isEmpty())
    return;
  // Stored as text in the form that backsnapSelectedSurfaces resolves again at each use. The edit
  // can also be typed in or emptied, and empty means the session's own object.
  if (!choice.ref.isNull() && (choice.ref.is_a(DBaseSeismicLine::staticTypeName()) ||
                               choice.ref.is_a(DBaseSeismicCube::staticTypeName()) ||
                               choice.ref.is_a(DBaseSeismicBrickCube::staticTypeName())))
    m_cubeEdit->setText(choice.project + QStringLiteral(" : ") + choice.ref.path_as_string());
  else
    info(tr("You did not select a seismic dataset!") + QLatin1Char('\n') + tr("Selection cancelled"));
}

void HuxInterpretationCenter::surfaceDatasetChanged(const QString& dataset)
{
  if (m_object.isNull() && !m_db.isOpen())
    return;
  // The model is cleared before it gets the new table's name, so no rows of the old dataset
  // remain. Until a dataset has a name, this method gives the view no model.
  m_tableModel->clear();
  m_tableModel->setTableName(dataset);
  if (!dataset.isEmpty())
    m_table->setModel(m_tableModel);
}

void HuxInterpretationCenter::deleteSelectedSurfacesFromDB()
{
  if (!m_db.isOpen())
    return;
  // Column 0 holds the row id. The ids are read before the question and the deletion, as the rows
  // change after that.
  QList<int> ids;
  for (const QModelIndex& index : m_table->tableView()->selectionModel()->selectedRows(0))
    ids.append(index.data().toInt());
  if (ids.isEmpty())
    return;
  // Rows of the dataset are gone for good: ask first.
  if (info(tr("Delete %n selected surface(s) from the surface dataset?", nullptr, ids.size()),
           {tr("Yes"), tr("No")}, 1) != 0)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  guarded([&] {
    for (int id : ids)
      m_db.deleteRow(surfaceDataset(), id);
  });
  QApplication::restoreOverrideCursor();
  refreshTable();
}

// Makes a grid item with the display type chosen in the dock; the caller adds the name and the
// surface. Entries 0 and 1 give a single colour from KvVtkDisplay, and so does entry 2, Map, when
// no colour table is found.
Plot2DItemGrid* HuxInterpretationCenter::gridItemFor(vtkSmartPointer<vtkStructuredPoints> points, bool nextColour)
{
  boost::shared_ptr<GridData> grid(new GridData(points));
  grid->setRotationAngleDegrees(cubeRotationAngle(m_object));
  ColorTable* table = ColorTableModel::instance()->cTable(m_colourTable->currentIndex());
  if (m_displayType->currentIndex() != 2 || !table)
    return new Plot2DItemGrid(grid, KvVtkDisplay::getColor(nextColour));
  // The colour table's own range, or the grid's range of the shown attribute.
  auto lookup = vtkSmartPointer<vtkLookupTable>::New();
  // The item gets a lookup table of its own, so the range set below stays with this item.
  lookup->DeepCopy(table->getVtkTable());
  double low = 0.0, high = 1.0;
  if (table->rangeStyle() == ColorTable::AbsoluteRangeStyle)
    table->absoluteRange(low, high);
  else
    grid->getAttributeMinMax(m_mapAttribute->currentText(), low, high);
  lookup->SetTableRange(low, high);
  auto* item = new Plot2DItemGrid(grid, lookup);
  item->setAttributeName(m_mapAttribute->currentText());
  return item;
}

void HuxInterpretationCenter::updateAttributeList(const QModelIndex& index)
{
  if (!m_db.isOpen())
    return;
  const QString remembered = m_mapAttribute->currentText();
  m_mapAttribute->clear();
  const QString name = index.sibling(index.row(), 1).data().toString();
  vtkSmartPointer<vtkStructuredPoints> grid;
  guarded([&] { grid = m_db.loadSurfaceVtkData(surfaceDataset(), name); });
  if (!grid)
    return;
  vtkPointData* data = grid->GetPointData();
  for (int i = 0; i < data->GetNumberOfArrays(); ++i) {
    const char* array = data->GetArrayName(i);
    if (array && QLatin1String(array) != QLatin1String("scalars"))
      m_mapAttribute->addItem(huxArrayNameText(array));
  }
  const int found = m_mapAttribute->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // An attribute that the new surface also has stays selected. Otherwise the display goes back to
  // entry 1, Cyclic, which needs no attribute.
  if (!remembered.isEmpty() && found >= 0)
    m_mapAttribute->setCurrentIndex(found);
  else
    m_displayType->setCurrentIndex(1);
}

void HuxInterpretationCenter::startInterpretationToggled(bool on)
{
  if (on) {
    if (m_object.isNull() || surfaceDataset().isEmpty()) {
      info(tr("No projects or surface database loaded"));
      return;
    }
    // UniqueConnection keeps the slot from being called twice for one point when this runs again
    // without a stop in between.
    connect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxInterpretationCenter::surfaceInteractiveDisplay,
            Qt::UniqueConnection);
    activeKvCursor()->listen(this, tr("Surface Interpretation"),
                             tr("y or n over a surface makes it the candidate (Stop Interpretation ends)"));
    m_start->setText(tr("Stop Interpretation"));
    return;
  }
  disconnect(activeKvCursor(), &KvCursor::cursorPointSignal, this, &HuxInterpretationCenter::surfaceInteractiveDisplay);
  activeKvCursor()->release(this);
  m_start->setText(tr("Start Interpretation"));
  dropCandidate();
}

// Takes the candidate out of the scene and out of 3D but neither deletes it nor clears
// m_candidate. The next pick deletes it, or else the destructor.
void HuxInterpretationCenter::dropCandidate()
{
  if (!m_candidate)
    return;
  m_candidate->remove3DDisplays();
  if (m_candidate->scene())
    m_candidate->scene()->removeItem(m_candidate);
}

void HuxInterpretationCenter::surfaceInteractiveDisplay(double x, double y, double z)
{
  // The cursor is shared, so a point may come while another listener holds it; such points are
  // passed over.
  if (m_object.isNull() || !m_db.isOpen() || !activeKvCursor()->listensTo(this))
    return;
  vtkRenderer* renderer = StaticWrapper<vtkRenderer>::activeKvObject;
  vtkRenderWindowInteractor* interactor =
      renderer && renderer->GetRenderWindow() ? renderer->GetRenderWindow()->GetInteractor() : nullptr;
  const char key = interactor ? interactor->GetKeyCode() : 0;
  if (key != 'y' && key != 'n')
    return;
  guarded([&] {
    int id = -1;
    vtkSmartPointer<vtkStructuredPoints> points = m_db.findSurfaceAtPoint(surfaceDataset(), x, y, z, 20.0, &id);
    if (!points)
      return;
    const HuxSurface surface = m_db.loadSurfaceById(surfaceDataset(), id);
    // Searches column 0, the ids, for the found one and stops at the first hit, so the table shows
    // the same surface as the map.
    const QModelIndexList hits = m_tableModel->match(m_tableModel->index(0, 0), Qt::DisplayRole, QString::number(id), 1,
                                                     Qt::MatchExactly | Qt::MatchWrap);
    if (QItemSelectionModel* selection = m_table->tableView()->selectionModel()) {
      selection->clear();
      for (const QModelIndex& hit : hits)
        selection->setCurrentIndex(hit, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The earlier candidate leaves the scene and 3D before it is deleted, and the null keeps the
    // destructor from freeing it again if making the new one fails.
    if (m_candidate) {
      dropCandidate();
      delete m_candidate;
      m_candidate = nullptr;
    }
    m_candidate = gridItemFor(points, false);
    m_candidate->setSurface(surface);
    m_candidate->setName(QString::number(id));
    m_candidate->display3DSurface();
    m_candidate->display3DLabel();
    // Added to the scene and not attached, so the candidate gets no record and no pool entry until
    // it is sent to the pool.
    m_map->scene()->addItem(m_candidate);
  });
}

void HuxInterpretationCenter::sendCandidateIntoSelectionPool()
{
  if (!m_candidate) {
    info(tr("No candidate grid availabe"));
    return;
  }
  // The candidate's name is its row id, so sending the same surface a second time is noticed here.
  for (Plot2DItemGrid* grid : mapGrids())
    if (grid->name() == m_candidate->name()) {
      info(tr("Surface candidate has already existed in selection pool"));
      return;
    }
  addGridEdit(new Plot2DItemGrid(*m_candidate));
  KvVtkDisplay::changeColor();
  dropCandidate();
}

void HuxInterpretationCenter::sendSelectedGridsIntoSelectionPool()
{
  if (!m_db.isOpen() || !m_table->tableView()->selectionModel())
    return;
  guarded([this] {
    for (const QModelIndex& index : m_table->tableView()->selectionModel()->selectedRows(1)) {
      const QString name = index.data().toString();
      // By row id: two rows may carry one name.
      const int id = index.sibling(index.row(), 0).data().toInt();
      vtkSmartPointer<vtkStructuredPoints> points = m_db.loadSurfaceVtkDataById(surfaceDataset(), id);
      if (!points)
        continue;
      Plot2DItemGrid* grid = gridItemFor(points, true);
      // "surface12" becomes "12", the same form as a candidate's name, which lets
      // sendCandidateIntoSelectionPool find the surface on the map.
      grid->setName(QString(name).remove(QStringLiteral("surface")));
      grid->setSurface(m_db.loadSurfaceById(surfaceDataset(), id));
      addGridEdit(grid);
    }
  });
}

// ---- exports ----

void HuxInterpretationCenter::gridExport()
{
  const QList<Plot2DItemGrid*> grids = selectedGrids();
  if (m_map->selectedItemList().isEmpty()) {
    info(tr("No selected surface"));
    return;
  }
  const QString folder = m_windowHooks.chooseFolder(this);
  if (folder.isEmpty())
    return;
  guarded([&] {
    // Each grid the host could not write (a name too long for the file
    // system, a full disk) is named with the host's reason.
    QStringList failed;
    for (Plot2DItemGrid* grid : grids) {
      const QString path = exportFilePath(folder, grid->name());
      const ExistingFile existing = askBeforeReplacing(m_hooks, Title, path);
      if (existing == ExistingFile::Cancel)
        break;
      if (existing == ExistingFile::Skip)
        continue;
      // The command below carries no data, just a path: the grid it writes is the active object,
      // which is therefore set and handed over with TreatData first.
      StaticWrapper<vtkDataSet>::activeKvObject = grid->grid()->getVtkStructuredPoints();
      TreatData(QStringLiteral("exportdata"));
      TclList command(tcl_interp(), QStringLiteral("sto"));
      command.app("gri").app(path);
      // A failure is noted with its reason and the loop goes on, so one bad file does not stop the
      // others. The result has to be read at once, before another command replaces it.
      if (command.eval(false) != TCL_OK)
        failed << QStringLiteral("%1: %2").arg(grid->name(), QString::fromUtf8(Tcl_GetStringResult(tcl_interp())));
    }
    if (!failed.isEmpty())
      info(tr("These grids could not be written:\n%1").arg(failed.join(QLatin1Char('\n'))));
  });
}

void HuxInterpretationCenter::asciiExport()
{
  if (m_map->selectedItemList().isEmpty()) {
    info(tr("No selected surface"));
    return;
  }
  auto collection = vtkSmartPointer<vtkCollection>::New();
  QStringList names;
  for (Plot2DItemGrid* grid : selectedGrids()) {
    // Points and name are added together, since the dialog matches them by index. The collection
    // holds a reference to the points, so they live as long as the dialog even when the grid is
    // gone.
    collection->AddItem(grid->grid()->getVtkStructuredPoints());
    names.append(grid->name());
  }
  auto* dialog = new GridExportDlg(m_object, names, collection, this);
  dialog->setObjectName(QStringLiteral("GridExportDlg"));
  // Its questions (a file that exists) go where the window's go.
  dialog->setDialogHooks(m_hooks);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void HuxInterpretationCenter::pdfExport()
{
  // The ending is added before the question, so the question is about the file that will be
  // written. Skip ends here as Cancel does, there being one file.
  const QString file = pdfFileName(m_windowHooks.choosePdfFile(this));
  if (file.isEmpty() || askBeforeReplacing(m_hooks, Title, file) != ExistingFile::Write)
    return;
  // Made at first use, shared with print and deleted in the destructor, so settings from one call
  // are still there in the next.
  if (!m_printer)
    m_printer = new QPrinter(QPrinter::ScreenResolution);
  m_printer->setOutputFormat(QPrinter::PdfFormat);
  m_printer->setOutputFileName(file);
  m_map->print(m_printer);
}

void HuxInterpretationCenter::print()
{
  if (!m_printer)
    m_printer = new QPrinter(QPrinter::ScreenResolution);
  QPrintDialog dialog(m_printer, this);
  if (dialog.exec() == QDialog::Accepted)
    m_map->print(m_printer);
}

void HuxInterpretationCenter::sendElementsToPM()
{
  if (surfaceStorage().isEmpty()) {
    info(tr("Surface storage location is empty"));
    return;
  }
  const QModelIndexList selected = m_poolView->selectionModel()->selectedRows();
  // 0 means that the type is still to be asked. An answer given with "Apply to All" stays here and
  // holds for the other surfaces of this call.
  int choice = 0;
  guarded([&] {
    for (const QModelIndex& index : selected) {
      // A group selected with its children goes once, as a group.
      bool parentSelected = false;
      for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        parentSelected = parentSelected || selected.contains(up);
      if (parentSelected)
        continue;
      if (boost::shared_ptr<HuxSurfaceElement> element = m_poolModel->pool()->find(HuxSurfaceModel::elementOf(index)))
        sendElementToPM(element, surfaceStorage(), choice);
    }
  });
}

void HuxInterpretationCenter::sendElementToPM(const boost::shared_ptr<HuxSurfaceElement>& element,
                                              const QString& storage, int& choice)
{
  if (HuxSurfaceElementGroup* group = element->asGroup()) {
    const DBaseRef<DBaseObject> folder = storageFolder(storage);
    const DBaseRef<DBaseObject> made = folder.create_child(
        dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>(), group->name(), QString(), true);
    // Builds the storage text for the children. "P : " and group G give "P : G", while "P : /A"
    // gives "P : /A/G". The name is taken from the folder made, in case it differs from the
    // group's.
    const QString inside = storage + (storage.endsWith(QLatin1Char('/')) || storage.endsWith(QLatin1String(": "))
                                          ? QString() : QStringLiteral("/")) + made->name();
    for (const auto& child : group->children())
      sendElementToPM(child, inside, choice);
    return;
  }
  if (Plot2DItemGrid* grid = gridOf(*element))
    sendGridToPM(grid, storage, choice);
}

void HuxInterpretationCenter::sendGridToPM(Plot2DItemGrid* grid, const QString& storage, int& choice)
{
  const DBaseRef<DBaseObject> folder = storageFolder(storage);
  int answer = choice;
  if (answer == 0) {
    bool applyToAll = false;
    answer = m_windowHooks.askDataType(grid->name(), applyToAll);
    // Kept for later grids also when the answer is 3, and these then return without sending
    // anything.
    if (applyToAll)
      choice = answer;
  }
  vtkSmartPointer<vtkDataSet> data;
  QString type;
  if (answer == 1) {
    data = grid->grid()->getVtkStructuredPoints();
    type = dbase_typename<DBaseGenericVTKDataSet<vtkStructuredPoints, DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>>();
  } else if (answer == 2) {
    auto surface = vtkSmartPointer<vtkImageDataGeometryFilter>::New();
    surface->SetInputData(grid->grid()->getVtkStructuredPoints());
    // The filter runs at Update; read before it, the output would be empty.
    surface->Update();
    data = surface->GetOutput();
    type = dbase_typename<DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>>();
  } else {
    return;
  }
  const DBaseRef<DBaseObject> child = folder.create_child(type, grid->name(), QString(), true);
  if (auto* object = dynamic_cast<DBaseVTKDataSet*>(child.object()))
    object->setVtkData(data);
  folder.mark_modified();
}

void HuxInterpretationCenter::storeElementsInDb()
{
  if (!m_db.isOpen())
    return;
  const QModelIndexList selected = m_poolView->selectionModel()->selectedRows();
  if (selected.isEmpty())
    return;
  // A std::function, because the lambda has to call itself for the groups' children. It is used
  // within this method alone, so capturing by reference is enough.
  std::function<void(HuxSurfaceElement*)> store = [&](HuxSurfaceElement* element) {
    if (HuxSurfaceElementGroup* group = element->asGroup()) {
      for (const auto& child : group->children())
        store(child.get());
      return;
    }
    if (Plot2DItemGrid* grid = gridOf(*element)) {
      HuxSurface surface = grid->surface();
      m_db.saveSurface(surfaceDataset(), surface, grid->grid()->getVtkStructuredPoints(), false, -1);
    }
  };
  guarded([&] {
    for (const QModelIndex& index : selected)
      if (HuxSurfaceElement* element = HuxSurfaceModel::elementOf(index))
        store(element);
  });
  // Outside guarded, so the table also shows the surfaces stored before a failure.
  refreshTable();
}

} // namespace Kalvor
