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
#include "HuxDatabase.h"
#include "DefaultSynthetic.h"
#include "DBaseVTKDataSet.h"
#include "HuxDatasetType.h"
#include "ErrorStream.h"
#include "HuxTrackingListDisplay.h"
#include "HuxTrackingMovieDlg.h"
#include "HuxTrackingScanLoader.h"
#include "KvActorHandling.h"
#include "KvDisplayQueue.h"
#include "KvWorkspace.h"
#include "ReviewViewFixture.h"
#include "StaticWrapper.h"
#include "Streamer3DGridReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLCDNumber>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <algorithm>
#include <cmath>
#include <vtkPolyData.h>
#include <vtkFieldData.h>
#include <vtkIdList.h>
#include <vtkPointData.h>

#include <memory>

using namespace Kalvor;

namespace {

// Each suite built on this fixture makes its own HostInterp before its first test and releases it
// after its last, because gtest runs the two static functions once per suite, derived fixtures
// included. The helpers measure results in the renderer itself, so a test sees what the view holds
// and not what a dialog believes it holds.
class ReviewDialogs : public ReviewViewFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_review_dialogs"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  // Counts whatever the renderer holds, whoever put it there. Tests that must leave other displays
  // out have to subtract them, as filmProps does.
  int shownProps() { return renderer->GetViewProps()->GetNumberOfItems(); }
  // Each call makes a new collection with exactly one actor, so one collection adds exactly one to
  // shownProps and the two counts can be compared directly.
  vtkSmartPointer<KvPropCollection> shownCollection()
  {
    auto c = vtkSmartPointer<KvPropCollection>::New();
    auto actor = vtkSmartPointer<vtkActor>::New();
    c->addProp(actor);
    handling->AddPropCollection(c, renderer);
    return c;
  }
  // Looks through all descendants and compares the whole text, case included; the first match wins
  // and null means that no button carries the text. The template keyword is needed because the
  // type of w depends on W.
  template <class W>
  static QPushButton* button(W* w, const QString& text)
  {
    for (QPushButton* b : w->template findChildren<QPushButton*>())
      if (b->text() == text)
        return b;
    return nullptr;
  }
};

TEST_F(ReviewDialogs, DisplayQueueBoundsTheShownDisplays)
{
  // With a limit of 4, ten pushes drop the six oldest displays from the queue and from the view,
  // so shown[6] to shown[9] remain and shown[6] is at the front.
  auto queue = std::make_unique<KvDisplayQueue>(4);
  QList<vtkSmartPointer<KvPropCollection>> shown;
  for (int i = 0; i < 10; ++i) {
    shown << shownCollection();
    queue->push(shown.last());
  }
  EXPECT_EQ(queue->size(), 4);
  EXPECT_EQ(shownProps(), 4);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[6].GetPointer());

  // Raising the limit brings nothing back, since dropped displays are gone. Lowering it acts at
  // once and from the old end: of 6, 7, 8 and 9 only 8 and 9 stay, without waiting for the next
  // push.
  queue->setMaxLength(10);
  EXPECT_EQ(shownProps(), 4);
  queue->setMaxLength(2);
  EXPECT_EQ(shownProps(), 2);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[8].GetPointer());

  // The queue holds 8 and 9 and is full, so this push drops 8 and leaves 9 twice. Taking one off
  // the back must then leave the other 9, which shows that entries are counted singly and not
  // merged when they are the same collection.
  queue->push(shown[9]); // the same collection twice
  queue->popBack();
  ASSERT_EQ(queue->size(), 1);
  EXPECT_EQ(queue->entries().first().GetPointer(), shown[9].GetPointer());
  queue->clear();
  // The second clear and the popFront meet an empty queue and must leave it and the view as they
  // are.
  queue->clear();
  queue->popFront();
  EXPECT_EQ(shownProps(), 0);

  queue->push(shownCollection());
  queue.reset();
  EXPECT_EQ(shownProps(), 1); // destroying the queue leaves its displays
}

