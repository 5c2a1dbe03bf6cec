// Fault tracking and body generation as a user runs them: a synthetic line
// and cube with a known fault are tracked, the dialogs are filled and run,
// and what reaches the host's workspace, the view and the project is read back.

#include "ActiveView.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HostCommandLog.h"
#include "HostInterp.h"
#include "HuxBodyGenerationDlg.h"
#include "HuxDataBrowser.h"
#include "HuxFaultSet.h"
#include "HuxFaultTrackingDialog.h"
#include "HuxPointFilterType.h"
#include "KvPropCollection.h"
#include "KvWorkspace.h"
#include "SyntheticTracking.h"
#include "TrackedLine.h"
#include "TrackingJobFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Kalvor;

namespace {

// Where each fault line stands along the section, as a trace position: the
// mean x of its points, from the first trace at x0 in steps of spacing.
std::vector<double> faultTraces(vtkPolyData* faults, double x0, double spacing)
{
  std::vector<double> traces;
  faults->GetLines()->InitTraversal();
  vtkNew<vtkIdList> ids;
  while (faults->GetLines()->GetNextCell(ids)) {
    double mean = 0.0;
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i)
      mean += faults->GetPoint(ids->GetId(i))[0];
    traces.push_back((mean / ids->GetNumberOfIds() - x0) / spacing);
  }
  return traces;
}

using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;

// Many reflectors 60 ms apart, cut by one vertical fault between traces 59
// and 60 (counted from 0) that moves the far side 40 ms down.
SyntheticSeismic faultedModel(int traces, double faultTrace)
{
  SyntheticSeismic s;
  s.nCrosslines = traces;
  s.nSamples = 300;
  s.snr = 0.0;
  for (int k = 0; k < 11; ++k) {
    SyntheticReflector r;
    r.t0 = 120.0 + 96.0 * k;
    r.dipCrossline = 0.2;
    r.coefficient = k % 2 ? -0.8 : 1.0;
    s.reflectors.push_back(r);
  }
  SyntheticFault f;
  f.normalInline = 0.0;
  f.normalCrossline = 1.0;
  f.offset = faultTrace;
  f.throwMs = 48.0;
  s.faults.push_back(f);
  return s;
}

class FaultDialogs : public TrackingJobFixture, public ActiveView {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_fault_dialogs"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  void SetUp() override
  {
    TrackingJobFixture::SetUp();
    activateView();
    KvWorkspace::instance().clear();
    HostCommandLog::instance().clear();
  }
  void TearDown() override
  {
    KvWorkspace::instance().clear();
    StaticWrapper<vtkDataSet>::activeKvObject = nullptr;
    deactivateView();
    TrackingJobFixture::TearDown();
  }

  DBaseRef<DBaseSeismicLine> trackedLine(const QString& name, int traces, double faultTrace)
  {
    SyntheticTruth truth;
    const auto line =
        DBaseSeismicLine::createFromVolume(project().root(), name, faultedModel(traces, faultTrace).generateLine(truth));
    trackLineFlat(line, reference(line), "LINE");
    return line;
  }

  static void choose(HuxDataBrowser* browser, const DBaseRef<DBaseObject>& object, const QString& dataset)
  {
    browser->hooks.browseHost = [object](HuxDialogHooks::BrowseFilter, const QString&) {
      return HuxHostChoice{true, "survey", object};
    };
    browser->hooks.chooseDataset = [dataset](const DBaseRef<DBaseObject>&, int, QString& name) {
      name = dataset;
      return true;
    };
    const QList<QPushButton*> buttons = browser->findChildren<QPushButton*>();
    buttons.first()->click();
    buttons.last()->click();
  }

  static QAction* action(QWidget* dialog, const QString& text)
  {
    for (QAction* a : dialog->findChildren<QAction*>())
      if (a->text() == text)
        return a;
    return nullptr;
  }

  static std::unique_ptr<HuxFaultTrackingDialog> faultDialog(QStringList& messages)
  {
    auto dialog = std::make_unique<HuxFaultTrackingDialog>();
    dialog->hooks.message = [&messages](const HuxMessage& m) {
      messages << m.title + ": " + m.text;
      return 0;
    };
    return dialog;
  }

