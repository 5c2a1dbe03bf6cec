#pragma once
// A project with one synthetic cube and its four tracking datasets, and the
// surfaces a generation run stored, read back for comparison with the truth.

#include "ProjectFixture.h"
#include "SyntheticTracking.h"

#include "HuxDatabase.h"
#include "HuxPickCubeSurf.h"
#include "HuxPickMonitor.h"
#include "HuxSurface.h"
#include "SyntheticSeismic.h"

#include <QMutex>
#include <QStringList>

#include <memory>
#include <vector>

class LineCollector : public Kalvor::HuxPickMonitor {
public:
  void postInfo(const QString& line) override
  {
    QMutexLocker lock(&m_mutex);
    m_lines << line;
  }
  QStringList lines() const
  {
    QMutexLocker lock(&m_mutex);
    return m_lines;
  }

private:
  mutable QMutex m_mutex;
  QStringList m_lines;
};

class SurfaceFixture : public ProjectFixture {
protected:
  // A cube of peaks only (every reflector of positive coefficient), tracked
  // for peaks in all four directions.
  void makeCube(Kalvor::SyntheticSeismic model, const QString& name = QStringLiteral("cube"))
  {
    m_volume = model.generateCube(m_truth);
    m_cube = Kalvor::DBaseSeismicCube::createFromVolume(project().root(), name, m_volume);
    Kalvor::storeCubeTrackings(m_cube, 2);
  }

  static Kalvor::SyntheticSeismic peaksModel(int inlines, int crosslines, int samples)
  {
    Kalvor::SyntheticSeismic m;
    m.nInlines = inlines;
    m.nCrosslines = crosslines;
    m.nSamples = samples;
    m.firstInline = 10;
    m.firstCrossline = 200;
    m.peakFrequency = 30.0;
    return m;
  }

  // A surface pick of the cube reading the four tracking datasets that
  // makeCube stored, writing into output; its lines go to pickLines.
  std::unique_ptr<Kalvor::HuxPickCubeSurf> surfacePick(const QString& output)
  {
    auto pick = std::make_unique<Kalvor::HuxPickCubeSurf>(Kalvor::DBaseRef<Kalvor::DBaseObject>(m_cube));
    pick->updateRanges();
    pick->setRunningPage(&pickLines);
    pick->inlineDataset = QStringLiteral("INL_TRACK");
    pick->crosslineDataset = QStringLiteral("CRL_TRACK");
    pick->inlineDiagonalDataset = QStringLiteral("INLDIA_TRACK");
    pick->crosslineDiagonalDataset = QStringLiteral("CRLDIA_TRACK");
    pick->outputDataset = output;
    return pick;
  }

  std::vector<Kalvor::HuxSurface> storedSurfaces(const QString& table)
  {
    Kalvor::HuxDatabase db{Kalvor::HuxSeismicObject(m_cube)};
    db.open();
    std::vector<Kalvor::HuxSurface> out;
    if (!db.hasTable(table)) // a run that made no surface stores no table
      return out;
    const int last = db.maxId(table);
    for (int id = 1; id <= last; ++id)
      out.push_back(db.loadSurfaceById(table, id));
    return out;
  }

  QString parameters(const QString& table)
  {
    Kalvor::HuxDatabase db{Kalvor::HuxSeismicObject(m_cube)};
    db.open();
    return db.parameters(table);
  }

  // Points of a surface within a quarter sample of a reflector's time, and
  // within one sample.
  struct Fit {
    int quarter = 0;
    int near = 0;
  };
  Fit fit(const Kalvor::HuxSurface& s, std::size_t reflector) const
  {
    Fit f;
    for (const Kalvor::HuxPoint& p : s.points()) {
      const double e = std::fabs(p.time() - m_truth.time(reflector, p.iline(), p.crossline())) / m_volume.sampleInterval;
      f.quarter += e <= 0.25;
      f.near += e <= 1.0;
    }
    return f;
  }

  LineCollector pickLines;
  Kalvor::SeismicVolumeData m_volume;
  Kalvor::SyntheticTruth m_truth;
  Kalvor::DBaseRef<Kalvor::DBaseSeismicCube> m_cube;
};
