/*
 * Lets the user pick one project object from a tree in a dialog. A filter handed to the model
 * decides which rows can be selected, and the OK button is enabled while a row is selected. accept
 * copies the project name and reference of the selected row into members that callers read
 * afterwards; populate and reject clear those members, so a result from an earlier use does not
 * survive into the next one.
 */
#include "DataBrowser.h"

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "ProjectTreeModel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace Kalvor {

DataBrowser::DataBrowser(QWidget* parent)
    : QDialog(parent), m_info(new QLabel(this)), m_tree(new QTreeView(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_model(new ProjectTreeModel(this))
{
  setWindowTitle(tr("Browse Projects"));
  m_info->setVisible(false);
  m_tree->setModel(m_model);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_info);
  layout->addWidget(m_tree);
  layout->addWidget(m_buttons);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &DataBrowser::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &DataBrowser::reject);
  // setModel has to come first: it gives the view its selection model, and a connection made to an
  // earlier one would not see later selections.
  connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataBrowser::selectionChanged);
  connect(m_tree, &QTreeView::doubleClicked, this, [this] {
    // A double click counts as OK only while the button is enabled, that is, while some row is
    // selected.
    if (m_buttons->button(QDialogButtonBox::Ok)->isEnabled())
      accept();
  });
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
  resize(480, 520);
}

void DataBrowser::setSeismicsDataFilter()
{
  m_model->setSelectableFilter([](const DBaseRefIFace& r) {
    return r.is_a(dbase_typename<DBaseSeismicCube>()) || r.is_a(dbase_typename<DBaseSeismicBrickCube>()) ||
           r.is_a(dbase_typename<DBaseSeismicLine>());
  });
}

void DataBrowser::setVTKDataFilter()
{
  m_model->setSelectableFilter([](const DBaseRefIFace& r) { return r.is_a(dbase_typename<DBaseVTKDataSet>()); });
}

void DataBrowser::setFolderFilter()
{
  m_model->setSelectableFilter([](const DBaseRefIFace& r) {
    return r.is_a(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>>()) ||
           r.is_a(dbase_typename<GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>>());
  });
}

void DataBrowser::setBrowseInfo(const QString& prompt)
{
  m_info->setText(prompt);
  m_info->setVisible(!prompt.isEmpty());
  setWindowTitle(prompt.isEmpty() ? tr("Browse Projects") : prompt);
}

void DataBrowser::populate()
{
  m_valid = false;
  m_project.clear();
  m_ref.reset();
  m_model->populate();
  m_tree->expandAll();
  m_tree->resizeColumnToContents(0);
  // A model reset clears the selection without emitting selectionChanged, so the OK button is
  // brought up to date by hand.
  selectionChanged();
}

void DataBrowser::browseProjects()
{
  populate();
  exec();
}

bool DataBrowser::selectObject(const QString& project, const QStringList& path)
{
  const QModelIndex index = m_model->indexOf(project, path);
  // A row the filter refuses lacks the selectable flag; it is turned down here, before the current
  // selection is touched.
  if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsSelectable))
    return false;
  m_tree->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_tree->setCurrentIndex(index);
  return true;
}

void DataBrowser::selectionChanged()
{
  const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
  m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!rows.isEmpty());
}

void DataBrowser::accept()
{
  const QModelIndexList rows = m_tree->selectionModel()->selectedRows();
  // Without a selection the dialog stays open and the earlier result is left as it was.
  if (rows.isEmpty())
    return;
  m_project = m_model->projectAt(rows.first());
  m_ref = m_model->refAt(rows.first());
  m_valid = true;
  QDialog::accept();
}

void DataBrowser::reject()
{
  m_valid = false;
  m_project.clear();
  m_ref.reset();
  QDialog::reject();
}

} // namespace Kalvor
