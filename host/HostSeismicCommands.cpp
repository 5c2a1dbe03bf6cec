/*
 * Adds the Tcl commands "seismic" and "project" to an interpreter. A call finds its subcommand in
 * a table and runs it inside guarded(), so the handlers report bad input by throwing. Import and
 * synthetic build a volume in memory and pass it to storeVolume(), which makes a cube, a line or a
 * bricked cube of it; horizons and dip start from an object already in a project and derive new
 * ones. Handlers that add objects refresh the project tree before they set their result.
 */
#include "HostSeismicCommands.h"

#include "DBase.h"
#include "DBaseSeismicBrickCube.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseTransaction.h"
#include "DiskSpace.h"
#include "EmptyDBaseCategorySeismicData.h"
#include "GenericDBaseCategoryGroup.h"
#include "HostHorizonGrids.h"
#include "HostTclText.h"
#include "HostTimeDips.h"
#include "MainWindow.h"
#include "Projects.h"
#include "SegyImport.h"
#include "SyntheticSeismic.h"
#include "Streamer3DGridWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <tcl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace Kalvor {

namespace {

using SeismicFolder = GenericDBaseCategoryGroup<EmptyDBaseCategorySeismicData>;

QString str(Tcl_Obj* obj) { return hostTclString(obj); }

// "-name value" pairs after the fixed words; unknown options are errors.
std::map<QString, QString> options(int objc, Tcl_Obj* const objv[], int first, const QStringList& known)
{
  // Parsing "-snr 2 -abs -seed 7" gives -snr = "2", -abs = "1" and -seed = "7". An option given
  // twice keeps its last value.
  std::map<QString, QString> result;
  for (int i = first; i < objc; ++i) {
    const QString name = str(objv[i]);
    if (!known.contains(name))
      throw std::invalid_argument(QStringLiteral("unknown option \"%1\": must be one of %2")
                                      .arg(name, known.join(QStringLiteral(", ")))
                                      .toStdString());
    // These two are flags and take no value, so the next word is read as an option again. A new
    // flag has to be added here as well as to the caller's list, or it would swallow the word
    // after it.
    if (name == QLatin1String("-create") || name == QLatin1String("-abs")) {
      result[name] = QStringLiteral("1");
      continue;
    }
    if (i + 1 >= objc)
      throw std::invalid_argument(QStringLiteral("option %1 needs a value").arg(name).toStdString());
    // The word after the name is taken as it is, even with a leading dash, so negative numbers can
    // be given.
    result[name] = str(objv[++i]);
  }
  return result;
}

QString option(const std::map<QString, QString>& opts, const char* name, const QString& fallback)
{
  const auto it = opts.find(QString::fromLatin1(name));
  return it == opts.end() ? fallback : it->second;
}

int intOption(const std::map<QString, QString>& opts, const char* name, int fallback)
{
  bool ok = true;
  // The fallback takes the same way through text as a given value, which leaves one place to
  // convert and check. A text such as "12.5" is refused, not rounded.
  const QString text = option(opts, name, QString::number(fallback));
  const int value = text.toInt(&ok);
  if (!ok)
    throw std::invalid_argument(QStringLiteral("%1 needs a whole number, not \"%2\"").arg(name, text).toStdString());
  return value;
}

DBase& projectNamed(const QString& name)
{
  // The name must be that of a loaded project; nothing is opened here. The exception ends up as
  // the Tcl command's error message.
  ProjectHolder holder = Projects::project(name);
  if (!holder.isValid())
    throw std::invalid_argument(QStringLiteral("no project \"%1\" is loaded").arg(name).toStdString());
  return holder.project();
}

DBaseRef<DBaseObject> seismicFolder(DBase& project, const QString& name)
{
  // The folder is looked for directly under the root and made on first use, so later volumes with
  // the same folder name share it.
  DBaseRef<DBaseObject> root = project.root();
  if (root.child_exists(name))
    return root.child(name);
  return root.create_child(SeismicFolder::staticTypeName(), name, QString(), false);
}

// Written beside its place, synced and renamed into it: a crash leaves
// either no brick file or a whole one.
void writeBrickFile(const DBaseRef<DBaseSeismicBrickCube>& cube, const SeismicVolumeData& volume)
{
  const QByteArray path = QFile::encodeName(cube->kvfPath());
  // The temporary file lies in the same directory as the final one, since a rename replaces a file
  // in one step only within one file system.
  const QByteArray part = path + ".part";
  // The bricks hold every sample with a border around each brick: refuse
  // plainly what the disk cannot hold instead of filling it.
  const double samples = double(volume.nSamples) * double(volume.nCrosslines()) * double(volume.nInlines());
  // The factor leaves a quarter on top of the bare samples for the borders. 100 inlines by 100
  // crosslines by 250 samples are 2.5 million values or 10 million bytes, so 12.5 million are
  // asked for. The product is formed in double because large surveys would overflow an int.
  requireFreeDiskSpace(cube->kvfPath(), samples * sizeof(float) * 1.25, QStringLiteral("bricked cube"));
  CreateInputParams params;
  params.filename = part.toStdString();
  // The extents go samples, crosslines, inlines, the reverse of the order in which "-size" takes
  // them.
  params.size = vec<unsigned int, 3>(unsigned(volume.nSamples), unsigned(volume.nCrosslines()),
                                     unsigned(volume.nInlines()));
  Streamer3DGridWriter writer;
  writer.create(params);
  // An empty live vector means there is no dead-trace information; the writer then gets a null
  // pointer instead of a mask.
  writer.write_grid(volume.samples.data(), volume.live.empty() ? nullptr : volume.live.data());
  writer.close();
  // The writer is closed before this, so its data has been handed to the system. fsync() works on
  // the file, not on the descriptor that wrote it, so a fresh read-only one is enough.
  const int fd = ::open(part.constData(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0)
    ::close(fd);
  // The rename is tried only after a successful sync; otherwise the final name could point to data
  // that is not yet on disk. On either failure the partial file is removed.
  if (!synced || std::rename(part.constData(), path.constData()) != 0) {
    std::remove(part.constData());
    throw std::runtime_error("The brick file " + path.toStdString() + " cannot be written: " + std::strerror(errno));
  }
}

// Stores a volume as the asked kind of object; no object is left when it fails.
QString storeVolume(DBase& project, const std::map<QString, QString>& opts, const QString& name,
                    const SeismicVolumeData& volume)
{
  // Without options the volume becomes a plain cube in the folder "Seismic".
  const DBaseRef<DBaseObject> folder = seismicFolder(project, option(opts, "-folder", QStringLiteral("Seismic")));
  const QString kind = option(opts, "-as", QStringLiteral("cube"));
  if (kind == QLatin1String("cube"))
    return DBaseSeismicCube::createFromVolume(folder, name, volume).path_as_string();
  if (kind == QLatin1String("line"))
    return DBaseSeismicLine::createFromVolume(folder, name, volume).path_as_string();
  if (kind != QLatin1String("brick"))
    throw std::invalid_argument(QStringLiteral("-as must be cube, brick or line, not \"%1\"").arg(kind).toStdString());
  // The row is committed after the brick file is in place. Its folder comes
  // from its id: objects of one name in different folders keep their own files.
  DBaseTransaction transaction(project);
  DBaseRef<DBaseSeismicBrickCube> cube =
      DBaseSeismicBrickCube::create(folder, name, SeismicCubeGeometry::fromVolume(volume), QString());
  // The commit stands inside the try block, so a failing commit takes the object away just as a
  // failing brick file does. The bare throw passes the original exception on, and guarded() can
  // still read its message.
  try {
    writeBrickFile(cube, volume);
    transaction.commit();
  } catch (...) {
    project.remove(cube);
    throw;
  }
  return cube.path_as_string();
}

void setResultList(Tcl_Interp* interp, const QStringList& words)
{
  // Built as a real Tcl list, so a path with spaces stays one element. The null interpreter is
  // fine because appending to a fresh list has no conversion error to report.
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  for (const QString& w : words)
    Tcl_ListObjAppendElement(nullptr, list, hostTclObj(w));
  Tcl_SetObjResult(interp, list);
}

void refreshTree()
{
  // Without a main window there is no tree and nothing happens. The method is called by its name
  // at run time, so renaming it in MainWindow would not be caught by the compiler.
  if (MainWindow* window = MainWindow::instance())
    QMetaObject::invokeMethod(window, "refreshProjectTree");
}

void seismicImport(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc < 5)
    throw std::invalid_argument("wrong # args: should be \"seismic import PROJECT FILE NAME ?options?\"");
  // Options, project and names are checked before the file is read, so a mistyped word fails at
  // once and not after a long import.
  const auto opts = options(objc, objv, 5, {"-as", "-inlinebyte", "-crosslinebyte", "-folder"});
  DBase& project = projectNamed(str(objv[2]));
  const QString file = hostTclName(objv[3], "file");
  const QString name = hostTclName(objv[4], "object name");
  SegyImport import;
  // "-as" is used twice: here it decides how the file is read, and in storeVolume() which object
  // is made. "brick" is therefore read like a cube.
  const bool line = option(opts, "-as", QString()) == QLatin1String("line");
  SeismicVolumeData volume;
  // The same two options serve both kinds with other defaults: bytes 5 and 21 for a line, 189 and
  // 193 for a cube.
  if (line) {
    import.setLineByte(intOption(opts, "-inlinebyte", 5));
    import.setCdpByte(intOption(opts, "-crosslinebyte", 21));
    volume = import.importLine(file.toStdString());
  } else {
    import.setInlineByte(intOption(opts, "-inlinebyte", 189));
    import.setCrosslineByte(intOption(opts, "-crosslinebyte", 193));
    volume = import.importCube(file.toStdString());
  }
  const QString path = storeVolume(project, opts, name, volume);
  refreshTree();
  // Names and values alternate, so a script can read the result as a dict, for instance to get the
  // number of dead traces.
  setResultList(interp, {QStringLiteral("path"), path, QStringLiteral("dead"), QString::number(import.deadTraceCount())});
}

void seismicSynthetic(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc < 4)
    throw std::invalid_argument("wrong # args: should be \"seismic synthetic PROJECT NAME ?options?\"");
  const auto opts = options(objc, objv, 4, {"-as", "-size", "-snr", "-seed", "-truth", "-folder", "-abs"});
  DBase& project = projectNamed(str(objv[2]));
  const QString name = hostTclName(objv[3], "object name");
  SyntheticSeismic synthetic;
  // The three numbers form one Tcl word, as in -size {100 100 250}; extra spaces between them do
  // no harm.
  const QStringList size = option(opts, "-size", QStringLiteral("100 100 250")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (size.size() != 3)
    throw std::invalid_argument("-size needs three numbers: inlines, crosslines, samples");
  synthetic.nInlines = size[0].toInt();
  synthetic.nCrosslines = size[1].toInt();
  synthetic.nSamples = size[2].toInt();
  synthetic.snr = option(opts, "-snr", QStringLiteral("0")).toDouble();
  // The seed has a fixed default, so leaving the option out asks for the same seed each time.
  synthetic.seed = static_cast<std::uint64_t>(intOption(opts, "-seed", 1));
  synthetic.addDefaultModel();
  SyntheticTruth truth;
  const bool line = option(opts, "-as", QString()) == QLatin1String("line");
  // Generating also fills in truth, which is kept until the volume has been stored.
  SeismicVolumeData volume = line ? synthetic.generateLine(truth) : synthetic.generateCube(truth);
  // Absolute amplitudes: a cube without negative values, such as a geobody grows through.
  if (option(opts, "-abs", QStringLiteral("0")) != QLatin1String("0"))
    for (float& v : volume.samples)
      v = std::fabs(v);
  // Storing comes before the truth file, so a volume that cannot be stored leaves no truth file
  // behind.
  const QString path = storeVolume(project, opts, name, volume);
  const QString truthFile = option(opts, "-truth", QString());
  if (!truthFile.isEmpty())
    truth.write(truthFile.toStdString());
  refreshTree();
  setResultList(interp, {QStringLiteral("path"), path});
}

void seismicOptimize(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 4)
    throw std::invalid_argument("wrong # args: should be \"seismic optimize PROJECT PATH\"");
  DBase& project = projectNamed(str(objv[2]));
  // The path is relative to the project's root; leading, trailing and doubled slashes are dropped
  // by the split.
  const DBaseRef<DBaseObject> object = project.get_ref(str(objv[3]).split(QLatin1Char('/'), Qt::SkipEmptyParts));
  // Bricks read crosslines and diagonals as fast as inlines: nothing to do.
  if (object.is_a(DBaseSeismicBrickCube::staticTypeName())) {
    // This is an ordinary result and not an error, so a script may call optimize on either kind of
    // cube.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(QStringLiteral("%1 is a bricked cube: bricked cubes need no optimisation")
                                                  .arg(str(objv[3]))
                                                  .toUtf8()
                                                  .constData(),
                                              -1));
    return;
  }
  DBaseRef<DBaseSeismicCube> cube(object);
  cube->optimize();
}

