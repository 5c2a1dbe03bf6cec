// The volume attributes command's editor, driven as a user would.

#include "ProjectFixture.h"
#include "RotatedVolume.h"
#include "SurfaceCubes.h"

#include "CommandEditorSeismicVolumeAttributes.h"
#include "CommandSeismicVolumeAttributes.h"
#include "DBaseException.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

// Runs the volume attributes editor without real dialogs, on a small project with one cube that
// has both time dips and one that lacks the crossline dip. The editor is made from the fixture's
// command, and its hooks are replaced by lambdas that answer from the fixture's members and log
// what was asked. A test sets the answer, clicks or selects, and reads the fields, the log and the
// command. The command outlives the editors, so a later editor shows what an earlier one stored.
class VolumeEditor : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    folder = project().root().create_child(dbase_typename<SeismicFolder>(), QStringLiteral("Seismic"));
    // The sample values play no part in these tests; the same small volume serves as amplitude and
    // as dip.
    const auto volume = rotatedVolume(VolumeShape{4, 5, 20}, [](int i, int c, int s) { return i + c + s; });
    withDips = brickCubeFromVolume(folder, QStringLiteral("cube"), volume);
    brickCubeFromVolume(withDips, QStringLiteral("InlTimeDip"), volume);
    brickCubeFromVolume(withDips, QStringLiteral("CrlTimeDip"), volume);
    noDips = brickCubeFromVolume(folder, QStringLiteral("bare"), volume);
    brickCubeFromVolume(noDips, QStringLiteral("InlTimeDip"), volume);
  }

  // The editor is made without a parent, so the unique_ptr is its one owner. If the command makes
  // another kind, the result is null and callers must check it. The hooks are set after
  // construction, so a message raised by the constructor itself is not logged.
  std::unique_ptr<CommandEditorSeismicVolumeAttributes> editorOn(const DBaseRef<DBaseObject>& object)
  {
    std::unique_ptr<CommandEditorSeismicVolumeAttributes> editor(
        dynamic_cast<CommandEditorSeismicVolumeAttributes*>(command.createEditor(object, nullptr)));
    EXPECT_TRUE(editor) << "the command did not make its own editor";
    if (editor)
      answer(*editor);
    return editor;
  }
  void answer(CommandEditorSeismicVolumeAttributes& editor)
  {
    // The lambdas read the members when they are called, so a test can change hostChoice or
    // dataset after the editor was made.
    editor.hooks.message = [this](const HuxMessage& m) {
      messages << m.title + ": " + m.text;
      return 0;
    };
    editor.hooks.browseHost = [this](HuxDialogHooks::BrowseFilter, const QString&) { return hostChoice; };
    editor.hooks.chooseDataset = [this](const DBaseRef<DBaseObject>& object, int type, QString& name) {
      // The question is logged before the answer is looked at, so a cancelled choice leaves an
      // entry too. An empty dataset stands for cancelling.
      chosenOn << QStringLiteral("%1 %2").arg(object.name()).arg(type);
      name = dataset;
      return !dataset.isEmpty();
    };
  }
  template <class W>
  static W* field(QWidget& editor, const char* name)
  {
    // A missing widget fails the test by its name, but null is still returned, so the caller's
    // next use depends on the widget being there.
    W* w = editor.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
  }

  DBaseRef<DBaseObject> folder;
  DBaseRef<DBaseSeismicBrickCube> withDips, noDips;
  CommandSeismicVolumeAttributes command;
  QStringList messages, chosenOn;
  HuxHostChoice hostChoice;
  QString dataset;
};

} // namespace

