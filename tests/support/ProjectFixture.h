#pragma once
// A fresh project file in a temporary folder, loaded for one test and closed after it.

#include "DBase.h"
#include "Projects.h"
#include "SeismicVolumeData.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ProjectFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    m_path = QDir(m_dir.path()).filePath(QStringLiteral("survey.db"));
    m_project = &Kalvor::Projects::create(m_path).project();
  }
  void TearDown() override { Kalvor::Projects::closeAll(); }
  // Another fresh project of the same name, in a folder of its own (for
  // tests that loop over cases): nothing of the last one is seen.
  void freshProject(int n)
  {
    Kalvor::Projects::closeAll();
    const QString folder = QDir(m_dir.path()).filePath(QString::number(n));
    ASSERT_TRUE(QDir().mkpath(folder));
    m_path = QDir(folder).filePath(QStringLiteral("survey.db"));
    m_project = &Kalvor::Projects::create(m_path).project();
  }

  Kalvor::DBase& project() { return *m_project; }
  QString path() const { return m_path; }
  QString dirPath() const { return m_dir.path(); }

  QTemporaryDir m_dir;
  QString m_path;
  Kalvor::DBase* m_project = nullptr;
};

// A cube whose sample (il, xl, s) is il * 1000 + xl + s / 1000, so every value names its position.
inline Kalvor::SeismicVolumeData namedSamplesVolume(int il0, int il1, int ilStep, int xl0, int xl1, int xlStep, int ns)
{
  Kalvor::SeismicVolumeData v;
  v.inlineRange[0] = il0; v.inlineRange[1] = il1; v.inlineRange[2] = ilStep;
  v.crosslineRange[0] = xl0; v.crosslineRange[1] = xl1; v.crosslineRange[2] = xlStep;
  v.firstSample = 100.0;
  v.sampleInterval = 4.0;
  v.nSamples = ns;
  v.transX[0] = 25.0; v.transX[1] = 0.0; v.transX[2] = 1000.0;
  v.transY[0] = 0.0; v.transY[1] = 12.5; v.transY[2] = 5000.0;
  for (int il = il0; il <= il1; il += ilStep)
    for (int xl = xl0; xl <= xl1; xl += xlStep)
      for (int s = 0; s < ns; ++s)
        v.samples.push_back(static_cast<float>(il * 1000 + xl + s / 1000.0));
  v.live.assign(static_cast<std::size_t>(v.nInlines() * v.nCrosslines()), 1);
  return v;
}

inline float namedSample(int il, int xl, int s) { return static_cast<float>(il * 1000 + xl + s / 1000.0); }
