/*
 * Keeps the waiting tools as a stack whose last living entry is the one that acts. Listening
 * pushes an entry and releasing erases it; a change to the stack is then announced in the status
 * bar and by signal. Entries hold QPointers, so a deleted tool reads as null and is skipped by the
 * queries.
 */
#include "KvCursor.h"

#include "MainWindow.h"

#include <QStatusBar>

#include <algorithm>

namespace Kalvor {

KvCursor& KvCursor::instance()
{
  static KvCursor cursor;
  return cursor;
}

void KvCursor::listen(QObject* tool, const QString& name, const QString& keys)
{
  if (!tool)
    return;
  // Asked before the erase below, so that a tool listening again is not connected to destroyed
  // twice.
  const bool known = std::any_of(m_listeners.begin(), m_listeners.end(), [tool](const Listener& l) { return l.tool == tool; });
  m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                   [tool](const Listener& l) { return l.tool.isNull() || l.tool == tool; }),
                    m_listeners.end());
  m_listeners.push_back({tool, name, keys});
  // A tool that goes away without a word stops listening.
  if (!known)
    connect(tool, &QObject::destroyed, this, [this, tool] { release(tool); });
  announce();
}

// Also runs from the tool's destroyed signal. Qt has cleared the QPointer by then, so the entry no
// longer compares equal to the tool; erasing null entries is what removes it.
void KvCursor::release(QObject* tool)
{
  const auto before = m_listeners.size();
  m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                   [tool](const Listener& l) { return l.tool.isNull() || l.tool == tool; }),
                    m_listeners.end());
  if (m_listeners.size() != before) {
    if (tool)
      disconnect(tool, &QObject::destroyed, this, nullptr);
    announce();
  }
}

bool KvCursor::listensTo(const QObject* tool) const
{
  for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
    if (!it->tool.isNull())
      return it->tool == tool;
  return true;
}

QString KvCursor::listenerName() const
{
  for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
    if (!it->tool.isNull())
      return it->name;
  return QString();
}

QString KvCursor::statusText() const
{
  for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
    if (!it->tool.isNull())
      return tr("%1 listens to the 3D view: %2").arg(it->name, it->keys);
  return QString();
}

void KvCursor::announce()
{
  const QString text = statusText();
  // Without a main window the signal below is still sent.
  if (MainWindow* window = MainWindow::instance()) {
    if (text.isEmpty())
      window->statusBar()->showMessage(tr("Ready"));
    else
      window->statusBar()->showMessage(text);
  }
  emit listenerChanged(text);
}

} // namespace Kalvor
