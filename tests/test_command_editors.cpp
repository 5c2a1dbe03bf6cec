// The extrema, horizons and surface attributes commands' editors, driven as a
// user would.

#include "AttributeNameCases.h"
#include "CommandBinding.h"
#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"

#include "CommandEditorSeismicExtrema.h"
#include "CommandEditorSeismicHorizons.h"
#include "CommandEditorSeismicSurfaceAttributes.h"
#include "CommandSeismicExtrema.h"
#include "CommandSeismicHorizons.h"
#include "CommandSeismicSurfaceAttributes.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxAttributeNames.h"
#include "HuxDatasetParameters.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkStructuredPoints.h>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

// Gives each test a project with one folder and one cube, and editors whose dialogs are replaced
// by hooks. A test sets hostChoice or dataset as the answer, clicks a button, and then reads the
// fields, the command and the logs in messages, prompts and chosenOn. The logs grow through a
// test, so one that counts entries after earlier steps has to clear them or allow for the old
// ones.
class CommandEditors : public ProjectFixture {
protected:
  void SetUp() override
  {
    // The base goes first: the folder below is created in the project it sets up.
    ProjectFixture::SetUp();
    folder = project().root().create_child(dbase_typename<SeismicFolder>(), QStringLiteral("Seismic"));
    // Unequal line counts and steps other than one, on a rotated survey.
    const auto volume = rotatedVolume(VolumeShape{4, 5, 20}, [](int i, int c, int s) { return i - c + s; });
    // Four inlines, five crosslines and twenty samples. The value i - c + s changes along each
    // axis, so a shift along one of them changes the data.
    cube = brickCubeFromVolume(folder, QStringLiteral("cube"), volume);
  }

  // Makes the command's own editor and answers its questions from the fixture.
  template <class Editor, class Command>
  std::unique_ptr<Editor> editorFor(Command& command)
  {
    // createEditor returns a general type; the cast yields null when the command made some other
    // editor. The failure is reported here, and the null is returned for the caller's ASSERT to
    // stop the test, since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Editor> editor(dynamic_cast<Editor*>(command.createEditor(cube, nullptr)));
    EXPECT_TRUE(editor) << "the command did not make its own editor";
    if (!editor)
      return editor;
    // The hooks capture the fixture, so the editor must not outlive it; the tests keep theirs in
    // local variables. A message is logged as "title: text" and answered with 0 without opening a
    // box.
    editor->hooks.message = [this](const HuxMessage& m) {
      messages << m.title + ": " + m.text;
      return 0;
    };
    // The prompt is logged before the answer is given, so a cancelled choice leaves an entry too.
    editor->hooks.browseHost = [this](HuxDialogHooks::BrowseFilter filter, const QString& prompt) {
      prompts << QStringLiteral("%1 %2").arg(filter == HuxDialogHooks::Folders ? "folders" : "seismics", prompt);
      return hostChoice;
    };
    // An empty dataset plays the user's cancel: name is emptied and false is returned, and the
    // editor has to go by the result. The call is logged either way.
    editor->hooks.chooseDataset = [this](const DBaseRef<DBaseObject>& object, int type, QString& name) {
      chosenOn << QStringLiteral("%1 %2").arg(object.name()).arg(type);
      name = dataset;
      return !dataset.isEmpty();
    };
    return editor;
  }
  template <class W>
  static W* field(QWidget& editor, const char* name)
  {
    // Widgets are found by type and object name, so renaming one in an editor breaks these tests.
    W* w = editor.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }

  DBaseRef<DBaseObject> folder;
  DBaseRef<DBaseSeismicBrickCube> cube;
  QStringList messages, prompts, chosenOn;
  // The answer browseHost gives until a test changes it. A default one means cancelled; a real
  // choice holds true, the project's name and the chosen object.
  HuxHostChoice hostChoice;
  QString dataset;
};

} // namespace

