#pragma once
// A project with small cubes of fixed pseudo-random samples on awkward
// geometry (inline step 2, crossline step 3, a first time of 8 ms, optionally
// rotated and mirrored so that grids are flipped), a surface dataset whose
// lattice is coarser than the cube's, and a receiver of what jobs report.

#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include "DBaseSeismicCube.h"
#include "HuxDatabase.h"
#include "HuxDialogHooks.h"
#include "HuxScopedDatabase.h"
#include "HuxSurface.h"
#include "JobInfoEvent.h"
#include "JobProgressEvent.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <random>

// The host's browser answering with the object, as a user choosing it.
inline std::function<Kalvor::HuxHostChoice(Kalvor::HuxDialogHooks::BrowseFilter, const QString&)>
choosing(const Kalvor::DBaseRef<Kalvor::DBaseObject>& object)
{
  return [object](Kalvor::HuxDialogHooks::BrowseFilter, const QString&) {
    Kalvor::HuxHostChoice choice;
    choice.valid = true;
    choice.project = QStringLiteral("survey");
    choice.ref = object;
    return choice;
  };
}

class ReportRecorder : public QObject {
public:
  QStringList infos;
  QList<QPair<int, int>> progress; // (type, percent)

protected:
  void customEvent(QEvent* event) override
  {
    if (event->type() == Kalvor::JobInfoEvent::InfoEventType)
      infos << static_cast<Kalvor::JobInfoEvent*>(event)->text();
    else
      progress << qMakePair(int(event->type()), static_cast<Kalvor::JobProgressEvent*>(event)->percentage());
  }
};

// Inlines 20..34 by 2, crosslines 100..127 by 3, 60 samples from 8 ms by 4 ms.
inline Kalvor::SeismicVolumeData attributeVolume(unsigned seed, bool mirrored, int inlineStep = 2)
{
  Kalvor::SeismicVolumeData v;
  v.inlineRange[0] = 20; v.inlineRange[1] = 34; v.inlineRange[2] = inlineStep;
  v.crosslineRange[0] = 100; v.crosslineRange[1] = 127; v.crosslineRange[2] = 3;
  v.firstSample = 8.0;
  v.sampleInterval = 4.0;
  v.nSamples = 60;
  const double a = mirrored ? 30.0 * M_PI / 180.0 : 0.0;
  const double mirror = mirrored ? -1.0 : 1.0;
  v.transX[0] = 25.0 * std::cos(a); v.transX[1] = 12.5 * std::sin(a); v.transX[2] = 1000.0;
  v.transY[0] = 25.0 * std::sin(a); v.transY[1] = mirror * 12.5 * std::cos(a); v.transY[2] = 5000.0;
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> amplitude(-1000.0f, 1000.0f);
  v.samples.resize(std::size_t(v.nInlines()) * v.nCrosslines() * v.nSamples);
  for (float& s : v.samples)
    s = amplitude(random);
  v.live.assign(std::size_t(v.nInlines() * v.nCrosslines()), 1);
  return v;
}

class AttributeFixture : public ProjectFixture {
protected:
  static constexpr double Undefined = 1.05409e13;

  Kalvor::DBaseRef<Kalvor::DBaseObject> makeCube(const QString& name, const Kalvor::SeismicVolumeData& volume,
                                                 bool bricked)
  {
    if (bricked)
      return brickCubeFromVolume(project().root(), name, volume, 4);
    return Kalvor::DBaseSeismicCube::createFromVolume(project().root(), name, volume);
  }

  static QString reference(const Kalvor::DBaseRefIFace& object)
  {
    return QStringLiteral("survey : ") + object.path_as_string();
  }

  // Each point's amplitude is its number from 1, so a grid node's AMP names
  // the point that reached it.
  static Kalvor::HuxSurface surface(const char* name, const Kalvor::HuxPointList& points)
  {
    Kalvor::HuxSurface s;
    s.setName(name);
    for (int k = 0; k < points.size(); ++k) {
      Kalvor::HuxPoint p = points[k];
      p.setAmplitude(float(k + 1));
      s.appendPoint(p);
    }
    return s;
  }

  void storeSurfaces(const Kalvor::DBaseRef<Kalvor::DBaseObject>& cube, const QString& table,
                     QList<Kalvor::HuxSurface> surfaces, const QString& extraParameters = QString())
  {
    Kalvor::HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(table);
    db.setParameters(table, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=4;DELTA_CROSSLINE=6;") +
                                extraParameters);
    for (Kalvor::HuxSurface& s : surfaces) {
      s.deltaInline = 4;
      s.deltaCrossline = 6;
      db.saveSurface(table, s, nullptr, false, -1);
    }
  }

  ReportRecorder recorder;
};
