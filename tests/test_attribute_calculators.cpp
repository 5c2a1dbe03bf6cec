// The attribute-grid calculators on a small hand-made trackline set: trace
// step 2, a window three bins wide, a line below the minimum size, a line
// whose points fall just before and beyond the trace range, and lines that
// end on the first and the last covered trace. Every expected value below
// was worked out by hand from the point times and amplitudes.

#include "HuxAttributeCalculatorRegistry.h"
#include "HuxHorizon.h"
#include "IHuxAttributeCalculator.h"
#include "GridData.h"
#include "UndefinedValue.h"

#include <gtest/gtest.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>

using namespace Kalvor;

namespace {

HuxHorizon line(const QList<HuxPoint>& points)
{
  HuxHorizon horizon;
  for (const HuxPoint& point : points)
    horizon.append(point);
  return horizon;
}

// Crossline positions (mode 2); the inline number is not looked at.
QList<HuxHorizon> lines()
{
  return {
      line({{1, 102, 100, -1}, {1, 104, 98, 2}, {1, 106, 94, -3}, {1, 108, 96, 4}}), // A
      line({{1, 104, 110, 5}, {1, 106, 120, -6}}),                                   // B
      line({{1, 104, 101, 100}}),                              // C: below the minimum size
      line({{1, 99, 104, 50}, {1, 114, 104, 50}}),             // D: outside the trace range
      line({{1, 100, 200, 1}, {1, 102, 201, 1}}),              // E: starts on the first trace
      line({{1, 110, 200, 1}, {1, 112, 202, 1}}),              // F: ends on the last covered trace
  };
}

// Traces 100 to 112 by 2, one trace per column, rows 10 ms from 100 ms.
HuxAttributeGridParameters parameters()
{
  HuxAttributeGridParameters p;
  p.mode = 2;
  p.firstTrace = 100;
  p.lastCoveredTrace = 112;
  p.traceStep = 2;
  p.cellWidth = 2;
  p.traceCount = 7;
  p.columnCount = 7;
  p.windowWidth = 3;
  p.windowHeight = 20;
  p.differentiationWidth = 2;
  p.minimumLineSize = 2;
  p.firstTime = 100;
  p.cellHeight = 10;
  p.rowCount = 11;
  p.lastCoveredTime = (p.rowCount - 1) * p.cellHeight + p.firstTime;
  return p;
}

GridData makeGrid(const HuxAttributeGridParameters& p)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(p.rowCount, p.columnCount, 1);
  auto values = vtkSmartPointer<vtkDoubleArray>::New();
  values->SetNumberOfTuples(vtkIdType(p.rowCount) * p.columnCount);
  values->Fill(0.0);
  image->GetPointData()->SetScalars(values);
  return GridData(image);
}

double run(const QString& name, int column, int row, int valueIndex, HuxAttributeGridParameters p = parameters())
{
  IHuxAttributeCalculator* calculator = attributeCalculator(name);
  EXPECT_NE(calculator, nullptr) << name.toStdString();
  if (!calculator)
    return 0.0;
  GridData grid = makeGrid(p);
  const QList<HuxHorizon> input = lines();
  calculator->calculate(input, p, grid, valueIndex);
  bool defined = false;
  // Rows are the grid's first index.
  return grid.getValue(row, column, &defined, QString());
}

struct Case {
  const char* calculator;
  int column, row, valueIndex;
  double expected;
  const char* why;
};

} // namespace

