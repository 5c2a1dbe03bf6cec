/*
 * Runs the modal dialog in which a user picks a dataset or names a new one, and installs it as the
 * dataset chooser behind HuxDialogHooks. The chooser fills the list through populate and then runs
 * the dialog; accept checks the selected row and has takeChoice store the result before the dialog
 * closes. Listing and choosing each use a HuxScopedDatabase of their own that lives for that call
 * only, so object has to stay set until the dialog has ended.
 */
#include "HuxDatabaseExplorer.h"

#include "HuxDialogHooks.h"
#include "HuxScopedDatabase.h"

#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <exception>

namespace Kalvor {

namespace {

// The datasets of one kind, and an empty row for a new name.
bool chooseDatasetModal(const DBaseRef<DBaseObject>& object, int type, QString& name)
{
  if (object.null())
    return false;
  HuxDatabaseExplorer explorer;
  explorer.object = object;
  explorer.wantedType = type;
  explorer.populate();
  // The caller's name is written only after a successful choice; on cancel it keeps its value.
  if (explorer.exec() != QDialog::Accepted || explorer.datasetName.isEmpty())
    return false;
  name = explorer.datasetName;
  return true;
}

// The comma expression registers the chooser while this source file's statics are initialized, so
// no explicit call is needed. The flag itself is not read.
[[maybe_unused]] const bool installed = (HuxDialogHooks::setModalDatasetChooser(&chooseDatasetModal), true);

} // namespace

HuxDatabaseExplorer::HuxDatabaseExplorer()
    : view(new QListView), model(new QStandardItemModel), hintLabel(new QLabel)
{
  setWindowTitle(QStringLiteral("HUX Database View"));
  // A view does not take ownership of its model, so the dialog becomes the parent that deletes it.
  // The widgets get their parent through the layout.
  model->setParent(this);
  view->setModel(model);
  // A double click takes the row it hit, whatever was selected before.
  connect(view, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    accept();
  });
  hintLabel->setText(tr("Select the dataset name from the list and press OK"));
  auto* layout = new QVBoxLayout(contentsArea());
  layout->addWidget(new QLabel(QStringLiteral("Dataset selection")));
  layout->addWidget(view);
  layout->addWidget(hintLabel);
}

HuxDatabaseExplorer::~HuxDatabaseExplorer() = default;

// Rows are appended without clearing the model, so it is meant to be called once for each dialog.
void HuxDatabaseExplorer::populate()
{
  if (object.null())
    return;
  HuxScopedDatabase db(object);
  db.open(false);
  for (const QString& name : db.datasetNames()) {
    if (db.datasetType(name) != wantedType)
      continue;
    auto* row = new QStandardItem(name);
    row->setEditable(false);
    model->appendRow(row);
  }
  // Has to be tested before the empty row is added, since the count would not be 0 afterwards.
  if (model->rowCount() == 0)
    hintLabel->setText(tr("There is no dataset available for current session, please enter the name of your new session and press OK"));
  model->appendRow(new QStandardItem(QString()));
}

void HuxDatabaseExplorer::accept()
{
  const QModelIndexList rows = view->selectionModel()->selectedIndexes();
  // No selection and several selected rows both count as no name. Spaces around a typed name are
  // cut off.
  const QString name = rows.size() == 1 ? rows.first().data(Qt::DisplayRole).toString().trimmed() : QString();
  // An empty name would make an unnamed dataset table: the dialog stays open.
  if (name.isEmpty()) {
    hintLabel->setText(tr("Select a dataset or enter the name of a new one, then press OK"));
    return;
  }
  try {
    takeChoice(name);
  } catch (const std::exception& e) {
    QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    return;
  }
  QDialog::accept();
}

void HuxDatabaseExplorer::takeChoice(const QString& name)
{
  HuxScopedDatabase db(object);
  db.open(false);
  // Read before either member is assigned, so an exception leaves both unchanged and the dialog
  // can be tried again.
  datasetParameters = db.parameters(name);
  datasetName = name;
}

} // namespace Kalvor