TEST_F(CommandEditors, ExtremaFieldsAndReferences)
{
  CommandSeismicExtrema command;
  // Filled before the editor is made, so that the empty field after construction and the full one
  // after update_gui_from_object can be told apart.
  command.setResultDir(QStringLiteral("demo/Old"));
  command.setResultName(QStringLiteral("maxima"));
  auto editor = editorFor<CommandEditorSeismicExtrema>(command);
  ASSERT_TRUE(editor);
  QLineEdit* dir = field<QLineEdit>(*editor, "resultDir");
  QLineEdit* name = field<QLineEdit>(*editor, "resultName");
  QLineEdit* geoTime = field<QLineEdit>(*editor, "geoTime");
  EXPECT_TRUE(dir->text().isEmpty()) << "the constructor does not read the command";
  editor->update_gui_from_object();
  EXPECT_EQ(dir->text(), QStringLiteral("demo/Old"));
  EXPECT_EQ(name->text(), QStringLiteral("maxima"));

  // Cancelled and nameless choices change nothing.
  for (const HuxHostChoice& nothing : {HuxHostChoice{}, HuxHostChoice{true, QString(), folder}}) {
    // The second choice is accepted and carries a folder, but its project name is empty; the
    // editor must treat it like a cancel.
    hostChoice = nothing;
    field<QPushButton>(*editor, "resultDirBrowse")->click();
    field<QPushButton>(*editor, "geoTimeBrowse")->click();
  }
  EXPECT_EQ(dir->text(), QStringLiteral("demo/Old"));
  EXPECT_TRUE(geoTime->text().isEmpty());
  EXPECT_TRUE(command.resultFolderRef_.null());
  EXPECT_TRUE(command.geoTimeRef_.null());

  hostChoice = HuxHostChoice{true, project().name(), folder};
  field<QPushButton>(*editor, "resultDirBrowse")->click();
  // The hook returns whatever hostChoice holds at the click, so the answer is swapped between the
  // two buttons.
  hostChoice = HuxHostChoice{true, project().name(), cube};
  field<QPushButton>(*editor, "geoTimeBrowse")->click();
  EXPECT_EQ(dir->text(), project().name() + QStringLiteral("/Seismic"));
  EXPECT_EQ(geoTime->text(), project().name() + QStringLiteral("/Seismic/cube"));
  // The references are in the command right after the clicks, before updateCommand is called.
  EXPECT_EQ(command.resultFolderRef_, folder);
  EXPECT_EQ(command.geoTimeRef_, DBaseRef<DBaseObject>(cube));
  EXPECT_EQ(prompts.last(), QStringLiteral("seismics Select GeoTime:"));
  EXPECT_TRUE(prompts.contains(QStringLiteral("folders Select Result Folder")));

  name->setText(QStringLiteral("peaks"));
  // The typed result name is checked in the command after this call, which must also succeed
  // without a message.
  EXPECT_TRUE(editor->updateCommand());
  EXPECT_EQ(command.getResultDir(), project().name() + QStringLiteral("/Seismic"));
  EXPECT_EQ(command.getResultName(), QStringLiteral("peaks"));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CommandEditors, HorizonsWritesItsOwnCommandsFolder)
{
  CommandSeismicHorizons command;
  command.setResultDir(QStringLiteral("demo/Horizons"));
  auto editor = editorFor<CommandEditorSeismicHorizons>(command);
  ASSERT_TRUE(editor);
  QLineEdit* dir = field<QLineEdit>(*editor, "resultDir");
  editor->update_gui_from_object();
  EXPECT_EQ(dir->text(), QStringLiteral("demo/Horizons"));

  hostChoice = HuxHostChoice{};
  field<QPushButton>(*editor, "resultDirBrowse")->click();
  EXPECT_EQ(dir->text(), QStringLiteral("demo/Horizons"));
  EXPECT_TRUE(command.resultFolderRef_.null());

  hostChoice = HuxHostChoice{true, project().name(), folder};
  // As in the extrema editor, the click alone sets the reference; the folder's text is checked in
  // the command after updateCommand.
  field<QPushButton>(*editor, "resultDirBrowse")->click();
  EXPECT_EQ(command.resultFolderRef_, folder);
  EXPECT_TRUE(editor->updateCommand());
  EXPECT_EQ(command.getResultDir(), project().name() + QStringLiteral("/Seismic"));
}

