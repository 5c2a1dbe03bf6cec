#pragma once
// The tagged-surface list: rows are selected only through its context menu,
// whose one entry removes them.

#include <QTreeView>

namespace Kalvor {

class SurfaceView : public QTreeView {
  Q_OBJECT
public:
  explicit SurfaceView(QWidget* parent = nullptr);

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
  void removeSelectedRow();
};

} // namespace Kalvor