  // Fault points more than two traces from the true fault, as a share of all.
  static double strayShare(const HuxFaultSet& faults, double faultTrace, int& total)
  {
    int stray = 0;
    total = 0;
    for (const HuxFault& f : faults.faults())
      for (const HuxPoint& p : f.points()) {
        ++total;
        if (std::abs(p.crossline() - faultTrace) > 2.0)
          ++stray;
      }
    return total ? double(stray) / total : 1.0;
  }

  static std::unique_ptr<HostInterp> s_interp;
};

std::unique_ptr<HostInterp> FaultDialogs::s_interp;

TEST_F(FaultDialogs, FaultsOfATrackedLineLieOnTheTrueFaultAndReachTheWorkspace)
{
  const auto line = trackedLine("Line", 120, 59.5);
  QStringList messages;
  auto dialog = faultDialog(messages);
  choose(dialog->browser(), line, "LINE");
  dialog->findChild<QComboBox*>("pointType")->setCurrentIndex(2); // "Tracking Non-Interior Points"

  action(dialog.get(), "Trackings")->trigger();
  action(dialog.get(), "Temination Points")->trigger();
  ASSERT_TRUE(dialog->terminationData());
  EXPECT_GT(dialog->terminationData()->GetNumberOfVerts(), 20);
  action(dialog.get(), "Faults")->trigger();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  ASSERT_TRUE(dialog->faultData());
  ASSERT_GE(dialog->faultData()->GetNumberOfLines(), 1);
  EXPECT_EQ(dialog->faultName(), "Line-80-3");
  EXPECT_TRUE(KvWorkspace::instance().contains("Line-80-3"));
  EXPECT_EQ(KvWorkspace::instance().data("Line-80-3"), dialog->faultData().Get());
  EXPECT_TRUE(HostCommandLog::instance().commands().contains("mhi Line-80-3"));

  // The fault lines stand where the true fault does: between traces 59 and 60,
  // except for the lines along the ends of the section.
  const double x0 = line->x(1), x1 = line->x(120);
  const double spacing = (x1 - x0) / 119.0;
  int near = 0, lines = 0;
  for (const double trace : faultTraces(dialog->faultData(), x0, spacing)) {
    if (trace < 3.0 || trace > 116.0)
      continue; // the section's own edges
    ++lines;
    if (std::abs(trace - 59.5) <= 2.0)
      ++near;
  }
  ASSERT_GE(lines, 1);
  EXPECT_GE(near, 0.9 * lines) << near << " of " << lines;

  // Repeating without a change keeps the shown faults; a new fitting rebuilds.
  vtkPolyData* shown = dialog->faultData();
  action(dialog.get(), "Faults")->trigger();
  EXPECT_EQ(dialog->faultData().Get(), shown);
  dialog->findChild<QComboBox*>("fittingType")->setCurrentIndex(1);
  action(dialog.get(), "Faults")->trigger();
  EXPECT_NE(dialog->faultData().Get(), shown);
}

