#pragma once
// The object types a project can hold: each with its base type (for is_a), its
// readable kind and a factory used when a project file is read.

#include <QString>
#include <QStringList>
#include <memory>

namespace Kalvor {

class DBaseObject;

class DBaseTypeRegistry {
public:
  static bool known(const QString& typeName);
  // True when type is base or derives from it.
  static bool isA(const QString& type, const QString& base);
  // The type it derives from; empty for DBaseObject and unknown types.
  static QString baseOf(const QString& typeName);
  static QString displayName(const QString& typeName);
  // A new, unattached object of that type; null for an unknown type.
  static std::shared_ptr<DBaseObject> create(const QString& typeName);
  static QStringList typeNames();
};

} // namespace Kalvor