void seismicHorizons(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc < 5)
    throw std::invalid_argument("wrong # args: should be \"seismic horizons PROJECT PATH TRUTHFILE ?-folder NAME?\"");
  const auto opts = options(objc, objv, 5, {"-folder"});
  DBase& project = projectNamed(str(objv[2]));
  const DBaseRef<DBaseObject> cube = project.get_ref(str(objv[3]).split(QLatin1Char('/'), Qt::SkipEmptyParts));
  if (cube.null())
    throw std::invalid_argument(QStringLiteral("no object \"%1\" in %2").arg(str(objv[3]), str(objv[2])).toStdString());
  // Reads a file as "seismic synthetic" writes it with -truth. It should belong to this cube, as
  // horizonGrid() throws when the truth does not fit the cube's grid.
  const SyntheticTruth truth = SyntheticTruth::read(str(objv[4]).toStdString());
  const QStringList paths = storeHorizonGrids(cube, truth, option(opts, "-folder", QStringLiteral("Interpretation")));
  refreshTree();
  setResultList(interp, paths);
}

// The time dips of a bricked cube, as two children of it.
void seismicDip(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc != 4)
    throw std::invalid_argument("wrong # args: should be \"seismic dip PROJECT PATH\"");
  DBase& project = projectNamed(str(objv[2]));
  const DBaseRef<DBaseSeismicBrickCube> cube(
      project.get_ref(str(objv[3]).split(QLatin1Char('/'), Qt::SkipEmptyParts)));
  if (cube.null())
    throw std::invalid_argument(QStringLiteral("no bricked cube %1").arg(str(objv[3])).toStdString());
  // Two objects come back, and their paths become a list of two elements in the same order.
  const auto dips = writeTimeDips(cube);
  refreshTree();
  setResultList(interp, {dips.first.path_as_string(), dips.second.path_as_string()});
}

