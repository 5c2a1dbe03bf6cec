#pragma once
// The host's 3D cursor: tells where in the view the user pointed (a left
// click or "y" on a shown object), in world coordinates.
//
// Several tools may wait for the cursor at once; only the one the user
// started last acts on it. A tool says it listens (listen) when it starts and
// stops listening (release) when it ends; its slot asks listensTo(this)
// before acting. The status line of the main window says which tool listens
// and what its keys do; when the last one ends, the one started before it
// listens again.

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace Kalvor {

class KvCursor : public QObject {
  Q_OBJECT
public:
  static KvCursor& instance();
  void point(double x, double y, double z) { emit cursorPointSignal(x, y, z); }

  // The tool starts listening: it is now the only one; `keys` tells the user
  // what its keys do. A tool that listens already moves to the front.
  void listen(QObject* tool, const QString& name, const QString& keys);
  void release(QObject* tool);
  // True for the tool that listens, and for every tool while none does.
  bool listensTo(const QObject* tool) const;
  // The listening tool's name, empty when none listens.
  QString listenerName() const;
  // What the status line says.
  QString statusText() const;

signals:
  void cursorPointSignal(double x, double y, double z);
  void listenerChanged(const QString& statusText);

private:
  KvCursor() = default;
  void announce();

  struct Listener {
    QPointer<QObject> tool;
    QString name;
    QString keys;
  };
  std::vector<Listener> m_listeners;
};

// The host's cursor, under the name modules reach it by.
inline KvCursor* activeKvCursor() { return &KvCursor::instance(); }

} // namespace Kalvor
