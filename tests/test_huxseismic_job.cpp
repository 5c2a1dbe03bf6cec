// The HUX seismic generation job on lines, cubes, bricked cubes and seismic
// folders: the objects and files it makes, each inline painted from its own
// tracking, Z multiplication, the existing-directory actions and the folder
// walk past a failing object.

#include "HuxDataGenHuxSeismicJob.h"
#include "HuxExtremaObjects.h"

#include "ProjectFixture.h"
#include "SurfaceCubes.h"

#include "DBaseSeismicBrickCube.h"
#include "DiskSpace.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "JobInfoEvent.h"
#include "Streamer3DGridReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <cmath>

using namespace Kalvor;

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

class InfoRecorder : public QObject {
public:
  QStringList infos;

protected:
  void customEvent(QEvent* event) override
  {
    if (event->type() == JobInfoEvent::InfoEventType)
      infos << static_cast<JobInfoEvent*>(event)->text();
  }
};

// A trough at troughTime(inline, crossline) and a peak 60 ms below it on every trace.
SeismicVolumeData eventVolume(int il0, int il1, int ilStep, int xl0, int xl1, int xlStep, int ns,
                              double (*troughTime)(int, int))
{
  SeismicVolumeData v;
  v.inlineRange[0] = il0; v.inlineRange[1] = il1; v.inlineRange[2] = ilStep;
  v.crosslineRange[0] = xl0; v.crosslineRange[1] = xl1; v.crosslineRange[2] = xlStep;
  v.firstSample = 100.0;
  v.sampleInterval = 4.0;
  v.nSamples = ns;
  v.transX[0] = 25.0; v.transX[1] = 3.0; v.transX[2] = 1000.0;
  v.transY[0] = -4.0; v.transY[1] = 12.5; v.transY[2] = 5000.0;
  for (int il = il0; il <= il1; il += ilStep)
    for (int xl = xl0; xl <= xl1; xl += xlStep) {
      const double t0 = troughTime(il, xl);
      for (int s = 0; s < ns; ++s) {
        const double t = v.firstSample + s * v.sampleInterval;
        v.samples.push_back(float(-std::exp(-std::pow((t - t0) / 10.0, 2)) +
                                  0.8 * std::exp(-std::pow((t - t0 - 60.0) / 10.0, 2))));
      }
    }
  v.live.assign(std::size_t(v.nInlines() * v.nCrosslines()), 1);
  return v;
}

double dippingInline(int il, int) { return 160.0 + 8.0 * il; }
double flat(int, int) { return 180.0; }

class HuxSeismicJobTest : public ProjectFixture {
protected:
  DBaseRef<DBaseObject> folder(const QString& name, const DBaseRefIFace& parent)
  {
    return parent.create_child(SeismicFolder::staticTypeName(), name, QString(), false);
  }
  QString reference(const DBaseRefIFace& object) const
  {
    return QStringLiteral("survey : ") + object.path_as_string();
  }
  HuxSeismicGenSettings settings(const DBaseRefIFace& input, const DBaseRefIFace& output) const
  {
    HuxSeismicGenSettings s;
    s.input = reference(input);
    s.folder = reference(output);
    s.tracking.snapMode = SnapMinMax;
    s.reflectorWidth = 3;
    return s;
  }
  QStringList run(const HuxSeismicGenSettings& s)
  {
    InfoRecorder recorder;
    HuxDataGenHuxSeismicJob job(nullptr);
    job.setEventReceiver(&recorder);
    job.setSettings(s);
    job.run();
    QCoreApplication::sendPostedEvents(&recorder);
    return recorder.infos;
  }
  // Inline k of an output cube as values, samples fastest.
  static std::vector<float> inlineValues(const DBaseRef<DBaseSeismicCube>& cube, int inlineNo)
  {
    vtkSmartPointer<vtkImageData> image = cube->iline(inlineNo);
    vtkDataArray* s = image->GetPointData()->GetScalars();
    std::vector<float> v(std::size_t(s->GetNumberOfTuples()));
    for (vtkIdType i = 0; i < s->GetNumberOfTuples(); ++i)
      v[std::size_t(i)] = float(s->GetTuple1(i));
    return v;
  }
  // Output sample of the most negative value of one trace.
  static int troughSample(const std::vector<float>& values, int samples, int trace)
  {
    const auto begin = values.begin() + std::ptrdiff_t(trace) * samples;
    return int(std::min_element(begin, begin + samples) - begin);
  }
};

