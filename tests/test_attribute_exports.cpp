// The "*.s" and "*.trl" exports read back from their byte and line layouts,
// on small fixtures (scalars of other types than float, a fractional sample
// index, no tracklines) and on the real Volve twt line tracked by the 2D
// tracker, whose tracklines also go through the grid calculators.

#include "GridData.h"
#include "HuxAttributeCalculatorRegistry.h"
#include "HuxAttributeExport.h"
#include "HuxAttributeGridJob.h"
#include "HuxSlice.h"
#include "IHuxAttributeCalculator.h"
#include "VolveTwtTracking.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkShortArray.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <cmath>
#include <stdexcept>

using namespace Kalvor;

namespace {

const std::string DataDir = HUX_TEST_DATA_DIR;

// A seismic file as read back. If the file cannot be opened it keeps these zeros and no samples,
// so the size checks of the tests fail.
struct SeismicFile {
  qint32 size[3] = {0, 0, 0};
  std::vector<float> samples;
  qint64 bytes = 0;
};

// Reads three integers and then floats up to the end of the file, whatever the header says, so
// that header and sample count can be checked independently.
SeismicFile readSeismicFile(const QString& path)
{
  SeismicFile result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return result;
  result.bytes = file.size();
  QDataStream in(&file);
  in.setByteOrder(QDataStream::LittleEndian);
  // Without this, QDataStream would take 8 bytes for each float instead of 4.
  in.setFloatingPointPrecision(QDataStream::SinglePrecision);
  in >> result.size[0] >> result.size[1] >> result.size[2];
  while (!in.atEnd()) {
    float v = 0;
    in >> v;
    result.samples.push_back(v);
  }
  return result;
}

// Returns the lines without the final newline, keeping empty lines in between as entries. A
// missing file and an empty one both give an empty list, so a test that must tell them apart
// checks for existence itself.
QStringList readLines(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  const QString text = QString::fromLatin1(file.readAll());
  if (text.isEmpty())
    return {};
  EXPECT_TRUE(text.endsWith('\n'));
  return text.chopped(1).split('\n');
}

} // namespace

TEST(AttributeExports, SeismicFileConvertsEveryScalarType)
{
  QTemporaryDir dir;
  // A cube of 3 x 2 x 2 short samples: the file holds them as floats.
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(3, 2, 2);
  auto shorts = vtkSmartPointer<vtkShortArray>::New();
  shorts->SetNumberOfTuples(12);
  // Distinct values from -1500 to 1800, so a lost sign or a changed order shows up.
  for (int i = 0; i < 12; ++i)
    shorts->SetValue(i, short((i - 5) * 300));
  image->GetPointData()->SetScalars(shorts);
  const QString cube = dir.filePath("cube.s");
  writeSeismicFile(image, 3, 2, 2, cube);
  const SeismicFile read = readSeismicFile(cube);
  EXPECT_EQ(read.bytes, 12 + 12 * 4);
  EXPECT_EQ(read.size[0], 3);
  EXPECT_EQ(read.size[1], 2);
  EXPECT_EQ(read.size[2], 2);
  ASSERT_EQ(read.samples.size(), 12u);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(read.samples[i], float((i - 5) * 300)) << i;

  // Too few samples for the sizes asked: refused, nothing written.
  const QString overrun = dir.filePath("overrun.s");
  // 3 * 2 * 3 asks for 18 samples where the image has 12. The check has to precede the opening of
  // the file, or an empty one would be left behind.
  EXPECT_THROW(writeSeismicFile(image, 3, 2, 3, overrun), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(overrun));
  EXPECT_THROW(writeSeismicFile(image, 3, 2, 2, dir.filePath("no/such/dir/x.s")), std::runtime_error);
}

