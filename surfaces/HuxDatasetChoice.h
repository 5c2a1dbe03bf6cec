#pragma once
// Lets the user choose a dataset of one kind in the module database of a
// host object, or type the name of a new one. Returns false when cancelled.

#include "DBaseRef.h"

#include <QString>

class QWidget;

namespace Kalvor {

bool chooseDataset(QWidget* parent, const DBaseRef<DBaseObject>& object, int wantedType, QString& name);

} // namespace Kalvor