// The extrema cube holds one byte a sample in the f output bricks of every
// input brick: a disk with less room refuses the cube before its file is begun.
TEST_F(HuxSeismicJobTest, ABrickCubeTheDiskCannotHoldIsRefusedBeforeWriting)
{
  struct Restore {
    ~Restore() { setFreeDiskBytesSource({}); }
  } restore;
  const DBaseRef<DBaseObject> input = folder(QStringLiteral("Input"), project().root());
  const DBaseRef<DBaseObject> output = folder(QStringLiteral("Output"), project().root());
  // 12 inlines, 10 crosslines, 50 samples in bricks of 8 with a border of 1
  // (core 6): 2 x 2 x 9 bricks, each split in 2 by the time factor.
  brickCubeFromVolume(input, QStringLiteral("B"), eventVolume(1, 12, 1, 1, 10, 1, 50, flat), 8);
  const qint64 needed = 2 * 2 * 9 * 2 * 8 * 8 * 8;
  HuxSeismicGenSettings s = settings(input, output);
  s.zMultiplication = 2;
  const struct {
    qint64 free;
    bool written;
  } cases[] = {{0, false}, {needed - 1, false}, {needed, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    setFreeDiskBytesSource([&](const QString&) { return c.free; });
    const QStringList infos = run(s);
    const QString name = QStringLiteral("B-hux");
    EXPECT_EQ(output.child_exists(name), c.written) << infos.join('\n').toStdString();
    if (!c.written)
      EXPECT_TRUE(infos.join('\n').contains(QStringLiteral("The extrema cube needs about 0.0 MB, but only 0.0 MB "
                                                           "are free on its disk")))
          << infos.join('\n').toStdString();
  }
}

} // namespace

TEST_F(HuxSeismicJobTest, FolderWalkMakesOneResultPerObjectNestedFoldersIncluded)
{
  const DBaseRef<DBaseObject> input = folder(QStringLiteral("Input"), project().root());
  const DBaseRef<DBaseObject> output = folder(QStringLiteral("Output"), project().root());
  const DBaseRef<DBaseObject> nested = folder(QStringLiteral("Nested"), input);
  SeismicVolumeData line = eventVolume(1, 1, 1, 1, 12, 1, 80, flat);
  DBaseSeismicLine::createFromVolume(input, QStringLiteral("L1"), line);
  DBaseSeismicLine::createFromVolume(nested, QStringLiteral("L2"), line);
  DBaseSeismicCube::createFromVolume(input, QStringLiteral("C"), eventVolume(10, 16, 2, 5, 20, 3, 80, flat));
  // An existing "L1-hux" makes the new line's name unique.
  DBaseSeismicLine::createFromVolume(output, QStringLiteral("L1-hux"), line);

  const QStringList infos = run(settings(input, output));
  EXPECT_TRUE(output.child_exists(QStringLiteral("L1-hux_1")));
  EXPECT_TRUE(output.child_exists(QStringLiteral("L2-hux")));
  EXPECT_TRUE(output.child_exists(QStringLiteral("C-hux")));
  EXPECT_TRUE(infos.contains(QStringLiteral("Processing seismic line ....L1")));
  EXPECT_TRUE(infos.contains(QStringLiteral("Processing seismic line ....L2")));
  EXPECT_TRUE(infos.contains(QStringLiteral("Processing seismic cube ....C")));
  // The new line: 8-bit bumps at the tracked trough (sample 20) and peak (35), 0 elsewhere.
  const DBaseRef<DBaseSeismicLine> result(output.child(QStringLiteral("L2-hux")));
  std::vector<float> samples;
  unsigned n = 0, traces = 0;
  result->getSamples(samples, n, traces, QString());
  ASSERT_EQ(n, 80u);
  ASSERT_EQ(traces, 12u);
  EXPECT_EQ(samples[5 * 80 + 20], -100.f);
  EXPECT_EQ(samples[5 * 80 + 35], 100.f);
  EXPECT_EQ(samples[5 * 80 + 50], 0.f);
}

