#pragma once
// The module-wide registry of attribute calculators by display name.

#include <QMap>
#include <QString>

namespace Kalvor {

class IHuxAttributeCalculator;

// Created on first use and never freed.
QMap<QString, IHuxAttributeCalculator*>& attributeCalculators();
// A second registration of a name replaces the calculator.
void registerAttributeCalculator(const QString& name, IHuxAttributeCalculator* calculator);
// Null for an unregistered name, which is not inserted.
IHuxAttributeCalculator* attributeCalculator(const QString& name);

} // namespace Kalvor
