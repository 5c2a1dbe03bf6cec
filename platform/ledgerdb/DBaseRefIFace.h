#pragma once
// The untyped reference to a project object. It holds the object weakly: when
// the object is removed from its project the reference becomes null. Reading
// through a reference (get, is_a, name) is safe from several threads.

#include "Invariant.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <memory>

namespace Kalvor {

class AbstractCommand;
class DBase;
class DBaseObject;
class dbase_named_op_arg;
template <class T>
class DBaseRef;

class DBaseRefIFace : public Invariant {
public:
  DBaseRefIFace() = default;
  explicit DBaseRefIFace(const std::shared_ptr<DBaseObject>& object);
  ~DBaseRefIFace() override = default;
  DBaseRefIFace(const DBaseRefIFace&) = default;
  DBaseRefIFace& operator=(const DBaseRefIFace&) = default;

  bool assert_invariant() const override;
  virtual void setTag(int tag) { m_tag = tag; }
  virtual int tag() const { return m_tag; }

  // True when the reference reaches no object (never set, reset or removed).
  bool null() const;
  bool isNull() const { return null(); }
  void reset();

  bool is_a(const QString& typeName) const;
  QString name() const;
  QString path_as_string() const;
  // Throws DBaseNullRefException when the object is gone.
  QString type_name() const;
  // Empty when the object is gone.
  QString type_name_no_throw() const;
  DBase* dbase() const;
  DBaseRef<DBaseObject> parent() const;

  bool child_exists(const QString& name) const;
  DBaseRef<DBaseObject> child(const QString& name) const;
  // Creates a child of that type; with unique a taken name gets a number appended.
  DBaseRef<DBaseObject> create_child(const QString& typeName, const QString& name, const QString& member = QString(),
                                     bool unique = true) const;
  void mark_modified() const;
  // A named attribute of the object, written to the project at once unless
  // deferred (a later mark_modified writes it). Throws DBaseNullRefException
  // when the object is gone.
  void set_attribute(const QString& name, const QVariant& value, bool deferred = false) const;
  // Invalid when the object has none of that name.
  QVariant get_attribute(const QString& name) const;
  // Calls f with each child in the project's order; every child is visited,
  // whatever f returns.
  void for_each_child(const std::function<bool(DBaseRef<DBaseObject>)>& f) const;

  // The command framework: run a command on this object or on its children,
  // and run the named operation bound for this object's type (empty result
  // when none is bound). Throws DBaseNullRefException when the object is gone.
  virtual boost::shared_ptr<dbase_named_op_arg> execute_ref(AbstractCommand* command) const;
  virtual boost::shared_ptr<dbase_named_op_arg> children_execute_ref(AbstractCommand* command) const;
  boost::shared_ptr<dbase_named_op_arg> exec_named_op(const QString& name, AbstractCommand* command) const;

  // The object, or null; the project keeps it alive.
  DBaseObject* object() const;
  bool operator==(const DBaseRefIFace& other) const;
  // Both reach the same object (two null references are equal).
  bool equal(const DBaseRefIFace& other) const { return *this == other; }

protected:
  std::shared_ptr<DBaseObject> lock() const { return m_object.lock(); }

private:
  std::weak_ptr<DBaseObject> m_object;
  int m_tag = 0;
};

} // namespace Kalvor