TEST_F(HuxSeismicJobTest, EachInlineIsPaintedFromItsOwnTracking)
{
  // Inlines 10..16 by 2, crosslines by 3; the trough deepens by 16 ms (4 samples) per inline step.
  const DBaseRef<DBaseObject> output = folder(QStringLiteral("Output"), project().root());
  const DBaseRef<DBaseSeismicCube> cube =
      DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("C"), eventVolume(10, 16, 2, 5, 20, 3, 120, dippingInline));
  struct Case {
    int snapMode;
    int f;
  } cases[] = {{SnapMin, 1}, {SnapMinMax, 1}, {SnapMinMax, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "snap mode " << c.snapMode << " f " << c.f);
    HuxSeismicGenSettings s = settings(cube, output);
    s.tracking.snapMode = HuxSnapMode(c.snapMode);
    s.zMultiplication = c.f;
    run(s);
    DBaseRef<DBaseSeismicCube> result;
    output.for_each_child([&](DBaseRef<DBaseObject> child) {
      result = DBaseRef<DBaseSeismicCube>(child);
      return true;
    });
    ASSERT_FALSE(result.null());
    double times[3];
    result->timesliceRange(times);
    EXPECT_DOUBLE_EQ(times[2], 4.0 / c.f);
    const int samples = (120 - 1) * c.f + 1;
    for (int k = 0; k < 4; ++k) {
      const int inlineNo = 10 + 2 * k;
      const std::vector<float> v = inlineValues(result, inlineNo);
      ASSERT_EQ(v.size(), std::size_t(6 * samples));
      // Trough of inline il at (160 + 8 il - 100) / 4 input samples.
      const double expected = (160.0 + 8.0 * inlineNo - 100.0) / 4.0 * c.f;
      EXPECT_NEAR(troughSample(v, samples, 2), expected, 1.0) << "inline " << inlineNo;
      EXPECT_EQ(*std::min_element(v.begin(), v.end()), -100.f);
      // The raw file of that inline holds the same samples.
      std::vector<signed char> raw;
      ASSERT_TRUE(readExtremaInlineFile(extremaDirectory(output, result.name()) + QStringLiteral("/inl.") +
                                            QString::number(k),
                                        raw));
      ASSERT_EQ(raw.size(), v.size());
      EXPECT_EQ(float(raw[std::size_t(2 * samples + troughSample(v, samples, 2))]), -100.f);
    }
    project().remove(result);
  }
}

