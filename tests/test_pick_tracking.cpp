// The picks' base: zero-crossing modes and double passes, placement of the
// points by slice type, brick slices with guiding, claiming between events,
// slice info texts and running-page lines from many threads.

#include "EventSection.h"
#include "HuxSectionTracker.h"
#include "SectionPick.h"

#include <gtest/gtest.h>
#include <vtkPoints.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace Kalvor;

namespace {

constexpr double Dt = 4.0;

// A pick on the section at 4 ms, first sample at 0.
std::unique_ptr<SectionPick> pickOn(const EventSection& s, int snapMode)
{
  auto pick = std::make_unique<SectionPick>(s.values(), unsigned(s.samples()), unsigned(s.traces()), 0.0, Dt);
  pick->setSnapMode(snapMode);
  return pick;
}

// Horizons are listed in the order they were stored, so for combined modes the result also shows
// which pass ran first.
std::vector<int> modesOf(const HuxSlice& slice)
{
  std::vector<int> out;
  for (const HuxHorizon& h : slice.horizons())
    out.push_back(h.snapMode());
  return out;
}

// One trace of a peak then a trough: falling crossing between them.
EventSection peakTrough()
{
  // Both events cover traces 0 to 4, with opposite amplitudes at samples 20 and 26, so they cancel
  // midway at sample 23.
  return EventSection(60, 5).event(0, 4, 20.0, 1.0f).event(0, 4, 26.0, -1.0f);
}

// Hands out a dip and an azimuth slice for brick tracking.
class GuidedPick : public SectionPick {
public:
  GuidedPick(const EventSection& s, vtkSmartPointer<vtkImageData> dip, vtkSmartPointer<vtkImageData> azimuth)
      : SectionPick(s.values(), unsigned(s.samples()), unsigned(s.traces()), 0.0, Dt), m_dip(dip), m_azimuth(azimuth)
  {
  }
  // Both getters ignore the slice and time range asked for and hand out the same image, so a test
  // controls the guide completely.
  vtkSmartPointer<vtkImageData> dipSliceFromId(int, int, double, double) override { return m_dip; }
  vtkSmartPointer<vtkImageData> aziSliceFromId(int, int, double, double) override { return m_azimuth; }

private:
  vtkSmartPointer<vtkImageData> m_dip, m_azimuth;
};

vtkSmartPointer<vtkImageData> constantImage(int samples, int traces, float value)
{
  // An empty section supplies an image of the right dimensions and scalar layout; only its values
  // are then overwritten.
  EventSection flat(samples, traces);
  auto image = flat.image();
  auto* scalars = image->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
    scalars->SetTuple1(i, value);
  return image;
}

} // namespace

TEST(HuxPickTracking, ZeroCrossingModesAndDoublePasses)
{
  const EventSection s = peakTrough();
  // Modes 1 and 2 follow troughs and peaks, 4 and 5 rising and falling zero crossings. Mode 3 runs
  // 1 then 2, and mode 6 runs 4 then 5, in that order.
  const struct { int mode; std::vector<int> modes; } cases[] = {
      // The trough's tail rises to exact zeros: one rising crossing after it.
      {1, {1}}, {2, {2}}, {3, {1, 2}}, {4, {4}}, {5, {5}}, {6, {4, 5}}};
  for (const auto& c : cases) {
    auto pick = pickOn(s, c.mode);
    HuxSlice slice(3, -1);
    pick->track(slice);
    EXPECT_EQ(modesOf(slice), c.modes) << c.mode;
    // The double passes switch the mode while they run and must put the caller's mode back.
    EXPECT_EQ(pick->snapMode(), c.mode);
  }
  // The falling crossing between peak and trough lies where the two bumps cancel.
  auto pick = pickOn(s, 5);
  HuxSlice slice(3, -1);
  pick->track(slice);
  bool between = false;
  // Only a crossing between the events, from 80 to 104 ms, is judged. It is expected at 23 * 4 =
  // 92 ms on all five traces, with amplitude 0 because the point lies on the crossing itself.
  for (const HuxHorizon& h : slice.horizons())
    if (h.points().first().time() > 20.0 * Dt && h.points().first().time() < 26.0 * Dt) {
      between = true;
      EXPECT_NEAR(h.points().first().time(), 23.0 * Dt, 0.01);
      EXPECT_EQ(h.points().first().amplitude(), 0.0f);
      EXPECT_EQ(h.size(), 5);
    }
  EXPECT_TRUE(between);
}

