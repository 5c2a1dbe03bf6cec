// The gridding dialog on poly data points in a project: margins, boundaries,
// the output's name and the refusals a user sees.
#include "DBaseGenericVTKDataSet.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "GridDlg.h"
#include "LocalOrigo.h"
#include "ProjectFixture.h"
#include "UndefinedValue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStructuredPoints.h>

#include <cmath>
#include <memory>

using namespace Kalvor;

namespace {

using Folder = GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>;
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
using ImageObject = DBaseGenericVTKDataSet<vtkImageData, DBaseVTKDataSet>;
using PointsObject = DBaseGenericVTKDataSet<vtkStructuredPoints, ImageObject>;

// Linear in x and y, so the expected value at a grid node can be worked out exactly. Over the
// samples' box it runs from 1165 at (1000, 1100) to 1213 at (1900, 500), which gives the scale for
// the tolerance of 1.0 used below.
double plane(double x, double y) { return 1200.0 + 0.02 * x - 0.05 * y; }

// Points of a plane over x 1000..1900, y 500..1100 (unequal extents) on a
// jittered lattice, stored with a local origin of (1000, 500).
vtkSmartPointer<vtkPolyData> scatter()
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (int j = 0; j <= 12; ++j)
    for (int i = 0; i <= 18; ++i) {
      // Border points stay unjittered so that the bounding box is exactly 900 by 600; the spacings
      // and origins the tests expect rest on that. Inside, a shift of at most 7 on a step of 50
      // keeps neighbours apart.
      const bool edge = i == 0 || j == 0 || i == 18 || j == 12;
      const double x = 1000.0 + 50.0 * i + (edge ? 0.0 : 7.0 * std::sin(i * 3.1 + j));
      const double y = 500.0 + 50.0 * j + (edge ? 0.0 : 7.0 * std::cos(i + j * 2.3));
      // Only x and y are made relative to the local origin, while z comes from the world position:
      // the last point is stored as (900, 600) with z = 1200 + 38 - 55 = 1183.
      points->InsertNextPoint(x - 1000.0, y - 500.0, plane(x, y));
    }
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  const double origo[3] = {1000.0, 500.0, 0.0};
  setLocalOrigo(poly, origo);
  return poly;
}

// Corners are world coordinates and no local origin is set. There are no cells either, so the
// outline is carried by the order of the points alone.
vtkSmartPointer<vtkPolyData> polygon(std::initializer_list<std::pair<double, double>> corners)
{
  auto points = vtkSmartPointer<vtkPoints>::New();
  for (const auto& c : corners)
    points->InsertNextPoint(c.first, c.second, 0.0);
  auto poly = vtkSmartPointer<vtkPolyData>::New();
  poly->SetPoints(points);
  return poly;
}

class GriddingDialog : public ProjectFixture {
protected:
  void SetUp() override
  {
    ProjectFixture::SetUp();
    folder = project().root().create_child(dbase_typename<Folder>(), "Interpretation", QString(), true);
    input = folder.create_child(dbase_typename<PolyObject>(), "pts", QString(), false);
    input->setVtkData(scatter());
    dlg.reset(new GridDlg);
    // Installed before the input is set, because choosing an input can already raise a message.
    dlg->hooks.message = [this](const HuxMessage& m) {
      messages << m.text;
      return 0;
    };
    dlg->inputChanged(input);
  }

  // Finds a widget by its Qt object name and type. findChild gives null when nothing matches and
  // callers use the result directly, so the names here must follow those in the dialog.
  template <class W>
  W* field(const char* name) { return dlg->findChild<W*>(QString::fromLatin1(name)); }

  // click() emits its signal before returning, which lets the tests read messages and outputs
  // straight afterwards.
  void run() { field<QPushButton>("run")->click(); }

  // Looks in the folder that also holds the input. Null means either no such child or data that is
  // not structured points.
  vtkStructuredPoints* output(const QString& name)
  {
    DBaseRef<PointsObject> out = folder.child(name);
    if (out.null())
      return nullptr;
    return vtkStructuredPoints::SafeDownCast(out->getVtkData());
  }

  DBaseRef<DBaseObject> folder;
  DBaseRef<PolyObject> input;
  std::unique_ptr<GridDlg> dlg;
  QStringList messages;
};

