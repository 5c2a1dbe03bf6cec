/*
 * Lists tagged surfaces by name and runs one of four operations on the listed rows. fillList looks
 * up each id's name in the database and stores the id in its row; listedIds reads the ids back, so
 * an operation works on what the list shows, not on m_ids. Filling and running are wrapped in
 * huxGuarded with the dialog's hooks, which lets the operations report trouble by throwing. Each
 * operation opens its own scoped database for as long as it needs it.
 */
#include "HuxSurfaceProcessor.h"

#include "CreateUniqueChildname.h"
#include "DBaseGenericVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "GetObjectFromPath.h"
#include "GridData.h"
#include "GridExportDlg.h"
#include "HuxCubeRotationAngle.h"
#include "ProjectBrowseLineWidget.h"
#include "HuxScopedDatabase.h"
#include "HuxTaggedSurfaces.h"
#include "SurfaceView.h"

#include <QComboBox>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <stdexcept>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkStructuredPoints.h>

namespace Kalvor {

// The modal hooks are set in the initializer list because the constructor's last step already
// fills the list through them; hooks given to setDialogHooks apply only from the next call on.
HuxSurfaceProcessor::HuxSurfaceProcessor(DBaseRef<DBaseObject> object, const QString& dataset,
                                         const QVector<int>& ids, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_object(std::move(object)), m_dataset(dataset), m_ids(ids),
      m_hooks(HuxDialogHooks::modal(this))
{
  setWindowTitle(tr("Tagged Surfaces"));
  m_model = new QStandardItemModel(this);
  m_view = new SurfaceView(this);
  m_view->setModel(m_model);
  // Rows cannot be selected, as an operation takes the whole list.
  m_view->setSelectionMode(QAbstractItemView::NoSelection);

  m_operations = new QComboBox(this);
  // The order must follow the Operation enum: run and operationChanged compare the combo box index
  // with its values.
  m_operations->addItems({tr("Delete from database"), tr("Send to new database"), tr("Send to project manager"),
                          tr("Send to disk")});
  // Chosen before the signal is connected, so operationChanged does not run for it; the two
  // storage groups are hidden by hand below, which is the state that belongs to this operation.
  m_operations->setCurrentIndex(SendToDisk);

  m_databaseGroup = new QGroupBox(tr("Database storage:"), this);
  m_databaseGroup->setFlat(true);
  m_newDataset = new QLineEdit(m_databaseGroup);
  m_browse = new QPushButton(QIcon(QStringLiteral(":/fileopen")), QString(), m_databaseGroup);
  auto* databaseRow = new QHBoxLayout(m_databaseGroup);
  databaseRow->addWidget(m_newDataset);
  databaseRow->addWidget(m_browse);
  m_databaseGroup->hide();

  m_projectGroup = new QGroupBox(tr("Project manager storage:"), this);
  m_projectGroup->setFlat(true);
  auto* projectRow = new QHBoxLayout(m_projectGroup);
  m_projectStorage = new ProjectBrowseLineWidget(0, m_projectGroup);
  projectRow->addWidget(m_projectStorage);
  m_projectGroup->hide();

  auto* runButton = new QPushButton(tr("Run"), this);
  auto* closeButton = new QPushButton(tr("Close"), this);

  auto* operationRow = new QHBoxLayout;
  operationRow->addWidget(new QLabel(tr("Operations:"), this));
  operationRow->addWidget(m_operations, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(runButton);
  buttonRow->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_view);
  layout->addLayout(operationRow);
  layout->addWidget(m_databaseGroup);
  layout->addWidget(m_projectGroup);
  layout->addLayout(buttonRow);

  connect(m_browse, &QPushButton::clicked, this, &HuxSurfaceProcessor::databaseBrowserClicked);
  connect(m_operations, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &HuxSurfaceProcessor::operationChanged);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(runButton, &QPushButton::clicked, this, &HuxSurfaceProcessor::run);

  huxGuarded(m_hooks, windowTitle(), [this] { fillList(); });
}

// Replaces the earlier ids and rebuilds the list; nothing is added to the old rows.
void HuxSurfaceProcessor::loadTaggedSurfaces(const QVector<int>& ids)
{
  m_ids = ids;
  huxGuarded(m_hooks, windowTitle(), [this] { fillList(); });
}

void HuxSurfaceProcessor::fillList()
{
  // clear() drops the header along with the rows, so the label is set again each time.
  m_model->clear();
  m_model->setHorizontalHeaderLabels({tr("Tagged Surfaces")});
  if (m_object.isNull())
    return;
  HuxScopedDatabase db(m_object);
  db.open(false);
  for (int id : m_ids) {
    QString name;
    // An id without a name gets no row, and so no later operation touches it.
    if (!db.surfaceName(m_dataset, id, name)) {
      qWarning().noquote() << "Failed to retrieve surface name for: surf_id =" << id;
      continue;
    }
    auto* item = new QStandardItem(name);
    item->setData(id, SurfaceIdRole);
    item->setEditable(false);
    m_model->appendRow(item);
  }
}

// Null before the first export and again once that dialog has been closed and deleted, since
// m_export is a QPointer.
GridExportDlg* HuxSurfaceProcessor::exportDialog() const { return m_export.data(); }

QVector<int> HuxSurfaceProcessor::listedIds() const
{
  QVector<int> ids;
  for (int row = 0; row < m_model->rowCount(); ++row)
    ids << m_model->item(row)->data(SurfaceIdRole).toInt();
  return ids;
}

// Hides both groups first, so deleting and sending to disk, which need no target here, show
// neither.
void HuxSurfaceProcessor::operationChanged(int index)
{
  m_databaseGroup->hide();
  m_projectGroup->hide();
  if (index == SendToNewDatabase)
    m_databaseGroup->show();
  else if (index == SendToProjectManager)
    m_projectGroup->show();
}

void HuxSurfaceProcessor::databaseBrowserClicked()
{
  if (m_object.isNull() || !m_hooks.chooseDataset)
    return;
  QString name;
  // The field keeps its text unless the chooser reports a choice.
  if (m_hooks.chooseDataset(m_object, 5, name))
    m_newDataset->setText(name);
}

void HuxSurfaceProcessor::run()
{
  huxGuarded(m_hooks, windowTitle(), [this] {
    switch (m_operations->currentIndex()) {
    case DeleteFromDatabase:
      deleteFromDatabase();
      break;
    case SendToNewDatabase:
      sendToNewDatabase();
      break;
    case SendToProjectManager:
      sendToProjectManager();
      break;
    case SendToDisk:
      sendToDisk();
      break;
    }
  });
}

void HuxSurfaceProcessor::deleteFromDatabase()
{
  const QVector<int> ids = listedIds();
  if (ids.isEmpty() || m_object.isNull())
    return;
  // Removing rows cannot be undone: ask first, and No is the default.
  HuxMessage question;
  question.kind = HuxMessage::Warning;
  question.title = windowTitle();
  question.text = tr("Delete %n tagged surface(s) from dataset %1?", nullptr, ids.size()).arg(m_dataset);
  question.buttons = QStringList{tr("Yes"), tr("No")};
  question.defaultButton = 1;
  // The hook returns the position of the pressed button, so only 0, Yes, goes on. With no message
  // hook nobody can confirm, and nothing is deleted.
  if (!m_hooks.message || m_hooks.message(question) != 0)
    return;
  HuxScopedDatabase db(m_object);
  db.open(false);
  HuxTaggedSurfaces::remove(db, m_dataset, ids);
}

void HuxSurfaceProcessor::sendToNewDatabase()
{
  const QString target = m_newDataset->text().trimmed();
  // A name of blanks only is empty after trimming and ends here quietly; copyToNewDataset would
  // throw for it.
  if (target.isEmpty() || m_object.isNull())
    return;
  HuxScopedDatabase db(m_object);
  db.open(false);
  HuxTaggedSurfaces::copyToNewDataset(db, m_dataset, target, listedIds());
}

// Loads one grid at a time by row id and hands it on while db is still open. A callback that wants
// a grid for longer has to keep its own reference.
void HuxSurfaceProcessor::forEachListedGrid(
    HuxDatabase& db, const std::function<void(const vtkSmartPointer<vtkStructuredPoints>&, const QString&)>& use) const
{
  for (int id : listedIds()) {
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkDataById(m_dataset, id);
    // A row that has gone since it was tagged has nothing to give.
    if (!grid)
      continue;
    QString name;
    db.surfaceName(m_dataset, id, name);
    use(grid, name);
  }
}

void HuxSurfaceProcessor::sendToProjectManager()
{
  if (m_object.isNull())
    return;
  // Thrown rather than returned, so that the huxGuarded call in run gets the message.
  if (m_projectStorage->getProject().isEmpty())
    throw std::runtime_error(tr("Choose the project folder to store the surfaces in.").toStdString());
  // Throws "Failed to convert ..." for an object that is no generic folder.
  const DBaseRef<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>> folder(
      GetObjectFromPath(m_projectStorage->getProject(), m_projectStorage->getPath()));
  // Separate from the failed conversion above: here the path leads to no object at all.
  if (folder.isNull())
    throw std::runtime_error(tr("The folder %1 is no longer in the project.").arg(m_projectStorage->text()).toStdString());
  // Read once for the whole list, since the surfaces all belong to the same object.
  const double angle = cubeRotationAngle(m_object);
  HuxScopedDatabase db(m_object);
  db.open(false);
  forEachListedGrid(db, [&](const vtkSmartPointer<vtkStructuredPoints>& grid, const QString& name) {
    GridData raster(grid);
    if (angle != 0.0)
      raster.setRotationAngleDegrees(angle);
    // Listed surfaces may share a name, so the child's name is made right before create_child,
    // when the children of earlier rows are already in the folder.
    const QString childName = create_unique_childname(folder, name, QStringLiteral("surface"), 3);
    const DBaseRef<DBaseVTKDataSet> child(folder.create_child(
        dbase_typename<DBaseGenericVTKDataSet<vtkStructuredPoints, DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>>>(),
        childName, QString(), true));
    child->setVtkData(raster.getVtkStructuredPoints());
  });
  folder.mark_modified();
}

void HuxSurfaceProcessor::sendToDisk()
{
  if (m_object.isNull())
    return;
  auto grids = vtkSmartPointer<vtkCollection>::New();
  QStringList names;
  {
    HuxScopedDatabase db(m_object);
    db.open(false);
    forEachListedGrid(db, [&](const vtkSmartPointer<vtkStructuredPoints>& grid, const QString& name) {
      // Grid and name are added together, which keeps both lists the same length and in the same
      // order for the dialog.
      grids->AddItem(grid);
      names << name;
    });
  }
  // Shown without blocking, so run returns while it is open. It deletes itself on closing, or goes
  // with this dialog as its parent; a second export only redirects m_export to the newer one.
  m_export = new GridExportDlg(m_object, names, grids, this);
  m_export->setAttribute(Qt::WA_DeleteOnClose);
  m_export->show();
}

} // namespace Kalvor