TEST_F(ReviewDialogs, TableViewKeepsChecksAcrossDatasetsAndSortsWithOneOrder)
{
  // The three numbers come back later as MIN_TIME, one per row; they are given unsorted so that
  // both sort directions have to move rows.
  addSurfaceDataset("surf", {80.0, 60.0, 70.0});
  addSurfaceDataset("other", {50.0});
  // The model is declared before the view, so it is destroyed after it and the view does not
  // outlive the model it was given.
  HuxTableModel model;
  HuxTableView view;
  model.connectionName = HuxDatabase::fileName(cube);
  model.setTableName("surf");
  view.setModel(&model);

  QStringList labels;
  for (QCheckBox* box : view.columnChecks())
    labels << box->text();
  // The two binary columns must not be offered as check boxes, since their contents cannot be read
  // in a table cell.
  EXPECT_FALSE(labels.contains("VTK_DATA"));
  EXPECT_FALSE(labels.contains("RAW_DATA"));
  EXPECT_EQ(model.columnCount(), 3); // id, SURFACE and BRICK_ID
  // The three basic columns are checked but disabled, so a user cannot take them out of the query.
  // Clicking MIN_TIME appends it after them, which makes it column 3 in the checks below.
  for (QCheckBox* box : view.columnChecks()) {
    if (box->text() == "id" || box->text() == "SURFACE" || box->text() == "BRICK_ID") {
      EXPECT_FALSE(box->isEnabled());
    } else if (box->text() == "MIN_TIME") {
      box->click();
    }
  }
  EXPECT_EQ(model.statement(), "SELECT \"id\",\"SURFACE\",\"BRICK_ID\",\"MIN_TIME\" FROM \"surf\"");

  // Sorting twice must replace the ORDER BY clause and not add a second one. Descending by
  // MIN_TIME gives 80, 70, 60, so row 0 reads 80 and row 2 reads 60.
  view.tableView()->sortByColumn(3, Qt::AscendingOrder);
  view.tableView()->sortByColumn(3, Qt::DescendingOrder);
  EXPECT_EQ(model.lastQueryText().count("ORDER BY"), 1);
  EXPECT_EQ(model.data(model.index(0, 3)).toDouble(), 80.0);
  EXPECT_EQ(model.data(model.index(2, 3)).toDouble(), 60.0);

  // A check goes by column name and outlives the table it was made on: MIN_TIME was checked for
  // surf, so other opens with it checked too, giving 3 + 1 = 4 columns.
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
  // The hook collects each message as title and text joined by a bar, so no message box opens and
  // waits for a click.
  view.setInform([&](const QString& title, const QString& text) { informed << title + "|" + text; });
  model.connectionName.clear();
  view.updateView();
  // The connection name is part of the text, so an empty name leaves two spaces in a row; the
  // doubled space in the expected string is intended.
  EXPECT_EQ(informed, (QStringList{"Kalvor|The database connection  is not valid"}));
}

class FromList : public ReviewDialogs {
protected:
  void SetUp() override
  {
    // The base is set up before the dialog is made and torn down after the dialog is gone, so the
    // dialog lives entirely within the time the host view exists.
    ReviewDialogs::SetUp();
    dialog = std::make_unique<HuxTrackingDisplayDlg>();
    // The hooks are set before the dialog is shown or clicked, so that browsers are answered from
    // chosen and chosenDataset and do not open.
    dialog->setHooks(answering(0));
    dialog->show();
  }
  void TearDown() override
  {
    dialog.reset();
    ReviewDialogs::TearDown();
  }
  // Picks an object, a tracking type and a dataset by clicking as a user would. The order matters:
  // chosen must be set before the first click and chosenDataset before the second, because each
  // click asks its hook at once.
  void choose(const DBaseRef<DBaseObject>& object, int type, const QString& dataset)
  {
    chosen = object;
    button(dialog->browser(), "Browse")->click();
    QComboBox* types = dialog->browser()->findChild<QComboBox*>();
    // The type is looked up by the data stored with the entry and not by its position, so
    // reordering the list does not change what a test selects.
    types->setCurrentIndex(types->findData(type));
    chosenDataset = dataset;
    // The dataset button is found by position, as the second button among the browser's children,
    // so it depends on the order in which the buttons are created.
    dialog->browser()->findChildren<QPushButton*>().at(1)->click();
  }
  // Replaces the selection. Every row is added with Select and Rows, which extends what is already
  // selected to whole rows; without the clear, rows of an earlier call would stay selected.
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
  // The slot is called by name through the meta-object, which also reaches slots that are not
  // public. Test and dialog share a thread, so it has run by the time the call returns. A misspelt
  // name still compiles and shows only as a false return and a warning at run time.
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 0);

  addInlineDataset("inl", {1, 3, 5});
  choose(cube, 0, "inl");
  EXPECT_EQ(chosenTypes.last(), 0);
  ASSERT_EQ(dialog->model()->rowCount(), 3);
  // Rows 0 and 2 stand for inlines 1 and 5; the row between them is left out, so a display made
  // from the range and not from the selection would give three.
  selectRows({0, 2});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 2);
  // The Displayed list names each display by its dataset and slice.
  QStringList names;
  for (const auto& shown : handling->PropCollections())
    names << shown->objectName();
  // Column 1 holds the slice number that goes into the display name. The names are compared as a
  // list, so the displays must also have been added in row order.
  const QString first = dialog->model()->index(0, 1).data().toString();
  const QString third = dialog->model()->index(2, 1).data().toString();
  EXPECT_EQ(names, (QStringList{"inl : " + first, "inl : " + third}));

  // Troughs: the first point (amplitude exactly 0) and the odd crosslines.
  QMetaObject::invokeMethod(dialog.get(), "positiveTroughDisplay");
  // The two displays from before stay in place and each of the two selected rows adds one, 2 + 2 =
  // 4.
  ASSERT_EQ(handling->PropCollections().size(), 4u);
  EXPECT_EQ(handling->PropCollections().back()->dataSet()->GetNumberOfPoints(), 2 * 4);
}