TEST(AttributeCalculators, CellValuesMatchHandComputedTable)
{
  const double undefined = tilim();
  // Cell (2, 0): bins of crosslines 102-106, times 95-115: A0, A1, B0.
  // Cell (3, 0): crosslines 104-108: A1, B0, A3.
  const Case cases[] = {
      {"Average absolute amplitude", 2, 0, 0, 8.0, "1 + 2 + 5"},
      {"Average absolute amplitude", 2, 0, 1, 1.0, "minimum"},
      {"Average absolute amplitude", 2, 0, 2, 5.0, "maximum"},
      {"Average absolute amplitude", 2, 0, 3, 8.0 / 3, "mean"},
      {"Average absolute amplitude", 2, 0, 5, 26.0 / 9, "population variance"},
      {"Average absolute amplitude", 2, 0, 6, 8.0 / 3, "an unlisted value is the mean"},
      // Dip, h = 1: A gives -6, -6, -6, -2; B is too short (NaN, left out).
      {"Dip", 3, 0, 0, -8.0, "-6 + -2, B's NaN left out"},
      {"Dip", 3, 0, 1, -6.0, "minimum"},
      {"Dip", 3, 0, 2, -2.0, "maximum"},
      {"Dip", 3, 0, 3, -4.0, "mean"},
      {"Dip", 3, 0, 4, 4.0, "mean of absolute values"},
      {"Dip", 3, 0, 5, 4.0, "variance of -6, -2"},
      {"Dip", 4, 0, 5, 0.0, "one valid point: variance 0"},
      // Curvature, h = 1: A gives -2, -2, 6, 6 (backward at the end).
      {"Curvature", 3, 0, 0, 4.0, "-2 + 6"},
      {"Curvature", 3, 0, 1, -2.0, "minimum"},
      {"Curvature", 3, 0, 4, 4.0, "mean of |-2|, |6|"},
      {"Curvature", 3, 0, 5, 16.0, "variance of -2, 6"},
      {"Length of Tracklines", 2, 0, 0, 10.0, "4 + 4 + 2"},
      {"Length of Tracklines", 2, 0, 5, 8.0 / 9, "variance of 4, 4, 2"},
      {"Length of Tracklines", 6, 0, 3, 0.0, "empty window"},
      {"#Terminations", 2, 0, 0, 2.0, "A0 and B0 are ends, A1 is not"},
      {"#Terminations", 0, 10, 0, 1.0, "E starts on the first trace: only its end counts"},
      {"#Terminations", 6, 10, 0, 1.0, "F ends on the last covered trace: only its start counts"},
      {"#Lines", 2, 0, 0, 2.0, "A and B; C is below the minimum size"},
      {"#Lines", 0, 0, 0, 1.0, "D's point at crossline 99 is before the range"},
      {"#Lines", 3, 1, 0, 1.0, "times 105-125: B only"},
      {"#Lines", 6, 0, 0, 0.0, "empty window"},
      {"Distance to line above/below", 2, 0, 3, 125.0 / 3, "A0 to E1 (101), A1-B0 (12) twice"},
      {"Distance to line above/below", 4, 0, 3, undefined, "A3 alone in its bin"},
      {"Distance to line above/below", 6, 0, 3, undefined, "empty window"},
      {"Dip Segmentwise", 2, 0, 3, -1.0, "constant"},
      {"Dip Segmentwise", 6, 0, 0, -1.0, "constant on an empty window"},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(run(QString::fromUtf8(c.calculator), c.column, c.row, c.valueIndex), c.expected, 1e-9)
        << c.calculator << " cell (" << c.column << ", " << c.row << ") value " << c.valueIndex << ": " << c.why;
}

TEST(AttributeCalculators, WidthOneAndNoMinimumSize)
{
  HuxAttributeGridParameters p = parameters();
  p.differentiationWidth = 1;
  // h = 0: every dip and curvature is 0 and B's points count too.
  EXPECT_DOUBLE_EQ(run("Dip", 3, 0, 4, p), 0.0);
  EXPECT_DOUBLE_EQ(run("Curvature", 3, 0, 2, p), 0.0);
  p = parameters();
  p.minimumLineSize = -1;
  // C (crossline 104, 101 ms) now shows: A, B, C.
  EXPECT_DOUBLE_EQ(run("#Lines", 2, 0, 0, p), 3.0);
  // Bin 104 is A1 98, C 101, B0 110: gaps 3, (3 + 9) / 2, 9 with A0's 101.
  EXPECT_NEAR(run("Distance to line above/below", 2, 0, 0, p), (101.0 + 3 + 6 + 9) / 4, 1e-9);
}

TEST(AttributeCalculators, FillsEveryCellOfTheGrid)
{
  HuxAttributeGridParameters p = parameters();
  GridData grid = makeGrid(p);
  grid.getVtkImageData()->GetPointData()->GetScalars()->Fill(123.0);
  const QList<HuxHorizon> input = lines();
  attributeCalculator("Dip Segmentwise")->calculate(input, p, grid, 0);
  for (int r = 0; r < p.rowCount; ++r)
    for (int c = 0; c < p.columnCount; ++c)
      EXPECT_EQ(grid.getValue(r, c, nullptr, QString()), -1.0) << r << ", " << c;
}

TEST(AttributeCalculatorRegistry, NamesValuesAndLookups)
{
  const QStringList expected = {"#Lines", "#Terminations", "Average absolute amplitude", "Curvature", "Dip",
                                "Dip Segmentwise", "Distance to line above/below", "Length of Tracklines"};
  EXPECT_EQ(attributeCalculators().keys(), expected);
  for (const QString& name : expected) {
    const bool sumOnly = name == "#Lines" || name == "#Terminations";
    for (int v = 0; v < 6; ++v)
      EXPECT_EQ(attributeCalculator(name)->available(v), !sumOnly || v == 0) << name.toStdString() << " " << v;
  }
  EXPECT_EQ(attributeCalculator("Unknown"), nullptr);
  EXPECT_FALSE(attributeCalculators().contains("Unknown"));

  IHuxAttributeCalculator* dip = attributeCalculator("Dip");
  registerAttributeCalculator("Dip", attributeCalculator("Curvature"));
  EXPECT_EQ(attributeCalculator("Dip"), attributeCalculator("Curvature"));
  registerAttributeCalculator("Dip", dip);

  const char* names[] = {"Sum[x]", "Min[x]", "Max[x]", "Avg[x]", "Avg[Abs[x]]", "Var[x]"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(attributeValueName(i), names[i]);
    EXPECT_EQ(attributeValueIndex(names[i]), i);
  }
  EXPECT_TRUE(attributeValueName(6).isEmpty());
  EXPECT_EQ(attributeValueIndex("sum[x]"), 6);
  EXPECT_EQ(attributeValueIndex("Sum[x] "), 6);
}