TEST_F(VolumeEditor, CategoriesAttributesAndWhatTheyEnable)
{
  auto editor = editorOn(withDips);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->hasTimeDips());
  EXPECT_EQ(command.getITDRef().name(), QStringLiteral("InlTimeDip"));
  EXPECT_EQ(command.getCTDRef().name(), QStringLiteral("CrlTimeDip"));
  auto* category = field<QComboBox>(*editor, "category");
  auto* attribute = field<QComboBox>(*editor, "attribute");
  QLineEdit* seismic = field<QLineEdit>(*editor, "seismic");
  QLineEdit* inl = field<QLineEdit>(*editor, "inlTracklines");
  QLineEdit* output = field<QLineEdit>(*editor, "outputName");
  auto* window = field<QGroupBox>(*editor, "window");
  EXPECT_EQ(seismic->text(), project().name() + QStringLiteral("//Seismic/cube"));
  EXPECT_EQ(attribute->count(), 0); // nothing in the complex trace category

  // Changing the index runs the editor's handlers at once, so the attribute list, the proposed
  // output name and the enabled fields can be read straight after it.
  category->setCurrentIndex(1);
  EXPECT_EQ(attribute->currentText(), QStringLiteral("Dip Variance"));
  EXPECT_EQ(output->text(), QStringLiteral("DipVariance"));
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(seismic->isEnabled()); // dip variance reads only the dips
  EXPECT_FALSE(inl->isEnabled());

  category->setCurrentIndex(2);
  EXPECT_EQ(attribute->currentText(), QStringLiteral("Trackline Length"));
  EXPECT_EQ(output->text(), QStringLiteral("TracklineLength"));
  EXPECT_TRUE(seismic->isEnabled());
  EXPECT_TRUE(inl->isEnabled());

  category->setCurrentIndex(1);
  auto spins = editor->findChildren<QSpinBox*>();
  // The boxes come in the order X, Y, T. Three different values, 5, 7 and 9, show that none of
  // them lands in another's place.
  spins[0]->setValue(5);
  spins[1]->setValue(7);
  spins[2]->setValue(9);
  output->setText(QStringLiteral("MyDips"));
  EXPECT_TRUE(editor->updateCommand());
  EXPECT_EQ(command.getCategory(), 1);
  EXPECT_EQ(command.getAttributeName(), QStringLiteral("Dip Variance"));
  EXPECT_EQ(command.getOutputName(), QStringLiteral("MyDips"));
  EXPECT_EQ(command.getWindowSizeX(), 5);
  EXPECT_EQ(command.getWindowSizeY(), 7);
  EXPECT_EQ(command.getWindowSizeT(), 9);
  EXPECT_TRUE(messages.isEmpty());

  // A second editor shows what the command holds.
  auto again = editorOn(withDips);
  // No value is entered in this editor: the category, the attribute and the T size of 9 come from
  // the shared command.
  EXPECT_EQ(field<QComboBox>(*again, "category")->currentIndex(), 1);
  EXPECT_EQ(field<QComboBox>(*again, "attribute")->currentText(), QStringLiteral("Dip Variance"));
  EXPECT_EQ(again->findChildren<QSpinBox*>()[2]->value(), 9);
}

TEST_F(VolumeEditor, MissingTimeDipsAndChildrenOfTheWrongKind)
{
  auto editor = editorOn(noDips);
  ASSERT_TRUE(editor);
  EXPECT_FALSE(editor->hasTimeDips());
  field<QComboBox>(*editor, "category")->setCurrentIndex(1);
  EXPECT_EQ(field<QComboBox>(*editor, "attribute")->count(), 0);
  // The one missing dip is enough to leave the attribute list empty, and it is reported once,
  // although InlTimeDip is there.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("Seismic Volume Attributes: The Seismic Cube does not have an InlTimeDip and "
                                        "a CrlTimeDip attribute."));

  // A time dip that is no bricked cube.
  DBaseRef<DBaseObject> odd = folder.create_child(dbase_typename<SeismicFolder>(), QStringLiteral("odd"));
  // The name is right but the type is a folder, so the child is found and then refused while the
  // editor is being made.
  odd.create_child(dbase_typename<SeismicFolder>(), QStringLiteral("CrlTimeDip"));
  EXPECT_THROW(editorOn(odd), DBaseException);
}

TEST_F(VolumeEditor, CancelledAndWrongChoicesChangeNothing)
{
  auto editor = editorOn(withDips);
  ASSERT_TRUE(editor);
  // Under the structural category the seismic and trackline fields are disabled, so the trackline
  // category is chosen before the buttons are used.
  field<QComboBox>(*editor, "category")->setCurrentIndex(2);
  QList<QLineEdit*> edits = {field<QLineEdit>(*editor, "seismic"), field<QLineEdit>(*editor, "inlTracklines"),
                             field<QLineEdit>(*editor, "crlTracklines")};
  // The buttons come in the same order as the fields in edits: seismic, inline, crossline.
  QList<QPushButton*> buttons = editor->findChildren<QPushButton*>();
  const QString before = edits[0]->text();

  hostChoice = HuxHostChoice{}; // cancelled
  buttons[0]->click();
  EXPECT_EQ(edits[0]->text(), before);
  // The choice is confirmed but names a folder, so it gives a message and the old text stays.
  hostChoice = HuxHostChoice{true, project().name(), folder};
  buttons[0]->click();
  EXPECT_EQ(edits[0]->text(), before);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QStringLiteral("HUX Data Generation: You did not select a seismic dataset!\nSelection cancelled"));

  dataset.clear(); // cancelled
  buttons[1]->click();
  EXPECT_TRUE(edits[1]->text().isEmpty());
  dataset = QStringLiteral("crossline picks");
  buttons[2]->click();
  EXPECT_EQ(edits[2]->text(), QStringLiteral("crossline picks"));
  // The inline button asks with type 0 and the crossline button with 1, each on the cube shown at
  // that time.
  EXPECT_EQ(chosenOn, (QStringList{"cube 0", "cube 1"}));

  hostChoice = HuxHostChoice{true, project().name(), noDips};
  buttons[0]->click();
  EXPECT_EQ(edits[0]->text(), project().name() + QStringLiteral("//Seismic/bare"));
}
