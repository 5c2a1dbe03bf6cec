#pragma once
// Handing data sets to the host and taking them back, through the host's
// active data set (StaticWrapper<vtkDataSet>::activeKvObject).

#include <QString>

class vtkDataSet;

namespace Kalvor {

// Hands the active data set to the host with a short text; the host shows it
// until the next hand-over. Nothing happens without an active data set.
void TreatData(const QString& text);

// Keeps the data set in the host's workspace under the name and shows it
// there; the flags are reserved for the host. False for a null data set.
bool Mhi(const QString& name, vtkDataSet* data, int flags);

// Makes the named workspace or project object the active data set; false,
// leaving the active data set as it was, when there is no such object.
bool Mlo(const QString& name);

// The host's integer registers; modules read switches from them.
extern int intAr[1000];
// The register that switches on debug displays, and its code.
constexpr int KvDebugRegister = 300;
constexpr int KvDebugCode = 7;

// Forgets the corners of the host's counting cube, so that the next count
// spans the bounds of the points it counts.
void GetTwoPoints();
// Sets the counting cube's corners.
void SetTwoPoints(const double low[3], const double high[3]);
// The corners when set.
bool countCorners(double low[3], double high[3]);

} // namespace Kalvor
