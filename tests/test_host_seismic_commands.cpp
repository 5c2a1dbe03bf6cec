// The host's project and seismic Tcl commands: import, synthetic seismic,
// bricked copies and optimisation, end to end through the interpreter.

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DiskSpace.h"
#include "HostInterp.h"
#include "HostSeismicCommands.h"
#include "Projects.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vtkImageData.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>

#include <omp.h>

#include <array>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Kalvor;

namespace {

class HostSeismicCommands : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    registerHostSeismicCommands(host.interp());
    QString result;
    ASSERT_TRUE(run(QStringLiteral("project open {%1} -create").arg(dir.filePath("demo.db")), &result)) << qPrintable(result);
    EXPECT_EQ(result, QStringLiteral("demo"));
  }
  void TearDown() override { Projects::closeAll(); }

  bool run(const QString& script, QString* result = nullptr)
  {
    QString text;
    const bool ok = host.eval(script, &text);
    if (result)
      *result = text;
    return ok;
  }

  template <class T> DBaseRef<T> object(const QString& path)
  {
    return DBaseRef<T>(Projects::project(QStringLiteral("demo")).project().get_ref(path.split('/', Qt::SkipEmptyParts)));
  }

  static QString dataFile(const char* name) { return QStringLiteral(HUX_TEST_DATA_DIR "/") + QLatin1String(name); }

  QTemporaryDir dir;
  HostInterp host{"test_host_seismic_commands"};
};

float sampleAt(vtkImageData* image, int i, int j)
{
  return float(image->GetPointData()->GetScalars()->GetTuple1(image->ComputePointId(std::array<int, 3>{i, j, 0}.data())));
}

TEST_F(HostSeismicCommands, SyntheticCubeBrickAndLine)
{
  QString result;
  ASSERT_TRUE(run("seismic synthetic demo Synth -size {20 30 80} -seed 3", &result)) << qPrintable(result);
  EXPECT_EQ(result, QStringLiteral("path /Seismic/Synth"));
  ASSERT_TRUE(run("seismic synthetic demo SynthB -as brick -size {20 30 80} -seed 3", &result)) << qPrintable(result);
  ASSERT_TRUE(run("seismic synthetic demo SynthL -as line -size {1 40 80}", &result)) << qPrintable(result);

  DBaseRef<DBaseSeismicCube> cube = object<DBaseSeismicCube>("Seismic/Synth");
  DBaseRef<DBaseSeismicBrickCube> bricks = object<DBaseSeismicBrickCube>("Seismic/SynthB");
  ASSERT_FALSE(cube.isNull());
  ASSERT_FALSE(bricks.isNull());
  EXPECT_FALSE(object<DBaseSeismicLine>("Seismic/SynthL").isNull());

  // The bricked copy gives the same whole-line sections as the cube.
  ASSERT_TRUE(run("seismic optimize demo /Seismic/Synth", &result)) << qPrintable(result);
  ASSERT_TRUE(run("seismic optimize demo /Seismic/SynthB", &result)) << qPrintable(result);
  EXPECT_EQ(result, QStringLiteral("/Seismic/SynthB is a bricked cube: bricked cubes need no optimisation"));
  EXPECT_FALSE(run("seismic optimize demo /Seismic/SynthL", &result)); // a line is no cube
  int il[3], xl[3];
  cube->inlineRange(il);
  cube->crosslineRange(xl);
  for (int line : {il[0], il[0] + 7, il[1]}) {
    vtkSmartPointer<vtkImageData> a = cube->iline(line), b = bricks->iline(line);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetNumberOfPoints(), b->GetNumberOfPoints());
    for (int j : {0, 13, 29})
      for (int i : {0, 40, 79})
        EXPECT_FLOAT_EQ(sampleAt(a, i, j), sampleAt(b, i, j)) << line << " " << i << " " << j;
  }
  for (int line : {xl[0], xl[0] + 17, xl[1]}) {
    vtkSmartPointer<vtkImageData> a = cube->crossline(line), b = bricks->crossline(line);
    ASSERT_TRUE(a && b);
    for (int trace : {0, 19})
      for (int s : {0, 33, 79})
        EXPECT_FLOAT_EQ(sampleAt(a, trace, s), sampleAt(b, trace, s)) << line;
  }
  EXPECT_FALSE(bricks->iline(il[1] + 1));

  // -abs stores the absolute amplitudes: the same samples without their sign.
  ASSERT_TRUE(run("seismic synthetic demo SynthAbs -as brick -abs -size {20 30 80} -seed 3", &result))
      << qPrintable(result);
  DBaseRef<DBaseSeismicBrickCube> slowness = object<DBaseSeismicBrickCube>("Seismic/SynthAbs");
  ASSERT_FALSE(slowness.isNull());
  float range[2], signedRange[2];
  slowness->amplitudeRange(range);
  bricks->amplitudeRange(signedRange);
  EXPECT_GE(range[0], 0.0f);
  EXPECT_FLOAT_EQ(range[1], std::max(-signedRange[0], signedRange[1]));
  vtkSmartPointer<vtkImageData> a = bricks->iline(il[0] + 7), b = slowness->iline(il[0] + 7);
  for (int j : {0, 13, 29})
    for (int i : {0, 40, 79})
      EXPECT_FLOAT_EQ(sampleAt(b, i, j), std::fabs(sampleAt(a, i, j)));
}

