#pragma once
// Chooses a dataset of one kind in the module database of one host object, or
// takes the name of a new one typed into the list's empty last row. The
// caller sets object and wantedType, calls populate, runs the dialog and
// reads datasetName (and datasetParameters for an existing dataset).

#include "DBaseRef.h"
#include "OKCancelDialog.h"

class QLabel;
class QListView;
class QStandardItemModel;

namespace Kalvor {

class HuxDatabaseExplorer : public OKCancelDialog {
  Q_OBJECT
public:
  HuxDatabaseExplorer();
  ~HuxDatabaseExplorer() override;

  // Lists the datasets of the wanted kind, then an empty editable row.
  // Throws std::runtime_error when the database cannot be read.
  void populate();

  QListView* view;
  QStandardItemModel* model;
  DBaseRef<DBaseObject> object;
  QString datasetName;
  QString datasetParameters;
  QLabel* hintLabel;
  int wantedType = 5;

public slots:
  // Closes as accepted only with one chosen row that holds a name.
  void accept() override;

private:
  void takeChoice(const QString& name);
};

} // namespace Kalvor
