/*
 * Keeps the loaded projects in one process-wide map keyed by name, which the static functions
 * share; the single Projects object serves to emit changed(). Holders share ownership with the
 * map, so a project that is closed lives on while a holder still has it.
 */
#include "Projects.h"

#include "DBase.h"

#include <QFileInfo>
#include <map>
#include <stdexcept>

namespace Kalvor {

namespace {

std::map<QString, std::shared_ptr<DBase>>& loaded()
{
  static std::map<QString, std::shared_ptr<DBase>> projects;
  return projects;
}

} // namespace

Projects* Projects::instance()
{
  static Projects* projects = new Projects;
  return projects;
}

bool Projects::empty() { return loaded().empty(); }

QStringList Projects::names()
{
  QStringList list;
  for (const auto& entry : loaded())
    list << entry.first;
  return list;
}

ProjectHolder Projects::project(const QString& name)
{
  const auto it = loaded().find(name);
  return it == loaded().end() ? ProjectHolder() : ProjectHolder(it->second);
}

ProjectHolder Projects::open(const QString& filename, bool create)
{
  // The absolute path lets relative and absolute spellings find the project already loaded, which
  // is returned without a notification.
  const QString path = QFileInfo(filename).absoluteFilePath();
  for (const auto& entry : loaded())
    if (entry.second->filename() == path)
      return ProjectHolder(entry.second);
  std::shared_ptr<DBase> db = DBase::open(path, create);
  // The name is the map key, so a second file of the same name is refused before it could replace
  // the first.
  if (loaded().count(db->name()))
    throw std::runtime_error(
        QStringLiteral("A project named %1 is already loaded from another file").arg(db->name()).toStdString());
  loaded()[db->name()] = db;
  instance()->notifyChanged();
  return ProjectHolder(db);
}

bool Projects::close(const QString& name)
{
  if (!loaded().erase(name))
    return false;
  instance()->notifyChanged();
  return true;
}

void Projects::closeAll()
{
  // Notifies even when nothing was loaded, unlike close with an unknown name.
  loaded().clear();
  instance()->notifyChanged();
}

void Projects::notifyChanged() { emit changed(); }

QString projectName(DBase* project)
{
  if (!project)
    return QString();
  // Compares addresses only, so the pointer is never dereferenced.
  for (const auto& entry : loaded())
    if (entry.second.get() == project)
      return entry.first;
  return QString();
}

} // namespace Kalvor
