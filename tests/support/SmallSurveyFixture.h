#pragma once
// A loaded project with a small synthetic cube (6 inlines, 8 crosslines, 40
// samples), the matching 2D line and a generic folder; closed after each test.

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "Projects.h"
#include "DefaultSynthetic.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Kalvor {

class SmallSurveyFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    DBase& project = Projects::open(dir.filePath("survey.db"), true).project();
    const SyntheticSeismic synthetic = defaultSynthetic(6, 8, 40);
    SyntheticTruth truth;
    const SeismicVolumeData volume = synthetic.generateCube(truth);
    cube = DBaseSeismicCube::createFromVolume(project.root(), "Cube", volume);
    line = DBaseSeismicLine::createFromVolume(project.root(), "Line", synthetic.generateLine(truth));
    addObjects(project, volume);
    folder = project.root().create_child(GenericDBaseCategoryGroup<EmptyDBaseCategoryGeneric>::staticTypeName(),
                                         "Folder", QString(), false);
  }
  void TearDown() override { Projects::closeAll(); }

  // Further objects made from the cube's volume, before the folder.
  virtual void addObjects(DBase&, const SeismicVolumeData&) {}

  QTemporaryDir dir;
  DBaseRef<DBaseSeismicCube> cube;
  DBaseRef<DBaseSeismicLine> line;
  DBaseRef<DBaseObject> folder;
};

} // namespace Kalvor