TEST_F(HuxSeismicJobTest, ExistingDirectoryActions)
{
  const DBaseRef<DBaseObject> output = folder(QStringLiteral("Output"), project().root());
  const DBaseRef<DBaseSeismicCube> cube =
      DBaseSeismicCube::createFromVolume(project().root(), QStringLiteral("C"), eventVolume(1, 3, 1, 1, 4, 1, 60, flat));
  HuxSeismicGenSettings s = settings(cube, output);
  run(s);
  const QString dir = extremaDirectory(output, QStringLiteral("C-hux"));
  ASSERT_TRUE(QFileInfo::exists(dir + QStringLiteral("/inl.2")));
  project().remove(output.child(QStringLiteral("C-hux")));

  // Resume: the files there stay, the missing one is written.
  QFile::remove(dir + QStringLiteral("/inl.1"));
  {
    QFile kept(dir + QStringLiteral("/inl.0"));
    ASSERT_TRUE(kept.open(QIODevice::ReadWrite));
    kept.seek(0);
    kept.putChar(char(55));
  }
  s.existingCubeAction = HuxResume;
  run(s);
  EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/inl.1")));
  std::vector<signed char> raw;
  ASSERT_TRUE(readExtremaInlineFile(dir + QStringLiteral("/inl.0"), raw));
  EXPECT_EQ(raw[0], 55);
  EXPECT_TRUE(output.child_exists(QStringLiteral("C-hux")));
  project().remove(output.child(QStringLiteral("C-hux")));

  // Skip: nothing changes, no object.
  s.existingCubeAction = HuxSkip;
  run(s);
  EXPECT_FALSE(output.child_exists(QStringLiteral("C-hux")));

  // Overwrite: the job's own directory is made again, the edited file is gone.
  s.existingCubeAction = HuxOverwrite;
  run(s);
  ASSERT_TRUE(readExtremaInlineFile(dir + QStringLiteral("/inl.0"), raw));
  EXPECT_NE(raw[0], 55);
  project().remove(output.child(QStringLiteral("C-hux")));

  // A directory the job did not make, or a link, is never removed.
  QDir(dir).removeRecursively();
  const QString elsewhere = QDir(dirPath()).filePath(QStringLiteral("precious"));
  QDir().mkpath(elsewhere);
  QFile precious(elsewhere + QStringLiteral("/keep.txt"));
  ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
  precious.close();
  ASSERT_TRUE(QFile::link(elsewhere, dir));
  const QStringList infos = run(s);
  EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/keep.txt")));
  EXPECT_FALSE(output.child_exists(QStringLiteral("C-hux")));
  EXPECT_TRUE(infos.filter(QStringLiteral("is kept")).size() == 1) << infos.join('\n').toStdString();
}

TEST_F(HuxSeismicJobTest, BrickCubeMarksUncoveredSamplesAndKeepsGoingPastAFailingObject)
{
  const DBaseRef<DBaseObject> input = folder(QStringLiteral("Input"), project().root());
  const DBaseRef<DBaseObject> output = folder(QStringLiteral("Output"), project().root());
  // A bricked cube whose file is missing fails; the walk goes on to the next one.
  SeismicVolumeData v = eventVolume(1, 12, 1, 1, 10, 1, 50, flat);
  DBaseSeismicBrickCube::create(input, QStringLiteral("A-broken"), SeismicCubeGeometry::fromVolume(v),
                                QStringLiteral("nowhere"));
  // Inlines 1..6 dead: with brick size 8, border 1 (core 6), the first inline row of bricks is undefined.
  for (int il = 0; il < 6; ++il)
    for (int xl = 0; xl < 10; ++xl)
      v.live[std::size_t(il * 10 + xl)] = 0;
  brickCubeFromVolume(input, QStringLiteral("B"), v, 8);
  HuxSeismicGenSettings s = settings(input, output);
  s.zMultiplication = 2;
  const QStringList infos = run(s);
  ASSERT_TRUE(output.child_exists(QStringLiteral("B-hux"))) << infos.join('\n').toStdString();
  EXPECT_FALSE(output.child_exists(QStringLiteral("A-broken-hux")));
  const DBaseRef<DBaseSeismicBrickCube> result(output.child(QStringLiteral("B-hux")));
  double times[3];
  result->timesliceRange(times);
  EXPECT_DOUBLE_EQ(times[2], 2.0);
  EXPECT_TRUE(result.child_exists(QStringLiteral("outline")));
  const std::shared_ptr<Streamer3DGridReader> reader = result->get_brick_reader();
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->info().size[0], 100u);
  vtkSmartPointer<vtkImageData> dead = result->iline(2);
  vtkSmartPointer<vtkImageData> live = result->iline(9);
  ASSERT_TRUE(dead && live);
  EXPECT_EQ(dead->GetPointData()->GetScalars()->GetRange()[0], 127.0);
  EXPECT_EQ(dead->GetPointData()->GetScalars()->GetRange()[1], 127.0);
  const double* range = live->GetPointData()->GetScalars()->GetRange();
  EXPECT_EQ(range[0], -100.0);
  EXPECT_EQ(range[1], 100.0);
}
