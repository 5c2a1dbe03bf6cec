// Surface post-processing on a bricked synthetic cube: gridding by the host
// (interpolation, extrapolation or both), back-snap within the maximum shift,
// and the "_NEW" dataset; then the dialog driven as a user would.
#include "ChooseInBrowser.h"
#include "ProjectFixture.h"
#include "KilledJob.h"
#include "SurfaceCubes.h"

#include "HostInterp.h"
#include "TclBridge.h"
#include "HuxDatasetType.h"
#include "HuxScopedDatabase.h"
#include "HuxDataBrowser.h"
#include "HuxSurface.h"
#include "HuxDataGenSurfacePostProcessDlg.h"
#include "HuxSurfacePostProcess.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Kalvor;

namespace {

// Both deltas are 1, matching the trough, whose points lie on consecutive inlines and crosslines.
// A run has to carry this string over to SURF_NEW unchanged.
const QString Params = QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;");

// Four nodes, inlines 3 and 4 by crosslines 4 and 5. Stored points surround them, so interpolation
// can fill them without extrapolating.
bool inHole(int il, int xl) { return il >= 3 && il <= 4 && xl >= 4 && xl <= 5; }
// A corner cut off: these nodes lie outside the outline of the others.
bool inCut(int il, int xl) { return il + xl > 10; }

// One volume is stored twice before each test: bricks carries the surface dataset SURF, and cube
// is the plain copy that back-snap reads. SURF holds two surfaces of the same shape, trough and
// far, shifted off the true times by 2 and 10. A run writes to SURF_NEW, which result() reads
// back.
class SurfacePostProcess : public ProjectFixture {
protected:
  // One interpreter serves the whole suite, because gridding goes through the host. A test that
  // detaches it has to put it back for the tests that follow.
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_surface_postprocess"); }
  static void TearDownTestSuite() { s_interp.reset(); }

  void SetUp() override
  {
    ProjectFixture::SetUp();
    const SeismicVolumeData volume = surfaceModel().generateCube(truth);
    bricks = brickCubeFromVolume(project().root(), "bricks", volume);
    cube = DBaseSeismicCube::createFromVolume(project().root(), "cube", volume);
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable("SURF");
    db.setParameters("SURF", Params);
    // The offset of 2 lies within the maximum shift of 4 used by the back-snap test; the 10 of the
    // second surface lies beyond it.
    HuxSurface s = troughWithHoles(2.0);
    db.saveSurface("SURF", s, nullptr, false, -1);
    HuxSurface far = troughWithHoles(10.0);
    far.setName("far");
    db.saveSurface("SURF", far, nullptr, false, -1);
  }

  // The trough on inlines 2 to 5 shifted in time, with a hole in the middle and a corner cut off.
  HuxSurface troughWithHoles(double offset) const
  {
    HuxSurface s;
    s.setName("trough");
    // The block of 4 by 8 has 32 nodes. The hole takes 4 and the cut 6 (one on inline 3, two on
    // inline 4, three on inline 5), which leaves the 22 points the tests count from.
    for (int il = 2; il <= 5; ++il)
      for (int xl = 1; xl <= 8; ++xl)
        if (!inHole(il, xl) && !inCut(il, xl))
          s.appendPoint(HuxPoint(il, xl, truth.time(0, il, xl) + offset));
    return s;
  }

  // Opens the database anew, so the surface comes from what the run stored. A failed open is
  // recorded as a failure but does not stop the test.
  HuxSurface result(const QString& name)
  {
    HuxScopedDatabase db(bricks);
    EXPECT_TRUE(db.open(false));
    return db.loadSurface("SURF_NEW", name);
  }

  // Returning true lets the run go on. It is asked before the first surface as well, so a callback
  // that returns false at once leaves nothing written.
  static bool keepGoing(int, int) { return true; }

