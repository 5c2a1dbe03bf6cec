// The dataset explorer: listing datasets of one kind, choosing one, naming a
// new one, and refusing an empty name.
#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "HuxDatabaseExplorer.h"
#include "HuxScopedDatabase.h"
#include "ProjectFixture.h"

#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace Kalvor;

namespace {

// The helpers write datasets and open the explorer on the same cube. Datasets have to be added
// before openExplorer, because the list is filled there, once.
class DatasetExplorer : public ProjectFixture {
protected:
  void SetUp() override
  {
    // The base class comes first because project() is used right after it.
    ProjectFixture::SetUp();
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(1, 2, 1, 1, 2, 1, 3));
  }

  void addDataset(const QString& name, const QString& parameters)
  {
    // The connection lives only as long as this call, so it is closed before the explorer reads
    // the database.
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    db.createTrackingTable(name);
    db.setParameters(name, parameters);
  }

  void openExplorer(int type)
  {
    explorer = std::make_unique<HuxDatabaseExplorer>();
    explorer->object = cube;
    explorer->wantedType = type;
    // The object and the wanted type must be set before populate, which takes no arguments. Using
    // show instead of exec keeps the test running while the dialog is open.
    explorer->populate();
    explorer->show();
  }

  QStringList rows() const
  {
    QStringList names;
    for (int r = 0; r < explorer->model->rowCount(); ++r)
      names << explorer->model->item(r)->text();
    return names;
  }

  void selectRow(int row)
  {
    // This changes the selection without a click, so accept is what decides about the row.
    explorer->view->selectionModel()->select(explorer->model->index(row, 0), QItemSelectionModel::ClearAndSelect);
  }

  DBaseRef<DBaseObject> cube;
  std::unique_ptr<HuxDatabaseExplorer> explorer;
};

TEST_F(DatasetExplorer, ListsOnlyDatasetsOfTheWantedKindThenAnEmptyRow)
{
  addDataset("INL_a", "DATASET_TYPE=INLINE_TRACKING;X=1;");
  addDataset("CRL_a", "DATASET_TYPE=CROSSLINE_TRACKING;");
  addDataset("INL_b", "DATASET_TYPE=INLINE_TRACKING;");
  openExplorer(0);
  EXPECT_EQ(explorer->windowTitle(), "HUX Database View");
  // Type 0 is inline tracking, so CRL_a is left out. The last row is empty and the only editable
  // one here, as the place to type a new name.
  EXPECT_EQ(rows(), (QStringList{"INL_a", "INL_b", ""}));
  EXPECT_FALSE(explorer->model->item(0)->isEditable());
  EXPECT_TRUE(explorer->model->item(2)->isEditable());
  EXPECT_EQ(explorer->hintLabel->text(), "Select the dataset name from the list and press OK");

  selectRow(0);
  explorer->accept();
  EXPECT_EQ(explorer->result(), QDialog::Accepted);
  EXPECT_EQ(explorer->datasetName, "INL_a");
  EXPECT_EQ(explorer->datasetParameters, "DATASET_TYPE=INLINE_TRACKING;X=1;");
}

TEST_F(DatasetExplorer, ANewNameTypedIntoTheEmptyRowIsTaken)
{
  openExplorer(3);
  EXPECT_EQ(rows(), QStringList{""});
  EXPECT_EQ(explorer->hintLabel->text(),
            "There is no dataset available for current session, please enter the name of your new session and press OK");
  // Setting the item's text stands for typing. Type 3 has no datasets here, so the empty row is
  // the only one.
  explorer->model->item(0)->setText("CRL_DIA_new");
  selectRow(0);
  explorer->accept();
  EXPECT_EQ(explorer->result(), QDialog::Accepted);
  EXPECT_EQ(explorer->datasetName, "CRL_DIA_new");
  // A new name has no catalogue row yet, so there are no parameters to hand back.
  EXPECT_TRUE(explorer->datasetParameters.isEmpty());
}

TEST_F(DatasetExplorer, AnEmptyNameIsNeverAccepted)
{
  addDataset("INL_a", "DATASET_TYPE=INLINE_TRACKING;");
  openExplorer(0);
  // The actions run in order on one dialog. The blanks come last because they stay in row 1 and
  // would spoil the cases that need it empty.
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"OK with nothing selected", [&] { explorer->accept(); }},
      {"OK on the empty row", [&] { selectRow(1); explorer->accept(); }},
      {"double click on the empty row", [&] { emit explorer->view->doubleClicked(explorer->model->index(1, 0)); }},
      {"a name of blanks", [&] { explorer->model->item(1)->setText("   "); selectRow(1); explorer->accept(); }},
  };
  for (const Case& c : cases) {
    // Clearing the selection keeps a row chosen by one case from leaking into the next.
    explorer->view->clearSelection();
    c.act();
    EXPECT_TRUE(explorer->isVisible()) << c.what;
    EXPECT_NE(explorer->result(), QDialog::Accepted) << c.what;
    EXPECT_TRUE(explorer->datasetName.isEmpty()) << c.what;
  }
  // After four refusals the dialog still works, and a double click on a named row accepts it
  // without OK.
  emit explorer->view->doubleClicked(explorer->model->index(0, 0));
  EXPECT_EQ(explorer->result(), QDialog::Accepted);
  EXPECT_EQ(explorer->datasetName, "INL_a");
}

TEST_F(DatasetExplorer, CancelLeavesTheNameEmptyAndANullObjectListsNothing)
{
  openExplorer(0);
  explorer->reject();
  EXPECT_EQ(explorer->result(), QDialog::Rejected);
  EXPECT_TRUE(explorer->datasetName.isEmpty());

  HuxDatabaseExplorer empty;
  empty.populate();
  // Without an object not even the empty row is offered, unlike an object that merely has no
  // datasets of the wanted kind.
  EXPECT_EQ(empty.model->rowCount(), 0);
}

} // namespace