// Runs a handler and turns its exceptions into Tcl errors, because a C++ exception must not travel
// through Tcl's C code. On success the result is whatever the body has set. Exceptions not derived
// from std::exception are not caught, so handlers should throw standard ones.
int guarded(Tcl_Interp* interp, const std::function<void()>& body)
{
  try {
    body();
    return TCL_OK;
  } catch (const std::exception& e) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(e.what(), -1));
    return TCL_ERROR;
  }
}

int seismicCommand(void*, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  // The order must match the case numbers below, with "dip" as the default branch; a new
  // subcommand needs its own case. The table is static because Tcl caches a pointer to it in the
  // word's object, and the null marks its end.
  static const char* const subcommands[] = {"import", "synthetic", "optimize", "horizons", "dip", nullptr};
  int index = 0;
  if (objc < 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "import|synthetic|optimize|horizons|dip ?arg ...?");
    return TCL_ERROR;
  }
  // With flags of 0 Tcl also accepts a unique abbreviation, so "syn" selects index 1, and it
  // writes the error message for an unknown word itself.
  if (Tcl_GetIndexFromObj(interp, objv[1], subcommands, "subcommand", 0, &index) != TCL_OK)
    return TCL_ERROR;
  return guarded(interp, [&] {
    switch (index) {
    case 0: seismicImport(interp, objc, objv); break;
    case 1: seismicSynthetic(interp, objc, objv); break;
    case 2: seismicOptimize(interp, objc, objv); break;
    case 3: seismicHorizons(interp, objc, objv); break;
    default: seismicDip(interp, objc, objv); break;
    }
  });
}