TEST_F(FromList, BrickRowsAreReadByBrickId)
{
  {
    // The inner block ends the life of the writing connection before the dialog opens the same
    // database.
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createBrickTrackingTable("bt");
    db.setParameters("bt", trackingParameters("INLINE_TRACKING", 1, 6, 1, 8));
    // The brick id 17 is far from the row number 0, so a display that used the row in place of the
    // id would show up in the name checked below.
    HuxBrickTracking record(17, 0);
    record.slices()[2] = boost::make_shared<HuxSlice>(slice(2));
    db.addBrickTracking("bt", record);
  }
  choose(bricks, 0, "bt");
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  // For brick datasets the second column holds the brick id where inline datasets have the slice
  // number, and the display name says "brick 17" accordingly.
  EXPECT_EQ(dialog->model()->headerData(1, Qt::Horizontal).toString(), "BRICK_ID");
  selectRows({0});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 1);
  EXPECT_EQ(handling->PropCollections().back()->objectName(), "bt : brick 17");
}

TEST_F(FromList, SendsRowsToAFolderUnderUniqueNames)
{
  addInlineDataset("inl", {1, 3});
  choose(cube, 0, "inl");
  selectRows({0, 1});
  // One hook answers both kinds of browser from chosen, so it has to be switched from the cube to
  // the folder after the dataset is picked and before anything is sent.
  chosen = folder;
  QMetaObject::invokeMethod(dialog.get(), "sendSelectedTrackingsToPM");
  // Sending the same two rows again meets names that are already taken. The second pair must get
  // new names and not replace the first, so 2 rows sent twice give 4 children.
  QMetaObject::invokeMethod(dialog.get(), "sendSelectedTrackingsToPM");
  EXPECT_EQ(browsed.last(), qMakePair(int(HuxDialogHooks::Folders), QString("Select generic folder")));
  QStringList names;
  folder.for_each_child([&names](DBaseRef<DBaseObject> c) {
    names << c.name();
    return true;
  });
  ASSERT_EQ(names.size(), 4);
  // A set drops repeated names, so a size of 4 means that all four differ. The plain slice number
  // "1" must still be among them: a name is changed only where it clashes.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 4);
  EXPECT_TRUE(names.contains("1"));
}