TEST(HuxPickTracking, PointsArePlacedByTheSlicesType)
{
  // One trough over three traces gives one horizon of three points, so each case below lists where
  // traces 0, 1 and 2 are placed.
  const EventSection s = EventSection(40, 3).event(0, 2, 20.0, -1.0f);
  auto outline = vtkSmartPointer<vtkPolyData>::New();
  auto points = vtkSmartPointer<vtkPoints>::New();
  auto scalars = vtkSmartPointer<vtkFloatArray>::New();
  // The scalars carry crossline numbers two apart, so a placement by trace index instead of by
  // scalar would show.
  for (int c : {10, 12, 14}) {
    points->InsertNextPoint(100.0 + c, 7.0, 0.0);
    scalars->InsertNextValue(float(c));
  }
  outline->SetPoints(points);
  outline->GetPointData()->SetScalars(scalars);
  // Type 0 takes the inline from the slice id and crosslines from the outline; type 1 takes the
  // crossline from the id and inlines from the range. Types 2 and 3 start at both ids and step by
  // 1 and 2, type 3 with falling crosslines: trace 2 is (22, 36). Type 5 uses inline 0 and the
  // bare trace index.
  const struct { int type; int id, secondId; bool outline; std::vector<std::pair<int, int>> cells; } cases[] = {
      {0, 50, -1, true, {{50, 10}, {50, 12}, {50, 14}}},
      {1, 30, -1, false, {{5, 30}, {7, 30}, {9, 30}}}, // the pick's inline range: 5, step 2
      {2, 20, 40, false, {{20, 40}, {21, 42}, {22, 44}}},
      {3, 20, 40, false, {{20, 40}, {21, 38}, {22, 36}}},
      {5, -1, -1, false, {{0, 0}, {0, 1}, {0, 2}}},
  };
  for (const auto& c : cases) {
    auto pick = pickOn(s, 1);
    pick->setInlineRange(5, 9, 2);
    pick->setDiagonalSteps(1, 2);
    if (c.outline)
      pick->setOutline(outline);
    HuxSlice slice(c.id, c.secondId);
    slice.setTrackingType(c.type);
    pick->track(slice);
    ASSERT_EQ(slice.size(), 1) << c.type;
    std::vector<std::pair<int, int>> cells;
    for (const HuxPoint& p : slice.horizons()[0].points())
      cells.push_back({p.iline(), p.crossline()});
    EXPECT_EQ(cells, c.cells) << c.type;
  }
  auto pick = pickOn(s, 1);
  pick->setOutline(outline);
  // Positions come from the outline's points: trace 1 is 100 + 12. Trace 3 lies past the three
  // points and gives 0.
  EXPECT_DOUBLE_EQ(pick->x(1), 112.0);
  EXPECT_DOUBLE_EQ(pick->y(2), 7.0);
  EXPECT_DOUBLE_EQ(pick->x(3), 0.0);
}

TEST(HuxPickTracking, DecreasingDirectionStillStoresInTraceOrder)
{
  auto pick = pickOn(EventSection(40, 4).event(0, 3, 20.0, -1.0f), 1);
  // This direction tracks from the last trace to the first, yet the points must be stored from
  // trace 0 to 3, with the end types 1 and 2 following the stored order.
  pick->trackCriteria().direction = 1;
  HuxSlice slice(1, -1);
  pick->track(slice);
  ASSERT_EQ(slice.size(), 1);
  const HuxPointList& p = slice.horizons()[0].points();
  EXPECT_EQ(p.first().crossline(), 0);
  EXPECT_EQ(p.last().crossline(), 3);
  EXPECT_EQ(p.first().type(), 1);
  EXPECT_EQ(p.last().type(), 2);
}

TEST(HuxPickTracking, BrickSlicesAreLocalAndFollowTheirGuide)
{
  // A trough dipping 3 samples (12 ms) a trace: beyond dT without a projection.
  const EventSection steep = EventSection(80, 8).event(0, 7, 10.0, -1.0f, 3.0);
  const struct { bool guiding; float dip; int size; } cases[] = {{false, 0.0f, 8}, {true, 12.0f, 8}, {true, 0.0f, 8}};
  for (const auto& c : cases) {
    GuidedPick pick(steep, constantImage(80, 8, c.dip), constantImage(80, 8, 0.0f));
    pick.setSnapMode(1);
    pick.trackCriteria().gradient = false;
    pick.setGuiding(c.guiding);
    HuxSlice slice(4, -1);
    slice.setTrackingType(1);
    // 80 samples at 4 ms end at 79 * 4 = 316 ms.
    pick.trackBrickSlice(0.0, 316.0, Dt, &slice);
    // Stays 0 when the slice holds no horizon, which is what the guided case with a dip of 12
    // expects.
    int longest = 0;
    for (const HuxHorizon& h : slice.horizons())
      longest = std::max(longest, h.size());
    if (c.guiding && c.dip > 0.0f) {
      EXPECT_EQ(longest, 0) << "an inline dip does not steer a crossline slice";
    } else {
      EXPECT_LT(longest, 8);
    }
  }
  // On an inline slice (tracking type 0) the dip along crosslines steers.
  GuidedPick pick(steep, constantImage(80, 8, 12.0f), constantImage(80, 8, 0.0f));
  pick.setSnapMode(1);
  pick.trackCriteria().gradient = false;
  pick.setGuiding(true);
  HuxSlice slice(4, -1);
  slice.setTrackingType(0);
  pick.trackBrickSlice(0.0, 316.0, Dt, &slice);
  ASSERT_GE(slice.size(), 1);
  const HuxHorizon& h = slice.horizons()[0];
  ASSERT_EQ(h.size(), 8);
  // Brick slices keep local indexes: the slice id 4 as inline and the bare trace index 2 as
  // crossline.
  EXPECT_EQ(h.points()[2].iline(), 4);
  EXPECT_EQ(h.points()[2].crossline(), 2);
  // Two traces at 3 samples each put the trough at sample 16, or 64 ms.
  EXPECT_NEAR(h.points()[2].time(), (10.0 + 6.0) * Dt, 0.5);
}

