/*
 * Lets the user choose a dataset in the browser, lists its rows in a table and hands the selected
 * ones to a HuxTrackingListDisplay for drawing or copying. The browser's signals drive the flow: a
 * new seismic object reopens m_database, a new dataset refills the model, and a new tracking type
 * decides which display controls can be used. The display slots then read the browser's state, the
 * selected keys and the colour at the moment they run, so nothing about a pending display is
 * stored in the dialog.
 */
#include "HuxTrackingDisplayDlg.h"

#include "ColorPaletteWidget.h"
#include "HuxDataBrowser.h"
#include "HuxDatabaseFiles.h"
#include "HuxDatasetType.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "HuxTrackingListDisplay.h"
#include "Projects.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Kalvor {

HuxTrackingDisplayDlg::HuxTrackingDisplayDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_browser(new HuxDataBrowser), m_display(new QPushButton(QStringLiteral("Display"))),
      m_close(new QPushButton(tr("Close"))), m_displayType(new QComboBox), m_attributes(new QComboBox),
      m_colour(new ColorPaletteWidget), m_stack(new QStackedWidget), m_model(new HuxTableModel),
      m_view(new HuxTableView), m_displayMenu(new QMenu(this))
{
  setWindowTitle(tr("Display From List"));
  // The entries stand in the order of the pages added to m_stack below: Monochrome shows the
  // colour, Map the attributes. The index is wired straight to the stack, and
  // displaySelectedSurfaces tests for index 1, so a new entry has to keep all three in step.
  m_displayType->addItems({tr("Monochrome"), tr("Map")});
  m_colour->set_color(QColor(255, 255, 0));
  m_stack->addWidget(m_colour);
  m_stack->addWidget(m_attributes);

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Display type")));
  row->addWidget(m_displayType);
  row->addWidget(m_stack);
  row->addWidget(m_display);
  row->addWidget(m_close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_browser);
  layout->addWidget(m_view);
  layout->addLayout(row);

  connect(m_browser, &HuxDataBrowser::seismicDataChanged, this, &HuxTrackingDisplayDlg::seismicDatasetChanged);
  connect(m_browser, &HuxDataBrowser::trackingDataTypeChanged, this, &HuxTrackingDisplayDlg::trackingTypeChanged);
  connect(m_browser, &HuxDataBrowser::trackingDataChanged, this, &HuxTrackingDisplayDlg::trackingDatasetChanged);
  connect(m_displayType, QOverload<int>::of(&QComboBox::currentIndexChanged), m_stack,
          &QStackedWidget::setCurrentIndex);
  connect(m_view->tableView(), &QAbstractItemView::clicked, this, &HuxTrackingDisplayDlg::updateAttributesList);
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this, &HuxTrackingDisplayDlg::showContextMenu);
  connect(m_displayMenu->addAction(QStringLiteral("Horizon")), &QAction::triggered, this,
          &HuxTrackingDisplayDlg::trackingDisplay);
  connect(m_displayMenu->addAction(QStringLiteral("Positive Trough")), &QAction::triggered, this,
          &HuxTrackingDisplayDlg::positiveTroughDisplay);
  connect(m_displayMenu->addAction(QStringLiteral("Negative Peak")), &QAction::triggered, this,
          &HuxTrackingDisplayDlg::negativePeakDisplay);
  // The click matters while the button has no menu, as for surfaces; with a menu set, pressing the
  // button opens that instead.
  connect(m_display, &QPushButton::clicked, this, &HuxTrackingDisplayDlg::trackingDisplay);
  connect(m_close, &QPushButton::clicked, this, &HuxTrackingDisplayDlg::accept);
  m_display->setMenu(m_displayMenu);

  setHooks(HuxDialogHooks::modal(this));
  // Someone is about to remove the file: let go of it so nothing writes there.
  m_releaser = HuxDatabaseFiles::addReleaser([this](const QString& file) {
    if (m_database.isOpen() && QFileInfo(HuxDatabase::fileName(m_database.object())).absoluteFilePath() == file)
      m_database.close();
  });
}