TEST_F(HostSeismicCommands, ImportsRealSegy)
{
  if (!QFileInfo::exists(dataFile("f3.sgy")))
    GTEST_SKIP() << "real seismic folder " HUX_TEST_DATA_DIR " is absent";
  QString result;
  ASSERT_TRUE(run(QStringLiteral("seismic import demo {%1} F3").arg(dataFile("f3.sgy")), &result)) << qPrintable(result);
  EXPECT_EQ(result, QStringLiteral("path /Seismic/F3 dead 0"));
  ASSERT_TRUE(run(QStringLiteral("seismic import demo {%1} F3dead").arg(dataFile("f3-withdead.sgy")), &result));
  EXPECT_EQ(result, QStringLiteral("path /Seismic/F3dead dead 175"));
  ASSERT_TRUE(run(QStringLiteral("seismic import demo {%1} Volve -as line").arg(dataFile("volve10r12-full-twt-arb.sgy")),
                  &result))
      << qPrintable(result);
  DBaseRef<DBaseSeismicCube> cube = object<DBaseSeismicCube>("Seismic/F3");
  int il[3];
  cube->inlineRange(il);
  EXPECT_EQ(il[0], 111);
  EXPECT_EQ(il[1], 133);
}

TEST_F(HostSeismicCommands, BadInputLeavesNoObject)
{
  const QString junk = dir.filePath("junk.sgy");
  QFile file(junk);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(5000, 'x'));
  file.close();
  QString result;
  EXPECT_FALSE(run(QStringLiteral("seismic import demo {%1} Junk").arg(junk), &result));
  EXPECT_TRUE(result.contains(QStringLiteral("junk.sgy"))) << qPrintable(result);
  EXPECT_TRUE(object<DBaseObject>("Seismic/Junk").isNull());

  EXPECT_FALSE(run("seismic synthetic demo Tiny -size {0 0 0}", &result));
  EXPECT_TRUE(object<DBaseObject>("Seismic/Tiny").isNull());
  EXPECT_FALSE(run("seismic synthetic nosuch X", &result));
  EXPECT_TRUE(result.contains(QStringLiteral("no project"))) << qPrintable(result);
  EXPECT_FALSE(run("seismic synthetic demo X -bogus 1", &result));
  EXPECT_FALSE(run("seismic synthetic demo X -as volume", &result));
}