int projectCommand(void*, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  static const char* const subcommands[] = {"open", "close", "names", nullptr};
  int index = 0;
  if (objc < 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "open|close|names ?arg ...?");
    return TCL_ERROR;
  }
  if (Tcl_GetIndexFromObj(interp, objv[1], subcommands, "subcommand", 0, &index) != TCL_OK)
    return TCL_ERROR;
  return guarded(interp, [&] {
    // "names" takes no argument, so it is handled before the check for a project name.
    if (index == 2) {
      setResultList(interp, Projects::names());
      return;
    }
    if (objc < 3)
      throw std::invalid_argument("wrong # args: should be \"project open|close NAME\"");
    if (index == 1) {
      Projects::close(str(objv[2]));
      refreshTree();
      return;
    }
    const auto opts = options(objc, objv, 3, {"-create"});
    ProjectHolder holder =
        Projects::open(hostTclName(objv[2], "project file"), opts.count(QStringLiteral("-create")) > 0);
    refreshTree();
    // The name itself, not a list of one: names may hold spaces or ";".
    Tcl_SetObjResult(interp, hostTclObj(holder.project().name()));
  });
}

} // namespace

void registerHostSeismicCommands(Tcl_Interp* interp)
{
  // The handlers keep no state of their own, so no client data and no delete callback are
  // registered.
  Tcl_CreateObjCommand(interp, "seismic", seismicCommand, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "project", projectCommand, nullptr, nullptr);
}

} // namespace Kalvor
