#include "HuxAttributeCalculatorRegistry.h"

namespace Kalvor {

QMap<QString, IHuxAttributeCalculator*>& attributeCalculators()
{
  // Leaked on purpose: static calculators register before main and stay.
  static auto* map = new QMap<QString, IHuxAttributeCalculator*>;
  return *map;
}

void registerAttributeCalculator(const QString& name, IHuxAttributeCalculator* calculator)
{
  attributeCalculators().insert(name, calculator);
}

IHuxAttributeCalculator* attributeCalculator(const QString& name)
{
  return attributeCalculators().value(name, nullptr);
}

} // namespace Kalvor
