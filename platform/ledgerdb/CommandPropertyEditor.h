#pragma once
// The host's plain editor for a command without one of its own: a form with
// one line edit per Qt property the command's classes declare, labelled with
// the property's name and the command's class info of that name as its tool
// tip. Numbers must parse as their property's type.

#include "CommandEditor.h"

#include <vector>

class QLineEdit;

namespace Kalvor {

class CommandPropertyEditor : public CommandEditor {
  Q_OBJECT
public:
  CommandPropertyEditor(AbstractCommand* command, DBaseRef<DBaseObject> object, QWidget* parent = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags());

  bool updateCommand() override;
  void update_gui_from_object() override;

  // The line edit of a property; null when the command has no such property.
  QLineEdit* field(const QString& property) const;
  // Why the last updateCommand failed; empty after a success.
  QString error() const { return m_error; }

private:
  struct Field {
    int property;
    QLineEdit* edit;
  };
  std::vector<Field> m_fields;
  QString m_error;
};

} // namespace Kalvor
