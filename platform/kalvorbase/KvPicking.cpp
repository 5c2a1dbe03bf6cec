/*
 * Ties actions to pick handlers and passes a click in the view to the handler that is on. install
 * stores an entry and connects its action, start puts the entry's index in m_active, and pickAt
 * uses that index until stop sets it to -1. Entries are never erased, so an index stays valid.
 */
#include "KvPicking.h"

#include "Kv3DView.h"
#include "PickedActorHandler.h"
#include "StaticWrapper.h"

#include <QAction>
#include <vtkActor.h>
#include <vtkCellPicker.h>
#include <vtkRenderer.h>

namespace Kalvor {

KvPicking& KvPicking::instance()
{
  static KvPicking picking;
  return picking;
}

void KvPicking::install(const boost::shared_ptr<PickedActorHandler>& handler, const QString& name, QAction* action)
{
  if (!handler || !action)
    return;
  m_entries.push_back(Entry{handler, name, action});
  connect(action, &QAction::triggered, this, [this, action] { start(action); });
  // An action that goes away takes its handler out of reach.
  connect(action, &QObject::destroyed, this, [this, action] {
    // The action is already being destroyed, so its pointer is compared and not followed. The
    // entry stays, with a null action, to keep the later indexes right.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].action == action) {
        if (m_active == static_cast<int>(i))
          stop();
        m_entries[i].action = nullptr;
      }
  });
}

void KvPicking::start(QAction* action)
{
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (action && m_entries[i].action == action) {
      // Set before setViewCursor, which takes the cursor from the active entry. An action without
      // an entry leaves the current picking as it is.
      m_active = static_cast<int>(i);
      setViewCursor(true);
      return;
    }
}

void KvPicking::stop()
{
  m_active = -1;
  setViewCursor(false);
}

QString KvPicking::activeName() const
{
  return isPicking() ? m_entries[static_cast<std::size_t>(m_active)].name : QString();
}

void KvPicking::setViewCursor(bool picking)
{
  Kv3DView* view = StaticWrapper<Kv3DView>::activeKvObject;
  if (!view)
    return;
  if (picking)
    view->setCursor(m_entries[static_cast<std::size_t>(m_active)].handler->cursor());
  else
    view->unsetCursor();
}

void KvPicking::pickAt(int x, int y, vtkRenderer* renderer)
{
  if (!isPicking() || !renderer)
    return;
  // The handler may end picking from its callback; keep it alive meanwhile.
  boost::shared_ptr<PickedActorHandler> handler = m_entries[static_cast<std::size_t>(m_active)].handler;
  auto picker = vtkSmartPointer<vtkCellPicker>::New();
  // A fraction of the window's diagonal: 800 by 600 pixels have a diagonal of 1000, which gives 5
  // pixels.
  picker->SetTolerance(0.005);
  picker->Pick(x, y, 0.0, renderer);
  double position[3];
  picker->GetPickPosition(position);
  // A miss is passed on too, with a null actor.
  handler->handle(renderer->GetRenderWindow(), renderer, picker->GetActor(), position);
}

void install_handler(const boost::shared_ptr<PickedActorHandler>& handler, const QString& name, QAction* action)
{
  KvPicking::instance().install(handler, name, action);
}

} // namespace Kalvor
