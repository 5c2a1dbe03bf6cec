#pragma once
// A command's settings as text, for editors and scripts: its own Qt
// properties (those its classes declare below QObject), found by name with or
// without their trailing "_", and values parsed as their property's type.

#include <QMetaProperty>
#include <QString>
#include <QVariant>

namespace Kalvor {

class AbstractCommand;

// The property's index in the command's meta-object; -1 when it has none of that name.
int commandPropertyIndex(const AbstractCommand& command, const QString& name);
// The name in referenceNames() that the name matches (with or without the
// trailing "_"); empty when none does.
QString commandReferenceName(const AbstractCommand& command, const QString& name);
// The value the text gives for the property's type (int, float, double,
// bool, text); false when the text is no such value.
bool commandPropertyValue(const QMetaProperty& property, const QString& text, QVariant& value);

} // namespace Kalvor
