#pragma once
// One open project: its SQLite file, the object tree read from it and the
// folder beside it that holds the objects' sample files. Every change to an
// object is written to the file at once. Changes belong to the GUI thread.

#include "DBaseRef.h"
#include "ProjectFile.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace Kalvor {

class DBaseObject;

class DBase {
public:
  // A project that holds nothing (what a name of no loaded project gives).
  DBase() = default;
  ~DBase();
  DBase(const DBase&) = delete;
  DBase& operator=(const DBase&) = delete;

  // Opens a project file, or makes a new one with create. Throws std::runtime_error.
  static std::shared_ptr<DBase> open(const QString& filename, bool create);

  QString filename() const { return m_filename; }
  // The file's name without ".db".
  QString name() const;
  bool isOpen() const { return m_file.isOpen(); }

  DBaseRef<DBaseObject> root() const;
  // path: "/" (optional) followed by the object names from the root down.
  DBaseRef<DBaseObject> get_ref(const QStringList& path) const;
  DBaseRef<DBaseObject> refById(qint64 id) const;
  // Whether get_ref finds an object at the path; an empty path names none.
  bool object_exists(const QStringList& path) const;

  DBaseRef<DBaseObject> createObject(DBaseObject& parent, const QString& typeName, const QString& name, bool unique);
  // Removes the object with its children, their rows and their files.
  void remove(const DBaseRefIFace& ref);
  void saveObject(const DBaseObject& object);
  // See DBaseTransaction.
  void beginChange() { m_file.begin(); }
  void commitChange() { m_file.commit(); }
  void rollbackChange() { m_file.rollback(); }

  // The folder beside the project for the objects' files ("<name>.data"), made when missing.
  QString dataDir() const;
  // A file of that name inside dataDir; the name must be a plain file name.
  QString dataFilePath(const QString& fileName) const;

private:
  void load();
  void removeUnfinishedFiles() const;
  std::shared_ptr<DBaseObject> adopt(const ProjectFile::Row& row, DBaseObject* parent);
  void collect(const std::shared_ptr<DBaseObject>& object, std::vector<std::shared_ptr<DBaseObject>>& out) const;

  QString m_filename;
  ProjectFile m_file;
  std::shared_ptr<DBaseObject> m_root;
  std::map<qint64, std::weak_ptr<DBaseObject>> m_byId;
};

} // namespace Kalvor
