#pragma once
// One object of a project's tree. The project (DBase) owns every object through
// its parent; references hold them weakly. Subclasses add their own attributes,
// stored as JSON, and an optional data blob.

#include <QJsonObject>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace Kalvor {

class DBase;

class DBaseObject {
public:
  DBaseObject() = default;
  virtual ~DBaseObject();
  DBaseObject(const DBaseObject&) = delete;
  DBaseObject& operator=(const DBaseObject&) = delete;

  static QString staticTypeName() { return QStringLiteral("DBaseObject"); }
  virtual QString typeName() const { return staticTypeName(); }
  bool is_a(const QString& typeName) const;

  qint64 id() const { return m_id; }
  QString name() const { return m_name; }
  DBase* dbase() const { return m_dbase; }
  DBaseObject* parent() const { return m_parent; }
  const std::vector<std::shared_ptr<DBaseObject>>& children() const { return m_children; }
  std::shared_ptr<DBaseObject> childNamed(const QString& name) const;
  // Path elements below the root, in order; the root itself has none.
  QStringList pathElements() const;

  // Writes the object's row again.
  void mark_modified();

  // Named values any object can carry besides its subclass's own (a run's
  // settings, say); kept in the project file with the object's row.
  void setNamedAttribute(const QString& name, const QVariant& value);
  QVariant namedAttribute(const QString& name) const;
  const QJsonObject& namedAttributes() const { return m_named; }
  void setNamedAttributes(const QJsonObject& named) { m_named = named; }

  // What the project file keeps of the subclass.
  virtual QJsonObject attributes() const;
  virtual void setAttributes(const QJsonObject& attributes);
  virtual QByteArray dataBlob() const;
  virtual void setDataBlob(const QByteArray& blob);
  // Called once the object has its id and project (after creation or loading).
  virtual void attached();
  // Called before the object is removed from its project: remove files of its own.
  virtual void removeFiles();

private:
  friend class DBase;
  qint64 m_id = 0;
  QString m_name;
  DBase* m_dbase = nullptr;
  DBaseObject* m_parent = nullptr;
  std::vector<std::shared_ptr<DBaseObject>> m_children;
  QJsonObject m_named;
};

} // namespace Kalvor
