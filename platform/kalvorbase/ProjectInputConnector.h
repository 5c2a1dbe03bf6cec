#pragma once
// Lets a button choose a project object for a field: a click opens the
// host's object browser limited to the allowed object types; the chosen
// object's reference text goes into the field and valueChanged reports it.

#include "DBaseRef.h"

#include <QObject>
#include <QStringList>

class QLineEdit;
class QPushButton;

namespace Kalvor {

class ProjectInputConnector : public QObject {
  Q_OBJECT
public:
  ProjectInputConnector(QPushButton* button, QLineEdit* field, const QStringList& typeNames);

  const QStringList& typeNames() const { return m_typeNames; }
  // Takes the object as if the user had chosen it; an object of another type
  // is not taken, and refused says why.
  void choose(const DBaseRef<DBaseObject>& ref);

signals:
  void valueChanged(DBaseRef<DBaseObject> ref);
  void refused(const QString& text);

private slots:
  void browse();

private:
  QLineEdit* m_field;
  QStringList m_typeNames;
};

// The connector of the button (a child of it); the caller connects valueChanged.
ProjectInputConnector* connect_project_input_button(QPushButton* button, QLineEdit* field,
                                                    const QStringList& typeNames);

} // namespace Kalvor
