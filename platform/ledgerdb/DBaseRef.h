/*
 * Adds the type check on top of the untyped reference: a null reference converts to any T, a live
 * one of another type throws. operator-> throws on null or a wrong type, while get answers both
 * with nullptr, so callers of get must test the result.
 */
#pragma once
// Typed reference to a project object. Converting from another reference
// checks the type; -> checks again and never yields null.

#include "DBaseException.h"
#include "DBaseNullRefException.h"
#include "DBaseObject.h"
#include "DBaseRefIFace.h"
#include "DBaseTypeName.h"

namespace Kalvor {

template <class T>
class DBaseRef : public DBaseRefIFace {
public:
  DBaseRef() = default;
  DBaseRef(const DBaseRef&) = default;
  DBaseRef& operator=(const DBaseRef&) = default;
  ~DBaseRef() override = default;

  DBaseRef(const DBaseRefIFace& other) : DBaseRefIFace(other)
  {
    if (!other.null() && !other.is_a(dbase_typename<T>()))
      throw conversionError(other.type_name_no_throw());
  }

  T* operator->() const
  {
    // Read first because type_name throws on a null reference; is_a alone would report a missing
    // object as a failed conversion.
    const QString type = type_name();
    if (!is_a(dbase_typename<T>()))
      throw conversionError(type);
    T* p = get();
    if (!p)
      throw DBaseNullRefException();
    return p;
  }

  T* get() const
  {
    const std::shared_ptr<DBaseObject> held = lock();
    if (!held || !held->is_a(dbase_typename<T>()))
      return nullptr;
    return dynamic_cast<T*>(held.get());
  }

private:
  static DBaseException conversionError(const QString& from)
  {
    return DBaseException(QStringLiteral("Failed to convert %1 to %2").arg(from, dbase_typename<T>()));
  }
};

} // namespace Kalvor