  static std::unique_ptr<HostInterp> s_interp;
  SyntheticTruth truth;
  DBaseRef<DBaseObject> bricks, cube;
};

std::unique_ptr<HostInterp> SurfacePostProcess::s_interp;

TEST_F(SurfacePostProcess, GriddingFillsTheHoleTheBorderOrBothAsChosen)
{
  struct Case {
    bool interpolate, extrapolate;
    bool hole, border;
  };
  const Case cases[] = {{false, false, false, false}, {true, false, true, false}, {false, true, false, true},
                        {true, true, true, true}};
  for (const Case& c : cases) {
    // Read the trace as two digits: 10 is interpolation alone, 1 is extrapolation alone, 11 is
    // both.
    SCOPED_TRACE(int(c.interpolate) * 10 + int(c.extrapolate));
    HuxSurfacePostProcessOptions options;
    options.interpolate = c.interpolate;
    options.extrapolate = c.extrapolate;
    options.backsnap = false;
    // An empty back-snap object is accepted here because backsnap is off.
    HuxSurfacePostProcess::run(bricks, "SURF", DBaseRef<DBaseObject>(), options, keepGoing);
    const HuxSurface s = result("trough");
    // With both options the count is 22 + 4 + 6 = 32, the full block; with neither, the 22 stored
    // points come through.
    EXPECT_EQ(s.pointCount(), 22 + (c.hole ? 4 : 0) + (c.border ? 6 : 0));
    for (const HuxPoint& p : s.points()) {
      const bool border = inCut(p.iline(), p.crossline());
      EXPECT_TRUE(!border || c.border);
      EXPECT_TRUE(!inHole(p.iline(), p.crossline()) || c.hole);
      // The trough is a plane: interpolated points lie on it.
      if (!border) {
        EXPECT_NEAR(p.time(), truth.time(0, p.iline(), p.crossline()) + 2.0, 1e-3);
      }
    }
  }
  HuxScopedDatabase db(bricks);
  ASSERT_TRUE(db.open(false));
  EXPECT_EQ(db.parameters("SURF_NEW").toStdString(), db.parameters("SURF").toStdString());
}

TEST_F(SurfacePostProcess, BacksnapMovesPointsWithinTheMaximumShiftOnly)
{
  // The test leans on the defaults: backsnap is on and gridding is off, which is why far still has
  // 22 points afterwards.
  HuxSurfacePostProcessOptions options;
  options.maxShift = 4;
  HuxSurfacePostProcess::run(bricks, "SURF", cube, options, keepGoing);
  const HuxSurface trough = result("trough");
  // The tolerance of 0.6 is well below the offset of 2, so a trough that was not moved would fail.
  for (const HuxPoint& p : trough.points())
    EXPECT_NEAR(p.time(), truth.time(0, p.iline(), p.crossline()), 0.6);
  const HuxSurface far = result("far");
  // These points would need a shift of 10, more than the 4 allowed, so they keep their stored
  // times and are not moved part of the way.
  ASSERT_EQ(far.pointCount(), 22);
  for (const HuxPoint& p : far.points())
    EXPECT_DOUBLE_EQ(p.time(), truth.time(0, p.iline(), p.crossline()) + 10.0);
}

TEST_F(SurfacePostProcess, ACancelledRunKeepsTheSurfacesWrittenSoFar)
{
  HuxSurfacePostProcessOptions options;
  options.backsnap = false;
  // The callback agrees at done = 0 and refuses at done = 1, so one of the two surfaces is
  // written.
  HuxSurfacePostProcess::run(bricks, "SURF", DBaseRef<DBaseObject>(), options, [](int done, int) { return done < 1; });
  HuxScopedDatabase db(bricks);
  ASSERT_TRUE(db.open(false));
  EXPECT_EQ(db.distinctSliceIds("SURF_NEW", SurfaceDataset).size(), 1);
}

// A run that writes no surface (an empty source, a cancel before the first)
// stores nothing: an earlier output stays byte for byte, none is made empty.
TEST_F(SurfacePostProcess, ARunThatWritesNoSurfaceKeepsTheEarlierOutput)
{
  struct Case {
    bool emptySource, cancelAtStart, earlier;
  };
  const Case cases[] = {{true, false, true}, {false, true, true}, {true, false, false}, {false, true, false}};
  HuxSurfacePostProcessOptions options;
  options.backsnap = false;
  const QString file = HuxDatabase::fileName(HuxSeismicObject(bricks));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.emptySource) * 100 + int(c.cancelAtStart) * 10 + int(c.earlier));
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    // The output of the case before is dropped, or the cases without an earlier output would find
    // one.
    if (db.hasTable("SURF_NEW"))
      db.removeDataset("SURF_NEW");
    // Creating the table again empties it. SURF then holds the trough alone, so the earlier run
    // below returns 1.
    db.createSurfaceTable("SURF");
    db.setParameters("SURF", Params);
    HuxSurface s = troughWithHoles(2.0);
    db.saveSurface("SURF", s, nullptr, false, -1);
    db.close();
    if (c.earlier)
      ASSERT_EQ(HuxSurfacePostProcess::run(bricks, "SURF", DBaseRef<DBaseObject>(), options, keepGoing), 1);
    if (c.emptySource) {
      ASSERT_TRUE(db.open(false));
      db.createSurfaceTable("SURF");
      db.close();
    }
    const StoredFile before = StoredFile::read(file);
    const int written = HuxSurfacePostProcess::run(bricks, "SURF", DBaseRef<DBaseObject>(), options,
                                                   [&c](int, int) { return !c.cancelAtStart; });
    EXPECT_EQ(written, 0);
    const StoredFile after = StoredFile::read(file);
    EXPECT_TRUE(after.sameDataset(before, "SURF_NEW"));
    EXPECT_EQ(after.catalogue.contains("SURF_NEW"), c.earlier);
    EXPECT_EQ(after.tables.value("SURF_NEW").size(), c.earlier ? 1 : 0);
  }
}