TEST_F(FromList, AMapOfASurfaceWithHolesKeepsEachNodesValueAndASentGridItsRotation)
{
  // A survey rotated by 30 degrees, with a surface missing three nodes.
  SyntheticTruth truth;
  SeismicVolumeData volume = defaultSynthetic(6, 8, 40).generateCube(truth);
  const double c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0);
  // The two axis steps are the columns of this matrix: with cosine 0.866 and sine 0.5 one step is
  // (21.65, 12.5), of length 25, and the other (-6.25, 10.83), of length 12.5. They stay at right
  // angles, so the grid is turned and not sheared.
  volume.transX[0] = 25.0 * c; volume.transX[1] = -12.5 * s;
  volume.transY[0] = 25.0 * s; volume.transY[1] = 12.5 * c;
  const DBaseRef<DBaseSeismicCube> rotated =
      DBaseSeismicCube::createFromVolume(Projects::project("survey").project().root(), "Rotated", volume);
  // The expected angle is read from the cube's geometry, so the test does not depend on its sign
  // or reference axis. It must be clearly different from zero, or an unrotated grid would pass the
  // last check.
  const double angle = HuxSeismicObject(rotated).cubeGeometry().angle;
  ASSERT_GT(std::fabs(angle), 1.0);
  std::vector<float> times;
  {
    HuxScopedDatabase db(rotated);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable("surf");
    db.setParameters("surf", QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;"));
    HuxSurface surface;
    surface.setName("holes");
    // Of 6 x 8 = 48 nodes the three holes (3,4), (3,5) and (4,4) are left out, so 45 points are
    // saved. Each time is unique, for instance 42.5 at inline 2, crossline 5, so a node that took
    // its neighbour's value would show as a repeated one.
    for (int il = 1; il <= 6; ++il)
      for (int xl = 1; xl <= 8; ++xl)
        if (!((il == 3 && (xl == 4 || xl == 5)) || (il == 4 && xl == 4))) {
          surface.appendPoint(HuxPoint(il, xl, 40.0 + il + 0.1 * xl, 1.0f));
          times.push_back(float(40.0 + il + 0.1 * xl));
        }
    db.saveSurface("surf", surface, nullptr, false, -1);
  }
  HuxDatabase db{HuxSeismicObject(rotated)};
  ASSERT_TRUE(db.open(false));
  HuxTrackingListDisplay display(db, rotated, "surf");
  display.showSurfaces({"holes"}, "TIME", Qt::red);
  ASSERT_FALSE(handling->PropCollections().empty());
  // SafeDownCast gives null for any other kind of dataset, so the assertion below also checks the
  // type.
  vtkPolyData* shown = vtkPolyData::SafeDownCast(handling->PropCollections().back()->dataSet());
  ASSERT_TRUE(shown);
  // One value per point, each defined node's its own; no cell uses a hole.
  vtkDataArray* values = shown->GetPointData()->GetScalars();
  ASSERT_TRUE(values);
  ASSERT_EQ(values->GetNumberOfTuples(), shown->GetNumberOfPoints());
  // Values of 1.0e13 and above count as undefined here. What remains must be 45 values, one for
  // each saved node; holes may be present as points but not with a time.
  std::vector<float> mapped;
  for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
    if (values->GetTuple1(i) < 1.0e13)
      mapped.push_back(float(values->GetTuple1(i)));
  ASSERT_EQ(mapped.size(), times.size());
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType c = 0; c < shown->GetNumberOfCells(); ++c) {
    // The id list is refilled for each cell. A cell that touched a hole would stretch the map
    // towards the undefined value, so every corner of every cell is checked.
    shown->GetCellPoints(c, ids);
    for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
      EXPECT_LT(values->GetTuple1(ids->GetId(k)), 1.0e13) << "cell " << c;
  }
  // Both lists are sorted because the map's points need not come in the order in which the nodes
  // were saved. The tolerance leaves room for the way through float.
  std::sort(mapped.begin(), mapped.end());
  std::sort(times.begin(), times.end());
  for (std::size_t i = 0; i < times.size(); ++i)
    EXPECT_NEAR(mapped[i], times[i], 1e-3);

  // Earlier messages are cleared so that only the next call can supply the expected line. The
  // surface has no RMS array, and the display must fall back on the active scalars and say so.
  errstream.clearLines();
  display.showSurfaces({"holes"}, "RMS", Qt::red);
  EXPECT_TRUE(errstream.lines().contains("Array RMS not found, use current active scalar instead."))
      << errstream.lines().join('|').toStdString();

  // The returned names are those actually given in the folder, so the child is looked up by them
  // and not by "holes".
  const QStringList sent = display.sendToFolder({"holes"}, SurfaceDataset, folder);
  ASSERT_EQ(sent.size(), 1);
  DBaseRef<DBaseObject> child = folder.child(sent.first());
  vtkSmartPointer<vtkDataSet> grid = DBaseRef<DBaseVTKDataSet>(child)->getVtkData();
  ASSERT_TRUE(grid);
  // The rotation travels with the grid as field data, which belongs to the dataset as a whole and
  // not to its points or cells.
  vtkDataArray* rotation = grid->GetFieldData()->GetArray("ROTATION_ANGLE_DEGREES");
  ASSERT_TRUE(rotation);
  EXPECT_NEAR(rotation->GetTuple1(0), angle, 1e-9);
}

TEST_F(FromList, DeletingTheFileClosesTheDialogsConnections)
{
  addInlineDataset("inl", {1});
  choose(cube, 0, "inl");
  ASSERT_TRUE(dialog->databaseOpen());
  ASSERT_EQ(dialog->model()->rowCount(), 1);
  QString reason;
  // The dialog still has the database open at this point, so deleting the file must also get that
  // connection closed; the reason is printed if the deletion is refused.
  EXPECT_TRUE(HuxDataManagement(cube).deleteFile(&reason)) << reason.toStdString();
  EXPECT_FALSE(QFileInfo::exists(HuxDatabase::fileName(cube)));
  EXPECT_FALSE(dialog->databaseOpen());
  EXPECT_EQ(dialog->model()->rowCount(), 0);
  // With the table emptied there is no row to select, and asking for a display must then add
  // nothing to the view.
  selectRows({0});
  QMetaObject::invokeMethod(dialog.get(), "trackingDisplay");
  EXPECT_EQ(shownProps(), 0);
}

