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
#include "DBase.h"
#include "DBaseSeismicLine.h"
#include "KvActorHandling.h"
#include "KvWorkspace.h"
#include "LODSeismic.h"
#include "Projects.h"
#include "RotatedVolume.h"
#include "StaticWrapper.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkRenderer.h>

#include <cmath>
#include <limits>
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

// Cells that are no number, infinite or at the undefined fill stay out of
// the range, the histogram and the thresholds.
TEST(AttributeGridFilter, UndefinedCellsLeftOut)
{
  QTemporaryDir dir;
  const double inf = std::numeric_limits<double>::infinity();
  writeGrid(dir.filePath("A.s"), 2, 4, {0, std::nan(""), 1, inf, 2, 3.4e38, 3, -inf});
  writeGrid(dir.filePath("B.s"), 2, 4, {3.4e38, 3.4e38, 3.4e38, 3.4e38, 3.4e38, 3.4e38, 3.4e38, 3.4e38});
  HuxAttributeGridSet set;
  set.scan(dir.path());
  ASSERT_EQ(set.names(), QStringList({"A", "B"}));
  EXPECT_EQ(set.minimum(0), 0.0f);
  EXPECT_EQ(set.maximum(0), 3.0f);
  EXPECT_EQ(set.countedCells(0), 4);
  EXPECT_EQ(set.countedCells(1), 0);
  // Bins of 0.003: 0, 1, 2 and 3 in bins 0, 333, 666 and the last.
  int total = 0;
  for (int k = 0; k < HuxAttributeGridSet::Bins; ++k)
    total += set.binCount(0, k);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(set.binCount(0, 0), 1);
  EXPECT_EQ(set.binCount(0, 333), 1);
  EXPECT_EQ(set.binCount(0, 666), 1);
  EXPECT_EQ(set.binCount(0, 999), 1);
  const struct {
    double x, expected;
  } cases[] = {{0.0, 0.0}, {0.5, 0.003 * 334}, {0.75, 0.003 * 667}, {1.0, 3.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(set.percentileValue(0, c.x), c.expected, 1e-6) << c.x;
    // An attribute without a defined cell has finite thresholds.
    EXPECT_TRUE(std::isfinite(set.percentileValue(1, c.x))) << c.x;
  }
}

// Headers that would size arrays beyond the file are refused by name before
// anything is allocated; a header the values fill reads.
TEST(AttributeGridFilter, AGridHeaderCannotSizeArraysBeyondItsFile)
{
  const struct { int rows, columns, values; bool reads; } cases[] = {
      {2, 3, 6, true},          {2000000000, 2000000000, 4, false}, {100000, 100000, 10, false},
      {46341, 46341, 3, false}, {3, 1, 3, true},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("gr\xc3\xb6\xc3\x9f" "e.s"));
    writeGrid(path, c.rows, c.columns, std::vector<double>(size_t(c.values), 1.5));
    HuxAttributeGridSet set;
    try {
      set.scan(dir.path());
      EXPECT_TRUE(c.reads) << c.rows << " x " << c.columns << " read";
      EXPECT_EQ(set.cellCount(), c.rows * c.columns);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(c.reads) << c.rows << " x " << c.columns << ": " << e.what();
      EXPECT_NE(QString::fromUtf8(e.what()).indexOf(path), -1) << e.what();
    }
  }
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

  // Slider positions survive a save and a load at every step, 53 included
  // (0.53 reads back as 52.99997 when multiplied by 100).
  const QString every = dir.filePath("every.tlf");
  dialog.saveFileName = [&] { return every; };
  dialog.openFileName = [&] { return every; };
  for (int v = 0; v <= 100; ++v) {
    dialog.minSlider("A")->setValue(v);
    dialog.maxSlider("A")->setValue(100 - v / 2);
    // A new file each step: replacing one would ask first.
    QFile::remove(every);
    dialog.saveFilter();
    dialog.minSlider("A")->setValue(v == 0 ? 1 : 0);
    dialog.maxSlider("A")->setValue(v == 100 ? 49 : 100);
    dialog.loadFilter();
    ASSERT_EQ(dialog.minSlider("A")->value(), v);
    ASSERT_EQ(dialog.maxSlider("A")->value(), 100 - v / 2);
  }
  // Values typed into a file out of range or no number stay on the scale.
  QFile typed(every);
  ASSERT_TRUE(typed.open(QIODevice::WriteOnly | QIODevice::Truncate));
  typed.write("A:On:-3:1e30\nb:On:nan:inf\n");
  typed.close();
  dialog.loadFilter();
  EXPECT_EQ(dialog.minSlider("A")->value(), 0);
  EXPECT_EQ(dialog.maxSlider("A")->value(), 100);
  EXPECT_EQ(dialog.minSlider("b")->value(), 0);
  EXPECT_EQ(dialog.maxSlider("b")->value(), 100);
  EXPECT_EQ(messages.size(), 1);

  // A folder with a larger grid: refused with a message, the old rows stay.
  writeGrid(dir.filePath("c.s"), 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  dialog.browseTrackingAttributes();
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[1].contains("c.s")) << qPrintable(messages[1]);
  EXPECT_EQ(dialog.grids().names().size(), 2);
}