TEST_F(CommandEditors, SurfaceAttributeTypesPagesAndNames)
{
  CommandSeismicSurfaceAttributes command;
  auto editor = editorFor<CommandEditorSeismicSurfaceAttributes>(command);
  ASSERT_TRUE(editor);
  auto* type = field<QComboBox>(*editor, "attributeType");
  auto* pages = field<QStackedWidget>(*editor, "pages");
  QLineEdit* name = field<QLineEdit>(*editor, "attributeName");
  EXPECT_EQ(pages->currentIndex(), 0);
  // A new editor has no name although its first page is showing: the default name comes with a
  // pick of the type, not with construction.
  EXPECT_TRUE(name->text().isEmpty());

  struct Case {
    int type;
    // Not the same number as the type: types 1 and 2 share page 1, so type 3 is on page 2 and type
    // 4 on page 3.
    int page;
    const char* name;
  };
  // Picked out of order so that every pick changes the index.
  for (const Case& c : {Case{2, 1, "Facies"}, Case{3, 2, "AmplitudeAnomaly"}, Case{1, 1, "RMS"},
                        Case{4, 3, "Userdefined"}, Case{0, 0, "Amplitude"}}) {
    type->setCurrentIndex(c.type);
    EXPECT_EQ(pages->currentIndex(), c.page) << c.name;
    EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
  }
  EXPECT_TRUE(messages.isEmpty());

  struct Typed {
    const char* text;
    bool refused;
  };
  // The reserved names are matched by case: TIME and ABSAMP are refused, Time and absamp are
  // taken.
  for (const Typed& t : {Typed{"TIME", true}, Typed{"AMP", true}, Typed{"ABSAMP", true}, Typed{"my attr", true},
                         Typed{"Time", false}, Typed{"absamp", false}, Typed{"Sweetness", false}}) {
    messages.clear();
    // The check runs on the text change itself. Refusing clears the field, which is another
    // change, yet one message is expected: the empty text must not be refused in turn.
    name->setText(QString::fromLatin1(t.text));
    EXPECT_EQ(name->text().isEmpty(), t.refused) << t.text;
    EXPECT_EQ(messages.size(), t.refused ? 1 : 0) << t.text;
  }
  // The list separators of the dataset's parameters, with the message every page gives.
  for (const char* typed : {"a/b", "x;y", "k=v", "t:1", "北海/1"}) {
    messages.clear();
    // Read as UTF-8, unlike the names above, because one of these is not Latin-1 and the message
    // must repeat it exactly.
    name->setText(QString::fromUtf8(typed));
    EXPECT_TRUE(name->text().isEmpty()) << typed;
    EXPECT_EQ(messages, QStringList{QStringLiteral("Seismic Surface Attributes: The attribute name %1 holds a space at "
                                                   "either end or one of / ; = :.")
                                        .arg(QString::fromUtf8(typed))})
        << typed;
  }
  messages.clear();
  name->setText(QStringLiteral("TIME"));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("Seismic Surface Attributes: Whitespace is not allowed. TIME, AMP, ABSAMP "
                                        "are system reserved names."));
}

