// The attribute crossplot and covariance: the matrices against hand-worked
// values, grids of different sizes refused, and a crossplot of two grids of
// the real Volve twt line drawn once (its picture saved under the build).

#include "DBase.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "DoubleMatrix.h"
#include "GridData.h"
#include "HostInterp.h"
#include "HostSeismicCommands.h"
#include "HuxAttributeGridJob.h"
#include "HuxAttributeGridReader.h"
#include "HuxAttributePlot.h"
#include "HuxAttributeSlider.h"
#include "HuxAttributeXplot.h"
#include "KvActorHandling.h"
#include "LODSeismic.h"
#include "StaticWrapper.h"
#include "HuxCovarianceDialog.h"
#include "HuxDatabase.h"
#include "HuxSeismicObject.h"
#include "HuxSlice.h"
#include "VolveTwtTracking.h"
#include "Plot2D.h"
#include "Plot2DItemCurve.h"
#include "Projects.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLookupTable.h>
#include <vtkMapper.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Kalvor;

namespace {

// The column count comes from the first row, and rows[i][j] is not bounds-checked, so each later
// row must be at least as long as the first. An empty list gives a 0 by 0 matrix.
DoubleMatrix matrix(const std::vector<std::vector<double>>& rows)
{
  DoubleMatrix m(int(rows.size()), rows.empty() ? 0 : int(rows[0].size()));
  for (int i = 0; i < m.rows(); ++i)
    for (int j = 0; j < m.columns(); ++j)
      m[i][j] = rows[i][j];
  return m;
}

// Values count up from base in storage order, so any cell can be predicted: grid(4, 3, 100) holds
// 100 to 111. Just the two sizes and the values are set; the other members keep their defaults.
HuxAttributeGridSlice grid(int nx, int ny, double base)
{
  HuxAttributeGridSlice g;
  g.nx = nx;
  g.ny = ny;
  for (int i = 0; i < nx * ny; ++i)
    g.values.push_back(base + i);
  return g;
}

} // namespace

