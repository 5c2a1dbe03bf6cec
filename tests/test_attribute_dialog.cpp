// The attribute generation dialog driven as a user would, headless: the
// real Volve twt line imported through the host, tracked by the 2D tracker
// into its 2D tracking dataset, picked, a grid generated and stored, and
// both exports written through the dialog's buttons and read back.

#include "AttributeNameCases.h"
#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "HostInterp.h"
#include "HostSeismicCommands.h"
#include "HuxAttributeDlg.h"
#include "HuxAttributeGridSlice.h"
#include "HuxDatabase.h"
#include "HuxSeismicObject.h"
#include "HuxSlice.h"
#include "KvActorHandling.h"
#include "KvPropCollection.h"
#include "VolveTwtTracking.h"
#include "ProjectFixture.h"
#include "Projects.h"
#include "StaticWrapper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkImageData.h>
#include <vtkNew.h>

using namespace Kalvor;

namespace {

// Finds a child push button by its exact label. Where several buttons share a label, which picks
// among them, counted from 0 in the order findChildren lists them. Returns null when there are too
// few matches; the tests use the result unchecked, so the labels here have to follow the dialog's.
QPushButton* button(QWidget* dialog, const QString& text, int which = 0)
{
  // Counts only buttons with the wanted text, because && skips seen++ for the others. With which =
  // 1 the first match compares 0 == 1 and the second 1 == 1.
  int seen = 0;
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text && seen++ == which)
      return b;
  return nullptr;
}

} // namespace

