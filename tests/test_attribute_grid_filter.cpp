// The attribute-grid filter's data: text grids read from a folder, their
// histograms and percentile thresholds against hand-worked values (a grid of
// one value throughout, grids of different sizes), the filter file, and the
// grids of the real Volve twt line filtered by percentiles.

#include "GridData.h"
#include "HuxAttributeGridJob.h"
#include "HuxAttributeGridSet.h"
#include "HuxAttributeSlider.h"
#include "HuxFilterAttributeGrid.h"
#include "VolveTwtTracking.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Kalvor;

namespace {

void writeGrid(const QString& path, int rows, int columns, const std::vector<double>& values)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  QTextStream out(&file);
  out << rows << '\n' << columns << '\n';
  for (double v : values)
    out << v << '\n';
}

} // namespace

TEST(AttributeGridFilter, HistogramsAndPercentilesByHand)
{
  QTemporaryDir dir;
  writeGrid(dir.filePath("b.s"), 2, 3, {7, 7, 7, 7, 7, 7});
  writeGrid(dir.filePath("A.grid.s"), 2, 3, {0, 1, 2, 3, 4, 5});
  writeGrid(dir.filePath("ignored.txt"), 1, 1, {1});
  HuxAttributeGridSet set;
  set.scan(dir.path());
  ASSERT_EQ(set.names(), QStringList({"A", "b"}));
  EXPECT_EQ(set.cellCount(), 6);
  EXPECT_EQ(set.value(0, 4), 4.0f);
  EXPECT_EQ(set.value(1, 4), 7.0f);
  // Bins of 0.005: 0, 1, ..., 5 in bins 0, 200, 400, 600, 800 and the last.
  EXPECT_EQ(set.binCount(0, 0), 1);
  EXPECT_EQ(set.binCount(0, 400), 1);
  EXPECT_EQ(set.binCount(0, 999), 1);
  EXPECT_EQ(set.binCount(1, 0), 6) << "one value throughout: all in bin 0";
  const struct {
    int attribute;
    double x, expected;
  } cases[] = {
      {0, 0.0, 0.0},
      {0, 0.5, 0.005 * 401}, // third cell: the top of bin 400
      {0, 1.0, 5.0},
      {1, 0.5, 7.0}, // no 0 / 0 for max == min
      {1, 0.0, 7.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(set.percentileValue(c.attribute, c.x), c.expected, 1e-6) << c.attribute << " at " << c.x;

  // A later, larger grid is refused rather than read past the arrays.
  writeGrid(dir.filePath("c.s"), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  HuxAttributeGridSet other;
  EXPECT_THROW(other.scan(dir.path()), std::runtime_error);
}

TEST(AttributeGridFilter, FilterFileRoundTrip)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("f.tlf");
  HuxAttributeGridSet::writeFilter(path, {{"Dip", true, 0.29f, 1.0f}, {"#Lines", false, 0.0f, 0.5f}});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("Dip:On:0.29:1\n#Lines:Off:0:0.5\n"));
  const QList<HuxAttributeGridFilterRow> rows = HuxAttributeGridSet::readFilter(path);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].name, "Dip");
  EXPECT_TRUE(rows[0].on);
  EXPECT_FLOAT_EQ(rows[0].min, 0.29f);
  EXPECT_FALSE(rows[1].on);
  EXPECT_FLOAT_EQ(rows[1].max, 0.5f);
  EXPECT_THROW(HuxAttributeGridSet::readFilter(dir.filePath("none.tlf")), std::runtime_error);
}

TEST(AttributeGridFilter, VolveGridsByPercentile)
{
  if (!QFileInfo::exists(VolveTwtTracking::file()))
    GTEST_SKIP() << "no Volve twt line in " HUX_TEST_DATA_DIR;
  HuxLineInput in;
  const HuxSlice slice = VolveTwtTracking::track(in);
  ASSERT_FALSE(HasFailure());
  int dims[3];
  in.seismic->GetDimensions(dims);
  HuxAttributeGridRequest r;
  r.lastTrace = dims[1] - 1;
  r.firstTime = in.firstSampleTime;
  r.lastTime = in.zMax;
  r.sampleInterval = in.sampleInterval / 1000.0;
  r.cellWidth = 4;
  r.cellHeight = 6;
  r.differentiationWidth = 5;
  r.value = QStringLiteral("Avg[x]");
  QTemporaryDir dir;
  for (const char* attribute : {"Average absolute amplitude", "Curvature", "Length of Tracklines"}) {
    r.attribute = QString::fromLatin1(attribute);
    const HuxAttributeGridParameters p = HuxAttributeGridJob::parameters(r);
    const std::unique_ptr<GridData> g = HuxAttributeGridJob::calculate(slice.horizons(), r, p);
    std::vector<double> values;
    for (int row = 0; row < p.rowCount; ++row)
      for (int c = 0; c < p.columnCount; ++c)
        values.push_back(g->getValue(row, c, nullptr, QString()));
    writeGrid(dir.filePath(r.attribute + ".s"), p.rowCount, p.columnCount, values);
  }
  HuxAttributeGridSet set;
  set.scan(dir.path());
  ASSERT_EQ(set.names().size(), 3);
  for (int a = 0; a < 3; ++a) {
    SCOPED_TRACE(set.names()[a].toStdString());
    double previous = set.minimum(a);
    for (double x : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
      const double v = set.percentileValue(a, x);
      EXPECT_GE(v, previous - 1e-6);
      EXPECT_LE(v, set.maximum(a) + 1e-6);
      previous = v;
    }
    // The median threshold keeps about half of the cells below it.
    const double median = set.percentileValue(a, 0.5);
    const double w = (set.maximum(a) - set.minimum(a)) / HuxAttributeGridSet::Bins;
    int below = 0, near = 0;
    for (int c = 0; c < set.cellCount(); ++c) {
      below += set.value(a, c) < median - w;
      near += std::abs(set.value(a, c) - median) <= w;
    }
    EXPECT_LE(below, set.cellCount() / 2);
    EXPECT_GE(below + near, set.cellCount() / 2);
  }
  // The filter of these thresholds saved and read back.
  QList<HuxAttributeGridFilterRow> rows;
  for (const QString& name : set.names())
    rows << HuxAttributeGridFilterRow{name, name != "Curvature", 0.1f, 0.9f};
  const QString filter = dir.filePath("volve.tlf");
  HuxAttributeGridSet::writeFilter(filter, rows);
  const QList<HuxAttributeGridFilterRow> read = HuxAttributeGridSet::readFilter(filter);
  ASSERT_EQ(read.size(), 3);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(read[a].name, set.names()[a]);
    EXPECT_EQ(read[a].on, rows[a].on);
    EXPECT_EQ(int(std::trunc(read[a].min * 100.0f)), 10);
    EXPECT_EQ(int(std::trunc(read[a].max * 100.0f)), 90);
  }
}