TEST(AttributeExports, TracklineFileLayout)
{
  QTemporaryDir dir;
  HuxHorizon a, b;
  a.append(HuxPoint(1, 7, 150.0, -0.25f));
  a.append(HuxPoint(1, 9, 104.0, 1234567.0f));
  b.append(HuxPoint(1, 12, 100.0, 3.0f));
  const QString path = dir.filePath("lines.trl");
  // First time 100 ms, 4 ms samples: 150 ms is sample 12.5.
  writeTracklineFile({a, b}, path, 100.0, 4.0);
  // Per trackline: the point count, then trace, sample index and amplitude of each point. 104 ms
  // becomes (104 - 100) / 4 = 1 and 100 ms becomes 0. Numbers carry six significant digits, hence
  // 1.23457e+06; the first HuxPoint argument is not written.
  const QStringList expected = {"2", "7", "12.5", "-0.25", "9", "1", "1.23457e+06", "1", "12", "0", "3"};
  EXPECT_EQ(readLines(path), expected);

  const QString empty = dir.filePath("empty.trl");
  // No tracklines is valid input and still creates the file, with nothing in it.
  writeTracklineFile({}, empty, 100.0, 4.0);
  EXPECT_TRUE(QFileInfo::exists(empty));
  EXPECT_EQ(QFileInfo(empty).size(), 0);
  // The sample index is a division by the interval, so an interval of 0 is refused.
  EXPECT_THROW(writeTracklineFile({a}, dir.filePath("none.trl"), 100.0, 0.0), std::runtime_error);
}