// The same faulted line tracked by the older and by the newer 2D tracker:
// both mark where their horizons start and end, so each point type finds the
// fault. Starts or ends alone keep the line's edge traces, as the fault
// search has it: the map then holds two traces (0 and 60 for the starts, 59
// and 119 for the ends), neighbours in the search over traces with points,
// and their points make one fault between them; without the edges the one
// trace left is the map's last, which starts no fault.
TEST_F(FaultDialogs, BothLineTrackersMarkTheEndsThatFaultsAreBuiltFrom)
{
  SyntheticTruth truth;
  const auto line =
      DBaseSeismicLine::createFromVolume(project().root(), "Both", faultedModel(120, 59.5).generateLine(truth));
  trackLineFlat(line, reference(line), "OLD", false);
  trackLineFlat(line, reference(line), "NEW", true);
  const double x0 = line->x(1), spacing = (line->x(120) - x0) / 119.0;

  HuxDatabase database(line);
  ASSERT_TRUE(database.open(false));
  for (const char* dataset : {"OLD", "NEW"}) {
    SCOPED_TRACE(dataset);
    // Every horizon has exactly one start and one end, at its first and last trace.
    const HuxSlice slice = database.loadSlice(dataset, line.name());
    ASSERT_GT(slice.horizons().size(), 5);
    for (const HuxHorizon& h : slice.horizons()) {
      int starts = 0, ends = 0;
      for (const HuxPoint& p : h.points()) {
        starts += p.type() == HuxPoint::First;
        ends += p.type() == HuxPoint::Last;
      }
      if (h.points().size() == 1)
        continue;
      EXPECT_EQ(starts, 1);
      EXPECT_EQ(ends, 1);
      const auto byTrace = std::minmax_element(h.points().begin(), h.points().end(), [](const HuxPoint& a, const HuxPoint& b) {
        return a.crossline() < b.crossline();
      });
      EXPECT_EQ(byTrace.first->type(), HuxPoint::First);
      EXPECT_EQ(byTrace.second->type(), HuxPoint::Last);
    }

    const struct {
      int index;      // in the point type box
      double nearest; // where the fault's points lie on average
    } types[] = {{0, (0.0 + 60.0) / 2.0}, {1, (59.0 + 119.0) / 2.0}, {2, 59.5}};
    for (const auto& type : types) {
      SCOPED_TRACE(type.index);
      QStringList messages;
      auto dialog = faultDialog(messages);
      choose(dialog->browser(), line, QString::fromLatin1(dataset));
      dialog->findChild<QComboBox*>("pointType")->setCurrentIndex(type.index);
      action(dialog.get(), "Faults")->trigger();
      EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
      ASSERT_TRUE(dialog->faultData());
      int atFault = 0;
      for (const double trace : faultTraces(dialog->faultData(), x0, spacing))
        if (std::abs(trace - type.nearest) <= 1.0)
          ++atFault;
      EXPECT_GE(atFault, 1);
    }
  }
  database.close();
}

// Faults pressed where none can be found, or before a tracking is chosen,
// says so and what to change; nothing is shown or handed to the workspace.
TEST_F(FaultDialogs, FaultsThatFindNothingSaySoAndWhatToChange)
{
  const auto line = trackedLine("Quiet", 120, 59.5);
  QStringList messages;
  auto dialog = faultDialog(messages);
  action(dialog.get(), "Faults")->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Fault Tracking: No tracking is chosen: nothing was tracked.\n"
                         "Choose a 2D line and its tracking first.");

  messages.clear();
  choose(dialog->browser(), line, "LINE");
  for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) {
    if (box->toolTip() == "Minimal points in fault")
      box->setValue(box->maximum());
    if (box->toolTip() == "Max vertical span" || box->toolTip() == "Max horizontal span")
      box->setValue(box->minimum());
  }
  action(dialog.get(), "Faults")->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Fault Tracking: No faults were found on Quiet with ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].endsWith("Widen the spans or lower the minimal number of points, and press Faults again."));
  EXPECT_FALSE(dialog->faultData() && dialog->faultData()->GetNumberOfLines() > 0);
  EXPECT_FALSE(HostCommandLog::instance().commands().join('\n').contains("mhi Quiet-"));
}

