#pragma once
// Chooses the object, and a dataset of it, in a data browser as a user
// would: Browse, and the windows it opens answered.

#include "HuxDataBrowser.h"

#include <QList>
#include <QPushButton>
#include <QString>

namespace Kalvor {

inline void chooseInBrowser(HuxDataBrowser* browser, const DBaseRef<DBaseObject>& object,
                            const QString& dataset = QString())
{
  browser->hooks.browseHost = [object](HuxDialogHooks::BrowseFilter, const QString&) {
    HuxHostChoice choice;
    choice.valid = true;
    choice.project = "survey";
    choice.ref = object;
    return choice;
  };
  // Only surface datasets are offered.
  browser->hooks.chooseDataset = [dataset](const DBaseRef<DBaseObject>&, int type, QString& name) {
    name = dataset;
    return type == 5;
  };
  const QList<QPushButton*> buttons = browser->findChildren<QPushButton*>();
  buttons.first()->click();
  if (!dataset.isEmpty())
    buttons.last()->click();
}

} // namespace Kalvor
