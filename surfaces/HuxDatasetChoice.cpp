/*
 * Lists the object's datasets of the wanted type in an editable selection dialog and hands back
 * the name picked or typed.
 */
#include "HuxDatasetChoice.h"

#include "HuxDatabase.h"

#include <QInputDialog>

namespace Kalvor {

bool chooseDataset(QWidget* parent, const DBaseRef<DBaseObject>& object, int wantedType, QString& name)
{
  QStringList names;
  {
    // Lives only in this block, so it is gone before the dialog waits for the user.
    HuxDatabase db{HuxSeismicObject(object)};
    db.open(false);
    for (const QString& dataset : db.datasetNames())
      if (db.datasetType(dataset) == wantedType)
        names << dataset;
  }
  bool ok = false;
  const QString chosen = QInputDialog::getItem(parent, QStringLiteral("HUX Database View"),
                                               QStringLiteral("Dataset selection"), names, 0, true, &ok);
  // An accepted but empty entry counts as cancelled, and name stays untouched.
  if (!ok || chosen.isEmpty())
    return false;
  name = chosen;
  return true;
}

} // namespace Kalvor