TEST(HuxPickTracking, ClaimingBetweenEventsLeavesOutTheEnds)
{
  // Four peaks on a single trace, addressed below as events 0 to 3.
  const EventSection s = EventSection(60, 1).event(0, 0, 10.0, 1.0f).event(0, 0, 20.0, 1.0f).event(0, 0, 30.0, 1.0f)
                             .event(0, 0, 40.0, 1.0f);
  HuxSeisLookup lookup;
  HuxTraceTimeLookup claimed;
  HuxTrackCriteria track;
  HuxStopCriteria stop;
  // The tracker works on the caller's two lookups: load() fills the events and claimBetween() adds
  // the claimed times, so the test reads the results from them directly.
  HuxSectionTracker tracker(lookup, claimed, track, stop, 2, 100.0, Dt);
  tracker.load(s.values(), s.samples(), s.traces());
  // Looks up peak n on trace 0 and turns its sample position into a time, so it may be called only
  // after load().
  const auto at = [&](int n) { return HuxPoint(0, 0, tracker.timeOf(lookup.getMaxPoint(0, n).first)); };
  EXPECT_TRUE(tracker.claimBetween(0, at(0), at(2)));
  EXPECT_TRUE(claimed.hasTime(0, float(at(1).time())));
  EXPECT_FALSE(claimed.hasTime(0, float(at(0).time())));
  EXPECT_FALSE(claimed.hasTime(0, float(at(2).time())));
  // The ends come in reverse order here, which makes no difference. Events 1 and 2 lie between
  // them, and since 1 is taken the call claims neither.
  EXPECT_FALSE(tracker.claimBetween(0, at(3), at(0))); // event 1 is taken: nothing more is claimed
  EXPECT_FALSE(claimed.hasTime(0, float(at(2).time())));
  // Neighbouring events have nothing between them, and that counts as success.
  EXPECT_TRUE(tracker.claimBetween(0, at(2), at(3)));
}

TEST(HuxPickTracking, SliceInfoTexts)
{
  // Text up to "->" is skipped, then letters give the type and digits the number. A missing
  // number, trailing characters or a value too large for an int keep the type but give -1.
  const struct { const char* text; const char* type; int id; } cases[] = {
      {"Inline120", "Inline", 120}, {"Crossline7", "Crossline", 7}, {"Timeslice2000", "Timeslice", 2000},
      {"cube|seis->Inline33", "Inline", 33}, {"", "", -1}, {"Inline", "Inline", -1}, {"Inline12x", "Inline", -1},
      {"Inline99999999999", "Inline", -1}};
  for (const auto& c : cases) {
    const auto typeId = HuxPick(c.text).slicetypeIdFromInfo();
    EXPECT_EQ(typeId.first, c.type) << c.text;
    EXPECT_EQ(typeId.second, c.id) << c.text;
  }
}

TEST(HuxPickTracking, RunningPageLinesFromManyThreads)
{
  // The lock guards the list because postInfo() is called from all the threads. lines() takes no
  // lock, so it may be read only after they have been joined.
  class Page : public HuxPickMonitor {
  public:
    void postInfo(const QString& line) override
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.append(line);
    }
    QStringList lines() const { return m_lines; }

  private:
    std::mutex m_mutex;
    QStringList m_lines;
  };
  Page page;
  HuxPick silent;
  silent.updateMonitor("nobody listens"); // no page: nothing happens
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&page, t] {
      // Each thread has its own pick, which leaves the page as the only shared object. t is
      // captured by value because the loop moves on while the thread runs.
      HuxPick pick;
      pick.setRunningPage(&page);
      for (int i = 0; i < 200; ++i)
        pick.updateMonitor(QString("slice %1 line %2").arg(t).arg(i));
    });
  for (auto& th : threads)
    th.join();
  // 8 threads times 200 lines: a lost or doubled line changes the count.
  EXPECT_EQ(page.lines().size(), 1600);
  EXPECT_TRUE(page.lines().contains("slice 7 line 199"));
}

TEST(HuxPickTracking, NoAmplitudesTrackNothing)
{
  // A default pick has no amplitudes. Each call must return without touching the slice, and the
  // last one must also accept a null slice.
  HuxPick pick;
  HuxSlice slice(1, -1);
  pick.trackSlice(0.0, 100.0, Dt, &slice);
  pick.trackBrickSlice(0.0, 100.0, Dt, &slice);
  pick.trackSlice(0.0, 100.0, Dt, nullptr);
  EXPECT_EQ(slice.size(), 0);
}