// One step of the film at a time: where the index goes, whether the step
// showed (moved onto a position, possibly beyond an end) and whether the film
// stops.
TEST(TrackingFilm, StepsMoveFirstThenWrapAtEitherEnd)
{
  // The field after is the index once both move and wrap have run, while moved and stops are their
  // two return values.
  struct Case {
    int index, indexStep;
    bool loop, forward;
    int count;
    bool moved;
    int after;
    bool stops;
  };
  // Forward from index 3 by 1 with 4 entries, move goes to 4 and returns true, and wrap then sets
  // 0 and returns true unless looping. Backward from 0, move reaches -1 and wrap sets 3. An index
  // that starts off the entries is not moved; wrap only brings it back and does not stop the film.
  const Case cases[] = {
      {0, 1, false, true, 4, true, 1, false},   // the first tick after a rewind shows entry 1
      {0, 2, false, true, 4, true, 2, false},   // ... or entry indexStep
      {3, 1, false, true, 4, true, 0, true},    // beyond the end: wraps to 0 and stops
      {3, 1, true, true, 4, true, 0, false},    // ... unless looping
      {2, 3, false, true, 4, true, 0, true},    // a long step past the end
      {0, 1, false, true, 0, false, 0, true},   // nothing loaded
      {-1, 1, false, true, 4, false, 0, false}, // off the entries: no move, index back to 0
      {0, 1, false, false, 4, true, 3, true},   // backward beyond the start: wraps to the last, stops
      {0, 1, true, false, 4, true, 3, false},
      {3, 1, false, false, 4, true, 2, false},
      {5, 1, false, false, 4, false, 3, false}, // beyond the end: no move, index back to the last
      {-1, 1, true, false, 0, false, -1, false},
  };
  for (const Case& c : cases) {
    HuxTrackingFilm film;
    film.index = c.index;
    film.indexStep = c.indexStep;
    film.loop = c.loop;
    SCOPED_TRACE(testing::Message() << "index " << c.index << " step " << c.indexStep << " loop " << c.loop
                                    << (c.forward ? " forward" : " backward") << " count " << c.count);
    // Both calls change the film, so their order is part of the test: wrap judges the index that
    // move has just left.
    EXPECT_EQ(film.move(c.forward, c.count), c.moved);
    EXPECT_EQ(film.wrap(c.forward, c.count), c.stops);
    EXPECT_EQ(film.index, c.after);
  }
}

TEST(TrackingScanLoader, AStepOfZeroOrLessReadsNothing)
{
  // A walk from 1 to 6 with a step of zero would not come to an end, and with a negative step it
  // would run away from the end. All four types must therefore give no ids and no positions.
  for (int type : {0, 1, 2, 3})
    for (int step : {0, -1}) {
      HuxTrackingScanLoader loader;
      loader.type = type;
      loader.start = 1;
      loader.end = 6;
      loader.step = step;
      loader.crosslineStart = 1;
      loader.crosslineEnd = 8;
      EXPECT_TRUE(loader.ids().empty()) << "type " << type << " step " << step;
      EXPECT_EQ(loader.positions(), 0);
    }
}

TEST(TrackingScanLoader, DiagonalIdsWalkEachAxisByItsOwnStep)
{
  struct Case {
    int type, start, end, step, inlineStep, crosslineStep;
    std::vector<QString> ids;
  };
  // First row: crosslines go down from 16 by 3 on inline 1, giving 16, 13, 10, then inlines go up
  // by 2 on crossline 10, giving 3 and 5. Type 3 goes up to 16 first and turns there. In the third
  // row step 4 over inline step 2 keeps every second id of that path. The last row has 7
  // crosslines and 2 further inlines, 9 ids.
  const Case cases[] = {
      {2, 1, 5, 2, 2, 3, {"1-16", "1-13", "1-10", "3-10", "5-10"}},
      {3, 1, 5, 2, 2, 3, {"1-10", "1-13", "1-16", "3-16", "5-16"}},
      {2, 1, 9, 4, 2, 3, {"1-16", "1-10", "5-10", "9-10"}}, // every second diagonal
      {2, 1, 3, 1, 1, 1, {"1-16", "1-15", "1-14", "1-13", "1-12", "1-11", "1-10", "2-10", "3-10"}},
  };
  for (const Case& c : cases) {
    HuxTrackingScanLoader loader;
    loader.type = c.type;
    loader.start = c.start;
    loader.end = c.end;
    loader.step = c.step;
    loader.inlineStep = c.inlineStep;
    loader.crosslineStep = c.crosslineStep;
    loader.crosslineStart = 10;
    loader.crosslineEnd = 16;
    EXPECT_EQ(loader.ids(), c.ids) << "type " << c.type << " steps " << c.inlineStep << "/" << c.crosslineStep;
  }
}