HuxTrackingDisplayDlg::~HuxTrackingDisplayDlg()
{
  // The releaser captures this, so it must be gone before the dialog is, or a later file removal
  // would call into a destroyed object.
  HuxDatabaseFiles::removeReleaser(m_releaser);
  // The model was created without a parent, so Qt does not delete it.
  delete m_model;
}

// The dialog and its browser get the same hooks together, so their modal windows are answered in
// one place.
void HuxTrackingDisplayDlg::setHooks(const HuxDialogHooks& hooks)
{
  m_hooks = hooks;
  m_browser->hooks = hooks;
}

// The hooks are read at each call, so ones set later also apply to slots connected in the
// constructor.
void HuxTrackingDisplayDlg::guarded(const std::function<void()>& work)
{
  huxGuarded(m_hooks, QStringLiteral("Display From List"), work);
}

QColor HuxTrackingDisplayDlg::colour() const { return m_colour->get_color(); }

QStringList HuxTrackingDisplayDlg::selectedKeys() const
{
  QStringList keys;
  // Column 1 holds the row's key, and selectedRows counts only rows selected over all their
  // columns. A view without a selection model gives an empty list.
  if (QItemSelectionModel* selection = m_view->tableView()->selectionModel())
    for (const QModelIndex& index : selection->selectedRows(1))
      keys << index.data().toString();
  return keys;
}

void HuxTrackingDisplayDlg::seismicDatasetChanged(DBaseRef<DBaseObject> object)
{
  guarded([this, object] {
    // A null object leaves the current database and its table name as they are.
    if (object.null())
      return;
    m_model->connectionName = HuxDatabase::fileName(object);
    // The old database is closed before the object changes; the display methods then work on the
    // new object's file.
    m_database.close();
    m_database.setObject(object);
    m_database.open(false);
  });
}

void HuxTrackingDisplayDlg::trackingDatasetChanged(QString dataset)
{
  guarded([this, dataset] {
    // The releaser may have closed the database since the object was chosen, so it is opened again
    // for the same object.
    if (!m_database.isOpen() && !m_database.object().isNull())
      m_database.open(false);
    m_model->clear();
    m_model->setTableName(dataset);
    m_view->setModel(m_model);
  });
}

void HuxTrackingDisplayDlg::trackingDisplay()
{
  guarded([this] {
    switch (m_browser->trackingType) {
    case InlineTracking:
    case CrosslineTracking:
    case InlineDiagonalTracking:
    case CrosslineDiagonalTracking:
      displaySelectedSlices();
      break;
    case SurfaceDataset:
      displaySelectedSurfaces();
      break;
    case Tracking2D:
      displayLineTracking();
      break;
    // Other tracking types display nothing and give no message.
    default:
      break;
    }
  });
}

void HuxTrackingDisplayDlg::displaySelectedSlices()
{
  if (!m_database.isOpen())
    return;
  HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset())
      .showSlices(selectedKeys(), colour());
}

void HuxTrackingDisplayDlg::displayLineTracking()
{
  if (!m_database.isOpen())
    return;
  HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset()).showLine(colour());
}

void HuxTrackingDisplayDlg::displaySelectedSurfaces()
{
  if (m_browser->object().null() || !m_database.isOpen())
    return;
  // An empty attribute name asks for the plain colour. Map with an empty attribute list also ends
  // there, since the combo box then has no current text.
  const bool map = m_displayType->currentIndex() == 1;
  HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset())
      .showSurfaces(selectedKeys(), map ? m_attributes->currentText() : QString(), colour());
}