TEST(AttributeGridFilter, DialogThresholdsAndFilters)
{
  QTemporaryDir dir;
  writeGrid(dir.filePath("A.s"), 2, 3, {0, 1, 2, 3, 4, 5});
  writeGrid(dir.filePath("b.s"), 2, 3, {7, 7, 7, 7, 7, 7});
  HuxFilterAttributeGrid dialog;
  QStringList messages;
  dialog.hooks.message = [&](const HuxMessage& m) {
    messages << m.text;
    return 0;
  };
  dialog.chooseFolder = [&] { return dir.path(); };
  dialog.browseTrackingAttributes();
  ASSERT_EQ(dialog.grids().names(), QStringList({"A", "b"}));
  ASSERT_TRUE(dialog.minSlider("A") && dialog.checkBox("b"));
  EXPECT_TRUE(dialog.checkBox("A")->isChecked());
  // Min 50: the threshold is the third cell's bin top.
  dialog.minSlider("A")->setValue(50);
  emit dialog.minSlider("A")->sliderReleased();
  EXPECT_NEAR(dialog.low()[0], 0.005 * 401, 1e-6);
  EXPECT_NEAR(dialog.high()[0], 5.0, 1e-6);
  // Max dragged below Min is pulled up to it; equal values are allowed.
  dialog.maxSlider("A")->setValue(30);
  emit dialog.maxSlider("A")->sliderReleased();
  EXPECT_EQ(dialog.minSlider("A")->value(), 30);
  dialog.checkBox("b")->setChecked(false);

  const QString filter = dir.filePath("saved.tlf");
  dialog.saveFileName = [&] { return filter; };
  dialog.saveFilter();
  QFile saved(filter);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("A:On:0.3:0.3\nb:Off:0:1\n"));
  saved.close();
  // Saved again over it: asked first; Skip and Cancel keep the file, Replace writes.
  const auto savedText = [&] {
    QFile f(filter);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  const auto shownMessage = dialog.hooks.message;
  QStringList asked;
  int answerIndex = 1;
  dialog.hooks.message = [&](const HuxMessage& m) {
    asked << m.text;
    return answerIndex;
  };
  dialog.checkBox("b")->setChecked(true);
  dialog.saveFilter();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "The file saved.tlf exists already in " + QFileInfo(filter).absolutePath() + ".\nReplace it?");
  EXPECT_EQ(savedText(), QByteArray("A:On:0.3:0.3\nb:Off:0:1\n"));
  answerIndex = 2;
  dialog.saveFilter();
  EXPECT_EQ(savedText(), QByteArray("A:On:0.3:0.3\nb:Off:0:1\n"));
  answerIndex = 0;
  dialog.saveFilter();
  EXPECT_EQ(asked.size(), 3);
  EXPECT_EQ(savedText(), QByteArray("A:On:0.3:0.3\nb:On:0:1\n"));
  dialog.checkBox("b")->setChecked(false);
  dialog.saveFilter();
  EXPECT_EQ(savedText(), QByteArray("A:On:0.3:0.3\nb:Off:0:1\n"));
  dialog.hooks.message = shownMessage;

  // Reloaded after changes, with a line for an attribute this folder lacks.
  dialog.minSlider("A")->setValue(0);
  dialog.checkBox("b")->setChecked(true);
  QFile extra(filter);
  ASSERT_TRUE(extra.open(QIODevice::Append));
  extra.write("Gone:On:0.1:0.2\n");
  extra.close();
  dialog.openFileName = [&] { return filter; };
  dialog.loadFilter();
  EXPECT_EQ(dialog.minSlider("A")->value(), 30);
  EXPECT_EQ(dialog.maxSlider("A")->value(), 30);
  EXPECT_FALSE(dialog.checkBox("b")->isChecked());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "The following attributes from filter file was not used: Gone\n"
                         "The following attributes was not found in filter file: .");

  // A folder with a larger grid: refused with a message, the old rows stay.
  writeGrid(dir.filePath("c.s"), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  dialog.browseTrackingAttributes();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].contains("c.s")) << qPrintable(messages[1]);
  EXPECT_EQ(dialog.grids().names().size(), 2);
}
