// The tracking job on a 2D line: both trackers fill the line's one-row
// TRACKING_2D dataset and hand back its display data; a dip image that does
// not fit the line stores nothing and warns.

#include "DBaseGenericVTKDataSet.h"
#include "DBaseSeismicLine.h"
#include "TrackingJobFixture.h"

#include <gtest/gtest.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>

using namespace Kalvor;

namespace {


// Both channels of one run are checked through this monitor: warnings land in the list here,
// progress lines in what the base class records and linesStartingWith reads back.
class LineWarnings : public RecordingMonitor {
public:
  void showWarning(const QString& title, const QString& text) override { warnings << title + ": " + text; }
  QStringList warnings;
};

class TrackingJobOnLine : public TrackingJobFixture {
protected:
  DBaseRef<DBaseSeismicLine> storeLine(int traces)
  {
    SyntheticSeismic s;
    s.nCrosslines = traces;
    s.nSamples = 200;
    s.snr = 5.0;
    s.addDefaultModel();
    return DBaseSeismicLine::createFromVolume(project().root(), "Line", s.generateLine(truth));
  }
  // The job gets the raw address of the fixture's monitor, so it must not outlive the fixture; the
  // jobs here are locals of the test body and go first. A test that wants another dataset name
  // must change it after this call, which sets LINE.
  void prepareLine(HuxTrackingJob& job, const DBaseRef<DBaseSeismicLine>& line)
  {
    job.setMonitor(&warnings);
    job.seismicReference = reference(line);
    job.snapMode = 3;
    job.line2DDataset = "LINE";
  }
  LineWarnings warnings;
};

TEST_F(TrackingJobOnLine, BothTrackersStoreOneRowUnderTheLinesName)
{
  const auto line = storeLine(120);
  const DBaseRef<DBaseObject> dip = flatDipImage(line, 120, 200);
  // Both trackers write to the same dataset on the same line, so the count of one row also shows
  // that the second run adds no row beside the first.
  for (bool newTracker : {false, true}) {
    SCOPED_TRACE(newTracker ? "own tracker" : "line pick");
    HuxTrackingJob job(nullptr, nullptr);
    prepareLine(job, line);
    job.useNewLineTracker = newTracker;
    job.dipGuide = dip;
    job.run();
    EXPECT_TRUE(warnings.linesStartingWith("2Dline tracking...").size() >= 1);
    const auto stored = rows(line, "LINE");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->first, QStringLiteral("Line"));
    HuxSlice slice;
    slice.fromByteArray(stored.begin()->second.raw);
    EXPECT_EQ(slice.trackingType(), 5);
    // Snap mode 3 takes both kinds of extremum: four reflectors times two gives at least 8
    // horizons, and pieces may raise the number.
    EXPECT_GE(slice.size(), 8) << "each of the four reflectors as peak and trough";
    ASSERT_TRUE(job.displayData);
    EXPECT_GT(job.displayData->GetNumberOfPoints(), 0);
    EXPECT_TRUE(parameters(line, "LINE").startsWith("DATASET_TYPE=TRACKING_2D;SNAP_MODE=3;"))
        << qPrintable(parameters(line, "LINE"));
  }
  EXPECT_TRUE(warnings.warnings.isEmpty());
}

TEST_F(TrackingJobOnLine, DipOfAnotherSizeStoresNothingAndWarns)
{
  const auto line = storeLine(60);
  HuxTrackingJob job(nullptr, nullptr);
  prepareLine(job, line);
  job.useNewLineTracker = true;
  job.dipGuide = flatDipImage(line, 60, 200);
  job.run();
  ASSERT_TRUE(job.displayData); // a good run first: the failed one must not show it again
  // The dip image has 59 traces against the line's 60, with the sample count still equal, so the
  // trace count alone must stop the run.
  job.dipGuide = flatDipImage(line, 59, 200);
  job.run();
  // The table must be empty after the refused run, so a row from the run before may not survive it
  // either.
  EXPECT_TRUE(rows(line, "LINE").empty());
  EXPECT_FALSE(job.displayData);
  EXPECT_EQ(warnings.warnings,
            QStringList{"Horizon tracking: Dip line dimension dont match the base seismic line."});
}

TEST_F(TrackingJobOnLine, NoDatasetNameMeansNoTable)
{
  const auto line = storeLine(30);
  HuxTrackingJob job(nullptr, nullptr);
  prepareLine(job, line);
  job.line2DDataset.clear();
  job.run();
  EXPECT_TRUE(rows(line, "LINE").empty());
  EXPECT_TRUE(warnings.linesStartingWith("2Dline").isEmpty());
}

} // namespace