TEST_F(GriddingDialog, EachMethodGridsThePlaneWithItsMarginAndUniqueName)
{
  // A child of the output's name is already there: the new grid takes the next free one.
  folder.create_child(dbase_typename<Folder>(), "pts_Gridded", QString(), false);
  // The margin is one node on each side: 10 + 2 = 12 columns, 7 + 2 = 9 rows, and an origin of
  // 1000 - 100 = 900 and 500 - 100 = 400. Earlier outputs stay in the folder, so the name suffixes
  // depend on the order of the cases.
  struct Case {
    int method;
    const char* name;
    int nx, ny;
    double x0, y0;
  };
  // 10 x 7 nodes over 900 by 600: spacing 100 in both; margins for methods 0 and 1.
  const Case cases[] = {
    {0, "pts_Gridded_1", 12, 9, 900.0, 400.0},
    {1, "pts_Gridded_2", 12, 9, 900.0, 400.0},
    {2, "pts_Gridded_3", 10, 7, 1000.0, 500.0},
  };
  field<QSpinBox>("columns")->setValue(10);
  field<QSpinBox>("rows")->setValue(7);
  field<QSpinBox>("localMinPoints")->setValue(3);
  field<QComboBox>("localOption")->setCurrentIndex(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    field<QComboBox>("method")->setCurrentIndex(c.method);
    run();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    vtkStructuredPoints* grid = output(c.name);
    ASSERT_NE(grid, nullptr);
    int dims[3];
    grid->GetDimensions(dims);
    EXPECT_EQ(dims[0], c.nx);
    EXPECT_EQ(dims[1], c.ny);
    // The origin is expected in world coordinates, although the points are stored relative to
    // (1000, 500).
    EXPECT_DOUBLE_EQ(grid->GetOrigin()[0], c.x0);
    EXPECT_DOUBLE_EQ(grid->GetOrigin()[1], c.y0);
    EXPECT_DOUBLE_EQ(grid->GetSpacing()[0], 100.0);
    EXPECT_DOUBLE_EQ(grid->GetSpacing()[1], 100.0);
    // Inside the points' box the plane comes back.
    vtkDataArray* values = grid->GetPointData()->GetScalars();
    for (int j = 0; j < c.ny; ++j)
      for (int i = 0; i < c.nx; ++i) {
        const double x = c.x0 + 100.0 * i, y = c.y0 + 100.0 * j;
        if (x < 1000.0 || x > 1900.0 || y < 500.0 || y > 1100.0)
          continue;
        // x runs fastest: with 12 columns, node (1, 2) is tuple 25.
        const double v = values->GetTuple1(i + j * c.nx);
        ASSERT_FALSE(isUndefined(v)) << i << ", " << j;
        EXPECT_NEAR(v, plane(x, y), 1.0) << i << ", " << j;
      }
  }
}

TEST_F(GriddingDialog, BoundaryLeavesTheNodesOutsideUndefined)
{
  // The corners lie 10 outside the points' box, and no node falls on the slanted side, so whether
  // a node is inside never hinges on rounding.
  DBaseRef<PolyObject> boundary = folder.create_child(dbase_typename<PolyObject>(), "outline", QString(), false);
  // A triangle over the lower left half of the points.
  boundary->setVtkData(polygon({{990, 490}, {1910, 490}, {990, 1110}}));
  dlg->boundaryChanged(boundary);
  std::unique_ptr<QPolygonF> outline(dlg->getBoundaryPolygon());
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->size(), 3);
  field<QSpinBox>("columns")->setValue(10);
  field<QSpinBox>("rows")->setValue(7);
  for (int method : {2, 0}) {
    SCOPED_TRACE(method);
    field<QComboBox>("method")->setCurrentIndex(method);
    run();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
  }
  // Method 2 ran first and took the plain name; method 0 got the suffix.
  for (const char* name : {"pts_Gridded", "pts_Gridded_1"}) {
    SCOPED_TRACE(name);
    vtkStructuredPoints* grid = output(name);
    ASSERT_NE(grid, nullptr);
    int dims[3];
    grid->GetDimensions(dims);
    vtkDataArray* values = grid->GetPointData()->GetScalars();
    int in = 0, out = 0;
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        // The step of 100 comes from the points' extent, 900 / 9 and 600 / 6, not from the wider
        // outline.
        const double x = grid->GetOrigin()[0] + 100.0 * i, y = grid->GetOrigin()[1] + 100.0 * j;
        const bool inside = outline->containsPoint(QPointF(x, y), Qt::OddEvenFill);
        const double v = values->GetTuple1(i + j * dims[0]);
        EXPECT_EQ(isUndefined(v), !inside) << i << ", " << j;
        (inside ? in : out)++;
      }
    // Guards against a grid that is wholly inside or outside, where the comparison would prove
    // little. A 10 x 7 grid starting at (1000, 500) has 35 nodes inside and 35 outside.
    EXPECT_GT(in, 10);
    EXPECT_GT(out, 10);
  }
}

TEST_F(GriddingDialog, RefusalsAreMessagesAndStoreNothing)
{
  struct Case {
    const char* name;
    int columns, rows;
    const char* tolerance;
    const char* expected;
  };
  // Each case spoils a single setting and keeps the others valid, so the message can be tied to
  // its cause.
  const Case cases[] = {
    {"one column", 1, 10, "0.001", "at least two columns and two rows"},
    {"one row", 10, 1, "0.001", "at least two columns and two rows"},
    {"tolerance not a number", 10, 10, "1,5x", "not a number"},
  };
  field<QComboBox>("method")->setCurrentIndex(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // QSpinBox clamps to its range, so the dialog has to allow a value of 1 for this refusal to be
    // reached.
    field<QSpinBox>("columns")->setValue(c.columns);
    field<QSpinBox>("rows")->setValue(c.rows);
    field<QLineEdit>("mbaTolerance")->setText(c.tolerance);
    run();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(c.expected)) << messages[0].toStdString();
    EXPECT_FALSE(folder.child_exists("pts_Gridded"));
  }
  // Another kind of object as input is refused when chosen.
  messages.clear();
  // The folder is a category group, not poly data; the message must come without a run.
  dlg->inputChanged(folder);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("Failed to convert")) << messages[0].toStdString();
}

} // namespace