// Plays the film without waiting for time to pass: the interval is set so long that the timer does
// not fire during a test, and tick calls the display slot directly. The timer then only tells
// whether the film counts as running.
class TrackingScan : public ReviewDialogs {
protected:
  void SetUp() override
  {
    ReviewDialogs::SetUp();
    dialog = std::make_unique<HuxTrackingMovieDlg>();
    dialog->hooks = answering(0);
  }
  void TearDown() override
  {
    dialog.reset();
    ReviewDialogs::TearDown();
  }
  // Leaves the film loaded and running at index 0 with nothing shown yet. As in FromList, each
  // answer has to be in place before the click that asks for it.
  void load(const DBaseRef<DBaseObject>& object, const QString& dataset)
  {
    spinWithSuffix()->setValue(10000); // the test ticks itself

    chosen = object;
    button(dialog.get(), "Browse")->click();
    chosenDataset = dataset;
    dialog->findChildren<QPushButton*>().at(1)->click();
    button(dialog.get(), "Load Data")->click();
  }
  void tick() { QMetaObject::invokeMethod(dialog.get(), "updateDisplay"); }
  // The interval box is recognised by its unit, since the dialog has several spin boxes.
  QSpinBox* spinWithSuffix()
  {
    for (QSpinBox* s : dialog->findChildren<QSpinBox*>())
      if (s->suffix() == " ms")
        return s;
    return nullptr;
  }
  // The film's displays in the view; the workspace shows the last slice
  // handed to it as well.
  int filmProps() { return shownProps() - (KvWorkspace::instance().contains("tracklines") ? 1 : 0); }
  int number() { return dialog->findChild<QLCDNumber*>()->intValue(); }
  std::unique_ptr<HuxTrackingMovieDlg> dialog;
};

TEST_F(TrackingScan, PlaysOnTheTimerAndStopsAtTheEndWithoutLoop)
{
  EXPECT_EQ(dialog->windowTitle(), "HUX Tracking Scan");
  QMetaObject::invokeMethod(dialog.get(), "moviePlay");
  // With nothing loaded, playing must not start the timer, and loading is disabled until a dataset
  // has been picked.
  EXPECT_FALSE(dialog->timer().isActive());
  EXPECT_FALSE(button(dialog.get(), "Load Data")->isEnabled());

  addInlineDataset("inl", {1, 2, 3, 5}); // 4 and 6 missing
  load(cube, "inl");
  EXPECT_EQ(dialog->loadedCount(), 4);
  // Loading starts the film at index 0 without showing that entry. A step moves first and shows
  // afterwards, so the first tick shows entry 1 and the number reads 2, one above the index.
  EXPECT_EQ(dialog->index(), 0) << "after load";
  EXPECT_TRUE(dialog->timer().isActive());
  tick();
  EXPECT_EQ(dialog->index(), 1);
  EXPECT_EQ(filmProps(), 1);
  EXPECT_EQ(number(), 2);
  ASSERT_TRUE(KvWorkspace::instance().data("tracklines"));
  EXPECT_GT(KvWorkspace::instance().data("tracklines")->GetNumberOfPoints(), 0);
  tick();
  tick();
  // The three ticks before this one showed entries 1, 2 and 3. This one reaches index 4, so the
  // number reads 5, and then wraps to 0; the three displays stay in the view.
  tick(); // beyond the end: nothing shown, wraps and stops
  EXPECT_EQ(dialog->index(), 0);
  EXPECT_EQ(filmProps(), 3);
  EXPECT_EQ(number(), 5) << "left on the position beyond the end";
  EXPECT_FALSE(dialog->timer().isActive());

  // A film that stopped at its end can be started again, which is needed here to have it running
  // when Load Data is clicked.
  QMetaObject::invokeMethod(dialog.get(), "moviePlay");
  ASSERT_TRUE(dialog->timer().isActive());
  button(dialog.get(), "Load Data")->click();
  EXPECT_FALSE(dialog->timer().isActive()) << "loading while the film runs stops it";
}

TEST_F(TrackingScan, ReverseOrderRightAfterALoadWrapsToTheLastEntry)
{
  addInlineDataset("inl", {1, 2, 3, 4});
  load(cube, "inl");
  // The order box is found by one of its entries, so the other boxes of the dialog are left alone.
  for (QComboBox* c : dialog->findChildren<QComboBox*>())
    if (c->findText("Max->Min") >= 0)
      c->setCurrentIndex(c->findText("Max->Min"));
  // From index 0 a backward step reaches -1, wraps to 3 and stops. After playing again, two ticks
  // show entries 2 and 1, which gives the number 2 and two displays.
  tick();
  EXPECT_EQ(dialog->index(), 3);
  EXPECT_FALSE(dialog->timer().isActive());
  EXPECT_EQ(filmProps(), 0) << "the wrap shows nothing";
  QMetaObject::invokeMethod(dialog.get(), "moviePlay");
  tick();
  tick();
  EXPECT_EQ(dialog->index(), 1);
  EXPECT_EQ(number(), 2);
  EXPECT_EQ(filmProps(), 2);
}

