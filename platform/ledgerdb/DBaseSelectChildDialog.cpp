/*
 * Shows an object's children in a table and turns the selected rows back into references. Each
 * name item carries its child's position in m_children, which links a view row to its object
 * whatever order or filter the proxy applies. setContents fills both together, and accept follows
 * that link after the user confirms.
 */
#include "DBaseSelectChildDialog.h"

#include <QDialogButtonBox>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace Kalvor {

DBaseSelectChildDialog::DBaseSelectChildDialog(QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(this)), m_proxy(new QSortFilterProxyModel(this)),
      m_view(new QTreeView(this))
{
  setWindowTitle(tr("Select Objects"));
  m_model->setHorizontalHeaderLabels({tr("Name"), tr("Kind")});
  m_proxy->setSourceModel(m_model);
  m_view->setModel(m_proxy);
  m_view->setRootIsDecorated(false);
  m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_view);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &DBaseSelectChildDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &DBaseSelectChildDialog::reject);
}

void DBaseSelectChildDialog::setContents(const DBaseRefIFace& object)
{
  m_model->removeRows(0, m_model->rowCount());
  m_children.clear();
  m_selected.clear();
  object.for_each_child([this](DBaseRef<DBaseObject> child) {
    auto* name = new QStandardItem(child.name());
    // Stored under the default role, Qt::UserRole + 1, which accept reads. The size is taken
    // before the child is appended, so the first child gets 0 and the number equals its list
    // index.
    name->setData(m_children.size());
    name->setEditable(false);
    auto* kind = new QStandardItem(format_dbase_typename(child.type_name()));
    kind->setEditable(false);
    m_model->appendRow({name, kind});
    m_children.append(child);
    return true;
  });
}

// Searches the proxy, so filtered-out rows are not found, and among equal names the first shown
// wins. Whole rows are selected because selectedRows() reports only those.
bool DBaseSelectChildDialog::selectChild(const QString& name)
{
  for (int r = 0; r < m_proxy->rowCount(); ++r) {
    const QModelIndex index = m_proxy->index(r, 0);
    if (index.data().toString() == name) {
      m_view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      return true;
    }
  }
  return false;
}

void DBaseSelectChildDialog::accept()
{
  m_selected.clear();
  QModelIndexList rows = m_view->selectionModel()->selectedRows();
  // The selection model does not promise row order, so the rows are sorted into the order shown.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& index : rows)
    m_selected.append(m_children.value(m_proxy->mapToSource(index).data(Qt::UserRole + 1).toInt()));
  QDialog::accept();
}

} // namespace Kalvor