// An import killed while it writes its samples (the file size limit stops
// the process at the write that passes it) leaves no object, or a whole one,
// and every earlier object as it was.
TEST_F(HostSeismicCommands, ImportKilledWhileWritingLeavesNoHalfObject)
{
  QString result;
  ASSERT_TRUE(run("seismic synthetic demo Earlier -as brick -size {8 9 40} -seed 2", &result)) << qPrintable(result);
  ASSERT_TRUE(run("seismic synthetic demo EarlierCube -size {8 9 40} -seed 2", &result)) << qPrintable(result);
  for (const char* kind : {"cube", "brick", "line"}) {
    const QString script = QStringLiteral("seismic synthetic demo Doomed -as %1 -size {%2 200}")
                               .arg(QLatin1String(kind), QLatin1String(std::string(kind) == "line" ? "1 3000" : "60 50"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      omp_set_num_threads(1); // the parent's worker threads are not in the child
      signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{1 << 20, 1 << 20}; // less than the 2.4 MB of samples
      setrlimit(RLIMIT_FSIZE, &limit);
      run(script);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << kind << ": the import finished within the file size limit";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ) << kind;

    ASSERT_TRUE(run(QStringLiteral("project close demo; project open {%1}").arg(dir.filePath("demo.db")), &result))
        << qPrintable(result);
    EXPECT_TRUE(object<DBaseObject>("Seismic/Doomed").isNull()) << kind;
    // The killed import's unfinished brick file went when the project opened.
    QDirIterator parts(dir.filePath("demo.data"), {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(parts.hasNext()) << kind << ": " << qPrintable(parts.hasNext() ? parts.next() : QString());
    DBaseRef<DBaseSeismicBrickCube> earlier = object<DBaseSeismicBrickCube>("Seismic/Earlier");
    DBaseRef<DBaseSeismicCube> earlierCube = object<DBaseSeismicCube>("Seismic/EarlierCube");
    ASSERT_FALSE(earlier.isNull());
    ASSERT_FALSE(earlierCube.isNull());
    vtkSmartPointer<vtkImageData> a = earlier->iline(4), b = earlierCube->iline(4);
    ASSERT_TRUE(a && b) << kind;
    EXPECT_FLOAT_EQ(sampleAt(a, 20, 3), sampleAt(b, 20, 3)) << kind;
    // The same import finishes when nothing stops it.
    ASSERT_TRUE(run(script, &result)) << qPrintable(result);
    EXPECT_EQ(result, QStringLiteral("path /Seismic/Doomed"));
    ASSERT_TRUE(run("project close demo; project open {" + dir.filePath("demo.db") + "}", &result));
    EXPECT_FALSE(object<DBaseObject>("Seismic/Doomed").isNull()) << kind;
    ASSERT_TRUE(run(QStringLiteral("project close demo; project open {%1}").arg(dir.filePath("demo.db")), &result));
    Projects::project(QStringLiteral("demo")).project().remove(object<DBaseObject>("Seismic/Doomed"));
  }
}

// A write that fails (the file-size limit with its signal ignored, as a full
// disk) ends the import with the system's error; the host lives on, no object
// and no unfinished file are left, and the earlier object reads as before.
TEST_F(HostSeismicCommands, AFailedBrickWriteEndsTheImportWithItsError)
{
  QString result;
  ASSERT_TRUE(run("seismic synthetic demo Earlier -as brick -size {8 9 40} -seed 2", &result)) << qPrintable(result);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    omp_set_num_threads(1);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    QString message;
    const bool ok = run("seismic synthetic demo Doomed -as brick -size {60 50 200}", &message);
    const QByteArray text = (ok ? QStringLiteral("ok") : message).toUtf8();
    (void)!write(fds[1], text.constData(), size_t(text.size()));
    _exit(0);
  }
  close(fds[1]);
  QByteArray text;
  char buffer[1024];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, int(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the host did not survive the failed write";
  EXPECT_NE(text, QByteArray("ok"));
  EXPECT_TRUE(text.contains("Cannot write brick file")) << text.toStdString();
  ASSERT_TRUE(run(QStringLiteral("project close demo; project open {%1}").arg(dir.filePath("demo.db")), &result));
  EXPECT_TRUE(object<DBaseObject>("Seismic/Doomed").isNull());
  QDirIterator parts(dir.filePath("demo.data"), {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(parts.hasNext());
  ASSERT_FALSE(object<DBaseSeismicBrickCube>("Seismic/Earlier").isNull());
  EXPECT_TRUE(object<DBaseSeismicBrickCube>("Seismic/Earlier")->iline(4));
}

// A bricked cube the disk cannot hold is refused before its file is begun:
// the import ends with the room it needs and the room there is, and leaves
// no object and no file. The room is what the test's disk says.
TEST_F(HostSeismicCommands, ABrickedCubeTheDiskCannotHoldIsRefusedBeforeWriting)
{
  struct Restore {
    ~Restore() { setFreeDiskBytesSource({}); }
  } restore;
  // 60 x 50 traces of 200 samples as 4-byte floats with a quarter for the brick borders.
  const double needed = 60.0 * 50.0 * 200.0 * 4.0 * 1.25;
  const struct {
    qint64 free;
    const char* refusal; // null: imported
  } cases[] = {
      {0, "The bricked cube needs about 3.0 MB, but only 0.0 MB are free on its disk"},
      {2000000, "The bricked cube needs about 3.0 MB, but only 2.0 MB are free on its disk"},
      {qint64(needed) - 1, "The bricked cube needs about 3.0 MB, but only 3.0 MB are free on its disk"}, // one byte short
      {qint64(needed), nullptr},
      {-1, nullptr}, // the file system does not say: written
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    QStringList asked;
    setFreeDiskBytesSource([&](const QString& path) {
      asked << path;
      return c.free;
    });
    const QString name = QStringLiteral("Big%1").arg(k++);
    QString result;
    const bool ok = run(QStringLiteral("seismic synthetic demo %1 -as brick -size {60 50 200}").arg(name), &result);
    ASSERT_EQ(ok, c.refusal == nullptr) << qPrintable(result);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(dir.filePath("demo.data"))) << qPrintable(asked[0]);
    if (c.refusal) {
      // The message, then Tcl's trace of the command.
      EXPECT_EQ(result.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.refusal));
      EXPECT_TRUE(object<DBaseObject>("Seismic/" + name).isNull());
      EXPECT_FALSE(QFileInfo::exists(asked[0])) << qPrintable(asked[0]);
      EXPECT_FALSE(QFileInfo::exists(asked[0] + QStringLiteral(".part")));
    } else {
      ASSERT_FALSE(object<DBaseSeismicBrickCube>("Seismic/" + name).isNull());
      EXPECT_TRUE(QFileInfo(asked[0]).size() > 0);
    }
  }
  QDirIterator parts(dir.filePath("demo.data"), {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(parts.hasNext());

  // A SEG-Y import into a bricked cube asks the same.
  if (!QFileInfo::exists(dataFile("f3.sgy")))
    GTEST_SKIP() << "real seismic folder " HUX_TEST_DATA_DIR " is absent";
  setFreeDiskBytesSource([](const QString&) { return qint64(1000); });
  QString result;
  EXPECT_FALSE(run(QStringLiteral("seismic import demo {%1} F3B -as brick").arg(dataFile("f3.sgy")), &result));
  const QString said = result.section(QLatin1Char('\n'), 0, 0);
  EXPECT_TRUE(said.startsWith(QStringLiteral("The bricked cube needs about "))) << qPrintable(result);
  EXPECT_TRUE(said.endsWith(QStringLiteral(" MB, but only 0.0 MB are free on its disk"))) << qPrintable(result);
  EXPECT_TRUE(object<DBaseObject>("Seismic/F3B").isNull());
  setFreeDiskBytesSource({});
  EXPECT_TRUE(run(QStringLiteral("seismic import demo {%1} F3B -as brick").arg(dataFile("f3.sgy")), &result))
      << qPrintable(result);
}

// Names reach the project exactly as Tcl holds them, come back as words of
// their own, and are refused with a message where no name can hold them.
TEST_F(HostSeismicCommands, NamesArriveExactly)
{
  struct Case {
    const char* script; // the name as a Tcl word
    QString name;
  };
  const Case cases[] = {
      {"\"\\uFEFFBom\"", QString(QChar(0xfeff)) + QStringLiteral("Bom")},
      {"\"H\xc3\xb6he \xce\xa9 \xe6\x97\xa5\"", QString::fromUtf8("H\xc3\xb6he \xce\xa9 \xe6\x97\xa5")},
      {"{a;b [c] $d}", QStringLiteral("a;b [c] $d")},
  };
  QString result;
  for (const Case& c : cases) {
    ASSERT_TRUE(run(QStringLiteral("lindex [seismic synthetic demo %1 -size {4 5 8}] 1").arg(QString::fromUtf8(c.script)), &result))
        << qPrintable(result);
    EXPECT_EQ(result, QStringLiteral("/Seismic/") + c.name);
    ASSERT_TRUE(run(QStringLiteral("lindex [seismic synthetic demo %1 -size {4 5 8}] 1").arg(QString::fromUtf8(c.script)), &result));
    EXPECT_EQ(result, QStringLiteral("/Seismic/") + c.name + QStringLiteral("_1"));
    EXPECT_FALSE(object<DBaseObject>(QStringLiteral("Seismic/") + c.name).isNull()) << c.script;
  }
  // They stay so in the project file.
  ASSERT_TRUE(run(QStringLiteral("project close demo; project open {%1}").arg(dir.filePath("demo.db")), &result))
      << qPrintable(result);
  for (const Case& c : cases)
    EXPECT_FALSE(object<DBaseObject>(QStringLiteral("Seismic/") + c.name).isNull()) << c.script;
  // A result that starts with the mark keeps it.
  ASSERT_TRUE(run("return \"\\uFEFFBom\"", &result));
  EXPECT_EQ(result, cases[0].name);

  for (const char* name : {"\"a\\x00b\"", "\"\\0\""}) {
    EXPECT_FALSE(run(QStringLiteral("seismic synthetic demo %1 -size {4 5 8}").arg(QLatin1String(name)), &result));
    EXPECT_TRUE(result.contains(QStringLiteral("NUL character"))) << qPrintable(result);
  }
  EXPECT_FALSE(run(QStringLiteral("seismic synthetic demo a/b -size {4 5 8}"), &result));
  EXPECT_TRUE(result.contains(QStringLiteral("cannot be empty or contain"))) << qPrintable(result);

  // "project open" gives the name itself, usable as a word however it reads.
  ASSERT_TRUE(run(QStringLiteral("set p [project open {%1} -create]").arg(dir.filePath("my proj;x.db")), &result))
      << qPrintable(result);
  EXPECT_EQ(result, QStringLiteral("my proj;x"));
  ASSERT_TRUE(run("seismic synthetic $p S -size {4 5 8}", &result)) << qPrintable(result);
  EXPECT_TRUE(run("project names", &result));
  EXPECT_TRUE(result.contains(QStringLiteral("{my proj;x}"))) << qPrintable(result);
}

} // namespace
