/*
 * Computes attributes for each trackline of one line's dataset and replaces the stored display
 * data with lines that carry them. Density and variance come first, then end points, then the two
 * lap attributes that need those end points, and a last loop joins the results by trackline index.
 * The database is written once, after all computing, so a cancel or a failed check before that
 * leaves the stored data as it was.
 */
#include "HuxTracklineAttributeSettings.h"

#include "DBaseVTKDataSet.h"
#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "HuxTracklinePolyData.h"

#include <vtkFieldData.h>
#include <vtkPointSet.h>
#include <vtkStringArray.h>

#include <stdexcept>

namespace Kalvor {

namespace {

// Closes the database on each way out, early returns and exceptions included. It must be declared
// after the database so that it is destroyed first.
struct ClosedAtEnd {
  HuxDatabase& database;
  ~ClosedAtEnd() { database.close(); }
};

} // namespace

bool HuxTracklineAttributeSettings::run()
{
  const auto say = [this](const QString& text) {
    if (warn)
      warn(text);
  };
  // Without a progress callback the run cannot be cancelled; with one, a false return stops it at
  // the next check.
  const auto going = [this](int percent) { return !progress || progress(percent); };
  if (!going(0) || line.null())
    return false;
  HuxDatabase database;
  database.setObject(HuxSeismicObject(line));
  database.open(false);
  ClosedAtEnd closer{database};

  const QString lineName = line.name();
  vtkSmartPointer<vtkPolyData> stored;
  try {
    stored = database.loadVtkData(tracking, lineName, QStringLiteral("SLICE_ID"));
  } catch (const std::runtime_error&) {
    // No such table: the same as no row.
  }
  if (!stored) {
    say(QStringLiteral("Could not load tracking"));
    return false;
  }
  const HuxSlice slice = database.loadSlice(tracking, lineName);
  const QList<HuxHorizon>& tracklines = slice.horizons();
  // A dataset without tracklines (one the filter saved keeps only display
  // data) would leave nothing in place of its stored lines.
  if (tracklines.isEmpty()) {
    say(QStringLiteral("The tracking holds no tracklines to compute attributes for"));
    return false;
  }
  DBaseRef<DBaseVTKDataSet> outline = line->outline();
  HuxTracklineLine geometry;
  try {
    geometry = HuxTracklineLine::fromOutline(outline.null() ? nullptr : vtkPointSet::SafeDownCast(outline->getVtkData()),
                                             line->zMin(), line->zMax(), line->sampleInterval());
  } catch (const std::invalid_argument& e) {
    say(QString::fromLatin1(e.what()));
    return false;
  }
  // Filled by the density step just below and read again in the final loop, so it has to live
  // until then.
  HuxTracklineGrid density(geometry.traceCount(), geometry.nSamples);
  if (!going(0))
    return false;
  const std::vector<float> dtVariance = tracklineDensityAndDtVariance(
      tracklines, windowWidth, windowHeight, geometry, density, progress);
  // An empty result ends the run without a message, as a cancel does.
  if (dtVariance.empty() || !going(25) || !going(30))
    return false;

  // The first part is only for display; the second, the end points, feeds both lap computations.
  auto ends = tracklineEndPoints(geometry, tracklines, minSizeEndpointLine, endpointTangentLength);
  if (!going(40))
    return false;
  if (show) {
    show(QStringLiteral("EndPointVectors"), ends.first);
    show(QStringLiteral("EndPoints"), ends.second);
  }
  std::vector<double> onlap, downToplap;
  tracklineLapAttribute(geometry, tracklines, ends.second, onlap, minSizeIntersectedLine, maxDist,
                        intersectionTangentLength, false, show);
  if (!going(45))
    return false;
  // Same inputs as the onlap call; only the flag, now true, selects the down/top-lap variant.
  tracklineLapAttribute(geometry, tracklines, ends.second, downToplap, minSizeIntersectedLine, maxDist,
                        intersectionTangentLength, true, show);
  if (!going(50))
    return false;

  HuxTracklinePolyData result;
  for (const QString& name : tracklineAttributeNames())
    result.addCellField(name);
  // One cursor serves all the calls, so the tracklines must be visited in order and none skipped.
  HuxTracklineCellCursor cursor(stored);
  const int count = tracklines.size();
  for (int i = 0; i < count; ++i) {
    // This loop covers the second half of the progress range, reported every 100 tracklines: with
    // 400 of them, i = 100 gives 62 and i = 300 gives 87.
    if (i % 100 == 0 && !going(int(double(i) / count * 50.0 + 50.0)))
      return false;
    if (!addTracklineAttributes(stored, cursor, result, tracklines[i].points(), density, geometry,
                                dtVariance[std::size_t(i)], onlap[std::size_t(i)], downToplap[std::size_t(i)])) {
      say(QStringLiteral("The tracking's display data holds fewer lines than its tracklines"));
      return false;
    }
  }
  vtkSmartPointer<vtkPolyData> poly = result.polyData();
  auto descriptions = vtkSmartPointer<vtkStringArray>::New();
  descriptions->SetName("CellFieldDescriptions");
  for (const QString& text : tracklineAttributeDescriptions())
    descriptions->InsertNextValue(text.toLatin1().constData());
  // Attached before the update below, so that the descriptions are part of the data handed to the
  // database.
  poly->GetFieldData()->AddArray(descriptions);
  database.updateSliceVtkData(tracking, lineName, poly);
  // Closed before the midpoints are shown, so the display callback does not run with the database
  // open.
  database.close();
  if (show)
    show(QStringLiteral("LineMidpoints"), lineMidpoints(poly));
  return true;
}

} // namespace Kalvor
