#pragma once
// Table and column names as quoted SQL identifiers: every character of a name
// is taken literally, so a user's name can never change what a statement does.

#include <QString>

namespace Kalvor {

// Throws std::runtime_error for a name holding a NUL character.
QString huxQuoteIdentifier(const QString& name);

} // namespace Kalvor
