#pragma once
// The editor of one command on one object, which the host places in a
// dialog. updateCommand copies the editor's fields into the command
// (false: a field holds no valid value); update_gui_from_object shows the
// command's values.

#include "DBaseRef.h"

#include <QWidget>

namespace Kalvor {

class AbstractCommand;

class CommandEditor : public QWidget {
  Q_OBJECT
public:
  CommandEditor(AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());
  ~CommandEditor() override;

  virtual bool updateCommand() = 0;
  virtual void update_gui_from_object() = 0;

  AbstractCommand* command() const { return m_command; }
  DBaseRef<DBaseObject> object() const { return m_object; }

private:
  AbstractCommand* m_command;
  DBaseRef<DBaseObject> m_object;
};

} // namespace Kalvor
