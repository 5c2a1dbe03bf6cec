/*
 * Defines the module's shared texts and null reference as namespace-scope objects with dynamic
 * initialisation, so static initialisers in other source files must not rely on them being built
 * yet.
 */
#include "HuxConstants.h"

namespace Kalvor {

const QString HuxDatasetDescTable = QStringLiteral("DATASETDESC");
const QStringList HuxColorNames = {QStringLiteral("blue"), QStringLiteral("red"), QStringLiteral("black"),
                                   QStringLiteral("green"), QStringLiteral("yellow")};
const QStringList HuxAttributeKinds = {QStringLiteral("Amplitude"), QStringLiteral("RMS"), QStringLiteral("Facies"),
                                       QStringLiteral("Amplitude Anomaly"), QStringLiteral("User defined")};
const DBaseRef<DBaseObject> HuxNullObjectRef;
const QString HuxDataManagementTitle = QStringLiteral("HUX Data Management");

} // namespace Kalvor
