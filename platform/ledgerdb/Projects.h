#pragma once
// The projects loaded in the host, by name (the file's name without ".db").
// Several may be loaded at once; changed() is emitted whenever a project or an object
// is added or removed.

#include "ProjectHolder.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Kalvor {

class DBase;

class Projects : public QObject {
  Q_OBJECT
public:
  static Projects* instance();

  static bool empty();
  static QStringList names();
  // The loaded project of that name; an invalid holder when there is none.
  static ProjectHolder project(const QString& name);
  // Loads a project file (create: make it when missing). Throws std::runtime_error.
  static ProjectHolder open(const QString& filename, bool create = false);
  static ProjectHolder create(const QString& filename) { return open(filename, true); }
  static bool close(const QString& name);
  static void closeAll();

  void notifyChanged();

signals:
  void changed();

private:
  Projects() = default;
};

// The name under which a project is loaded; empty for null or a project not loaded.
QString projectName(DBase* project);

} // namespace Kalvor
