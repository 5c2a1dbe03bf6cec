// The trackline attributes and the trackline filter driven as a user would on
// the real F3 line: tracked by the tracking job, attributes generated, short
// tracklines filtered out of the view with the Length Min slider, the filter
// saved and reloaded, the filtered tracking stored and opened in "From
// List"; a screenshot of the filtered tracklines over the whole set.
//
// File read (HUX_TEST_DATA_DIR): f3d178Sub2.dat, a real F3 section, raw
// big-endian float32, 951 traces of 242 samples; taken as 4 ms, its traces
// 25 m apart along a line turned 20 degrees.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicLine.h"
#include "HostInterp.h"
#include "HuxAttributeSlider.h"
#include "KilledJob.h"
#include "HuxDataBrowser.h"
#include "HuxDatabase.h"
#include "HuxDisplay.h"
#include "HuxFilterTracklines.h"
#include "DBaseSeismicCube.h"
#include "HuxGenerateTracklinesAttributes.h"
#include "HuxTrackingDisplayDlg.h"
#include "HuxTracklineAttributes.h"
#include "Kv3DView.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "LineTrackerFixtures.h"
#include "ProjectInputConnector.h"
#include "StaticWrapper.h"
#include "TrackingJobFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkIdList.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkStringArray.h>

#include <cmath>

using namespace Kalvor;

namespace {

// The suite tracks one line into the dataset "LINE" for each test, then drives the attribute and
// filter dialogs through their buttons, sliders and hooks and reads the results back from the
// project database. Dialog questions are answered through two shared members: `dataset` is the
// name handed to a dataset chooser, and `messages` gathers the texts shown. The filter works on
// cell attributes, so generate() has to run before a filter dialog loads "LINE". The workspace is
// a singleton shared between tests, so TearDown empties it.
const std::string DataDir = HUX_TEST_DATA_DIR;

// The angle is in radians: 0.35 is about 20 degrees. Trace k lies 25 * k metres from the first, so
// trace 950 is 23750 m away. The crossline range is inclusive, so 1 to 951 must match the 951
// entries of live, x and y.
SeismicVolumeData f3Volume(double angle)
{
  const std::vector<float> v = LineTrackerFixtures::readBigEndianFloats(DataDir + "/f3d178Sub2.dat");
  SeismicVolumeData d;
  d.crosslineRange[0] = 1;
  d.crosslineRange[1] = 951;
  d.nSamples = 242;
  d.sampleInterval = 4.0;
  d.samples = v;
  d.live.assign(951, 1);
  for (int k = 0; k < 951; ++k) {
    d.x.push_back(605000.0 + 25.0 * k * std::cos(angle));
    d.y.push_back(6075000.0 + 25.0 * k * std::sin(angle));
  }
  return d;
}

class TracklineFilter : public TrackingJobFixture {
protected:
  // One interpreter serves the whole suite; it is made before the first test and released after
  // the last.
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_trackline_filter"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    // A skip here leaves SetUp before the base class is set up. GoogleTest still calls TearDown,
    // which then meets a null view and a null line.
    if (!QFileInfo::exists(QString::fromStdString(DataDir + "/f3d178Sub2.dat")))
      GTEST_SKIP() << "no F3 section in " << DataDir;
    TrackingJobFixture::SetUp();
    view = std::make_unique<Kv3DView>();
    view->resize(1000, 600);
    view->show();
    // The first test renders into this view and counts pixels of the saved image, so the window
    // has to be on screen before going on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    line = DBaseSeismicLine::createFromVolume(project().root(), "F3", f3Volume(0.35));
    HuxTrackingJob job(nullptr, nullptr);
    job.setMonitor(&monitor);
    job.seismicReference = reference(line);
    job.snapMode = 3;
    job.line2DDataset = "LINE";
    job.useNewLineTracker = true;
    // The dip image is given the same 951 traces by 242 samples as the line.
    job.dipGuide = flatDipImage(line, 951, 242);
    job.run();
    // Installs the standard answers on a dialog's hooks. The lambdas hold only `this`, so they
    // read `dataset` when the dialog asks: a test may change it after the hooks are installed, but
    // must do so before the click.
    answers = [this](HuxDialogHooks& hooks) {
      hooks.message = [this](const HuxMessage& m) {
        messages << m.title + ": " + m.text;
        // The return value is the index of the pressed button, here the first one.
        return 0;
      };
      hooks.chooseDataset = [this](const DBaseRef<DBaseObject>&, int type, QString& name) {
        EXPECT_EQ(type, 6);
        name = dataset;
        // An empty `dataset` acts as a chooser closed without a choice.
        return !dataset.isEmpty();
      };
    };
  }
  void TearDown() override
  {
    // Without this, "EndPoints" or "2DSeismicTracking" from an earlier test would satisfy a later
    // contains() check.
    KvWorkspace::instance().clear();
    // This pointer is static too, and would otherwise keep its value into the next test.
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    view.reset();
    TrackingJobFixture::TearDown();
  }

