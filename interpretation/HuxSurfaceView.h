#pragma once
// The tree view of the "Selection Pool" dock: extended selection; a left
// click on the empty area clears the selection.

#include <QTreeView>

namespace Kalvor {

class HuxSurfaceView : public QTreeView {
  Q_OBJECT
public:
  explicit HuxSurfaceView(QWidget* parent = nullptr);
  ~HuxSurfaceView() override;

  // Only item models are accepted; anything else throws std::logic_error.
  void setModel(QAbstractItemModel* model) override;

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  QAbstractItemModel* m_model = nullptr;
};

} // namespace Kalvor
