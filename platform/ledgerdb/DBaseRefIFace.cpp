/*
 * Answers calls on a project object through a weak pointer that is locked once per call, so the
 * object cannot vanish halfway through that call. Lookups such as name, child or parent answer a
 * missing object with an empty value, false or a null reference. type_name, the attribute calls,
 * create_child and mark_modified throw DBaseNullRefException instead. New and parent references
 * come from the project, which the object must therefore belong to.
 */
#include "DBaseRefIFace.h"

#include "DBase.h"
#include "DBaseNullRefException.h"
#include "DBaseObject.h"
#include "DBaseRef.h"

namespace Kalvor {

DBaseRefIFace::DBaseRefIFace(const std::shared_ptr<DBaseObject>& object) : m_object(object) {}

bool DBaseRefIFace::assert_invariant() const { return true; }

bool DBaseRefIFace::null() const { return m_object.expired(); }

void DBaseRefIFace::reset() { m_object.reset(); }

bool DBaseRefIFace::is_a(const QString& typeName) const
{
  const auto held = lock();
  return held && held->is_a(typeName);
}

QString DBaseRefIFace::name() const
{
  const auto held = lock();
  return held ? held->name() : QString();
}

QString DBaseRefIFace::path_as_string() const
{
  const auto held = lock();
  if (!held)
    return QString();
  // Path elements A and B give "/A/B".
  return QLatin1Char('/') + held->pathElements().join(QLatin1Char('/'));
}

QString DBaseRefIFace::type_name() const
{
  const auto held = lock();
  if (!held)
    throw DBaseNullRefException();
  return held->typeName();
}

QString DBaseRefIFace::type_name_no_throw() const
{
  const auto held = lock();
  return held ? held->typeName() : QString();
}

DBase* DBaseRefIFace::dbase() const
{
  const auto held = lock();
  return held ? held->dbase() : nullptr;
}

DBaseRef<DBaseObject> DBaseRefIFace::parent() const
{
  const auto held = lock();
  if (!held || !held->parent() || !held->dbase())
    return DBaseRef<DBaseObject>();
  // The project turns the parent's id into a reference; an object without a parent or a project
  // was answered with a null one above.
  return held->dbase()->refById(held->parent()->id());
}

bool DBaseRefIFace::child_exists(const QString& name) const
{
  const auto held = lock();
  return held && held->childNamed(name);
}

DBaseRef<DBaseObject> DBaseRefIFace::child(const QString& name) const
{
  const auto held = lock();
  if (!held)
    return DBaseRef<DBaseObject>();
  // A name without a child gives a null reference, which the typed constructor accepts without a
  // type check.
  return DBaseRef<DBaseObject>(DBaseRefIFace(held->childNamed(name)));
}

DBaseRef<DBaseObject> DBaseRefIFace::create_child(const QString& typeName, const QString& name, const QString&,
                                                  bool unique) const
{
  const auto held = lock();
  if (!held || !held->dbase())
    throw DBaseNullRefException();
  // The unnamed third argument is ignored; only type, name and unique reach the project.
  return held->dbase()->createObject(*held, typeName, name, unique);
}

void DBaseRefIFace::mark_modified() const
{
  const auto held = lock();
  if (!held)
    throw DBaseNullRefException();
  held->mark_modified();
}

void DBaseRefIFace::set_attribute(const QString& name, const QVariant& value, bool deferred) const
{
  const auto held = lock();
  if (!held)
    throw DBaseNullRefException();
  held->setNamedAttribute(name, value);
  if (!deferred)
    held->mark_modified();
}

QVariant DBaseRefIFace::get_attribute(const QString& name) const
{
  const auto held = lock();
  if (!held)
    throw DBaseNullRefException();
  return held->namedAttribute(name);
}

void DBaseRefIFace::for_each_child(const std::function<bool(DBaseRef<DBaseObject>)>& f) const
{
  const auto held = lock();
  if (!held)
    return;
  // A copy: the callback may add or remove children.
  const auto children = held->children();
  // The copy also holds the children, so one removed by an earlier callback is still visited,
  // while one added during the loop is not.
  for (const auto& child : children)
    f(DBaseRef<DBaseObject>(DBaseRefIFace(child)));
}

// The lock ends with this statement, so the pointer must not be used after the object is removed.
DBaseObject* DBaseRefIFace::object() const { return lock().get(); }

bool DBaseRefIFace::operator==(const DBaseRefIFace& other) const
{
  // Compares owners, not addresses, which needs no lock and still works once the objects are gone.
  return !m_object.owner_before(other.m_object) && !other.m_object.owner_before(m_object);
}

} // namespace Kalvor