TEST(AttributeExports, VolveLineTrackedGridsAndExports)
{
  const std::string file = DataDir + "/volve10r12-full-twt-arb.sgy";
  if (!QFileInfo::exists(QString::fromStdString(file)))
    GTEST_SKIP() << "no Volve twt line in " << DataDir;
  HuxLineInput in;
  HuxSlice slice = VolveTwtTracking::track(in);
  ASSERT_FALSE(HasFailure());
  ASSERT_GT(slice.size(), 0);

  int dims[3];
  in.seismic->GetDimensions(dims);
  const int samples = dims[0], traces = dims[1];
  // Brings the interval to milliseconds, the unit of the point times: 4000 becomes 4.
  const double interval = in.sampleInterval / 1000.0;

  // The grid of the whole line: 5 traces by 10 samples per cell.
  int firstTrace = INT_MAX, lastTrace = INT_MIN, points = 0;
  for (const HuxHorizon& h : slice.horizons())
    for (const HuxPoint& p : h.points()) {
      firstTrace = std::min(firstTrace, p.crossline());
      lastTrace = std::max(lastTrace, p.crossline());
      ++points;
    }
  HuxAttributeGridParameters p;
  p.mode = 2;
  p.firstTrace = firstTrace;
  p.traceStep = 1;
  p.cellWidth = 5;
  // First trace of the last cell. With traces 10 to 33 and cells of 5, 33 - 23 % 5 = 30;
  // traceCount is then 24 and columnCount 23 / 5 + 1 = 5, for cells starting at 10, 15, 20, 25 and
  // 30.
  p.lastCoveredTrace = lastTrace - (lastTrace - firstTrace) % p.cellWidth;
  p.traceCount = lastTrace - firstTrace + 1;
  p.columnCount = (lastTrace - firstTrace) / p.cellWidth + 1;
  p.windowWidth = 5;
  p.windowHeight = int(10 * interval);
  p.differentiationWidth = 3;
  p.firstTime = in.firstSampleTime;
  p.cellHeight = 10 * interval;
  // Rows follow the same rule in samples: 101 samples give 11 rows, 100 give 10. lastCoveredTime
  // is the time at which the last row starts.
  p.rowCount = (samples - 1) / 10 + 1;
  p.lastCoveredTime = (p.rowCount - 1) * p.cellHeight + p.firstTime;
  const std::unique_ptr<GridData> linesGrid = HuxAttributeGridJob::makeGrid(p);
  GridData& lines = *linesGrid;
  attributeCalculator("#Lines")->calculate(slice.horizons(), p, lines, 0);
  const std::unique_ptr<GridData> amplitudeGrid = HuxAttributeGridJob::makeGrid(p);
  GridData& amplitude = *amplitudeGrid;
  attributeCalculator("Average absolute amplitude")->calculate(slice.horizons(), p, amplitude, 2);
  double lo = 0, hi = 0;
  ASSERT_TRUE(lines.getRange(lo, hi));
  EXPECT_GE(lo, 0.0);
  EXPECT_GE(hi, 2.0) << "a tracked real line has cells crossed by several tracklines";
  double peak = 0;
  vtkDataArray* seismic = in.seismic->GetPointData()->GetScalars();
  // Largest absolute sample of the whole section, the upper bound for the amplitude grid. The
  // small factor below allows for rounding.
  for (vtkIdType i = 0; i < seismic->GetNumberOfTuples(); ++i)
    peak = std::max(peak, std::fabs(seismic->GetComponent(i, 0)));
  ASSERT_TRUE(amplitude.getRange(lo, hi));
  EXPECT_GT(hi, 0.0);
  EXPECT_LE(hi, peak * (1 + 1e-6)) << "the largest point amplitude cannot exceed the section's";
  // getRange is called again at the end because lo and hi hold the amplitude range by now; the
  // condition runs before hi is read.
  std::cout << "Volve twt line: " << traces << " traces, " << samples << " samples, " << slice.size()
            << " tracklines, " << points << " points; grid " << p.rowCount << " x " << p.columnCount
            << "; most lines in a cell " << int(lines.getRange(lo, hi) ? hi : 0) << "\n";

  QTemporaryDir dir;
  // The 2D line: traces first in the header, samples fastest in the data.
  const QString s = dir.filePath("line.s");
  // The image has samples on its first axis and traces on its second, yet the header wants traces
  // first, so the sizes are passed explicitly while the samples keep their stored order.
  writeSeismicFile(in.seismic, traces, 1, samples, s);
  const SeismicFile read = readSeismicFile(s);
  EXPECT_EQ(read.bytes, 12 + qint64(traces) * samples * 4);
  EXPECT_EQ(read.size[0], traces);
  EXPECT_EQ(read.size[1], 1);
  EXPECT_EQ(read.size[2], samples);
  ASSERT_EQ(read.samples.size(), std::size_t(traces) * samples);
  // First, middle and last positions both ways. Sample k of trace t is at t * samples + k: with
  // 500 samples, trace 2 sample 3 is at 1003.
  for (int t : {0, traces / 2, traces - 1})
    for (int k : {0, samples / 3, samples - 1})
      EXPECT_EQ(read.samples[std::size_t(t) * samples + k], float(in.seismic->GetScalarComponentAsDouble(k, t, 0, 0)))
          << "trace " << t << " sample " << k;

  const QString trl = dir.filePath("line.trl");
  writeTracklineFile(slice.horizons(), trl, in.firstSampleTime, interval);
  const QStringList values = readLines(trl);
  // at walks through the lines in step with the tracked points.
  int at = 0, readPoints = 0;
  for (const HuxHorizon& h : slice.horizons()) {
    ASSERT_LT(at, values.size());
    // Fatal, because after a wrong count the following lines would be compared with the wrong
    // fields.
    ASSERT_EQ(values[at++].toInt(), h.size());
    for (const HuxPoint& point : h.points()) {
      ASSERT_LE(at + 3, values.size());
      EXPECT_EQ(values[at++].toInt(), point.crossline());
      const double index = values[at++].toDouble();
      // The tolerance is relative above 1 and absolute below, wide enough for the six digits
      // written: at 1234.56 it is about 0.012.
      EXPECT_NEAR(index, (point.time() - in.firstSampleTime) / interval, 1e-5 * std::max(1.0, index));
      const double amp = values[at++].toDouble();
      EXPECT_NEAR(amp, point.amplitude(), 1e-5 * std::max(1.0, std::fabs(amp)));
      ++readPoints;
    }
  }
  // Nothing may follow the last trackline.
  EXPECT_EQ(at, values.size());
  EXPECT_EQ(readPoints, points);
}
