// The display queue, the table view, "From List" and the tracking scan driven
// as a user would, against the host's actor handling and a renderer without a
// window; the host's browsers are answered by the tests.

#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxDataBrowser.h"
#include "HuxDataManagement.h"
#include "HuxTableModel.h"
#include "HuxTableView.h"
#include "HuxTrackingDisplayDlg.h"
#include "KvActorHandling.h"
#include "KvDisplayQueue.h"
#include "KvWorkspace.h"
#include "ReviewFixture.h"
#include "StaticWrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <memory>

using namespace Kalvor;

namespace {

class ReviewDialogs : public ReviewFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_review_dialogs"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  void SetUp() override
  {
    ReviewFixture::SetUp();
    renderer = vtkSmartPointer<vtkRenderer>::New();
    handling = vtkSmartPointer<KvActorHandling>::New();
    StaticWrapper<vtkRenderer>::activeKvObject = renderer;
    StaticWrapper<KvActorHandling>::activeKvObject = handling;
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    KvWorkspace::instance().clear();
    StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
    StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
    ReviewFixture::TearDown();
  }
  int shownProps() { return renderer->GetViewProps()->GetNumberOfItems(); }
  vtkSmartPointer<KvPropCollection> shownCollection()
  {
    auto c = vtkSmartPointer<KvPropCollection>::New();
    auto actor = vtkSmartPointer<vtkActor>::New();
    c->addProp(actor);
    handling->AddPropCollection(c, renderer);
    return c;
  }
  template <class W>
  static QPushButton* button(W* w, const QString& text)
  {
    for (QPushButton* b : w->template findChildren<QPushButton*>())
      if (b->text() == text)
        return b;
    return nullptr;
  }

  static std::unique_ptr<HostInterp> s_interp;
  vtkSmartPointer<vtkRenderer> renderer;
  vtkSmartPointer<KvActorHandling> handling;
};

std::unique_ptr<HostInterp> ReviewDialogs::s_interp;

TEST_F(ReviewDialogs, DisplayQueueBoundsTheShownDisplays)
{
  auto queue = std::make_unique<KvDisplayQueue>(4);
  QList<vtkSmartPointer<KvPropCollection>> shown;
  for (int i = 0; i < 10; ++i) {
    shown << shownCollection();
    queue->push(shown.last());
  }
  EXPECT_EQ(queue->size(), 4);
  EXPECT_EQ(shownProps(), 4);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[6].GetPointer());

  queue->setMaxLength(10);
  EXPECT_EQ(shownProps(), 4);
  queue->setMaxLength(2);
  EXPECT_EQ(shownProps(), 2);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[8].GetPointer());

  queue->push(shown[9]); // the same collection twice
  queue->popBack();
  ASSERT_EQ(queue->size(), 1);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[9].GetPointer());
  queue->clear();
  queue->clear();
  queue->popFront();
  EXPECT_EQ(shownProps(), 0);

  queue->push(shownCollection());
  queue.reset();
  EXPECT_EQ(shownProps(), 1); // destroying the queue leaves its displays
}

TEST_F(ReviewDialogs, TableViewKeepsChecksAcrossDatasetsAndSortsWithOneOrder)
{
  addSurfaceDataset("surf", {80.0, 60.0, 70.0});
  addSurfaceDataset("other", {50.0});
  HuxTableModel model;
  HuxTableView view;
  model.connectionName = HuxDatabase::fileName(cube);
  model.setTableName("surf");
  view.setModel(&model);

  QStringList labels;
  for (QCheckBox* box : view.columnChecks())
    labels << box->text();
  EXPECT_FALSE(labels.contains("VTK_DATA"));
  EXPECT_FALSE(labels.contains("RAW_DATA"));
  EXPECT_EQ(model.columnCount(), 3); // id, SURFACE and BRICK_ID
  for (QCheckBox* box : view.columnChecks()) {
    if (box->text() == "id" || box->text() == "SURFACE" || box->text() == "BRICK_ID") {
      EXPECT_FALSE(box->isEnabled());
    } else if (box->text() == "MIN_TIME") {
      box->click();
    }
  }
  EXPECT_EQ(model.statement(), "SELECT \"id\",\"SURFACE\",\"BRICK_ID\",\"MIN_TIME\" FROM \"surf\"");

  view.tableView()->sortByColumn(3, Qt::AscendingOrder);
  view.tableView()->sortByColumn(3, Qt::DescendingOrder);
  EXPECT_EQ(model.lastQueryText().count("ORDER BY"), 1);
  EXPECT_EQ(model.data(model.index(0, 3)).toDouble(), 80.0);
  EXPECT_EQ(model.data(model.index(2, 3)).toDouble(), 60.0);

  model.clear();
  model.setTableName("other");
  view.setModel(&model);
  for (QCheckBox* box : view.columnChecks()) {
    if (box->text() == "MIN_TIME") {
      EXPECT_TRUE(box->isChecked());
    }
  }
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.rowCount(), 1);

  QStringList informed;
  view.setInform([&](const QString& title, const QString& text) { informed << title + "|" + text; });
  model.connectionName.clear();
  view.updateView();
  EXPECT_EQ(informed, (QStringList{"Kalvor|The database connection  is not valid"}));
}

