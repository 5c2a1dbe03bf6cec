// The module database opened on real host objects: file names from the
// project, world positions of cubes and 2D lines, and refusals for other kinds.

#include "DBase.h"
#include "DBaseException.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxDatabase.h"
#include "HuxSlice.h"
#include "Projects.h"
#include "SmallSurveyFixture.h"
#include "SyntheticSeismic.h"
#include "kvVtkDataPainter.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vtkPolyData.h>

using namespace Kalvor;

namespace {

class DatabaseOnHostObjects : public SmallSurveyFixture {
protected:
  // Builds a slice whose single horizon runs over consecutive crosslines, with the third value
  // rising by 1 from 100. The arguments (3, 2, 4) give inline 3 with crosslines 2, 3, 4 and 5.
  static HuxSlice oneHorizon(int iline, int firstCrossline, int count)
  {
    HuxSlice slice(iline, -1);
    HuxHorizon h(2);
    for (int i = 0; i < count; ++i)
      h.append(HuxPoint(iline, firstCrossline + i, 100.0 + i));
    slice.horizons().append(h);
    return slice;
  }
};

TEST_F(DatabaseOnHostObjects, FileIsNamedFromTheProjectAndObject)
{
  EXPECT_EQ(HuxDatabase::fileName(cube), dir.filePath("survey-Cube-hux.sqlite"));
  HuxDatabase db(line);
  // The kind is worked out from the host object when the database is constructed, before anything
  // is opened.
  EXPECT_EQ(db.object().kind, HuxSeismicObject::SeismicLine);
  ASSERT_TRUE(db.open());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("survey-Line-hux.sqlite")));
}

TEST_F(DatabaseOnHostObjects, DisplayDataStandsAtTheObjectsWorldPositions)
{
  double tx[3], ty[3];
  cube->transX(tx);
  cube->transY(ty);
  HuxSlice onCube = oneHorizon(3, 2, 4);
  onCube.createDisplayData(HuxSeismicObject(cube).worldPosition());
  double p[3];
  onCube.dataPainter()->getVtkPolyData(true)->GetPoint(1, p);
  // Point 1 of the horizon has inline 3 and crossline 2 + 1 = 3, and the cube's three coefficients
  // turn that into a world position.
  EXPECT_NEAR(p[0], tx[0] * 3 + tx[1] * 3 + tx[2], 1e-9);
  EXPECT_NEAR(p[1], ty[0] * 3 + ty[1] * 3 + ty[2], 1e-9);

  // On a 2D line a point's crossline is its trace index from 0.
  HuxSlice onLine = oneHorizon(1, 0, 3);
  onLine.createDisplayData(HuxSeismicObject(line).worldPosition());
  onLine.dataPainter()->getVtkPolyData(true)->GetPoint(2, p);
  // Point 2 has crossline 2, but the line counts its traces from 1, so the same trace is number 3
  // there.
  EXPECT_DOUBLE_EQ(p[0], line->x(3));
  EXPECT_DOUBLE_EQ(p[1], line->y(3));
}

TEST_F(DatabaseOnHostObjects, OtherKindsAreRefusedAsCubes)
{
  const HuxSeismicObject object(folder);
  EXPECT_EQ(object.kind, HuxSeismicObject::Other);
  // Wrapping a folder works and gives the kind Other; the refusal comes only when cube geometry is
  // asked for.
  try {
    object.cubeGeometry();
    FAIL() << "a folder is no cube";
  } catch (const DBaseException& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("Failed to convert %1 to DBaseSeismicBrickCube").arg(folder.type_name()));
  }
  // A null reference gives a null object instead of an exception.
  EXPECT_TRUE(HuxSeismicObject(DBaseRef<DBaseObject>()).isNull());
}

} // namespace