TEST(AttributeMatrices, CovarianceAndCorrelationByHand)
{
  // X = 1, 2, 3; Y = 2, 4, 7: var X 1, var Y 19/3, cov 5/2.
  const DoubleMatrix obs = matrix({{1, 2}, {2, 4}, {3, 7}});
  // Rows are observations and columns are variables, and the divisor is n - 1. Y has mean 13/3 and
  // deviations -7/3, -1/3, 8/3; their squares sum to 38/3, and halving gives 19/3. The cross
  // products sum to 7/3 + 8/3 = 5, which halves to 5/2.
  const DoubleMatrix c = covarianceMatrix(obs);
  ASSERT_EQ(c.rows(), 2);
  EXPECT_DOUBLE_EQ(c[0][0], 1.0);
  EXPECT_DOUBLE_EQ(c[1][1], 19.0 / 3);
  EXPECT_DOUBLE_EQ(c[0][1], 2.5);
  EXPECT_DOUBLE_EQ(c[1][0], 2.5);
  const DoubleMatrix r = correlationMatrix(obs);
  EXPECT_DOUBLE_EQ(r[0][0], 1.0);
  // Correlation is the covariance over the root of the product of both variances: 2.5 / sqrt(1 *
  // 19/3), about 0.993.
  EXPECT_NEAR(r[0][1], 2.5 / std::sqrt(19.0 / 3), 1e-12);
  // One observation has no spread to divide by.
  EXPECT_THROW(covarianceMatrix(matrix({{1, 2}})), std::runtime_error);
  // With no variables there is nothing to compute, so the result is an empty matrix and not an
  // exception.
  EXPECT_EQ(covarianceMatrix(DoubleMatrix(3, 0)).rows(), 0);
  EXPECT_EQ(DoubleMatrix(2, 3)[1][2], 0.0);

  // Grids of different cell counts are refused, not read past their end.
  EXPECT_THROW(attributeObservations({grid(3, 4, 0), grid(4, 4, 0)}, {"a", "b"}), std::runtime_error);
  // A 3 by 4 grid and a 4 by 3 grid both have 12 cells and are accepted, so the check is on the
  // cell count and not on the shape. Each grid becomes a column and each cell a row; the last cell
  // of the second grid is 100 + 11 = 111.
  const DoubleMatrix two = attributeObservations({grid(3, 4, 0), grid(4, 3, 100)}, {"a", "b"});
  EXPECT_EQ(two.rows(), 12);
  EXPECT_EQ(two[11][1], 111.0);
  // The largest magnitude here is zero; the values come back unchanged where a division would have
  // made them NaN.
  EXPECT_EQ(normalised({0, 0}), (std::vector<double>{0, 0}));

  // Cells undefined in any grid are no observations: (1, 2), (5, 10), (2, 3)
  // remain, with means 8/3 and 5, variances 13/3 and 19, covariance 9.
  HuxAttributeGridSlice a = grid(2, 3, 0), b = grid(2, 3, 0);
  // Cells 1 and 3 drop out because of the first grid (a huge value and a NaN) and cell 2 because
  // of the infinity in the second. Cells 0, 4 and 5 survive in order, so row 1 of the result is
  // cell 4, (5, 10).
  a.values = {1, 3.4e38, 3, std::nan(""), 5, 2};
  b.values = {2, 4, std::numeric_limits<double>::infinity(), 8, 10, 3};
  const DoubleMatrix defined = attributeObservations({a, b}, {"a", "b"});
  ASSERT_EQ(defined.rows(), 3);
  EXPECT_EQ(defined[1][0], 5.0);
  EXPECT_EQ(defined[1][1], 10.0);
  const DoubleMatrix cov = covarianceMatrix(defined);
  EXPECT_NEAR(cov[0][0], 13.0 / 3, 1e-12);
  EXPECT_NEAR(cov[1][1], 19.0, 1e-12);
  EXPECT_NEAR(cov[0][1], 9.0, 1e-12);
  // The divisor is the largest magnitude, not the largest value: -4 and 2 are both divided by 4,
  // and the sign is kept.
  EXPECT_EQ(normalised({-4, 2}), (std::vector<double>{-1, 0.5}));

  HuxCovarianceDialog dialog(nullptr, covarianceMatrix(matrix({{1, 2, 0}, {2, 4, 1}, {3, 7, 5}})), {"a", "b", "c"});
  int filled = 0;
  // A covariance matrix is symmetric, so the table fills just the diagonal and the cells right of
  // it: 3 + 2 + 1 = 6 for three variables. Cells below the diagonal have no item at all, hence the
  // null test before anything is checked.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (dialog.table()->item(i, j)) {
        EXPECT_GE(j, i);
        ++filled;
      }
  EXPECT_EQ(filled, 6);
  EXPECT_EQ(dialog.table()->item(0, 1)->text(), "2.5");
  // The variance 19/3 = 6.333... is shown rounded.
  EXPECT_EQ(dialog.table()->item(1, 1)->text(), "6.3");
}

