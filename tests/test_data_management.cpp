// The data management dialog driven as a user would: choose the object, pick
// datasets in the list, press the buttons and answer the boxes; then read the
// stored rows, the parameters, the grids and the host commands.

#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxDatabaseFiles.h"
#include "HuxDatasetParameters.h"
#include "HuxSurfMagDlg.h"
#include "KvActorHandling.h"
#include "KvWorkspace.h"
#include "ReviewViewFixture.h"
#include "StaticWrapper.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <vtkPointData.h>
#include <vtkRenderer.h>

#include <memory>

using namespace Kalvor;

namespace {

// Each test drives a new dialog through its child widgets. Boxes are answered by hooks and
// recorded in messages, and results are checked both in the dialog and in the database behind it.
class DataManagement : public ReviewViewFixture {
protected:
  // The interpreter is created once for the whole suite and shared by its tests, unlike the
  // dialog, which is made anew for each.
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_data_management"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    ReviewViewFixture::SetUp();
    dialog = std::make_unique<HuxSurfMagDlg>();
    // The hooks answer every message box with the button at the given index, so no box waits for a
    // user. Index 0 is the confirming button, such as Delete or Shrink, and 1 is Cancel.
    dialog->hooks = answering(0);
  }
  void TearDown() override
  {
    // The dialog goes before the base fixture takes down what the dialog works on.
    dialog.reset();
    // This pointer is static and would otherwise carry an object of this test into the next one.
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    ReviewViewFixture::TearDown();
  }

  // Finds a button by its exact caption, hidden ones included. A missing caption is recorded as a
  // failure and gives null.
  QPushButton* button(const QString& text)
  {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == text)
        return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
  }
  void click(const QString& text) { button(text)->click(); }
  // isHidden() tells whether the button itself was hidden. isVisible() would be false for all
  // buttons as long as the dialog is not on screen.
  bool shown(const QString& text) { return !button(text)->isHidden(); }

  QTreeView* tree() { return dialog->findChild<QTreeView*>(); }
  // Reads the first column of the top-level rows in the order shown, so comparisons with it also
  // check the sorting.
  QStringList listed()
  {
    QStringList names;
    auto* model = tree()->model();
    for (int r = 0; r < model->rowCount(); ++r)
      names << model->index(r, 0).data().toString();
    return names;
  }
  void chooseCube()
  {
    // Set before the click because the browse hook hands this object to the dialog while the click
    // is being handled.
    chosen = cube;
    click("Browse");
  }
  void select(const QString& dataset)
  {
    const QStringList names = listed();
    ASSERT_TRUE(names.contains(dataset)) << dataset.toStdString();
    // Changing the current index sends the same selection signals as a user's pick. The assertion
    // above only leaves this helper, not the calling test.
    tree()->setCurrentIndex(tree()->model()->index(names.indexOf(dataset), 0));
  }
  QString description() { return dialog->findChild<QTextEdit*>()->toPlainText(); }
  QComboBox* attributes() { return dialog->findChild<QComboBox*>(); }
  QString parameters(const QString& dataset)
  {
    // Reads through a database object of its own, so the checks see what was stored and not what
    // the dialog holds in memory.
    HuxScopedDatabase db(cube);
    db.open(false);
    return db.parameters(dataset);
  }
  QStringList arrays(const QString& dataset, const QString& surface)
  {
    HuxScopedDatabase db(cube);
    db.open(false);
    QStringList names;
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(dataset, surface);
    // The grid is tested in the loop condition, so a surface without a grid gives an empty list.
    for (int i = 0; grid && i < grid->GetPointData()->GetNumberOfArrays(); ++i)
      names << QString::fromUtf8(grid->GetPointData()->GetArrayName(i));
    return names;
  }
  QString lastMessage() { return messages.isEmpty() ? QString() : messages.last().text; }

  std::unique_ptr<HuxSurfMagDlg> dialog;
};