// Each grid handed to the host under its name and draped on the chosen line
// (whichever comes first, the folder or the line), its window the filter's
// thresholds while its box is checked, its whole range when not.
TEST(AttributeGridFilter, GridsDrapedOnTheLineWithTheirWindows)
{
  QTemporaryDir dir;
  ProjectHolder holder = Projects::create(dir.filePath("grids.db"));
  KvWorkspace::instance().clear();
  const DBaseRef<DBaseSeismicLine> line = DBaseSeismicLine::createFromVolume(
      holder.project().root(), QStringLiteral("Lïne"),
      rotatedVolume({1, 12, 20, 5, 1, 100, 2, 30.0, 0.0, 4.0}, [](int, int c, int s) { return c + s; }));
  const double inf = std::numeric_limits<double>::infinity();
  writeGrid(dir.filePath("A.s"), 2, 3, {0, 1, 2, 3, 4, 5});
  writeGrid(dir.filePath("B.s"), 2, 3, {10, std::nan(""), 12, 3.4e38, 14, inf});
  auto renderer = vtkSmartPointer<vtkRenderer>::New();
  auto handling = vtkSmartPointer<KvActorHandling>::New();
  StaticWrapper<vtkRenderer>::activeKvObject = renderer;
  StaticWrapper<KvActorHandling>::activeKvObject = handling;

  for (const bool folderFirst : {true, false}) {
    SCOPED_TRACE(folderFirst);
    handling->RemoveAllPropCollections();
    HuxFilterAttributeGrid dialog;
    QStringList messages;
    dialog.hooks.message = [&](const HuxMessage& m) {
      messages << m.text;
      return 0;
    };
    dialog.hooks.browseHost = [&](HuxDialogHooks::BrowseFilter, const QString&) {
      return HuxHostChoice{true, QStringLiteral("grids"), line};
    };
    dialog.chooseFolder = [&] { return dir.path(); };
    if (folderFirst) {
      dialog.browseTrackingAttributes();
      EXPECT_FALSE(dialog.display("A")) << "no line yet";
      dialog.browseSeismic();
    } else {
      dialog.browseSeismic();
      dialog.browseTrackingAttributes();
    }
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
    ASSERT_TRUE(dialog.display("A") && dialog.display("B"));
    // Two grids draped (the host shows its own copies of the handed-over ones too).
    const auto draped = [&] {
      int n = 0;
      for (const auto& c : handling->PropCollections())
        n += LODSeismic::SafeDownCast(c) != nullptr;
      return n;
    };
    EXPECT_EQ(draped(), 2);

    // The handed-over grid: 3 columns by 2 rows, cell (column, row) the
    // file's value row * 3 + column; cells without a value undefined.
    auto* b = vtkImageData::SafeDownCast(KvWorkspace::instance().data("B"));
    ASSERT_TRUE(b);
    int dims[3];
    b->GetDimensions(dims);
    EXPECT_EQ(dims[0], 3);
    EXPECT_EQ(dims[1], 2);
    const double fill = std::numeric_limits<float>::max();
    const double expected[2][3] = {{10, fill, 12}, {fill, 14, fill}};
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column)
        EXPECT_EQ(b->GetScalarComponentAsDouble(column, row, 0, 0), expected[row][column]) << column << "/" << row;

    // Window (2 low - high, 2 high - low) around the thresholds.
    const auto window = [&](const char* name, double low, double high) {
      double range[2];
      dialog.display(name)->lookupTable()->GetTableRange(range);
      EXPECT_NEAR(range[0], 2 * low - high, 1e-9) << name;
      EXPECT_NEAR(range[1], 2 * high - low, 1e-9) << name;
    };
    window("A", 0.0, 5.0);
    window("B", 10.0, 14.0);
    dialog.minSlider("A")->setValue(50);
    emit dialog.minSlider("A")->sliderReleased();
    window("A", 0.005 * 401, 5.0);
    // B's three values 10, 12, 14 (bins of 0.004 in single precision, so 12
    // falls into bin 499): Max 67 counts two cells, the second ending at the
    // top of bin 499.
    dialog.maxSlider("B")->setValue(67);
    emit dialog.maxSlider("B")->sliderReleased();
    window("B", 10.0, 10.0 + 0.004 * 500);
    dialog.checkBox("A")->setChecked(false);
    window("A", 0.0, 5.0);

    // A second scan replaces the displays of the same names.
    LODSeismic* before = dialog.display("A");
    dialog.browseTrackingAttributes();
    EXPECT_NE(dialog.display("A"), before);
    EXPECT_EQ(draped(), 2);
  }
  StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
  StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
  KvWorkspace::instance().clear();
  Projects::closeAll();
}

