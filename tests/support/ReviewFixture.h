#pragma once
// A loaded project with a small synthetic cube, a 2D line, the same cube
// bricked (with its brick file) and a generic folder, and helpers that fill
// the objects' module databases with tracking, brick and surface datasets as
// the generation jobs leave them.

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "EmptyDBaseCategoryGeneric.h"
#include "GenericDBaseCategoryGroup.h"
#include "HuxBrickTracking.h"
#include "HuxScopedDatabase.h"
#include "HuxSlice.h"
#include "HuxSurface.h"
#include "Projects.h"
#include "SmallSurveyFixture.h"
#include "Streamer3DGridWriter.h"
#include "SyntheticSeismic.h"
#include "HuxDialogHooks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace Kalvor {

class ReviewFixture : public SmallSurveyFixture {
protected:
  void addObjects(DBase& project, const SeismicVolumeData& volume) override
  {
    bricks = DBaseSeismicBrickCube::create(project.root(), "Bricks", SeismicCubeGeometry::fromVolume(volume), "bricks");
    writeBricks(volume);
  }

  // The bricked cube's file: small bricks, so that the 6 inlines and 8
  // crosslines span two bricks each (core 4) and time ten.
  void writeBricks(const SeismicVolumeData& volume)
  {
    CreateInputParams params;
    params.filename = bricks->kvfPath().toStdString();
    params.size = vec<unsigned int, 3>(unsigned(volume.nSamples), unsigned(volume.nCrosslines()),
                                       unsigned(volume.nInlines()));
    params.brickSize = brickSize;
    params.border = brickBorder;
    Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(volume.samples.data());
    writer.close();
  }

  // The head of a tracking dataset's parameters on the fixture's cube.
  static QString trackingParameters(const QString& type, int il0, int il1, int xl0, int xl1, int step = 1)
  {
    return QStringLiteral("DATASET_TYPE=%1;START_INLINE=%2;END_INLINE=%3;INT_INLINE=%6;START_CROSSLINE=%4;"
                          "END_CROSSLINE=%5;INT_CROSSLINE=%6;START_TIME=0;END_TIME=156;INT_TIME=4;SNAP_MODE=1;")
        .arg(type)
        .arg(il0)
        .arg(il1)
        .arg(xl0)
        .arg(xl1)
        .arg(step);
  }

  // A slice with one horizon of the given snap mode over crosslines 1 to 8;
  // amplitudes alternate in sign and the first is exactly 0.
  static HuxSlice slice(int id, int secondId = -1, int snapMode = 1, int type = 0)
  {
    HuxSlice s(id, secondId);
    s.setTrackingType(type);
    HuxHorizon h(snapMode);
    for (int xl = 1; xl <= 8; ++xl)
      h.append(HuxPoint(id, xl, 40.0 + xl, xl == 1 ? 0.0f : (xl % 2 ? 1.0f : -1.0f) * xl));
    s.horizons().append(h);
    return s;
  }

  // An inline tracking dataset of the cube holding the listed inlines.
  void addInlineDataset(const QString& name, const QList<int>& inlines, int il0 = 1, int il1 = 6, int step = 1)
  {
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    db.createTrackingTable(name);
    db.setParameters(name, trackingParameters("INLINE_TRACKING", il0, il1, 1, 8, step));
    for (int il : inlines) {
      HuxSlice s = slice(il);
      db.addSlice(name, s);
    }
  }

  // A surface dataset of the cube with flat surfaces at the given times.
  void addSurfaceDataset(const QString& name, const QList<double>& times)
  {
    HuxScopedDatabase db(cube);
    ASSERT_TRUE(db.open(false));
    db.createSurfaceTable(name);
    db.setParameters(name, QStringLiteral("DATASET_TYPE=SURFACE;DELTA_INLINE=1;DELTA_CROSSLINE=1;"));
    int n = 0;
    for (double time : times) {
      HuxSurface s;
      s.setName(QStringLiteral("s%1").arg(++n).toStdString());
      for (int il = 1; il <= 6; ++il)
        for (int xl = 1; xl <= 8; ++xl)
          s.appendPoint(HuxPoint(il, xl, time, float(il - xl)));
      db.saveSurface(name, s, nullptr, false, -1);
    }
  }

  // Hooks that record every message and answer with the given button.
  HuxDialogHooks answering(int button = 0)
  {
    HuxDialogHooks hooks;
    hooks.message = [this, button](const HuxMessage& m) {
      messages << m;
      return button;
    };
    hooks.askText = [this](const QString& title, const QString&, QString& answer) {
      askedTitles << title;
      if (answers.isEmpty())
        return false;
      answer = answers.takeFirst();
      return true;
    };
    hooks.browseHost = [this](HuxDialogHooks::BrowseFilter filter, const QString& prompt) {
      browsed << qMakePair(int(filter), prompt);
      HuxHostChoice choice;
      choice.valid = !chosen.null();
      choice.project = QStringLiteral("survey");
      choice.ref = chosen;
      return choice;
    };
    hooks.chooseDataset = [this](const DBaseRef<DBaseObject>&, int type, QString& name) {
      chosenTypes << type;
      name = chosenDataset;
      return !chosenDataset.isEmpty();
    };
    return hooks;
  }

  static constexpr unsigned brickSize = 8;
  static constexpr unsigned brickBorder = 2;

  DBaseRef<DBaseSeismicBrickCube> bricks;

  // What the answering hooks saw and give.
  QList<HuxMessage> messages;
  QStringList askedTitles;
  QStringList answers;
  QList<QPair<int, QString>> browsed;
  DBaseRef<DBaseObject> chosen;
  QString chosenDataset;
  QList<int> chosenTypes;
};

} // namespace Kalvor