// Buttons that need a dataset of a certain kind stay hidden until one is selected.
TEST_F(DataManagement, StartsWithTitleAndOnlyTheGeneralButtons)
{
  EXPECT_EQ(dialog->windowTitle(), "HUX Data Management");
  for (const char* text : {"Add Extra Information", "Remove Selected Dataset", "Shrink Current Database",
                           "Delete Current Database", "Close"})
    EXPECT_TRUE(shown(text)) << text;
  for (const char* text : {"Send Data into Workspace", "Remove Current Attribute", "Rename Current Attribute"})
    EXPECT_FALSE(shown(text)) << text;
}

TEST_F(DataManagement, WithoutAnObjectOnlyDeletionAsksAndThenFails)
{
  click("Shrink Current Database");
  click("Remove Selected Dataset");
  click("Add Extra Information");
  // The first three buttons return without a word when no object is chosen. Deletion asks first
  // and finds out only after the confirmation that there is nothing to delete, hence two messages.
  EXPECT_TRUE(messages.isEmpty());
  click("Delete Current Database");
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0].title, "Delete current database");
  EXPECT_EQ(messages[0].text, "This operation will remove database from your disk.\n");
  EXPECT_EQ(messages[0].buttons, (QStringList{"Delete", "Cancel"}));
  EXPECT_EQ(messages[1].title, "HUX Data Management");
  EXPECT_EQ(messages[1].text, "Current database cannot be deleted");
}

TEST_F(DataManagement, ChoosingTheObject)
{
  addInlineDataset("inl", {1, 2});
  addSurfaceDataset("surf", {60.0});

  // A folder is not a seismic object, so it is refused with a warning and the list stays empty.
  chosen = folder;
  click("Browse");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].kind, HuxMessage::Warning);
  EXPECT_EQ(messages[0].text, "You did not select a seismic dataset.\nSelection cancelled");
  EXPECT_TRUE(listed().isEmpty());

  chooseCube();
  EXPECT_EQ(browsed.last().second, "Select seismic dataset");
  EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), "survey : " + cube.path_as_string());
  EXPECT_EQ(listed(), (QStringList{"inl", "surf"}));

  // With no project open the browser is not offered; a message takes its place.
  Projects::closeAll();
  click("Browse");
  EXPECT_EQ(lastMessage(), "No projects loaded");
  EXPECT_EQ(messages.last().title, "HUX Data Management");
}

TEST_F(DataManagement, DescribesTrackingAndSurfaceDatasets)
{
  addInlineDataset("inl", {1, 2, 5});
  addSurfaceDataset("surf", {60.0, 80.0});
  {
    // The block ends this database object before the dialog opens the same file. The table gets no
    // parameters, which the description check below needs.
    HuxScopedDatabase db(cube);
    db.open(false);
    db.createTrackingTable("bare");
  }
  chooseCube();

  select("inl");
  // The stored parameters are one string with semicolons, shown one per line and followed by the
  // number of records. Three inlines make three records.
  EXPECT_EQ(description(), trackingParameters("INLINE_TRACKING", 1, 6, 1, 8).split(';').join('\n') +
                               "\nNumber of record: 3");
  EXPECT_TRUE(shown("Send Data into Workspace"));
  EXPECT_FALSE(shown("Remove Current Attribute"));

  select("surf");
  EXPECT_FALSE(shown("Send Data into Workspace"));
  EXPECT_TRUE(shown("Remove Current Attribute"));
  EXPECT_TRUE(shown("Rename Current Attribute"));
  // An assertion, because the next line reads index 2, which exists only with three entries.
  ASSERT_EQ(attributes()->count(), 3);
  EXPECT_EQ(attributes()->itemText(2), "ABSAMP");

  // Selected right after a surface dataset, so the attribute list and its buttons have to be
  // cleared again. Without parameters the description starts with the bare line break.
  select("bare");
  EXPECT_EQ(description(), "\nNumber of record: 0");
  EXPECT_FALSE(shown("Remove Current Attribute"));
  EXPECT_EQ(attributes()->count(), 0);
}