TEST_F(FaultDialogs, OnEveryInlineOfAFaultedCubeTheFaultsFollowTheTrueTrace)
{
  // The fault crosses the inlines obliquely: on inline i it lies at
  // crossline (offset - i) / 0.5, so each line has its own true trace.
  SyntheticSeismic s = faultedModel(60, 0.0);
  s.nInlines = 20;
  s.faults[0].normalInline = 1.0;
  s.faults[0].normalCrossline = 0.5;
  s.faults[0].offset = 25.0;
  SyntheticTruth truth;
  const auto cube = storeCube(s.generateCube(truth), "Cube", false);
  TrackingDatasetNames names;
  names.crosslines = names.inlineDiagonals = names.crosslineDiagonals = QString();
  storeCubeTrackings(cube, 1, names);

  HuxDatabase database(cube);
  ASSERT_TRUE(database.open(false));
  int good = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const HuxSlice slice = database.loadSlice("INL_TRACK", QString::number(1 + i));
    HuxPointSet all(&slice);
    HuxPointFilterType filter(3);
    filter.setDataSet(&all);
    std::unique_ptr<HuxPointSet> ends(static_cast<HuxPointSet*>(filter.result()));
    HuxTraceMap map;
    ends->groupByTraceAndTime(map);
    // The line's first and last crosslines end every horizon: left out.
    // Keys by value: remove() must not read a key out of the node it frees.
    const int firstTrace = map.firstKey(), lastTrace = map.lastKey();
    map.remove(firstTrace);
    map.remove(lastTrace);
    HuxFaultSet faults;
    faults.build(map, HuxFaultParameters());
    int total = 0;
    // crosslines count from 1 in the cube, the fault plane's j from 0
    const double trueTrace = 1.0 + (25.0 - i) / 0.5;
    const double share = faults.size() > 0 ? strayShare(faults, trueTrace, total) : 1.0;
    if (faults.size() > 0 && share <= 0.1)
      ++good;
  }
  database.close();
  EXPECT_GE(good, 18) << good << " of 20 inlines";

  // The dialog shows a cube's terminations and builds no faults for it.
  QStringList messages;
  auto dialog = faultDialog(messages);
  choose(dialog->browser(), cube, "INL_TRACK");
  action(dialog.get(), "Temination Points")->trigger();
  ASSERT_TRUE(dialog->terminationData());
  EXPECT_GT(dialog->terminationData()->GetNumberOfVerts(), 0);
  // Faults of a cube's dataset are not tracked, and the user is told so.
  action(dialog.get(), "Faults")->trigger();
  EXPECT_FALSE(dialog->faultData());
  EXPECT_EQ(messages, QStringList{"Fault Tracking: Faults are tracked on 2D lines only, and Cube is not one: nothing "
                                  "was tracked.\nChoose a 2D line and its tracking."});
}

TEST_F(FaultDialogs, AZeroSliceStepIsRefused)
{
  SyntheticSeismic s = faultedModel(12, 5.5);
  s.nInlines = 4;
  s.nSamples = 60;
  SyntheticTruth truth;
  const auto cube = storeCube(s.generateCube(truth), "Cube", false);
  {
    HuxDatabase database(cube);
    ASSERT_TRUE(database.open(false));
    database.exec("CREATE TABLE \"BROKEN\" (SLICE_ID TEXT, DATA BLOB, VTK_DATA BLOB)");
    database.setParameters("BROKEN", "DATASET_TYPE=INLINE_TRACKING;START_INLINE=1;END_INLINE=4;INT_INLINE=0;");
    database.close();
  }
  QStringList messages;
  auto dialog = faultDialog(messages);
  choose(dialog->browser(), cube, "BROKEN");
  action(dialog.get(), "Temination Points")->trigger(); // returns instead of looping
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("step must be positive")) << qPrintable(messages[0]);

  HuxBodyGenerationDlg body;
  QStringList bodyMessages;
  body.hooks.message = [&bodyMessages](const HuxMessage& m) {
    bodyMessages << m.text;
    return 0;
  };
  body.hooks.browseHost = [cube](HuxDialogHooks::BrowseFilter, const QString&) {
    return HuxHostChoice{true, "survey", cube};
  };
  body.hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int, QString& name) {
    name = "BROKEN";
    return true;
  };
  const QList<QPushButton*> buttons = body.findChildren<QPushButton*>();
  buttons[0]->click();
  buttons[1]->click();
  buttons[3]->click(); // Run
  ASSERT_EQ(bodyMessages.size(), 1);
  EXPECT_TRUE(bodyMessages[0].contains("step must be positive"));
  EXPECT_TRUE(HostCommandLog::instance().entries().isEmpty()) << "nothing reached the host";
}

class BodyGeneration : public FaultDialogs {
protected:
  void prepare(HuxBodyGenerationDlg& dialog, const DBaseRef<DBaseObject>& cube, const DBaseRef<DBaseObject>& folder)
  {
    dialog.hooks.message = [this](const HuxMessage& m) {
      messages << m.text;
      return 0;
    };
    DBaseRef<DBaseObject> next = cube;
    dialog.hooks.browseHost = [&next](HuxDialogHooks::BrowseFilter, const QString&) {
      return HuxHostChoice{true, "survey", next};
    };
    dialog.hooks.chooseDataset = [](const DBaseRef<DBaseObject>&, int type, QString& name) {
      name = "INL_TRACK";
      return type == 0;
    };
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    buttons[0]->click(); // seismic
    buttons[1]->click(); // tracking
    next = folder;
    buttons[2]->click(); // storage
  }
  QStringList messages;
};