class FromList : public ReviewDialogs {
protected:
  void SetUp() override
  {
    ReviewDialogs::SetUp();
    dialog = std::make_unique<HuxTrackingDisplayDlg>();
    dialog->setHooks(answering(0));
    dialog->show();
  }
  void TearDown() override
  {
    dialog.reset();
    ReviewDialogs::TearDown();
  }
  void choose(const DBaseRef<DBaseObject>& object, int type, const QString& dataset)
  {
    chosen = object;
    button(dialog->browser(), "Browse")->click();
    QComboBox* types = dialog->browser()->findChild<QComboBox*>();
    types->setCurrentIndex(types->findData(type));
    chosenDataset = dataset;
    dialog->browser()->findChildren<QPushButton*>().at(1)->click();
  }
  void selectRows(const QList<int>& rows)
  {
    QTableView* table = dialog->view()->tableView();
    table->clearSelection();
    for (int r : rows)
      table->selectionModel()->select(table->model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::unique_ptr<HuxTrackingDisplayDlg> dialog;
};

TEST_F(FromList, ShowsChosenSlicesAndNothingBeforeAnObject)
{
  EXPECT_EQ(dialog->windowTitle(), "Display From List");
  dialog->findChildren<QPushButton*>().first();
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 0);

  addInlineDataset("inl", {1, 3, 5});
  choose(cube, 0, "inl");
  EXPECT_EQ(chosenTypes.last(), 0);
  ASSERT_EQ(dialog->model()->rowCount(), 3);
  selectRows({0, 2});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 2);

  // Troughs: the first point (amplitude exactly 0) and the odd crosslines.
  QMetaObject::invokeMethod(dialog.get(), "positiveTroughDisplay");
  ASSERT_EQ(handling->PropCollections().size(), 4u);
  EXPECT_EQ(handling->PropCollections().back()->dataSet()->GetNumberOfPoints(), 2 * 4);
}

TEST_F(FromList, BrickRowsAreReadByBrickId)
{
  {
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createBrickTrackingTable("bt");
    db.setParameters("bt", trackingParameters("INLINE_TRACKING", 1, 6, 1, 8));
    HuxBrickTracking record(17, 0);
    record.slices()[2] = boost::make_shared<HuxSlice>(slice(2));
    db.addBrickTracking("bt", record);
  }
  choose(bricks, 0, "bt");
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  EXPECT_EQ(dialog->model()->headerData(1, Qt::Horizontal).toString(), "BRICK_ID");
  selectRows({0});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 1);
}

TEST_F(FromList, SendsRowsToAFolderUnderUniqueNames)
{
  addInlineDataset("inl", {1, 3});
  choose(cube, 0, "inl");
  selectRows({0, 1});
  chosen = folder;
  QMetaObject::invokeMethod(dialog.get(), "sendSelectedTrackingsToPM");
  QMetaObject::invokeMethod(dialog.get(), "sendSelectedTrackingsToPM");
  EXPECT_EQ(browsed.last(), qMakePair(int(HuxDialogHooks::Folders), QString("Select generic folder")));
  QStringList names;
  folder.for_each_child([&names](DBaseRef<DBaseObject> c) {
    names << c.name();
    return true;
  });
  ASSERT_EQ(names.size(), 4);
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
  EXPECT_TRUE(names.contains("1"));
}

TEST_F(FromList, DeletingTheFileClosesTheDialogsConnections)
{
  addInlineDataset("inl", {1});
  choose(cube, 0, "inl");
  ASSERT_TRUE(dialog->databaseOpen());
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  QString reason;
  EXPECT_TRUE(HuxDataManagement(cube).deleteFile(&reason)) << reason.toStdString();
  EXPECT_FALSE(QFileInfo::exists(HuxDatabase::fileName(cube)));
  EXPECT_FALSE(dialog->databaseOpen());
  EXPECT_EQ(dialog->model()->rowCount(), 0);
  selectRows({0});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 0);
}

} // namespace
