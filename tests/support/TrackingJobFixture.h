#pragma once
// A project with synthetic cubes for the tracking job: the host's generator
// with its truth, stored as a regular cube (optionally optimised for
// crosslines) or as a bricked copy, a monitor that records the job's lines
// and progress, and the rows of the tracking tables read back raw.

#include "DBaseGenericVTKDataSet.h"
#include "HuxDatabase.h"
#include "HuxJobMonitor.h"
#include "HuxSeismicObject.h"
#include "HuxTrackingJob.h"
#include "ProjectFixture.h"

#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "Projects.h"
#include "SeismicCubeGeometry.h"
#include "Streamer3DGridWriter.h"
#include "SyntheticSeismic.h"

#include <QCoreApplication>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <QStringList>

#include <sqlite3.h>

#include <functional>
#include <map>
#include <mutex>
#include <vector>

class RecordingMonitor : public Kalvor::HuxJobMonitor {
public:
  void postInfo(const QString& line) override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    lines.append(line);
  }
  void postProgress(int percent, int type) override
  {
    std::function<void(int)> hook;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      progress.push_back(percent);
      types.push_back(type);
      hook = onProgress;
    }
    if (hook)
      hook(int(progress.size()));
  }
  // As the wizard's running page does: the event loop gets its turn. Each
  // turn records the progress posted by then.
  void letEventsRun() override
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      turnsAt.push_back(progress.empty() ? -1 : progress.back());
    }
    QCoreApplication::processEvents();
    if (onEventTurn)
      onEventTurn();
  }
  QStringList linesStartingWith(const QString& head) const
  {
    QStringList out;
    for (const QString& l : lines)
      if (l.startsWith(head))
        out.append(l);
    return out;
  }

  QStringList lines;
  std::vector<int> progress, types;
  std::function<void(int calls)> onProgress; // called in the reporting thread
  std::vector<int> turnsAt;          // the last progress at each event turn
  std::function<void()> onEventTurn; // called in the GUI thread at each turn

private:
  std::mutex m_mutex;
};

struct TableRow {
  QString key;
  QByteArray raw, vtk;
  int trackingType = -1;
};

class TrackingJobFixture : public ProjectFixture {
protected:
  Kalvor::SeismicVolumeData makeVolume(int inlines, int crosslines, int samples, double snr, std::uint64_t seed = 7)
  {
    Kalvor::SyntheticSeismic s;
    s.nInlines = inlines;
    s.nCrosslines = crosslines;
    s.nSamples = samples;
    s.snr = snr;
    s.seed = seed;
    s.addDefaultModel();
    return s.generateCube(truth);
  }
  Kalvor::DBaseRef<Kalvor::DBaseSeismicCube> storeCube(const Kalvor::SeismicVolumeData& v, const QString& name,
                                                       bool optimise)
  {
    auto cube = Kalvor::DBaseSeismicCube::createFromVolume(project().root(), name, v);
    if (optimise)
      cube->optimize();
    return cube;
  }
  Kalvor::DBaseRef<Kalvor::DBaseSeismicBrickCube> storeBricks(const Kalvor::SeismicVolumeData& v, const QString& name,
                                                              unsigned brickSize, unsigned border)
  {
    auto cube = Kalvor::DBaseSeismicBrickCube::create(project().root(), name,
                                                      Kalvor::SeismicCubeGeometry::fromVolume(v), name);
    Kalvor::CreateInputParams params;
    params.filename = cube->kvfPath().toStdString();
    params.size = Kalvor::vec<unsigned int, 3>(unsigned(v.nSamples), unsigned(v.nCrosslines()), unsigned(v.nInlines()));
    params.brickSize = brickSize;
    params.border = border;
    Kalvor::Streamer3DGridWriter writer;
    writer.create(params);
    writer.write_grid(v.samples.data(), v.live.data());
    writer.close();
    return cube;
  }
  // A flat dip image of traces x samples under the line, the line tracker's guide.
  static Kalvor::DBaseRef<Kalvor::DBaseObject> flatDipImage(const Kalvor::DBaseRefIFace& line, int traces, int samples)
  {
    using ImageObject = Kalvor::DBaseGenericVTKDataSet<vtkImageData, Kalvor::DBaseVTKDataSet>;
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(samples, traces, 1);
    auto values = vtkSmartPointer<vtkFloatArray>::New();
    values->SetNumberOfValues(vtkIdType(traces) * samples);
    values->Fill(0.0f);
    image->GetPointData()->SetScalars(values);
    Kalvor::DBaseRef<Kalvor::DBaseObject> dip =
        line.create_child(Kalvor::dbase_typename<ImageObject>(), "dip", QString(), true);
    Kalvor::DBaseRef<ImageObject>(dip)->setVtkData(image);
    return dip;
  }
  static QString reference(const Kalvor::DBaseRefIFace& object)
  {
    return Kalvor::projectName(object.dbase()) + " : " + object.path_as_string();
  }
  // A job reporting to `monitor`, all four directions named and off.
  void prepare(Kalvor::HuxTrackingJob& job, const Kalvor::DBaseRefIFace& object)
  {
    job.setMonitor(&monitor);
    job.seismicReference = reference(object);
    job.snapMode = 3;
    job.inlineDataset = "INL";
    job.crosslineDataset = "XL";
    job.inlineDiagonalDataset = "ILDIA";
    job.crosslineDiagonalDataset = "XLDIA";
  }
  // A user's run: MinMax, segments shorter than 10 traces deleted, dT 8 ms
  // growing 1.5 ms per second, dA/A 30 %.
  static void userCriteria(Kalvor::HuxTrackingJob& job)
  {
    job.trackCriteria.deletion = true;
    job.trackCriteria.deletionLimit = 10;
    job.stopCriteria.dTIncrease = 0.0015;
    job.stopCriteria.useRelativeAmplitude = true;
    job.stopCriteria.relativeAmplitudeLimit = 30;
  }
  // Every row of a tracking table (brick tables: key is BRICK_ID).
  static std::map<QString, TableRow> rows(const Kalvor::DBaseRefIFace& object, const QString& table, bool bricks = false)
  {
    std::map<QString, TableRow> out;
    sqlite3* db = nullptr;
    const QByteArray file = Kalvor::HuxDatabase::fileName(Kalvor::HuxSeismicObject(object)).toLocal8Bit();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return out;
    }
    const QByteArray sql = (bricks ? QString("SELECT BRICK_ID, RAW_DATA, VTK_DATA, TRACKING_TYPE FROM \"%1\"")
                                   : QString("SELECT SLICE_ID, RAW_DATA, VTK_DATA, -1 FROM \"%1\""))
                               .arg(table)
                               .toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) {
        TableRow r;
        r.key = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        r.raw = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
        r.vtk = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 2)), sqlite3_column_bytes(st, 2));
        r.trackingType = sqlite3_column_int(st, 3);
        out[r.key] = r;
      }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  static QString parameters(const Kalvor::DBaseRefIFace& object, const QString& dataset)
  {
    Kalvor::HuxDatabase db(object);
    db.open(false);
    return db.parameters(dataset);
  }
  static QStringList datasets(const Kalvor::DBaseRefIFace& object)
  {
    Kalvor::HuxDatabase db(object);
    db.open(false);
    return db.datasetNames();
  }

  Kalvor::SyntheticTruth truth;
  RecordingMonitor monitor;
};