TEST_F(CommandEditors, SurfaceAttributeFieldsToTheCommandAndBack)
{
  // What is typed and the number it should become: "ten" and an empty field both give 0, "-4"
  // keeps its sign and "1e1" is read as 10.
  struct Case {
    const char* top;
    const char* bottom;
    float above;
    float below;
  };
  for (const Case& c :
       {Case{"12.5", "40", 12.5f, 40.0f}, Case{"ten", "", 0.0f, 0.0f}, Case{"-4", "1e1", -4.0f, 10.0f}}) {
    CommandSeismicSurfaceAttributes command;
    auto editor = editorFor<CommandEditorSeismicSurfaceAttributes>(command);
    ASSERT_TRUE(editor);
    // The type is picked before the name is typed, because a pick writes its default name into the
    // field and would replace "Positive".
    field<QComboBox>(*editor, "attributeType")->setCurrentIndex(4);
    field<QLineEdit>(*editor, "top")->setText(QString::fromLatin1(c.top));
    field<QLineEdit>(*editor, "bottom")->setText(QString::fromLatin1(c.bottom));
    field<QLineEdit>(*editor, "seismic")->setText(QStringLiteral("demo : /Seismic/cube"));
    field<QLineEdit>(*editor, "surface")->setText(QStringLiteral("horizons"));
    field<QLineEdit>(*editor, "function")->setText(QStringLiteral("if(AMP>0, AMP, 0)"));
    field<QLineEdit>(*editor, "attributeName")->setText(QStringLiteral("Positive"));
    EXPECT_TRUE(editor->updateCommand());
    EXPECT_EQ(command.getAttributeType(), 4);
    EXPECT_FLOAT_EQ(command.getTimeAbove(), c.above) << c.top;
    EXPECT_FLOAT_EQ(command.getTimeBelow(), c.below) << c.bottom;
    EXPECT_EQ(command.getSurfaceSeismic(), QStringLiteral("demo : /Seismic/cube"));
    EXPECT_EQ(command.getSurfaceDataset(), QStringLiteral("horizons"));
    EXPECT_EQ(command.getUserFunction(), QStringLiteral("if(AMP>0, AMP, 0)"));
    EXPECT_EQ(command.getAttributeName(), QStringLiteral("Positive"));

    // A second editor shows what the command holds, but keeps its own name.
    auto again = editorFor<CommandEditorSeismicSurfaceAttributes>(command);
    ASSERT_TRUE(again);
    again->update_gui_from_object();
    EXPECT_EQ(field<QStackedWidget>(*again, "pages")->currentIndex(), 3);
    // The fields show the parsed number, not the text once typed: "1e1" comes back as "10" and
    // "ten" as "0".
    EXPECT_EQ(field<QLineEdit>(*again, "top")->text(), QString::number(c.above, 'g', 6));
    EXPECT_EQ(field<QLineEdit>(*again, "bottom")->text(), QString::number(c.below, 'g', 6));
    EXPECT_EQ(field<QLineEdit>(*again, "seismic")->text(), QStringLiteral("demo : /Seismic/cube"));
    EXPECT_EQ(field<QLineEdit>(*again, "surface")->text(), QStringLiteral("horizons"));
    EXPECT_EQ(field<QLineEdit>(*again, "function")->text(), QStringLiteral("if(AMP>0, AMP, 0)"));
  }
}

TEST_F(CommandEditors, SurfaceAttributeChoicesOfCubeAndDataset)
{
  CommandSeismicSurfaceAttributes command;
  auto editor = editorFor<CommandEditorSeismicSurfaceAttributes>(command);
  ASSERT_TRUE(editor);
  QLineEdit* seismic = field<QLineEdit>(*editor, "seismic");
  QLineEdit* surface = field<QLineEdit>(*editor, "surface");
  auto* seismicBrowse = field<QPushButton>(*editor, "seismicBrowse");
  auto* surfaceBrowse = field<QPushButton>(*editor, "surfaceBrowse");

  // No cube yet: the dataset chooser is not offered.
  dataset = QStringLiteral("horizons");
  surfaceBrowse->click();
  EXPECT_TRUE(chosenOn.isEmpty());
  EXPECT_TRUE(surface->text().isEmpty());

  hostChoice = HuxHostChoice{};
  seismicBrowse->click();
  EXPECT_TRUE(seismic->text().isEmpty());
  // An accepted choice of the wrong kind: a folder is no cube, so the field stays empty and a
  // message says why. The cancel before it gave none, which is why one message is expected.
  hostChoice = HuxHostChoice{true, project().name(), folder};
  seismicBrowse->click();
  EXPECT_TRUE(seismic->text().isEmpty());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0],
            QStringLiteral("Seismic Surface Attributes: You did not select a seismic cube!\nSelection cancelled"));

  hostChoice = HuxHostChoice{true, project().name(), cube};
  seismicBrowse->click();
  // This field puts " : " between the project and the path, unlike the folder fields of the other
  // editors, which join them directly.
  EXPECT_EQ(seismic->text(), project().name() + QStringLiteral(" : /Seismic/cube"));

  dataset.clear(); // cancelled
  surfaceBrowse->click();
  EXPECT_TRUE(surface->text().isEmpty());
  dataset = QStringLiteral("horizons");
  surfaceBrowse->click();
  EXPECT_EQ(surface->text(), QStringLiteral("horizons"));
  // Two entries for three clicks: the click without a cube did not reach the chooser, the
  // cancelled and the accepted one did. The message count below shows that cancelling is silent.
  EXPECT_EQ(chosenOn, (QStringList{"cube 5", "cube 5"}));
  EXPECT_EQ(messages.size(), 1);
}