  // Reads a dataset through a newly opened database at each call, so the tests compare what was
  // stored, not what a dialog holds in memory. The record is looked up by the object's own name.
  vtkSmartPointer<vtkPolyData> stored(const DBaseRef<DBaseObject>& object, const QString& table)
  {
    HuxDatabase db;
    db.setObject(HuxSeismicObject(object));
    db.open(false);
    return db.loadVtkData(table, object.name(), "SLICE_ID");
  }

  // Computes the attributes with the dialog and writes them back into "LINE" itself. An ASSERT
  // that fails here leaves only this helper; the calling test goes on.
  void generate()
  {
    HuxGenerateTracklinesAttributes dialog;
    answers(dialog.hooks);
    dialog.chooser()->choose(line);
    // Has to be set before the click, since the browse button asks the chooseDataset hook for the
    // name.
    dataset = "LINE";
    dialog.browseButton()->click();
    ASSERT_EQ(dialog.trackingField()->text(), "LINE");
    dialog.spinBox(0)->setValue(60); // minSizeEndpointLine
    dialog.spinBox(1)->setValue(60); // minSizeIntersectedLine
    dialog.generateButton()->click();
    EXPECT_TRUE(dialog.lastRunStored) << messages.join('\n').toStdString();
  }

  // The names are joined in array order, so comparing the result checks the order of the
  // attributes as well as their names.
  static QString attributesOf(vtkPolyData* poly)
  {
    QStringList names;
    for (int i = 0; i < poly->GetCellData()->GetNumberOfArrays(); ++i)
      names << poly->GetCellData()->GetArrayName(i);
    return names.join(',');
  }

  inline static std::unique_ptr<HostInterp> s_interp;
  std::unique_ptr<Kv3DView> view;
  DBaseRef<DBaseSeismicLine> line;
  std::function<void(HuxDialogHooks&)> answers;
  QString dataset;
  QStringList messages;
};