TEST_F(TrackingScan, LoopsAndKeepsTheQueueBounded)
{
  addInlineDataset("inl", {1, 2, 3, 4, 5, 6});
  load(cube, "inl");
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isCheckable())
      b->setChecked(true); // loop
  // Six entries take six ticks per round, and the tick that wraps shows nothing, so 20 ticks make
  // 17 displays. That is more than the limit of 10, which the view must not exceed.
  for (int i = 0; i < 20; ++i)
    tick();
  EXPECT_EQ(filmProps(), 10);
  // The box for the queue length is recognised by its maximum of 50000.
  for (QSpinBox* s : dialog->findChildren<QSpinBox*>())
    if (s->maximum() == 50000)
      s->setValue(3); // takes the oldest out at once
  EXPECT_EQ(filmProps(), 3);
  for (int i = 0; i < 20; ++i)
    tick();
  EXPECT_TRUE(dialog->timer().isActive());
  EXPECT_EQ(dialog->queue().size(), 3);
  EXPECT_EQ(filmProps(), 3);
  // Clear empties the view but leaves the film running, unlike Load Data, which stops it.
  button(dialog.get(), "Clear")->click();
  EXPECT_EQ(filmProps(), 0);
  EXPECT_TRUE(dialog->timer().isActive());
  // Closing the dialog stops the film; so does any other way of hiding it.
  dialog->show();
  // The dialog is shown first so that closing really hides it; the timer must stop then, or slices
  // would go on being added to the view with no dialog to stop them.
  dialog->close();
  EXPECT_FALSE(dialog->timer().isActive());
  dialog->show();
  QMetaObject::invokeMethod(dialog.get(), "moviePlay");
  ASSERT_TRUE(dialog->timer().isActive());
  dialog->hide();
  EXPECT_FALSE(dialog->timer().isActive());
}

TEST_F(TrackingScan, SpeedStaysWithinItsLimits)
{
  QSpinBox* interval = spinWithSuffix();
  ASSERT_TRUE(interval);

  // Twenty calls are more than it takes to reach the lower end. The interval must stay at 1 and
  // not fall to 0, at which a Qt timer fires as often as the event loop allows.
  for (int i = 0; i < 20; ++i)
    QMetaObject::invokeMethod(dialog.get(), "movieSpeedUp");
  EXPECT_EQ(interval->value(), 1);
  EXPECT_EQ(dialog->timer().interval(), 1);
  // Each call doubles the interval, so 13 calls from 1 give 2^13 = 8192. One more would make
  // 16384, which is held at 10000, and the timer has to follow the value that the box accepted.
  for (int i = 0; i < 13; ++i)
    QMetaObject::invokeMethod(dialog.get(), "movieSlowDown");
  EXPECT_EQ(interval->value(), 8192);
  QMetaObject::invokeMethod(dialog.get(), "movieSlowDown");
  EXPECT_EQ(interval->value(), 10000); // the spin box keeps it at its maximum
  QMetaObject::invokeMethod(dialog.get(), "movieSlowDown");
  EXPECT_EQ(interval->value(), 10000);
  EXPECT_EQ(dialog->timer().interval(), 10000);
}

// Brick tracking records of the bricked cube (core 4: inlines 1-4 in the
// first inline brick, 5-8 in the second): local slice j of a brick is line
// p * 4 + 1 + j.
class TrackingScanBricks : public TrackingScan {
protected:
  void SetUp() override
  {
    TrackingScan::SetUp();
    // Brick ids depend on how the file numbers its bricks, so the tests get them from the reader
    // and do not write them down.
    reader = bricks->get_brick_reader();
    ASSERT_TRUE(reader);
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createBrickTrackingTable("bt");
    // The tracked range ends at inline 6 although the second inline brick reaches 8, which leaves
    // room for a slice that lies in a brick being read but outside the range.
    db.setParameters("bt", trackingParameters("INLINE_TRACKING", 1, 6, 1, 8));
    add(db, brick(0, 0, 0), 0, {{0, 1}, {1, 2}, {2, 3}});
    add(db, brick(3, 1, 0), 0, {{1, 2}}); // line 2 again, another part of it
    add(db, brick(0, 0, 1), 0, {{1, 6}, {3, 8}}); // line 8 is beyond the range
    add(db, brick(0, 0, 0), 1, {{0, 4}}); // crossline tracking: not read
  }
  // The position goes in the order time, crossline, inline, slowest axis last; swapping two of
  // them would name another brick.
  int brick(unsigned time, unsigned crossline, unsigned inl)
  {
    return int(reader->pos2id(vec<unsigned int, 3>(time, crossline, inl)));
  }
  // The map key is the slice within the brick and the value the line used to build its points; the
  // caller must keep the two in agreement.
  void add(HuxDatabase& db, int id, int type, const std::map<int, int>& lines)
  {
    HuxBrickTracking record(id, type);
    for (const auto& l : lines)
      record.slices()[l.first] = boost::make_shared<HuxSlice>(slice(l.second));
    db.addBrickTracking("bt", record);
  }
  // Returns the number of points of each line in the range, empty lines included, so a result can
  // be compared as a whole. If read is given it collects the bricks asked for, in order.
  std::vector<vtkIdType> points(int start, int end, int step, std::vector<int>* read = nullptr,
                                int type = 0, int stopAt = -1, int lineStep = 1)
  {
    HuxScopedDatabase db(bricks);
    EXPECT_TRUE(db.open(false));
    HuxTrackingScanLoader loader;
    loader.dataset = "bt";
    loader.type = type;
    loader.start = start;
    loader.end = end;
    loader.step = step;
    loader.inlineStep = loader.crosslineStep = lineStep;
    int calls = 0;
    std::vector<vtkIdType> out;
    for (const auto& poly : loader.loadBricks(db, bricks, *reader, 1, [&](int b) {
           if (read)
             read->push_back(b);
           // Returning false cancels the loading. Calls are counted from 0, so stopAt = 0 cancels
           // at the first brick and the default of -1 matches no call.
           return calls++ != stopAt;
         }))
      out.push_back(poly->GetNumberOfPoints());
    return out;
  }
  std::shared_ptr<Streamer3DGridReader> reader;
};

