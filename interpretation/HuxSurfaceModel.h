#pragma once
// The selection pool as a one-column tree: names, symbols and visibility
// check boxes. The only way the interpretation window adds and removes pool
// entries. Model indexes carry their entry's address.

#include "HuxSurfacePool.h"

#include <QAbstractItemModel>

#include <boost/shared_ptr.hpp>

namespace Kalvor {

class HuxSurfaceModel : public QAbstractItemModel {
public:
  explicit HuxSurfaceModel(QObject* parent = nullptr);
  ~HuxSurfaceModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  boost::shared_ptr<HuxSurfacePool> pool() const { return m_pool; }
  void setPool(boost::shared_ptr<HuxSurfacePool> pool);
  void addElement(const QModelIndex& parent, boost::shared_ptr<HuxSurfaceElement> element);
  // At row under parent, clamped to the rows there (-1: after the last).
  void insertElement(const QModelIndex& parent, int row, boost::shared_ptr<HuxSurfaceElement> element);
  void removeElement(const QModelIndex& parent, boost::shared_ptr<HuxSurfaceElement> element);
  // The index of the first entry, depth first, whose whole name is `name`;
  // invalid when there is none.
  QModelIndex indexOfName(const QString& name) const;
  // Removes that entry; false when there is none.
  bool removeElementNamed(const QString& name);
  // Removes the plain entry that holds `item`; false when there is none.
  bool removeElementOf(const QObject* item);
  QModelIndex indexOf(const HuxSurfaceElement* element) const;
  void setModified(bool on);

  static HuxSurfaceElement* elementOf(const QModelIndex& index);

private:
  boost::shared_ptr<HuxSurfacePool> m_pool;
};

} // namespace Kalvor
