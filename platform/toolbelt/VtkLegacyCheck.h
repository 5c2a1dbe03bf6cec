#pragma once
// A bounded reading of the legacy VTK bytes the module stores (binary
// structured points and poly data, as vtkDataSetWriter writes them), before
// VTK's reader sees them: that reader trusts every count in its header, so a
// damaged one (negative dimensions, counts beyond the bytes) is refused here.

#include <QByteArray>
#include <QString>

namespace Kalvor {

// Empty when the bytes are a whole data set of the kinds above whose every
// count fits the bytes; else what is damaged.
QString vtkLegacyDamage(const QByteArray& bytes);

} // namespace Kalvor