TEST_F(DataManagement, AnnotatesAndRemovesDatasets)
{
  addInlineDataset("inl", {1});
  addInlineDataset("other", {2});
  chooseCube();
  select("inl");

  // The answer is queued before the click because the input box opens and is answered inside it.
  answers << "checked by QC";
  click("Add Extra Information");
  EXPECT_EQ(askedTitles.last(), "Add New Description");
  // New text is appended to the stored parameters after a semicolon, and nothing already there is
  // replaced.
  EXPECT_TRUE(parameters("inl").endsWith(";checked by QC"));
  EXPECT_TRUE(description().endsWith("checked by QC"));

  // Switches the hooks for this one click. The dataset must survive a cancelled removal, or the
  // next removal would prove nothing.
  dialog->hooks = answering(1); // Cancel
  click("Remove Selected Dataset");
  EXPECT_EQ(messages.last().title, "Deletion");
  EXPECT_EQ(messages.last().text, "This operation will delete selected dataset from database.\nDo you want to proceed?");
  EXPECT_EQ(listed(), (QStringList{"inl", "other"}));

  dialog->hooks = answering(0);
  click("Remove Selected Dataset");
  EXPECT_EQ(listed(), (QStringList{"other"}));
  HuxScopedDatabase db(cube);
  db.open(false);
  EXPECT_EQ(db.datasetNames(), (QStringList{"other"}));
  // The parameters are stored apart from the list of datasets and have to go with it.
  EXPECT_TRUE(db.parameters("inl").isEmpty());
}

TEST_F(DataManagement, RemovesAndRenamesSurfaceAttributes)
{
  addSurfaceDataset("surf", {60.0, 80.0});
  chooseCube();
  select("surf");

  // The list starts with TIME, AMP and ABSAMP. Removing AMP has to change the parameters and the
  // grids of both surfaces, s1 and s2, or the list would name an array that some grid lacks.
  attributes()->setCurrentText("AMP");
  click("Remove Current Attribute");
  EXPECT_EQ(getInfoValue(parameters("surf"), "ATTRIBUTES"), "/TIME/ABSAMP");
  EXPECT_FALSE(arrays("surf", "s1").contains("AMP"));
  EXPECT_FALSE(arrays("surf", "s2").contains("AMP"));
  EXPECT_EQ(attributes()->count(), 2);

  attributes()->setCurrentText("TIME");
  // A name already in use is refused. Neither the attribute list nor the grids may have changed by
  // then, since two arrays of one name could not be told apart.
  answers << "ABSAMP";
  click("Rename Current Attribute");
  EXPECT_EQ(askedTitles.last(), "New Attribute Name");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(lastMessage(), "Attribute ABSAMP already exists.");
  EXPECT_EQ(getInfoValue(parameters("surf"), "ATTRIBUTES"), "/TIME/ABSAMP");
  EXPECT_TRUE(arrays("surf", "s1").contains("TIME"));

  // Names the list cannot hold are refused with the message of every page that names an attribute.
  for (const char* name : {"a/b", "x;y", " T0"}) {
    messages.clear();
    attributes()->setCurrentText("TIME");
    answers << QString::fromUtf8(name);
    click("Rename Current Attribute");
    ASSERT_EQ(messages.size(), 1) << name;
    EXPECT_EQ(lastMessage(),
              QStringLiteral("The attribute name %1 holds a space at either end or one of / ; = :.").arg(name));
    EXPECT_EQ(getInfoValue(parameters("surf"), "ATTRIBUTES"), "/TIME/ABSAMP");
    EXPECT_TRUE(arrays("surf", "s1").contains("TIME"));
  }

  attributes()->setCurrentText("TIME");
  answers << "T0";
  click("Rename Current Attribute");
  // The renamed attribute moves to the end: /TIME/ABSAMP becomes /ABSAMP/T0.
  EXPECT_EQ(getInfoValue(parameters("surf"), "ATTRIBUTES"), "/ABSAMP/T0");
  EXPECT_TRUE(arrays("surf", "s2").contains("T0"));
  EXPECT_FALSE(arrays("surf", "s2").contains("TIME"));
}