TEST(AttributeDialog, VolveLineGenerateAndExport)
{
  const QString file = QStringLiteral(HUX_TEST_DATA_DIR "/volve10r12-full-twt-arb.sgy");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "no Volve twt line in " HUX_TEST_DATA_DIR;
  // Declared before the host and the dialog, so it is destroyed after them: the folder with the
  // project and the exports outlives its users.
  QTemporaryDir dir;
  HostInterp host{"test_attribute_dialog"};
  registerHostSeismicCommands(host.interp());
  QString result;
  ASSERT_TRUE(host.eval(QStringLiteral("project open {%1} -create").arg(dir.filePath("demo.db")), &result))
      << qPrintable(result);
  ASSERT_TRUE(host.eval(QStringLiteral("seismic import demo {%1} Volve -as line").arg(file), &result))
      << qPrintable(result);
  const DBaseRef<DBaseObject> lineRef = Projects::project(QStringLiteral("demo")).project().get_ref({"Seismic", "Volve"});
  ASSERT_FALSE(lineRef.null());

  // The line's 2D tracking dataset, tracked as the tracking job does.
  HuxLineInput in;
  // track also fills in; its seismic image later gives the dimensions that the grid and the
  // exported file are checked against.
  HuxSlice slice = VolveTwtTracking::track(in);
  // A fatal assertion inside track ends only track itself, so the test has to ask for failures
  // before it goes on.
  ASSERT_FALSE(HasFailure());
  {
    // The block ends the life of db before the dialog starts to work on the same line. The table
    // name must equal the text typed into tracking2D further down.
    HuxDatabase db{HuxSeismicObject(lineRef)};
    ASSERT_TRUE(db.open(false));
    db.createTrackingTable(QStringLiteral("twt 2D"));
    db.addSlice(QStringLiteral("twt 2D"), slice);
  }

  HuxAttributeDlg dialog;
  QStringList messages;
  // Stands in for the message box: records title and text, and returns the index of the chosen
  // answer.
  dialog.hooks.message = [&](const HuxMessage& m) {
    messages << m.title + ": " + m.text;
    return 0;
  };
  QString saveAs;
  // saveAs is captured by reference, so an export goes to whatever path was assigned just before
  // its button is pressed.
  dialog.saveFileName = [&](const QString&) { return saveAs; };
  auto* attribute = dialog.findChild<QComboBox*>("attribute");
  auto* value = dialog.findChild<QComboBox*>("value");
  ASSERT_TRUE(attribute && value);
  EXPECT_EQ(attribute->currentText(), "#Lines");
  EXPECT_EQ(value->count(), 1);

  // Nothing picked: the exports say what they need, nothing is written.
  saveAs = dir.filePath("nothing.s");
  // Two buttons read "Export": index 0 writes the seismic file, index 1 the tracklines. Emitting
  // pressed() runs the connected handler before the call returns, so the results can be checked on
  // the next line.
  button(&dialog, "Export", 0)->pressed();
  button(&dialog, "Export", 1)->pressed();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains("only implemented for 2D line and Seismic Cube")) << qPrintable(messages[0]);
  EXPECT_TRUE(messages[1].contains("only implemented for 2D line")) << qPrintable(messages[1]);
  EXPECT_FALSE(QFileInfo::exists(saveAs));
  // Emptied so that the later isEmpty checks speak only for the steps after this one.
  messages.clear();

  // A pick of the shown line in the 3D view.
  vtkNew<KvActorHandling> handling;
  // The pick callback is handed nothing but the actor, so the collection holding it, and through
  // setRef the line, must be reachable from this global pointer.
  StaticWrapper<KvActorHandling>::activeKvObject = handling.GetPointer();
  vtkNew<KvPropCollection> collection;
  vtkNew<vtkActor> actor;
  collection->addProp(actor);
  collection->setRef(lineRef);
  collection->setVisibility(1);
  handling->AddPropCollection(collection, nullptr);
  attributeDialogPickCallback(nullptr, nullptr, actor, nullptr);
  EXPECT_EQ(dialog.findChild<QLineEdit*>("reference")->text(), "demo : /Seismic/Volve");

  // Choosing an attribute refills the value box, here from one entry to six, so the value has to
  // be chosen after the attribute.
  attribute->setCurrentText("Average absolute amplitude");
  EXPECT_EQ(value->count(), 6);
  value->setCurrentText("Max[x]");
  dialog.findChild<QLineEdit*>("tracking2D")->setText("twt 2D");
  dialog.findChild<QSpinBox*>("nw")->setValue(5);
  dialog.findChild<QSpinBox*>("nh")->setValue(10);
  dialog.findChild<QCheckBox*>("skip")->setChecked(true);
  button(&dialog, "Suggest")->click();
  // The suggestion joins line name, attribute and value with underscores. Generate then uses this
  // text as the name of the new line.
  EXPECT_EQ(dialog.findChild<QLineEdit*>("output")->text(), "Volve_Average absolute amplitude_Max[x]");
  button(&dialog, "Generate")->pressed();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));

  int dims[3];
  in.seismic->GetDimensions(dims);
  // One column per 5 traces, the last one possibly partial: 101 traces give 100 / 5 + 1 = 21
  // columns, 100 traces give 99 / 5 + 1 = 20.
  const int nx = (dims[1] - 1) / 5 + 1;
  const DBaseRef<DBaseObject> output = Projects::project(QStringLiteral("demo"))
                                           .project()
                                           .get_ref({"Seismic", "Volve_Average absolute amplitude_Max[x]"});
  ASSERT_FALSE(output.null());
  // The stored section is laid out like the seismic, with rows on axis 0 and columns on axis 1,
  // which is why nx is compared with dimension 1 and ny with dimension 0.
  const vtkSmartPointer<vtkImageData> gridImage = DBaseRef<DBaseSeismicLine>(output)->section();
  ASSERT_TRUE(gridImage);
  EXPECT_EQ(gridImage->GetDimensions()[1], nx);
  {
    // The grid slice is read from the database of the input line, not from that of the output
    // line, so one Generate has stored results in two places.
    HuxDatabase db{HuxSeismicObject(lineRef)};
    ASSERT_TRUE(db.open(false));
    const std::unique_ptr<HuxAttributeGridSlice> grid =
        db.loadAttributeGridSlice(QStringLiteral("Average absolute amplitude"), 1);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->nx, nx);
    EXPECT_EQ(grid->ny, gridImage->GetDimensions()[0]);
    ASSERT_TRUE(grid->outline);
    // The outline has two points for each grid column.
    EXPECT_EQ(grid->outline->GetNumberOfPoints(), 2 * nx);
    double peak = 0;
    for (double v : grid->values)
      peak = std::max(peak, v);
    EXPECT_GT(peak, 0.0) << "a maximum of absolute amplitudes along real tracklines";
  }

  // An output name outside ASCII names the new line exactly.
  const QString wide = QString::fromUtf8("Volve 北海 Åmp 😀");
  dialog.findChild<QLineEdit*>("output")->setText(wide);
  button(&dialog, "Generate")->pressed();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  const DBaseRef<DBaseObject> wideOutput = Projects::project(QStringLiteral("demo")).project().get_ref({"Seismic", wide});
  ASSERT_FALSE(wideOutput.null());
  EXPECT_EQ(wideOutput.name(), wide);

  // Both exports of the picked line.
  saveAs = dir.filePath("volve.s");
  button(&dialog, "Export", 0)->pressed();
  QFile s(saveAs);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  // Three 4-byte integers, then 4 bytes per sample: 100 traces of 500 samples would make 12 +
  // 200000 bytes. The qint64 cast comes first so that the product is not formed in int.
  EXPECT_EQ(s.size(), 12 + qint64(dims[0]) * dims[1] * 4);
  const QByteArray header = s.read(12);
  // Copies the four bytes instead of casting the pointer, which need not be aligned for an
  // integer. The value is taken in the machine's own byte order.
  const auto int32At = [&](int at) {
    qint32 v;
    memcpy(&v, header.constData() + at, 4);
    return v;
  };
  EXPECT_EQ(int32At(0), dims[1]);
  EXPECT_EQ(int32At(4), 1);
  EXPECT_EQ(int32At(8), dims[0]);
  saveAs = dir.filePath("volve.trl");
  button(&dialog, "Export", 1)->pressed();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  QFile trl(saveAs);
  ASSERT_TRUE(trl.open(QIODevice::ReadOnly));
  const QStringList values = QString::fromLatin1(trl.readAll()).split('\n', Qt::SkipEmptyParts);
  int points = 0;
  for (const HuxHorizon& h : slice.horizons())
    points += h.size();
  // A trackline takes one line for its point count and three per point, so two tracklines of 2 and
  // 1 points give 2 + 3 * 3 = 11 lines.
  EXPECT_EQ(values.size(), slice.size() + 3 * points);
  ASSERT_FALSE(values.isEmpty());
  EXPECT_EQ(values[0].toInt(), slice.horizons().first().size());

  // Exported again over those files: asked first; Skip leaves each as it was, Replace writes it.
  const QString seismicFile = dir.filePath("volve.s");
  const QString tracklineFile = dir.filePath("volve.trl");
  // Both files get a short known content, so an untouched file and a rewritten one cannot be
  // mistaken for each other.
  for (const QString& path : {seismicFile, tracklineFile}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
  }
  // Uses EXPECT rather than ASSERT, since a fatal assertion cannot return from a lambda that
  // yields a value.
  const auto contentOf = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  // 1 answers Skip and 0 answers Replace. The hook captures it by reference, so the second round
  // changes the answer without a new hook.
  int answerIndex = 1;
  dialog.hooks.message = [&](const HuxMessage& m) {
    messages << m.title + ": " + m.text;
    return answerIndex;
  };
  saveAs = seismicFile;
  button(&dialog, "Export", 0)->pressed();
  saveAs = tracklineFile;
  button(&dialog, "Export", 1)->pressed();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_EQ(messages[0], "HUX Attribute Generation: The file volve.s exists already in " +
                             QFileInfo(seismicFile).absolutePath() + ".\nReplace it?");
  EXPECT_EQ(messages[1], "HUX Attribute Generation: The file volve.trl exists already in " +
                             QFileInfo(tracklineFile).absolutePath() + ".\nReplace it?");
  EXPECT_EQ(contentOf(seismicFile), "kept");
  EXPECT_EQ(contentOf(tracklineFile), "kept");
  answerIndex = 0;
  saveAs = seismicFile;
  button(&dialog, "Export", 0)->pressed();
  saveAs = tracklineFile;
  button(&dialog, "Export", 1)->pressed();
  // The list was not cleared after the two skipped exports, so the two replacing ones bring it to
  // four.
  EXPECT_EQ(messages.size(), 4);
  EXPECT_EQ(QFileInfo(seismicFile).size(), 12 + qint64(dims[0]) * dims[1] * 4);
  // The old content "kept" would convert to 0, so a match with a point count above 0 shows that
  // the file was rewritten.
  EXPECT_EQ(contentOf(tracklineFile).split('\n').value(0).toInt(), slice.horizons().first().size());
  // handling is local to this test, so the global pointer must not outlive it.
  StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
  Projects::closeAll();
}