// One filter dialog is carried through all the steps, and each step starts from the state the one
// before left. A step that changes the filter for its own purpose puts it back, because
// `beforeSave` is compared again much later.
TEST_F(TracklineFilter, TrackGenerateFilterSaveReloadStoreAndShow)
{
  generate();
  const vtkSmartPointer<vtkPolyData> withFields = stored(line, "LINE");
  ASSERT_TRUE(withFields);
  EXPECT_EQ(attributesOf(withFields), tracklineAttributeNames().join(','));
  // A string array is not a vtkDataArray, so GetArray() would give null here; GetAbstractArray()
  // finds it.
  auto* texts = vtkStringArray::SafeDownCast(withFields->GetFieldData()->GetAbstractArray("CellFieldDescriptions"));
  ASSERT_TRUE(texts);
  EXPECT_EQ(texts->GetNumberOfValues(), 18);
  EXPECT_EQ(texts->GetValue(0), "Length of trackline [#samples]");
  ASSERT_TRUE(KvWorkspace::instance().contains("EndPoints"));
  ASSERT_TRUE(KvWorkspace::instance().contains("LineMidpoints"));
  EXPECT_GT(KvWorkspace::instance().data("LineMidpoints")->GetNumberOfPoints(), 0);
  double onlapSum = 0.0;
  vtkDataArray* onlap = withFields->GetCellData()->GetArray("H.Onlap");
  for (vtkIdType c = 0; c < onlap->GetNumberOfTuples(); ++c)
    onlapSum += onlap->GetTuple1(c);
  std::cout << "F3: " << withFields->GetNumberOfCells() << " tracklines, onlap sum " << onlapSum << "\n";
  EXPECT_GT(onlapSum, 0.0) << "the real section has terminations";

  HuxFilterTracklines filter;
  answers(filter.hooks);
  filter.show();
  filter.chooser()->choose(line);
  dataset = "LINE";
  filter.button("...")->click();
  ASSERT_EQ(filter.attributeNames(), tracklineAttributeNames());
  // The count before any slider is moved; an untouched filter lets every trackline through.
  const long long all = filter.loaded()->GetNumberOfCells();
  EXPECT_EQ(filter.passedLines(), all);

  // The Length Min slider to a quarter of the range, released as by the mouse.
  HuxAttributeSlider* minLength = filter.minSlider("1.Length");
  // Pressing, moving and releasing gives the dialog the same signals as a mouse drag. Slider
  // positions run from 0 to 20000, so 5000 is a quarter of the way.
  minLength->setSliderDown(true);
  minLength->setValue(5000);
  minLength->setSliderDown(false);
  const double threshold = filter.minField("1.Length")->text().toDouble();
  // The dialog fits a 1280 x 800 screen and shows its numbers whole.
  QApplication::processEvents();
  EXPECT_LE(filter.frameGeometry().width(), 1280);
  EXPECT_LE(filter.frameGeometry().height(), 800);
  for (const QString& name : filter.attributeNames())
    for (QLineEdit* field : {filter.minField(name), filter.maxField(name)}) {
      // Eight pixels are taken off for the space a line edit keeps around its text.
      const int room = field->contentsRect().width() - 8;
      EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), room) << name.toStdString() << " "
                                                                              << field->text().toStdString();
      // A long number in exponent form must fit too, so the check does not depend on how short
      // this data's values happen to be.
      EXPECT_LE(field->fontMetrics().horizontalAdvance(QStringLiteral("-8.888e-08")), room) << name.toStdString();
    }
  // The field shows rounded text, hence the tolerance of one percent of the maximum. With lengths
  // from 4 to 204 the expected threshold would be 4 + 0.25 * 200 = 54, give or take 2.04.
  EXPECT_NEAR(threshold, filter.values().minimum(0) + 0.25 * (filter.values().maximum(0) - filter.values().minimum(0)),
              0.01 * filter.values().maximum(0));
  ASSERT_TRUE(filter.filtered());
  const long long kept = filter.filtered()->GetNumberOfCells();
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, all / 2) << "most F3 tracklines are short";
  auto ids = vtkSmartPointer<vtkIdList>::New();
  for (vtkIdType c = 0; c < kept; ++c) {
    filter.filtered()->GetCellPoints(c, ids);
    // Compares the length attribute with the number of points in the cell, allowing a difference
    // of one and a fractional threshold: with 25.4, a cell of 24 points is still accepted.
    EXPECT_GE(ids->GetNumberOfIds(), std::floor(threshold) - 1) << "cell " << c;
  }

  // The Max slider dragged below Min is taken back up to it.
  HuxAttributeSlider* maxLength = filter.maxSlider("1.Length");
  maxLength->setSliderDown(true);
  maxLength->setValue(1000);
  maxLength->setSliderDown(false);
  // Min stood at 5000 and is expected at the 1000 that Max was set to, so the pair never describes
  // an empty range.
  EXPECT_EQ(minLength->value(), 1000);
  maxLength->setValue(20000);
  minLength->setValue(12345); // a position that truncation would move
  filter.scale("2.MinZ")->setCurrentIndex(1);
  filter.enableBox(2)->setChecked(false);
  QMetaObject::invokeMethod(&filter, "attributeStateChanged", Q_ARG(int, 0));
  // The count for Length from 12345, MinZ on the histogram scale and MaxZ switched off. The
  // reloaded filter, the stored dataset and the "From List" display are all held to this number.
  const long long beforeSave = filter.passedLines();

  const QString tlf = QDir(dirPath()).filePath("short.tlf");
  // Answers both the save and the load dialog, so the filter is read back from the file it was
  // written to.
  filter.chooseFile = [&](bool, const QString&, const QString&, const QString&) { return tlf; };
  filter.button("Save Filter...")->click();
  QFile saved(tlf);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromLatin1(saved.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 18);
  // A line holds name, On or Off, scale, minimum and maximum. The limits are slider positions
  // divided by 100: 12345 is written as 123.45 and the top position 20000 as 200.
  EXPECT_EQ(lines[0], "1.Length:On:Linear:123.45:200");
  EXPECT_EQ(lines[1], "2.MinZ:On:Histogram:0:200");
  EXPECT_EQ(lines[2], "3.MaxZ:Off:Linear:0:200");

  // All three settings are moved away from the saved ones, so the checks after loading can pass
  // only if the file restores them.
  minLength->setValue(0);
  filter.scale("2.MinZ")->setCurrentIndex(0);
  filter.enableBox(2)->setChecked(true);
  filter.button("Load Filter...")->click();
  // 123.45 has no exact binary form, so turning it back into a position has to round; cutting off
  // the fraction could give 12344.
  EXPECT_EQ(minLength->value(), 12345);
  EXPECT_EQ(filter.scale("2.MinZ")->currentIndex(), 1);
  EXPECT_FALSE(filter.enableBox(2)->isChecked());
  EXPECT_EQ(filter.passedLines(), beforeSave);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

  // Saving again into that file asks first: Skip keeps it as it is, Replace writes the changed filter.
  const auto savedLines = [&] {
    QFile f(tlf);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
  };
  // The standard message hook is put aside and replaced by one that records into `asked`.
  // `messages` therefore stays empty unless something else reports, and the hook is put back at
  // the end of this step.
  const auto shownMessage = filter.hooks.message;
  QStringList asked;
  // An index into the buttons Replace, Skip and Cancel, so 1 is Skip.
  int answerIndex = 1;
  filter.hooks.message = [&](const HuxMessage& m) {
    asked << m.title + ": " + m.text + " [" + m.buttons.join('|') + "]";
    return answerIndex;
  };
  // The file says Off for the third attribute, so switching it on makes any write visible in that
  // line.
  filter.enableBox(2)->setChecked(true);
  filter.button("Save Filter...")->click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "HUX Tracking Filter: The file short.tlf exists already in " + QFileInfo(tlf).absolutePath() +
                          ".\nReplace it? [Replace|Skip|Cancel]");
  // value() gives an empty string when the line is missing, so a truncated file fails the
  // comparison instead of indexing out of range.
  EXPECT_EQ(savedLines().value(2), "3.MaxZ:Off:Linear:0:200");
  answerIndex = 2;
  filter.button("Save Filter...")->click();
  EXPECT_EQ(savedLines().value(2), "3.MaxZ:Off:Linear:0:200");
  answerIndex = 0;
  filter.button("Save Filter...")->click();
  EXPECT_EQ(asked.size(), 3);
  EXPECT_EQ(savedLines().value(2), "3.MaxZ:On:Linear:0:200");
  EXPECT_EQ(savedLines().size(), 18);
  // Back to the state counted in `beforeSave`, which the stored dataset is compared with below.
  filter.enableBox(2)->setChecked(false);
  filter.hooks.message = shownMessage;
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

  // Stored under the default name; the source's own name is refused.
  QString answer;
  // The proposed name arrives in `text`. An empty `answer` leaves it alone, like pressing OK on
  // the default; returning true accepts the name.
  filter.askName = [&](const QString& title, QString& text) {
    EXPECT_EQ(title, "HUX Tracking Filter: Save");
    EXPECT_EQ(text, "LINE_filtered");
    if (!answer.isEmpty())
      text = answer;
    return true;
  };
  answer = "LINE";
  filter.button("Save...")->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("HUX Tracking Filter: The filtered tracking cannot replace its source"));
  // The refusal must also leave the source whole, with all its tracklines.
  EXPECT_EQ(stored(line, "LINE")->GetNumberOfCells(), all);
  messages.clear();

  // Another line chosen meanwhile: the tracklines still go to their own line.
  const auto other = DBaseSeismicLine::createFromVolume(project().root(), "Other", f3Volume(1.0));
  filter.chooser()->choose(other);
  // Accepts the proposed "LINE_filtered" again.
  answer.clear();
  filter.button("Save...")->click();
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  const vtkSmartPointer<vtkPolyData> saveDb = stored(line, "LINE_filtered");
  ASSERT_TRUE(saveDb);
  EXPECT_EQ(saveDb->GetNumberOfCells(), beforeSave);
  EXPECT_EQ(attributesOf(saveDb), tracklineAttributeNames().join(','));
  {
    HuxDatabase db;
    // Both databases are looked at: the newly chosen line must not have received the dataset, and
    // the line the tracklines came from must have it with its tracking type.
    db.setObject(HuxSeismicObject(other));
    db.open(false);
    EXPECT_FALSE(db.datasetNames().contains("LINE_filtered"));
  }
  {
    HuxDatabase db;
    db.setObject(HuxSeismicObject(line));
    db.open(false);
    EXPECT_TRUE(db.parameters("LINE_filtered").startsWith("DATASET_TYPE=TRACKING_2D"));
  }

  // A filter that passes nothing stores nothing: the earlier filtered tracking stays byte for byte.
  {
    const QString file = HuxDatabase::fileName(HuxSeismicObject(line));
    const StoredFile before = StoredFile::read(file);
    // Remembers which boxes were on, since the step switches them all off and has to restore the
    // filter afterwards.
    std::vector<bool> enabled;
    for (int i = 0; i < 18; ++i) {
      enabled.push_back(filter.enableBox(i)->isChecked());
      filter.enableBox(i)->setChecked(false);
    }
    // With every box off all tracklines pass, and the complement turns that into none.
    filter.complementBox()->setChecked(true);
    ASSERT_EQ(filter.passedLines(), 0);
    filter.button("Save...")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "HUX Tracking Filter: No trackline passes the filter: nothing is stored, LINE_filtered is "
                           "left as it was. Widen the filter to keep some tracklines.");
    EXPECT_TRUE(StoredFile::read(file).sameDataset(before, "LINE_filtered"));
    messages.clear();
    filter.complementBox()->setChecked(false);
    for (int i = 0; i < 18; ++i)
      filter.enableBox(i)->setChecked(enabled[std::size_t(i)]);
    EXPECT_EQ(filter.passedLines(), beforeSave);
  }

  // "From List" shows the stored filtered tracking.
  {
    HuxTrackingDisplayDlg fromList;
    HuxDialogHooks hooks;
    // Fills in the message and dataset answers first; the host choice below is added to the same
    // hooks before they are handed to the dialog.
    answers(hooks);
    hooks.browseHost = [this](HuxDialogHooks::BrowseFilter, const QString&) {
      HuxHostChoice choice;
      choice.valid = true;
      choice.project = QStringLiteral("survey");
      choice.ref = line;
      return choice;
    };
    dataset = "LINE_filtered";
    fromList.setHooks(hooks);
    fromList.show();
    for (QPushButton* b : fromList.browser()->findChildren<QPushButton*>())
      if (b->text() == "Browse")
        b->click();
    QComboBox* types = fromList.browser()->findChild<QComboBox*>();
    // The same dataset type that the chooseDataset hook expects.
    types->setCurrentIndex(types->findData(6));
    // Picked by position among the browser's buttons, so adding a button before it or reordering
    // them breaks this step.
    fromList.browser()->findChildren<QPushButton*>().at(1)->click();
    QMetaObject::invokeMethod(&fromList, "trackingDisplay");
    ASSERT_TRUE(KvWorkspace::instance().contains("2DSeismicTracking"));
    EXPECT_EQ(KvWorkspace::instance().data("2DSeismicTracking")->GetNumberOfCells(), beforeSave);
  }

  // The screenshot: every trackline in grey, the filter's result in green
  // (the dialog's colour, width 3), seen across the line with time down.
  filter.enableBox(2)->setChecked(true);
  minLength->setSliderDown(true);
  // Position 3000 is 15 percent of the length range, a looser limit than the one stored.
  minLength->setValue(3000);
  minLength->setSliderDown(false);
  std::cout << "Length from " << filter.minField("1.Length")->text().toStdString() << ": " << filter.passedLines()
            << " of " << all << " tracklines shown\n";
  PropHolder everything;
  const QColor grey(110, 110, 110);
  displayDataSet(filter.loaded(), everything, &grey, 1);
  filter.widthBox()->setValue(4);
  double b[6];
  filter.loaded()->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  vtkCamera* camera = view->renderer()->GetActiveCamera();
  camera->SetFocalPoint(centre);
  // The line runs along (cos 0.35, sin 0.35) and the camera is moved along (sin 0.35, -cos 0.35),
  // which is at right angles to it, so the section is seen face on. The angle must match the one
  // given to f3Volume in SetUp.
  camera->SetPosition(centre[0] + 10000 * std::sin(0.35), centre[1] - 10000 * std::cos(0.35), centre[2]);
  // Time grows with z, so up is set to negative z.
  camera->SetViewUp(0.0, 0.0, -1.0);
  camera->ParallelProjectionOn();
  // The parallel scale is half the height of the view in world units. For a line of 23750 m it is
  // 7125, so the height is 14250 and the width, at 1000 by 600 pixels, is 23750: the line just
  // fits.
  camera->SetParallelScale(0.3 * std::hypot(b[1] - b[0], b[3] - b[2]));
  // Time exaggerated twelve times, so that the section fills the view.
  auto exaggerate = vtkSmartPointer<vtkMatrix4x4>::New();
  exaggerate->SetElement(2, 2, 12.0);
  // Gives z' = 12 * z - 11 * c, where c is the centre. At z = c this is c again, so the stretched
  // section stays in the middle; a point 100 above c goes to 1200 above it.
  exaggerate->SetElement(2, 3, -11.0 * centre[2]);
  camera->SetModelTransformMatrix(exaggerate);
  // Fits the near and far planes to the props after the camera has been moved, so that they do not
  // cut the section away.
  view->renderer()->ResetCameraClippingRange();
  view->renderWindow()->Render();
  // Written to the working directory, not the test's own folder.
  const QString png = QDir::current().filePath("trackline_filter.png");
  ASSERT_TRUE(view->saveImage(png));
  const QImage image(png);
  // Counts pixels with green above 100 and red below 60. The grey lines, at 110 in each channel,
  // pass the first test but fail the second, so they are not counted.
  int green = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      green += qGreen(image.pixel(x, y)) > 100 && qRed(image.pixel(x, y)) < 60;
  EXPECT_GT(green, 500);
}

