#include "HuxSurfaceView.h"

#include "ExceptionHandler.h"

#include <QMouseEvent>

#include <stdexcept>

namespace Kalvor {

HuxSurfaceView::HuxSurfaceView(QWidget* parent) : QTreeView(parent)
{
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

HuxSurfaceView::~HuxSurfaceView() = default;

void HuxSurfaceView::setModel(QAbstractItemModel* model)
{
  if (!model || !model->inherits(QAbstractItemModel::staticMetaObject.className()))
    throw std::logic_error("Attempt to assign non-hux model to hux surface view.");
  m_model = model;
  QTreeView::setModel(model);
}

void HuxSurfaceView::mousePressEvent(QMouseEvent* event)
{
  try {
    if (!indexAt(event->pos()).isValid()) {
      if (event->button() == Qt::LeftButton) {
        clearSelection();
      } else {
        // The tree would clear the selection on any press in the empty
        // area; other buttons keep it.
        event->accept();
        return;
      }
    }
    QTreeView::mousePressEvent(event);
  } catch (const std::exception& e) {
    handle(e);
  }
}

} // namespace Kalvor