TEST_F(DataManagement, ShrinksAfterConfirmation)
{
  addInlineDataset("inl", {1, 2, 3, 4, 5, 6});
  chooseCube();
  select("inl");
  // Removing the only dataset leaves unused space in the file. The size is taken after the
  // removal, so any drop comes from shrinking alone.
  click("Remove Selected Dataset");
  const qint64 before = QFileInfo(HuxDatabase::fileName(cube)).size();
  click("Shrink Current Database");
  EXPECT_EQ(messages.last().title, "Shrink");
  EXPECT_EQ(messages.last().text,
            "This operation will free all the unused space in the database.\n"
            "It will take some time. Normally 0.5 second per megabyte data!\n"
            "It is strongly recommended that this job should be done during the night time!\n"
            "Do you want to proceed?");
  EXPECT_EQ(messages.last().buttons, (QStringList{"Shrink", "Cancel"}));
  EXPECT_LT(QFileInfo(HuxDatabase::fileName(cube)).size(), before);
}

TEST_F(DataManagement, DeletesTheFileOnlyWhenNoConnectionIsLeft)
{
  addInlineDataset("inl", {1});
  chooseCube();
  const QString file = HuxDatabase::fileName(cube);

  HuxDatabase job(cube); // a connection nobody can close for us
  ASSERT_TRUE(job.open(false));
  click("Delete Current Database");
  EXPECT_TRUE(QFileInfo::exists(file));
  // Only the first line is compared; the cause of the failure follows after the line break.
  EXPECT_TRUE(lastMessage().startsWith("Current database cannot be deleted\n"));

  job.close();
  // What a crashed job leaves beside the file goes with it: a new file of
  // the same name must not replay an old log.
  for (const char* companion : {"-wal", "-shm"}) {
    // Written after the job has closed, so these files come from the test and not from a live
    // connection.
    QFile left(file + QLatin1String(companion));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("left by a crash");
  }
  messages.clear();
  click("Delete Current Database");
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
  EXPECT_FALSE(QFileInfo::exists(file + "-shm"));
  EXPECT_EQ(messages.size(), 1); // the confirmation only
  EXPECT_EQ(listed(), (QStringList{"inl"})); // the list is not refilled
}

TEST_F(DataManagement, SendsTheSlicesOfTheRangeToTheWorkspace)
{
  // The stored range runs from 1 to 6 but only three inlines hold data. The gaps add nothing, so
  // the sent set has 3 * 8 = 24 points, eight for each slice.
  addInlineDataset("inl", {1, 2, 4});
  chooseCube();
  select("inl");
  click("Send Data into Workspace");
  EXPECT_EQ(HostCommandLog::instance().commands(), (QStringList{"mhi inl"}));
  vtkDataSet* sent = KvWorkspace::instance().data("inl");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->GetNumberOfPoints(), 3 * 8);
}

TEST_F(DataManagement, SendingWithoutAPositiveStepEndsAtOnce)
{
  // The last argument sets the step of the range to 0. Walking the range with it would never
  // advance, so the run has to stop at once. An empty data set still reaches the workspace and the
  // host command is still sent.
  addInlineDataset("inl", {1, 2}, 1, 6, 0);
  chooseCube();
  select("inl");
  click("Send Data into Workspace");
  ASSERT_EQ(HostCommandLog::instance().commands(), (QStringList{"mhi inl"}));
  EXPECT_EQ(KvWorkspace::instance().data("inl")->GetNumberOfPoints(), 0);
}

TEST_F(DataManagement, CancelledSendReachesNoHost)
{
  addInlineDataset("inl", {1, 2, 3, 4, 5, 6});
  chooseCube();
  select("inl");
  // Queued before the click because the click does not return until the sending is over. The timer
  // fires when events are processed during the sending, when the progress dialog already exists
  // among the top-level widgets.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
        EXPECT_EQ(progress->windowTitle(), "Sending Data to Workspace...");
        progress->cancel();
      }
  });
  click("Send Data into Workspace");
  // Cancelling must stop the run before the host command is issued, so the host is not told of a
  // partly filled data set.
  EXPECT_TRUE(HostCommandLog::instance().commands().isEmpty());
}

} // namespace