TEST_F(TrackingScanBricks, CollectsEachLineAcrossBricks)
{
  const std::vector<vtkIdType> all = points(1, 6, 1);
  // The size is asserted before the first element is used as the unit for the others.
  ASSERT_EQ(all.size(), 6u);
  const vtkIdType one = all[0];
  ASSERT_GT(one, 0);
  EXPECT_EQ(all, (std::vector<vtkIdType>{one, 2 * one, one, 0, 0, one}));
  EXPECT_EQ(points(1, 6, 2), (std::vector<vtkIdType>{one, one, 0})) << "lines 1, 3 and 5";
  EXPECT_EQ(points(1, 6, 1, nullptr, 2), std::vector<vtkIdType>(6, 0)) << "diagonal: nothing read";
  // A load that is cancelled before any brick is read still returns all six lines, each of them
  // empty.
  EXPECT_EQ(points(1, 6, 1, nullptr, 0, 0), std::vector<vtkIdType>(6, 0)) << "cancelled at once";
}

TEST_F(TrackingScanBricks, LinesOfACubeWithLineStepTwoComeFromTheirBricks)
{
  // Numbered 1, 3, 5, ...: the second inline brick starts at inline 9, and
  // its local slice 1 is inline 11.
  const vtkIdType one = points(1, 6, 1)[0];
  EXPECT_EQ(points(1, 11, 2, nullptr, 0, -1, 2), (std::vector<vtkIdType>{one, 2 * one, one, 0, 0, one}));
  std::vector<int> read;
  EXPECT_EQ(points(11, 11, 2, &read, 0, -1, 2), std::vector<vtkIdType>{one});
  for (int b : read)
    EXPECT_EQ(reader->id2pos(BrickKey(0, unsigned(b)))[2], 1u) << "brick " << b;
}

TEST_F(TrackingScanBricks, ReadsOnlyTheBricksThatMeetTheRange)
{
  std::vector<int> read;
  EXPECT_EQ(points(6, 6, 1, &read).size(), 1u);
  // Without this check an empty list would pass the loop below without testing anything.
  ASSERT_FALSE(read.empty());
  for (int b : read)
    EXPECT_EQ(reader->id2pos(BrickKey(0, unsigned(b)))[2], 1u) << "brick " << b;
  // The cube has two bricks along the inlines, so exactly half of all its bricks meet the range.
  EXPECT_EQ(read.size(), reader->info().bricks.size() / 2);
}

TEST_F(TrackingScanBricks, LoadDataPlaysTheBrickRecords)
{
  load(bricks, "bt");
  EXPECT_EQ(dialog->loadedCount(), 6);
  EXPECT_TRUE(dialog->timer().isActive());
  tick(); // line 2
  tick(); // line 3
  tick(); // line 4: empty, nothing shown
  EXPECT_EQ(filmProps(), 2);
  EXPECT_EQ(number(), 4);

  // With the brick file gone the records are still in the database, so the failure comes from
  // reading the bricks and has to reach the user as a message.
  ASSERT_TRUE(QFile::remove(bricks->kvfPath()));
  button(dialog.get(), "Load Data")->click();
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().text.startsWith("Cannot read the brick file")) << messages.last().text.toStdString();
}

} // namespace