// Reads a filter file and an attribute file that fit the data only in part: what can be used is
// applied, and the rest is named in one message.
TEST_F(TracklineFilter, FilterFileWithUnknownAndMissingAttributes)
{
  generate();
  HuxFilterTracklines filter;
  answers(filter.hooks);
  filter.chooser()->choose(line);
  dataset = "LINE";
  filter.button("...")->click();
  const QString tlf = QDir(dirPath()).filePath("odd.tlf");
  {
    QFile f(tlf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    // One usable line, one with an attribute the data does not have, and one with too few fields.
    // The last is reported by its first field, "short".
    f.write("1.Length:On:Histogram:50:150\nZ.Unknown:On:Linear:0:200\nshort:line\n");
  }
  filter.chooseFile = [&](bool, const QString&, const QString&, const QString&) { return tlf; };
  filter.button("Load Filter...")->click();
  // 50 and 150 become positions 5000 and 15000. On a scale that ends at 200 these are a quarter
  // and three quarters, which the histogram scale takes as percentiles.
  EXPECT_EQ(filter.minSlider("1.Length")->value(), 5000);
  EXPECT_EQ(filter.maxSlider("1.Length")->value(), 15000);
  EXPECT_EQ(filter.scale("1.Length")->currentIndex(), 1);
  ASSERT_EQ(messages.size(), 1);
  QStringList missing = tracklineAttributeNames();
  // The file names only the first attribute, so the other 17 are expected in the message in their
  // usual order.
  missing.removeFirst();
  EXPECT_EQ(messages[0], "HUX Tracking Filter: The following attributes from filter file was not used: Z.Unknown "
                         "short\nThe following attributes was not found in filter file: " +
                             missing.join(' ') + ".");
  // Percentiles 25% to 75%: about half the tracklines pass.
  EXPECT_NEAR(double(filter.passedLines()), filter.loaded()->GetNumberOfCells() / 2.0,
              0.1 * filter.loaded()->GetNumberOfCells());

  // All enable boxes off: everything passes; with the complement nothing.
  filter.enableBox(0)->setChecked(false);
  for (int i = 0; i < 18; ++i)
    filter.enableBox(i)->setChecked(false);
  EXPECT_EQ(filter.passedLines(), filter.loaded()->GetNumberOfCells());
  filter.complementBox()->setChecked(true);
  EXPECT_EQ(filter.passedLines(), 0);

  // A "*.tla" file with a short value line: it is skipped and reported.
  const QString tla = QDir(dirPath()).filePath("values.tla");
  {
    QFile f(tla);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    f.write("lines=3\nattributes=2\nA\nB\n1:2\n3\n5:6\n");
  }
  messages.clear();
  filter.chooseFile = [&](bool, const QString&, const QString&, const QString&) { return tla; };
  // Loading this file replaces the attributes of the tracking by A and B.
  QMetaObject::invokeMethod(&filter, "browseTrackingAttributes");
  EXPECT_EQ(filter.attributeNames(), (QStringList{"A", "B"}));
  EXPECT_EQ(filter.values().lineCount(), 2);
  EXPECT_EQ(filter.values().maximum(1), 6.0f);
  ASSERT_EQ(messages.size(), 1);
  // The 2 is the position of the bad line, since only one line was skipped.
  EXPECT_TRUE(messages[0].contains("skipped: 2")) << messages[0].toStdString();
}

// Each refusal is checked by its exact words or by their beginning and end, and where data or a
// field could have been changed, by its staying as it was.
TEST_F(TracklineFilter, GenerateRefusesMissingInputsAndKeepsAFilteredDataset)
{
  HuxGenerateTracklinesAttributes dialog;
  answers(dialog.hooks);
  // Nothing is chosen yet, so this click gives the first of the two messages checked below.
  dialog.generateButton()->click();
  dialog.chooser()->choose(line);
  dialog.generateButton()->click(); // empty tracking name
  EXPECT_EQ(messages.join('|').toStdString(), "HUX Generate Trackline Attributes: Seismic text is empty|"
                                              "HUX Generate Trackline Attributes: Could not load tracking");

  // A tracking with display data but no tracklines (as the filter saves):
  // refused, its display data kept.
  generate();
  const vtkSmartPointer<vtkPolyData> poly = stored(line, "LINE");
  {
    HuxDatabase db;
    db.setObject(HuxSeismicObject(line));
    db.open(false);
    db.setParameters("F", db.parameters("LINE"));
    db.createTrackingTable("F");
    // The record is named "F3" like the line, because stored() looks it up by the object's name.
    db.addTrackingRecord("F", "F3", poly);
  }
  messages.clear();
  // Runs the computation without the dialog; `warn` sends its refusals into the same list of
  // messages.
  HuxTracklineAttributeSettings settings;
  settings.line = line;
  settings.tracking = "F";
  settings.warn = [this](const QString& text) { messages << text; };
  EXPECT_FALSE(settings.run());
  EXPECT_EQ(messages.join('|').toStdString(), "The tracking holds no tracklines to compute attributes for");
  EXPECT_EQ(stored(line, "F")->GetNumberOfCells(), poly->GetNumberOfCells());

  // A line with a sample interval of 0 is refused with a message.
  line->setZstep(0.0);
  messages.clear();
  // "LINE" does hold tracklines, so the sample interval is what stops this run.
  settings.tracking = "LINE";
  EXPECT_FALSE(settings.run());
  EXPECT_EQ(messages.join('|').toStdString(), "The seismic line has a sample interval of 0");

  // A cube chosen for the line is refused in words, and the field keeps the line.
  messages.clear();
  const auto cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", namedSamplesVolume(1, 3, 1, 1, 3, 1, 5));
  const QString before = dialog.seismicField()->text();
  dialog.chooser()->choose(cube);
  EXPECT_EQ(dialog.seismicField()->text(), before);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("HUX Generate Trackline Attributes: cube is a ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith("Trackline attributes are computed on 2D lines: choose a 2D seismic line."));
}

} // namespace
