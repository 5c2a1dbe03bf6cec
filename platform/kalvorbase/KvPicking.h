#pragma once
// Picking in the 3D view for modules. A handler is installed under a name with
// the action that starts it; triggering the action turns picking on for that
// handler, and each left click in the view then picks a prop and calls the
// handler, until the host command "pab off" (or another handler) ends it.

#include <QObject>
#include <QString>
#include <boost/shared_ptr.hpp>

#include <vector>

class QAction;
class vtkRenderer;

namespace Kalvor {

class PickedActorHandler;

class KvPicking : public QObject {
  Q_OBJECT
public:
  static KvPicking& instance();

  void install(const boost::shared_ptr<PickedActorHandler>& handler, const QString& name, QAction* action);

  // Turns picking on for the handler installed with this action.
  void start(QAction* action);
  void stop();
  bool isPicking() const { return m_active >= 0; }
  // The name of the handler that picks now; empty when picking is off.
  QString activeName() const;

  // A click at display position (x, y), origin at the bottom left.
  void pickAt(int x, int y, vtkRenderer* renderer);

private:
  struct Entry {
    boost::shared_ptr<PickedActorHandler> handler;
    QString name;
    QAction* action;
  };
  KvPicking() = default;
  void setViewCursor(bool picking);

  std::vector<Entry> m_entries;
  int m_active = -1;
};

// Installs the handler under the name; triggering the action starts it.
void install_handler(const boost::shared_ptr<PickedActorHandler>& handler, const QString& name, QAction* action);

} // namespace Kalvor
