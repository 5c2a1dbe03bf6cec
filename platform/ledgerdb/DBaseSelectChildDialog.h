#pragma once
// Lists the children of one object (name, kind) behind a sort-filter proxy;
// the user picks one or more of them. Tests select rows with selectChild.

#include "DBaseRef.h"

#include <QDialog>
#include <QList>

class QSortFilterProxyModel;
class QStandardItemModel;
class QTreeView;

namespace Kalvor {

class DBaseSelectChildDialog : public QDialog {
  Q_OBJECT
public:
  explicit DBaseSelectChildDialog(QWidget* parent = nullptr);

  void setContents(const DBaseRefIFace& object);
  // Column 0 holds the names, column 1 the kinds (format_dbase_typename).
  QSortFilterProxyModel* proxyModel() const { return m_proxy; }
  // Adds the visible child of that name to the selection; false when it is not listed.
  bool selectChild(const QString& name);
  // The chosen children in list order; empty when cancelled or nothing was chosen.
  QList<DBaseRef<DBaseObject>> selectedObjects() const { return m_selected; }

public slots:
  void accept() override;

private:
  QStandardItemModel* m_model;
  QSortFilterProxyModel* m_proxy;
  QTreeView* m_view;
  QList<DBaseRef<DBaseObject>> m_children;
  QList<DBaseRef<DBaseObject>> m_selected;
};

} // namespace Kalvor
