// The interpretation map with grids of real surfaces: a synthetic cube is
// tracked in four directions, its surfaces generated, and two of them shown
// on a plot under Xvfb, one coloured by TIME with host contours, one in one
// colour. The picture is saved as build/interpretation_map.png and checked:
// the attribute colours lie where the grid's nodes lie and the contour lines
// the host computed are drawn where the host put them.

#include "GridItems.h"
#include "SurfaceFixture.h"

#include "HostInterp.h"
#include "HuxPickCubeSurf.h"
#include "Plot2D.h"
#include "Plot2DView.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Kalvor;

namespace {

class InterpretationMap : public SurfaceFixture {
protected:
  static void SetUpTestSuite() { s_interp = std::make_unique<HostInterp>("test_interpretation_map"); }
  static void TearDownTestSuite() { s_interp.reset(); }
  static std::unique_ptr<HostInterp> s_interp;

  // The generated surfaces, largest first, with their stored grids.
  std::vector<std::pair<HuxSurface, vtkSmartPointer<vtkStructuredPoints>>> generate()
  {
    std::unique_ptr<HuxPickCubeSurf> pick = surfacePick(QStringLiteral("SURF"));
    pick->criteria().deleteSmall = 20;
    pick->criteria().minConnectionsPoint = 3;
    pick->mergeSurfaces();
    std::vector<std::pair<HuxSurface, vtkSmartPointer<vtkStructuredPoints>>> out;
    HuxDatabase db{HuxSeismicObject(m_cube)};
    db.open();
    for (int id = 1; id <= db.maxId("SURF"); ++id)
      out.emplace_back(db.loadSurfaceById("SURF", id), db.loadSurfaceVtkDataById("SURF", id));
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first.pointCount() > b.first.pointCount(); });
    return out;
  }
};
std::unique_ptr<HostInterp> InterpretationMap::s_interp;

QColor tableColour(vtkLookupTable* table, double value)
{
  double rgb[3];
  table->GetColor(value, rgb);
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}

} // namespace

TEST_F(InterpretationMap, AttributeColoursSitOnTheNodesAndHostContoursAreDrawn)
{
  SyntheticSeismic model = peaksModel(40, 48, 120);
  SyntheticReflector dipping;
  dipping.t0 = 140.0;
  dipping.dipInline = 1.5;
  dipping.dipCrossline = 0.8;
  model.reflectors.push_back(dipping);
  SyntheticReflector flat;
  flat.t0 = 330.0;
  model.reflectors.push_back(flat);
  makeCube(model);
  const auto surfaces = generate();
  ASSERT_GE(surfaces.size(), 2u);

  Plot2D plot;
  plot.legendShown = true;
  plot.axesShown = true;
  plot.wheelZoomEnabled = true;
  plot.replot();
  plot.resize(1100, 800);

  // The dipping reflector's surface as a TIME map with contours every 10 ms.
  const HuxSurface& mapSurface = surfaces[0].first;
  boost::shared_ptr<GridData> grid(new GridData(surfaces[0].second));
  auto* map = new Plot2DItemGrid(grid, attributeLookupTable(*grid, "TIME"));
  map->setAttributeName("TIME");
  map->setMapDisplay(map->lookupTable(), "TIME");
  map->setName(QString::fromStdString(mapSurface.name()));
  map->setSurface(mapSurface);
  map->setOpacity(1.0);
  map->setContourIncrement(10);
  map->setNormalPen(QPen(Qt::black, 6));
  map->attach(&plot);
  map->showContours(true);
  ASSERT_GE(map->contours().uniqueKeys().size(), 5);

  // The flat reflector's surface over it in one colour, half transparent,
  // cut down to a triangle in the lower left corner.
  auto* mono = new Plot2DItemGrid(boost::shared_ptr<GridData>(new GridData(surfaces[1].second)), QColor(128, 0, 128));
  mono->setName(QString::fromStdString(surfaces[1].first.name()));
  mono->setSurface(surfaces[1].first);
  mono->setNameShown(false);
  const QRectF all = mono->boundingRect();
  const QPolygonF corner({all.topLeft() - QPointF(1, 1), all.topLeft() + QPointF(all.width() * 0.45, -1),
                          all.topLeft() + QPointF(-1, all.height() * 0.45)});
  HuxDialogHooks yes;
  yes.message = [](const HuxMessage&) { return 0; };
  mono->setDialogHooks(yes);
  ASSERT_TRUE(mono->cutByPolygon(corner, HuxSeismicObject(m_cube), false));
  mono->setFrameShown(true);
  mono->attach(&plot);

  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  plot.view()->fitInWindow();
  QTest::qWait(50);
  const QImage picture = plot.view()->viewport()->grab().toImage();
  const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("../interpretation_map.png");
  ASSERT_TRUE(plot.grab().save(file));
  std::printf("map picture: %s (%dx%d)\n", qPrintable(QDir::cleanPath(file)), picture.width(), picture.height());

  // Nodes: the pixel where the view shows each defined node has the lookup
  // table's colour of its TIME (the border nodes lie under the dashed frame).
  Plot2DView* view = plot.view();
  const QPointF step = view->mapFromScene(QPointF(0, 0)) - view->mapFromScene(QPointF(25, 25));
  ASSERT_GT(std::abs(step.x()), 6.0) << "a node cell must span several pixels";
  int nodes = 0, matching = 0;
  double dx, dy;
  grid->spacing(dx, dy);
  for (int j = 1; j < grid->ny() - 1; j += 2) {
    for (int i = 1; i < grid->nx() - 1; i += 2) {
      bool defined = false;
      const double time = grid->getValue(i, j, &defined, "TIME");
      if (!defined)
        continue;
      double ox, oy;
      grid->origin(ox, oy);
      const double x = ox + i * dx, y = oy + j * dy;
      const QPoint at = view->mapFromScene(QPointF(x, y));
      bool covered = false;
      mono->grid()->getValue(i, j, &covered, QString());
      if (covered)
        continue; // under the purple corner
      ++nodes;
      matching += near(picture.pixelColor(at), tableColour(map->lookupTable(), time), 40);
    }
  }
  std::printf("nodes with their colour: %d of %d\n", matching, nodes);
  ASSERT_GT(nodes, 50);
  // The name and the contour lines cover a few nodes.
  EXPECT_GE(matching, 0.85 * nodes);

  // Contours: at the host's line points the map shows the contour pen.
  int points = 0, dark = 0;
  for (const QPolygonF& line : map->contours()) {
    for (int k = 0; k < line.size(); k += 3) {
      if (corner.containsPoint(line[k], Qt::OddEvenFill))
        continue;
      const QColor c = picture.pixelColor(view->mapFromScene(line[k]));
      ++points;
      dark += c.red() < 70 && c.green() < 70 && c.blue() < 70;
    }
  }
  std::printf("contour points drawn dark: %d of %d\n", dark, points);
  ASSERT_GT(points, 20);
  EXPECT_GE(dark, 0.9 * points);
  // And the lines follow the time: each level's points carry that TIME.
  for (double level : map->contours().uniqueKeys()) {
    for (const QPolygonF& line : map->contours().values(level)) {
      const QPointF p = line[line.size() / 2];
      double ox, oy;
      grid->origin(ox, oy);
      const int i = int(std::lround((p.x() - ox) / dx)), j = int(std::lround((p.y() - oy) / dy));
      bool defined = false;
      const double t = grid->getValue(i, j, &defined, "TIME");
      if (defined) {
        EXPECT_NEAR(t, level, 2.0 * (1.5 + 0.8)) << "level " << level;
      }
    }
  }
}
