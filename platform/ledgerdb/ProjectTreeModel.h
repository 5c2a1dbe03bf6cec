#pragma once
// The loaded projects as a two-column item model (name, kind): projects at the
// top, then their folders and objects. An optional filter decides which
// objects can be selected; the others stay visible for navigation.

#include "DBaseRef.h"

#include <QStandardItemModel>
#include <functional>

namespace Kalvor {

class ProjectTreeModel : public QStandardItemModel {
  Q_OBJECT
public:
  using Filter = std::function<bool(const DBaseRefIFace&)>;

  explicit ProjectTreeModel(QObject* parent = nullptr);

  void setSelectableFilter(Filter filter);
  // Rebuilds the rows from the loaded projects.
  void populate();

  QString projectAt(const QModelIndex& index) const;
  DBaseRef<DBaseObject> refAt(const QModelIndex& index) const;
  // The index of the object at path (as get_ref takes it) in project; invalid when absent.
  QModelIndex indexOf(const QString& project, const QStringList& path) const;

private:
  void addChildren(QStandardItem* parent, const QString& project, const DBaseRefIFace& object);
  Filter m_filter;
};

} // namespace Kalvor