TEST_F(BodyGeneration, AnInlineTrackingBecomesAStoredBodyShownInTheView)
{
  SyntheticSeismic s = faultedModel(30, 14.5);
  s.nInlines = 12;
  s.nSamples = 120;
  SyntheticTruth truth;
  const auto cube = storeCube(s.generateCube(truth), "Cube", false);
  TrackingDatasetNames names;
  names.crosslines = names.inlineDiagonals = names.crosslineDiagonals = QString();
  storeCubeTrackings(cube, 1, names);
  const DBaseRef<DBaseObject> folder = project().root().create_child(
      GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(), "Bodies", QString(), true);

  HuxBodyGenerationDlg dialog;
  prepare(dialog, cube, folder);
  auto edit = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
  EXPECT_EQ(edit("storage")->text(), "survey : /Bodies");
  QComboBox* resolution = dialog.findChild<QComboBox*>("resolution");
  struct Level {
    int index;
    const char* value;
  };
  for (const Level& l : {Level{0, "300"}, Level{1, "200"}, Level{3, "70"}, Level{4, "50"}, Level{2, "100"}}) {
    resolution->setCurrentIndex(l.index);
    EXPECT_EQ(edit("x")->text(), l.value);
    EXPECT_EQ(edit("z")->text(), l.value);
  }
  // A small cube and gentle cleaning, so that the body of the tracked
  // reflectors survives; a typed word with Tcl syntax stays one word.
  for (const char* e : {"x", "y", "z"})
    edit(e)->setText("12");
  edit("minimumPoints")->setText("5");
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
    if (group->title().startsWith("Clean dispersive points without"))
      group->findChildren<QSpinBox*>().at(0)->setValue(26);
  dialog.findChildren<QPushButton*>()[3]->click();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));

  const QStringList commands = HostCommandLog::instance().commands();
  const QStringList expected = {"dhi *",       "ssc nog",       "cub count 12 12 12", "cub remove 26", "cub remove 26",
                                "cub remove 26", "cub remove 26", "cub remove 26",     "c3d sav bsu eli 5",
                                "mlo ^c3d0",   "filt smo",      "mak sca"};
  EXPECT_EQ(commands.mid(0, expected.size()), expected);

  ASSERT_FALSE(dialog.lastBody().null());
  EXPECT_EQ(dialog.lastBody().name(), "Hux Body");
  EXPECT_EQ(dialog.lastBody().path_as_string(), "/Bodies/Hux Body");
  vtkSmartPointer<vtkDataSet> body = DBaseRef<PolyObject>(dialog.lastBody())->getVtkData();
  ASSERT_TRUE(body);
  EXPECT_GT(body->GetNumberOfCells(), 100);
  ASSERT_TRUE(KvWorkspace::instance().collection("Hux Body"));

  // A second run takes a new name; an empty storage only maps points.
  dialog.findChildren<QPushButton*>()[3]->click();
  EXPECT_TRUE(dialog.lastBody().name().startsWith("Hux Body"));
  EXPECT_NE(dialog.lastBody().name(), "Hux Body");
  HostCommandLog::instance().clear();
  edit("storage")->clear();
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
    if (group->isCheckable())
      group->setChecked(false);
  edit("x")->setText("12 [exit]");
  dialog.findChildren<QPushButton*>()[3]->click();
  EXPECT_EQ(HostCommandLog::instance().entries().at(2), (QStringList{"cub", "count", "12 [exit]", "12", "12"}));
  EXPECT_EQ(HostCommandLog::instance().commands().last(), "poi map");
  EXPECT_TRUE(dialog.lastBody().null());
  EXPECT_FALSE(HostCommandLog::instance().commands().join('\n').contains("cub remove"));
}

} // namespace