// An output name holding a list separator, a blank at either end or too
// many characters is refused with the message every page that names an
// attribute gives, before any host object or dataset is made.
TEST(AttributeDialog, OutputNamesTheRuleRefusesMakeNothing)
{
  QTemporaryDir dir;
  DBase& project = Projects::create(dir.filePath("survey.db")).project();
  const DBaseRef<DBaseObject> cube =
      DBaseSeismicCube::createFromVolume(project.root(), "cube", namedSamplesVolume(1, 4, 1, 1, 5, 1, 20));
  // The table of names as the rule answers them (the reserved names of
  // surface grids do not concern a host line), and an empty field.
  std::vector<AttributeNameCase> cases;
  for (const AttributeNameCase& c : attributeNameCases())
    if (!c.refusal.isEmpty() && !c.refusal.startsWith(QStringLiteral("The name ")))
      cases.push_back(c);
  cases.push_back({"", "Please give the attribute a name."});
  // Guards the filter above: were the table to change, the loop could otherwise pass with few
  // cases or none. A newly added refused name needs this count raised.
  ASSERT_EQ(cases.size(), 9u);
  HuxAttributeDlg dialog;
  QStringList messages;
  dialog.hooks.message = [&](const HuxMessage& m) {
    messages << m.title + ": " + m.text;
    return 0;
  };
  // Typed instead of picked, so this test needs no 3D view.
  dialog.findChild<QLineEdit*>("reference")->setText("survey : /cube");
  for (const auto& c : cases) {
    messages.clear();
    dialog.findChild<QLineEdit*>("output")->setText(c.name);
    button(&dialog, "Generate")->pressed();
    // Joining the messages also checks their number, as a second message would add a line to the
    // text.
    EXPECT_EQ(messages.join("\n").toStdString(), ("HUX Attribute Generation: " + c.refusal).toStdString());
    // A name with a slash could be taken as a path, so its parts are looked up one by one: "a/b"
    // would check "a" and "b". Empty parts are passed over.
    for (const QString& part : c.name.split(QLatin1Char('/')))
      EXPECT_FALSE(!part.isEmpty() && project.object_exists({part})) << c.name.toStdString();
  }
  HuxDatabase db{HuxSeismicObject(cube)};
  // A database that does not open is accepted as well, as then no dataset was made. "#Lines" is
  // the attribute the dialog starts with, and this test never changes it.
  if (db.open(false))
    EXPECT_FALSE(db.datasetNames().contains(QStringLiteral("#Lines")));
  Projects::closeAll();
}