// The table of names through the surface attributes command as a user runs
// it: typed into its editor (which clears names with spaces or separators
// at once and refuses the rest on OK with the rule's message), then run on
// the cube. Taken names are stored exactly, with the statistics of their
// arrays, and every array equals the one of an ASCII name.
TEST_F(CommandEditors, SurfaceAttributeNamesAreStoredExactlyOrRefusedInTheEditor)
{
  const BoundCommands bound;
  const QString table = QStringLiteral("horizons");
  {
    // The block ends this database's scope before the commands run on the same cube.
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(table);
    db.setParameters(table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;"));
    HuxSurface s;
    s.setName("top");
    s.deltaInline = s.deltaCrossline = 1;
    for (int il = 1; il <= 4; ++il)
      for (int xl = 1; xl <= 5; ++xl)
        s.appendPoint(HuxPoint(il, xl, 20.0 + 3 * il + 2 * xl));
    db.saveSurface(table, s, nullptr, false, -1);
  }
  const QString whitespace =
      QStringLiteral("Seismic Surface Attributes: Whitespace is not allowed. TIME, AMP, ABSAMP are system reserved names.");
  // The expected ATTRIBUTES value. The cases share one table, so each stored name is appended to
  // those before it, in the order of the runs.
  QString listed = QStringLiteral("/TIME/AMP/ABSAMP");
  int stored = 0;
  for (const AttributeNameCase& c : attributeNameCases()) {
    SCOPED_TRACE(c.name.toStdString());
    CommandSeismicSurfaceAttributes command;
    auto editor = editorFor<CommandEditorSeismicSurfaceAttributes>(command);
    ASSERT_TRUE(editor);
    field<QComboBox>(*editor, "attributeType")->setCurrentIndex(1);
    field<QLineEdit>(*editor, "seismic")->setText(QStringLiteral("survey : ") + cube.path_as_string());
    field<QLineEdit>(*editor, "surface")->setText(table);
    field<QLineEdit>(*editor, "top")->setText("8");
    field<QLineEdit>(*editor, "bottom")->setText("8");
    messages.clear();
    QLineEdit* name = field<QLineEdit>(*editor, "attributeName");
    name->setText(c.name);
    // These names are refused while typing. One with both a space and a separator is expected to
    // give the whitespace message alone.
    const bool separator = c.name.contains('/') || c.name.contains(';') || c.name.contains('=') || c.name.contains(':');
    if (c.name.contains(' ') || separator) {
      EXPECT_TRUE(name->text().isEmpty());
      EXPECT_EQ(messages, QStringList{c.name.contains(' ') ? whitespace
                                                           : QStringLiteral("Seismic Surface Attributes: ") + c.refusal});
      continue;
    }
    EXPECT_EQ(name->text(), c.name);
    // This call is the step under test as well as the check: it must fail for a name that passed
    // the typing check but breaks the rule.
    EXPECT_EQ(editor->updateCommand(), c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(messages, QStringList{QStringLiteral("Seismic Surface Attributes: ") + c.refusal});
      continue;
    }
    EXPECT_TRUE(messages.isEmpty());
    // Stops the test here, because execute would otherwise store an array under a wrong name and
    // upset the cases after it.
    ASSERT_EQ(command.getAttributeName(), c.name);
    command.execute(cube);
    listed += QLatin1Char('/') + c.name;
    ++stored;

    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    EXPECT_EQ(getInfoValue(db.parameters(table), "ATTRIBUTES").toStdString(), listed.toStdString());
    vtkSmartPointer<vtkStructuredPoints> grid = db.loadSurfaceVtkData(table, "top");
    ASSERT_TRUE(grid);
    // The newest attribute is the last array of the grid; its name is turned back into text and
    // must match what was typed.
    EXPECT_EQ(huxArrayNameText(grid->GetPointData()->GetArrayName(grid->GetPointData()->GetNumberOfArrays() - 1)),
              c.name);
    // All cases use the same type, window and surface, so their values must agree with those of
    // Rms2. That array has to be in the table by the first comparison, so the order of the cases
    // matters.
    expectSameValuesAndStatistics(grid->GetPointData()->GetArray(c.name.toUtf8().constData()),
                                  grid->GetPointData()->GetArray("Rms2"),
                                  db.select(table, quotedStatisticsColumns(c.name), "SURFACE='top'"), 5);
  }
  // Keeps the loop from passing with too many names refused; a change to the shared list of cases
  // may need a new count here.
  EXPECT_EQ(stored, 7);
}