TEST_F(SurfacePostProcess, TheDialogRunsOnABrickedCubeAndTellsWhyItDoesNot)
{
  HuxDataGenSurfacePostProcessDlg dialog;
  auto spin = dialog.findChild<QSpinBox*>();
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->text(), QStringLiteral("Maximum of 4 ms adjustment in time."));
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 50);
  const QList<HuxDataBrowser*> choosers = dialog.findChildren<HuxDataBrowser*>();
  ASSERT_EQ(choosers.size(), 2);
  const QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
  // The back-snap group box is checkable but is no QCheckBox, so it does not count among these
  // two.
  ASSERT_EQ(boxes.size(), 2);
  auto run = dialog.findChild<QPushButton*>();
  QList<HuxMessage> messages;
  dialog.hooks.message = [&messages](const HuxMessage& m) {
    messages.append(m);
    return 0;
  };
  dialog.show();
  {
    // EMPTY exists and has parameters but no rows, so it gets past the check that GONE fails. The
    // block closes the database before the dialog runs on it.
    HuxScopedDatabase db(bricks);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable("EMPTY");
    db.setParameters("EMPTY", Params);
  }

  struct Case {
    DBaseRef<DBaseObject> object;
    QString dataset;
    bool interpolate, backsnap;
    QString message; // empty: the run goes through and the dialog closes
  };
  // The case that succeeds has to stay last: it closes the dialog, while a refusal leaves it open
  // for the next case.
  const Case cases[] = {
      {cube, "SURF", true, false, "cube is not a bricked cube: surface post processing works on the surfaces of bricked cubes."},
      {bricks, "GONE", true, false, "bricks has no surface dataset GONE."},
      {bricks, "SURF", false, false, "Neither gridding nor back-snap is chosen: the run would change nothing."},
      {bricks, "EMPTY", true, false, "EMPTY holds no surface: nothing is stored, EMPTY_NEW is left as it was."},
      {bricks, "SURF", true, false, QString()},
  };
  for (const Case& c : cases) {
    messages.clear();
    chooseInBrowser(choosers[0], c.object, c.dataset);
    boxes[1]->setChecked(c.interpolate); // "Interpolate surface"
    dialog.findChild<QGroupBox*>()->setChecked(c.backsnap);
    QTest::mouseClick(run, Qt::LeftButton);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages.isEmpty()) << messages.value(0).text.toStdString();
      EXPECT_FALSE(dialog.isVisible());
    } else {
      ASSERT_EQ(messages.size(), 1) << c.message.toStdString();
      EXPECT_EQ(messages[0].text, c.message);
      EXPECT_EQ(messages[0].title, "Surface post processing");
      EXPECT_TRUE(dialog.isVisible()) << c.message.toStdString();
    }
  }
  // The 22 stored points plus the 4 of the hole; the border stays open because the other check box
  // was not touched.
  EXPECT_EQ(result("trough").pointCount(), 26);
}

TEST_F(SurfacePostProcess, AGridTheHostDoesNotReturnIsReportedNotUsed)
{
  Tcl_Interp* host = tcl_interp();
  // With no interpreter there is no host to return a grid. The old pointer is kept because the
  // suite shares it.
  set_tcl_interp(nullptr);
  HuxSurfacePostProcessOptions options;
  options.interpolate = true;
  options.backsnap = false;
  try {
    HuxSurfacePostProcess::run(bricks, "SURF", DBaseRef<DBaseObject>(), options, keepGoing);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    // The message names far although trough was saved first: the run comes to far first, and the
    // error ends it there.
    EXPECT_STREQ(error.what(), "The host could not grid the surface far");
  }
  set_tcl_interp(host);
}

TEST_F(SurfacePostProcess, AnErrorDuringTheRunBecomesAWarningAndTheDialogStaysOpen)
{
  HuxDataGenSurfacePostProcessDlg dialog;
  chooseInBrowser(dialog.findChildren<HuxDataBrowser*>().value(0), bricks, "SURF");
  dialog.show();
  QList<HuxMessage> messages;
  dialog.hooks.message = [&messages](const HuxMessage& m) {
    messages.append(m);
    return 0;
  };
  // Back-snap is checked but no back-snap object was chosen.
  QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].kind, HuxMessage::Warning);
  EXPECT_FALSE(messages[0].text.isEmpty());
  EXPECT_TRUE(dialog.isVisible());
}

} // namespace
