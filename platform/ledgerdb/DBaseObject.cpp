/*
 * Implements the parts of a tree object that need no subclass: lookup by name, its path, named
 * values and saving through its project. The virtual storage hooks do nothing here, so a plain
 * object keeps only its named values.
 */
#include "DBaseObject.h"

#include "DBase.h"
#include "DBaseTypeRegistry.h"

#include <QStringList>

namespace Kalvor {

DBaseObject::~DBaseObject() = default;

bool DBaseObject::is_a(const QString& typeName) const { return DBaseTypeRegistry::isA(this->typeName(), typeName); }

std::shared_ptr<DBaseObject> DBaseObject::childNamed(const QString& name) const
{
  for (const auto& child : m_children)
    if (child->name() == name)
      return child;
  return nullptr;
}

QStringList DBaseObject::pathElements() const
{
  QStringList path;
  // Stops at the object without a parent, so the root's name is left out; prepending turns the
  // upward walk into top-down order.
  for (const DBaseObject* o = this; o && o->m_parent; o = o->m_parent)
    path.prepend(o->m_name);
  return path;
}

void DBaseObject::mark_modified()
{
  // An object that belongs to no project is left unsaved without an error.
  if (m_dbase)
    m_dbase->saveObject(*this);
}

void DBaseObject::setNamedAttribute(const QString& name, const QVariant& value)
{
  // Changes memory only; the value reaches the file when the object's row is next written, as by
  // mark_modified.
  m_named.insert(name, QJsonValue::fromVariant(value));
}

QVariant DBaseObject::namedAttribute(const QString& name) const { return m_named.value(name).toVariant(); }

QJsonObject DBaseObject::attributes() const { return QJsonObject(); }

void DBaseObject::setAttributes(const QJsonObject&) {}

QByteArray DBaseObject::dataBlob() const { return QByteArray(); }

void DBaseObject::setDataBlob(const QByteArray&) {}

void DBaseObject::attached() {}

void DBaseObject::removeFiles() {}

} // namespace Kalvor
