/*
 * Creates a bricked cube object beside an inline dip cube and fills its brick file with inline
 * indices. makeGeoTimeCube drives the run: it creates the object, has initGeoTimeCube give it the
 * dip's geometry and an outline, then writes the volume and puts the file at the path the cube
 * reports. The geometry must be set before the volume is sized, since the sizes are read back from
 * the new cube.
 */
#include "HuxGeoTime.h"

#include "HuxExtremaBrickCube.h"
#include "HuxExtremaObjects.h"

#include "CreateUniqueChildname.h"

#include "DBase.h"
#include "DBaseGenericVTKDataSet.h"
#include "DBaseVTKDataSet.h"
#include "Streamer3DGridWriter.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Kalvor {

namespace {
using PolyObject = DBaseGenericVTKDataSet<vtkPolyData, DBaseVTKDataSet>;
} // namespace

void initGeoTimeCube(const DBaseRef<DBaseSeismicCube>& dip, const DBaseRef<DBaseSeismicBrickCube>& cube,
                     const float amplitudes[2])
{
  SeismicCubeGeometry g = dip->geometry();
  g.amplitudeRange[0] = amplitudes[0];
  g.amplitudeRange[1] = amplitudes[1];
  cube->setGeometry(g);
  const DBaseRef<PolyObject> outline(
      cube.create_child(PolyObject::staticTypeName(), create_unique_childname(cube, QStringLiteral("outline"), QString(), 1)));
  outline->setVtkData(extremaCubeOutline(g));
}

// The pointer is never read, so makeGeoTimeCube can pass null.
void calculateGeoTime(std::vector<float>*) {}

HuxGeoTimeResult makeGeoTimeCube(const DBaseRef<DBaseSeismicCube>& inlineDip)
{
  HuxGeoTimeResult result;
  const DBaseRef<DBaseObject> parent = inlineDip.parent();
  const DBaseRef<DBaseSeismicBrickCube> cube(
      parent.create_child(DBaseSeismicBrickCube::staticTypeName(), QStringLiteral("GeoTime"), QString(), true));
  cube->setDirName(QStringLiteral("GeoTime"));
  parent.mark_modified();
  // The writer's parameters below repeat this pair; change both together.
  const float amplitudes[2] = {0.0f, 106.0f};
  initGeoTimeCube(inlineDip, cube, amplitudes);
  // The brick file lives in the cube's own folder of the project's data.
  const QString directory = QDir(inlineDip.dbase()->dataDir()).absoluteFilePath(QStringLiteral("GeoTime"));
  // Tested before mkpath, which also succeeds on a folder that is already there.
  if (QFileInfo::exists(directory)) {
    result.message = QStringLiteral("Directory %1 exists.").arg(directory);
    return result;
  }
  if (!QDir().mkpath(directory)) {
    result.message = QStringLiteral("Cannot create directory %1").arg(directory);
    return result;
  }
  const SeismicCubeGeometry& g = cube->geometry();
  const int ni = g.nInlines(), nc = g.nCrosslines(), ns = g.nSamples();
  calculateGeoTime(nullptr);
  const QString file = QDir(directory).filePath(QStringLiteral("cube.kvf"));
  qDebug() << "savefile = " << file;
  CreateInputParams params;
  params.filename = file.toStdString();
  params.size = vec<unsigned int, 3>(unsigned(ns), unsigned(nc), unsigned(ni));
  params.sampleType = Info3DGrid::SAMPLE_FLOAT;
  params.undefValue = -1e33f;
  params.brickSize = 36;
  params.border = 2;
  params.amplitude[0] = 0.0f;
  params.amplitude[1] = 106.0f;
  Streamer3DGridWriter writer;
  writer.create(params);
  std::vector<float> volume(std::size_t(ni) * nc * ns);
  // Samples run fastest, then crosslines, then inlines, matching params.size. With nc = 3 and ns =
  // 4, inline 2 fills elements 24 to 35 with 2.0.
  for (int i = 0; i < ni; ++i)
    std::fill_n(volume.begin() + std::ptrdiff_t(i) * nc * ns, std::size_t(nc) * ns, float(i));
  writer.write_grid(volume.data());
  writer.close();
  if (QFileInfo(cube->kvfPath()).absoluteFilePath() != QFileInfo(file).absoluteFilePath()) {
    // QFile::rename does not overwrite, so a file at the target has to go first.
    QFile::remove(cube->kvfPath());
    QFile::rename(file, cube->kvfPath());
  }
  result.cube = cube;
  return result;
}

} // namespace Kalvor