// The tracking type goes along because brick records are loaded by it; showExtrema itself turns
// away objects that are not cubes.
void HuxTrackingDisplayDlg::displayExtrema(bool positive)
{
  guarded([this, positive] {
    if (!m_database.isOpen())
      return;
    HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset())
        .showExtrema(selectedKeys(), positive, colour(), m_browser->trackingType);
  });
}

void HuxTrackingDisplayDlg::positiveTroughDisplay() { displayExtrema(true); }

void HuxTrackingDisplayDlg::negativePeakDisplay() { displayExtrema(false); }

// Empties the table, whose rows belong to the previous type, and fits the controls to the new one.
// Surfaces can be mapped by attribute and have no trough or peak display, so they lose the menu.
// Other types get the menu and are held at Monochrome; resetting the index also turns the stack
// back to the colour page.
void HuxTrackingDisplayDlg::trackingTypeChanged(int)
{
  m_model->clear();
  if (m_browser->trackingType == SurfaceDataset) {
    m_displayType->setEnabled(true);
    m_display->setMenu(nullptr);
  } else {
    m_display->setMenu(m_displayMenu);
    m_displayType->setCurrentIndex(0);
    m_displayType->setEnabled(false);
  }
}

void HuxTrackingDisplayDlg::updateAttributesList(QModelIndex index)
{
  guarded([this, index] {
    if (!m_database.isOpen() || m_browser->trackingType != SurfaceDataset)
      return;
    // Read before clear, which would lose it, so that the choice survives a click on another
    // surface with the same attribute.
    const QString previous = m_attributes->currentText();
    m_attributes->clear();
    const QString surface = index.sibling(index.row(), 1).data().toString();
    const QStringList names =
        HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset()).attributeNames(surface);
    // An empty list can mean a surface without attributes or one that did not load; loading it
    // again tells them apart, and in the second case the display type stays as it was.
    if (names.isEmpty() && !m_database.loadSurfaceVtkData(m_browser->trackingDataset(), surface))
      return;
    m_attributes->addItems(names);
    if (names.contains(previous))
      m_attributes->setCurrentText(previous);
    else
      m_displayType->setCurrentIndex(0);
  });
}

void HuxTrackingDisplayDlg::showContextMenu(QPoint position)
{
  // The menu acts on selected rows only, so without a selection it does not open.
  if (!m_view->tableView()->selectionModel() || !m_view->tableView()->selectionModel()->hasSelection())
    return;
  QMenu menu(m_view);
  auto* send = new QAction(QStringLiteral("Send selected trackings to project manager"), this);
  connect(send, &QAction::triggered, this, &HuxTrackingDisplayDlg::sendSelectedTrackingsToPM);
  menu.addAction(send);
  menu.exec(m_view->mapToGlobal(position));
  // exec returns after the menu has closed and the chosen action's slot has run. Deleting the
  // action here keeps actions from piling up under the dialog, their parent.
  delete send;
}

void HuxTrackingDisplayDlg::sendSelectedTrackingsToPM()
{
  guarded([this] {
    const QStringList keys = selectedKeys();
    if (keys.isEmpty())
      return;
    if (Projects::empty()) {
      HuxMessage m;
      m.title = QStringLiteral("kalvor");
      m.text = QStringLiteral("No projects loaded");
      m_hooks.message(m);
      return;
    }
    const HuxHostChoice choice = m_hooks.browseHost(HuxDialogHooks::Folders, QStringLiteral("Select generic folder"));
    // A choice that is not valid or lies in no project ends here, before any object is created.
    if (!choice.valid || choice.project.isEmpty())
      return;
    HuxTrackingListDisplay(m_database, m_browser->object(), m_browser->trackingDataset())
        .sendToFolder(keys, m_browser->trackingType, choice.ref);
  });
}

void HuxTrackingDisplayDlg::accept()
{
  // Accepting hides the dialog without destroying it, so the database is closed here and does not
  // stay open behind a hidden window.
  m_database.close();
  QDialog::accept();
}

} // namespace Kalvor
