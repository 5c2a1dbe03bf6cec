/*
 * Keeps a module's pick callback with its icon, cursor and options, and passes each pick on
 * unchanged; with a null callback, handle does nothing.
 */
#include "PickedActorHandler.h"

namespace Kalvor {

PickedActorHandler::PickedActorHandler(const QIcon& icon, const QCursor& cursor, Callback callback,
                                       const QStringList& options)
    : m_icon(icon), m_cursor(cursor), m_callback(callback), m_options(options)
{
}

void PickedActorHandler::handle(vtkRenderWindow* window, vtkRenderer* renderer, vtkActor* actor,
                                double* position) const
{
  if (m_callback)
    m_callback(window, renderer, actor, position);
}

} // namespace Kalvor
