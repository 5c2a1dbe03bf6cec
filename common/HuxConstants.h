#pragma once
// Texts shared across the module, built once when the module loads.

#include "DBaseRef.h"

#include <QString>
#include <QStringList>

namespace Kalvor {

// The name of the dataset catalogue table of every module database.
extern const QString HuxDatasetDescTable;
// Colour names offered by the geobody dialogs, in display order.
extern const QStringList HuxColorNames;
// Attribute kinds of the seismic surface attribute command, in display order.
extern const QStringList HuxAttributeKinds;
// The shared reference to no object.
extern const DBaseRef<DBaseObject> HuxNullObjectRef;
// Title of the data management dialog.
extern const QString HuxDataManagementTitle;

} // namespace Kalvor