TEST(AttributeCrossplot, VolveGridsPlottedAndCompared)
{
  const QString file = QStringLiteral(HUX_TEST_DATA_DIR "/volve10r12-full-twt-arb.sgy");
  if (!QFileInfo::exists(file))
    GTEST_SKIP() << "no Volve twt line in " HUX_TEST_DATA_DIR;
  QTemporaryDir dir;
  HostInterp host{"test_attribute_plots"};
  registerHostSeismicCommands(host.interp());
  QString result;
  ASSERT_TRUE(host.eval(QStringLiteral("project open {%1} -create").arg(dir.filePath("demo.db")), &result));
  ASSERT_TRUE(host.eval(QStringLiteral("seismic import demo {%1} Volve -as line").arg(file), &result))
      << qPrintable(result);
  const DBaseRef<DBaseObject> line = Projects::project(QStringLiteral("demo")).project().get_ref({"Seismic", "Volve"});
  ASSERT_FALSE(line.null());

  HuxLineInput in;
  HuxSlice slice = VolveTwtTracking::track(in);
  // A fatal assertion inside a called function returns only from that function, so a failure
  // recorded during tracking has to be tested for here before the slice is used.
  ASSERT_FALSE(HasFailure());

  int dims[3];
  in.seismic->GetDimensions(dims);
  HuxAttributeGridRequest r;
  // Trace numbers are zero-based and the last one is inclusive, hence dims[1] - 1.
  r.firstTrace = 0;
  r.lastTrace = dims[1] - 1;
  r.firstTime = in.firstSampleTime;
  r.lastTime = in.zMax;
  // After this division the interval is in the same unit as firstTime and lastTime; the expected
  // cell count further down divides the time range by it.
  r.sampleInterval = in.sampleInterval / 1000.0;
  r.cellWidth = 3;
  r.cellHeight = 8;
  r.differentiationWidth = 5;
  vtkPolyData* outline = vtkPolyData::SafeDownCast(DBaseRef<DBaseSeismicLine>(line)->outline()->getVtkData());
  ASSERT_TRUE(outline);
  {
    // The inner scope destroys the database object before the crossplot is handed the same line.
    HuxDatabase db{HuxSeismicObject(line)};
    ASSERT_TRUE(db.open(false));
    // One request is reused and just its attribute changes, so the three stored grids share one
    // cell layout. The crossplot needs that, because it pairs the grids cell by cell.
    for (const char* attribute : {"Average absolute amplitude", "Dip", "#Lines"}) {
      r.attribute = QString::fromLatin1(attribute);
      r.value = QStringLiteral("Avg[x]");
      const HuxAttributeGridParameters p = HuxAttributeGridJob::parameters(r);
      const std::unique_ptr<GridData> g = HuxAttributeGridJob::calculate(slice.horizons(), r, p);
      HuxAttributeGridJob::store(db, r.attribute, HuxAttributeGridJob::gridSlice(*g, HuxAttributeGridJob::lineGridOutline(outline, p.columnCount)));
    }
  }

  HuxAttributeXplot xplot;
  QStringList messages;
  // Messages are collected instead of being shown, so an unexpected one fails the test with its
  // text.
  xplot.hooks.message = [&](const HuxMessage& m) {
    messages << m.text;
    return 0;
  };
  DoubleMatrix shown;
  QStringList shownNames;
  // The matrix that covariance() passes on is caught here, so its numbers can be checked directly.
  xplot.showMatrix = [&](const DoubleMatrix& m, const QStringList& names) {
    shown = m;
    shownNames = names;
  };
  xplot.setLine(QStringLiteral("demo"), line);
  auto* x = xplot.findChild<QComboBox*>("x");
  auto* y = xplot.findChild<QComboBox*>("y");
  ASSERT_EQ(x->count(), 3);
  x->setCurrentText("Average absolute amplitude");
  y->setCurrentText("#Lines");
  xplot.findChild<QCheckBox*>("check")->setChecked(true);
  xplot.updatePlot();
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  // Columns use integer division: 100 traces would give 99 / 3 + 1 = 34, the last one covering a
  // single trace. Rows are the time range over eight sample intervals, plus one, truncated. The
  // curve must hold a point for each cell, so neither plotted grid may have an undefined one.
  const int n = ((dims[1] - 1) / 3 + 1) * int(std::trunc((in.zMax - in.firstSampleTime) / (8 * r.sampleInterval) + 1));
  const QPolygonF points = xplot.curve()->points();
  ASSERT_EQ(points.size(), n);
  double top = 0;
  for (const QPointF& p : points) {
    EXPECT_GE(p.x(), 0.0);
    EXPECT_LE(p.x(), 1.0);
    top = std::max(top, p.y());
  }
  // The largest count is divided by itself, so the top is exactly 1.
  EXPECT_DOUBLE_EQ(top, 1.0) << "normalised by the largest count";

  xplot.covariance();
  // The covariance covers all three stored attributes, although just two are chosen in the boxes.
  ASSERT_EQ(shown.rows(), 3);
  EXPECT_EQ(shownNames, QStringList({"Average absolute amplitude", "Dip", "#Lines"}));
  for (int k = 0; k < 3; ++k)
    EXPECT_GT(shown[k][k], 0.0) << k;
  // Unlike the dialog's table, the matrix handed over is filled on both sides of the diagonal.
  EXPECT_DOUBLE_EQ(shown[0][2], shown[2][0]);

  // Drawn once: the picture is looked at by hand.
  xplot.resize(700, 600);
  xplot.show();
  QApplication::processEvents();
  xplot.updatePlot();
  QApplication::processEvents();
  const QString picture = QDir(QStringLiteral(HUX_BUILD_DIR)).filePath("attribute_crossplot.png");
  EXPECT_TRUE(xplot.grab().save(picture));

  // The plot on the line in a 3D view of its own.
  vtkNew<vtkRenderWindow> window;
  window->SetOffScreenRendering(1);
  window->SetSize(800, 500);
  vtkNew<vtkRenderer> renderer;
  renderer->SetBackground(0.2, 0.4, 0.7);
  window->AddRenderer(renderer);
  // The plot is given no renderer or window of its own, so these active objects are set before it
  // is created.
  StaticWrapper<vtkRenderer>::activeKvObject = renderer.GetPointer();
  StaticWrapper<vtkRenderWindow>::activeKvObject = window.GetPointer();
  // The host's actor handling keeps the draped displays.
  vtkNew<KvActorHandling> handling;
  StaticWrapper<KvActorHandling>::activeKvObject = handling.GetPointer();
  HuxAttributePlot plot;
  plot.hooks.message = xplot.hooks.message;
  plot.setLine(QStringLiteral("demo"), line);
  const QList<QCheckBox*> boxes = plot.rows()->findChildren<QCheckBox*>();
  ASSERT_EQ(boxes.size(), 3);
  QCheckBox* amplitude = nullptr;
  // The box is found by its text, so the test does not depend on the order of the rows.
  for (QCheckBox* box : boxes)
    if (box->text() == "Average absolute amplitude")
      amplitude = box;
  ASSERT_TRUE(amplitude);
  amplitude->setChecked(true);
  EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('\n'));
  const HuxAttributePlot::Attribute a = plot.attributes().value("Average absolute amplitude");
  ASSERT_TRUE(a.display);
  EXPECT_GE(renderer->GetViewProps()->GetNumberOfItems(), 1);
  // Min 0 and Max 100: the transparent third is the whole value range.
  double range[2];
  a.display->lookupTable()->GetTableRange(range);
  // The table spans three equal parts with the transparent band in the middle. With low 0 and high
  // 10 it runs from -10 to 20, and 0 to 10 is the middle third.
  EXPECT_NEAR(range[0], 2 * a.low - a.high, 1e-9);
  EXPECT_NEAR(range[1], 2 * a.high - a.low, 1e-9);
  // A Min dragged past Max pushes Max, and the other way round.
  const auto drag = [](HuxAttributeSlider* slider, int value) {
    slider->setValue(value);
    emit slider->sliderReleased();
  };
  drag(a.max, 50);
  drag(a.min, 60);
  // The sliders are kept at least one step apart: Min at 60 moves Max from 50 to 61, and below,
  // Max at 10 moves Min from 20 to 9.
  EXPECT_EQ(a.max->value(), 61);
  drag(a.min, 20);
  drag(a.max, 10);
  EXPECT_EQ(a.min->value(), 9);
  // Max stands at 10 when Min moves to 10; whatever that does to Max, the next drag sets it to 40.
  drag(a.min, 10);
  drag(a.max, 40);
  // Values from 10% to 40% of the range are transparent, the rest black.
  a.display->lookupTable()->GetTableRange(range);
  // With low 0 and high 200 the cuts are 20 and 80, and the table runs from -40 to 140.
  const double lowCut = 0.1 * (a.high - a.low) + a.low, highCut = 0.4 * (a.high - a.low) + a.low;
  EXPECT_NEAR(range[0], 2 * lowCut - highCut, 1e-9);
  EXPECT_NEAR(range[1], 2 * highCut - lowCut, 1e-9);
  // Seen from the side, time down.
  renderer->ResetCamera();
  // Elevation moves the camera but leaves its view-up vector alone, so the vector must be made
  // perpendicular again. The second reset then fits the scene to the new direction.
  renderer->GetActiveCamera()->Elevation(-80);
  renderer->GetActiveCamera()->OrthogonalizeViewUp();
  renderer->ResetCamera();
  window->Render();
  vtkNew<vtkWindowToImageFilter> shot;
  shot->SetInput(window);
  shot->Update();
  vtkNew<vtkPNGWriter> png;
  png->SetFileName(QDir(QStringLiteral(HUX_BUILD_DIR)).filePath("attribute_plot.png").toLocal8Bit().constData());
  png->SetInputConnection(shot->GetOutputPort());
  png->Write();
  // The renderer, window and actor handling are local to this test, so the shared pointers are
  // cleared before they go out of scope.
  StaticWrapper<vtkRenderer>::activeKvObject = nullptr;
  StaticWrapper<vtkRenderWindow>::activeKvObject = nullptr;
  StaticWrapper<KvActorHandling>::activeKvObject = nullptr;
  // The project's database lies in the temporary directory, which is removed when the test
  // returns.
  Projects::closeAll();
}
