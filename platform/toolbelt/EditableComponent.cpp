/*
 * Supplies empty base behaviour, so a component without defaults or documentation need not
 * override anything.
 */
#include "EditableComponent.h"

namespace Kalvor {

EditableComponent::~EditableComponent() = default;

void EditableComponent::set_default_values() {}

QString EditableComponent::documentation() const { return QString(); }

} // namespace Kalvor
