#pragma once
// Taking apart the text form of a host object reference:
// "<project> : /<path>" optionally followed by "-><slice>" (e.g. "->Inline120").
// Malformed texts give empty results; nothing here throws.

#include <QString>
#include <QStringList>

namespace Kalvor {

QString projectFromReference(const QString& text);
// "/" followed by the path elements.
QStringList objectPathFromReference(const QString& text);
QString textAfterArrow(const QString& text);
// Splits a slice description into its word and its number (0 when there is none or it does not fit an int).
void splitDigits(const QString& text, QString& word, int& number);

} // namespace Kalvor
