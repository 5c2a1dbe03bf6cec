/*
 * Runs a Tcl command on the host's current object. The first word picks the work: four of the
 * subcommands find one family of extrema on a 2D line and hand the points to the host as its
 * active data set, while the fifth reads option pairs and paints an extrema section or cube beside
 * the source object. The helpers throw on failure, and the command function at the end turns the
 * exception into a Tcl error. Sizes are checked before anything is painted or written.
 */
#include "HuxCommand.h"

#include "HuxExtremaObjects.h"

#include "CreateUniqueChildname.h"
#include "HuxExtremaPainting.h"
#include "HuxNumericHelpers.h"
#include "HuxVtkDownCast.h"

#include "DBase.h"
#include "DBaseSeismicCube.h"
#include "DBaseSeismicLine.h"
#include "DBaseVTKDataSet.h"
#include "HuxSeisLookup.h"
#include "KvCurrentObject.h"
#include "KvHostData.h"
#include "Projects.h"
#include "StaticWrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Kalvor {

namespace {

// The order must match Subcommand, since the index Tcl finds here is cast to it. Tcl also takes
// unique abbreviations: "getmaxz" means getmaxzero, while "getmax" is an exact match and so not
// ambiguous.
const char* const kSubcommands[] = {"getmax", "getmin", "getmaxzero", "getminzero", "seiscon", nullptr};
// Same order as Option; the null entry ends the table for Tcl.
const char* const kOptions[] = {"width", "mult", "pmin", "pmax", nullptr};
enum Subcommand { GetMax, GetMin, GetMaxZero, GetMinZero, SeisCon };
enum Option { Width, Mult, PMin, PMax };

QString str(Tcl_Obj* obj) { return QString::fromUtf8(Tcl_GetString(obj)); }

void setActiveDataSet(vtkSmartPointer<vtkDataSet> data) { StaticWrapper<vtkDataSet>::activeKvObject = std::move(data); }

// Expects one of the first four subcommands; SeisCon would fall into the last branch of the family
// choice, so the caller handles it before.
void getExtrema(Subcommand which, const DBaseRef<DBaseObject>& object)
{
  if (object.null() || !object.is_a(DBaseSeismicLine::staticTypeName()))
    throw std::runtime_error("for Seismic 2D lines, only.");
  const DBaseRef<DBaseSeismicLine> line(object);
  std::vector<float> samples;
  unsigned first = 0, second = 0;
  line->getSamples(samples, first, second, QString());
  const HuxSeisLookup::Family family = which == GetMax       ? HuxSeisLookup::Maxima
                                      : which == GetMin     ? HuxSeisLookup::Minima
                                      : which == GetMaxZero ? HuxSeisLookup::LobeMaxima
                                                            : HuxSeisLookup::LobeMinima;
  HuxSeisLookup lookup;
  lookup.setAmpGrid(samples, int(first), int(second), std::max<int>(int(first), 1), HuxUndefinedThreshold,
                    -HuxUndefinedThreshold, HuxSeisLookup::familyBit(family));
  vtkPolyData* outline = vtkDownCast<vtkPolyData>(line->outline()->getVtkData());
  const vtkSmartPointer<vtkPolyData> data =
      lookup.familyAsVtkData(family, outline, line->sampleInterval() / 1000.0, line->zMin());
  // TreatData gets only a text, so the data set must already be the active one when it is called.
  setActiveDataSet(data);
  TreatData(QStringLiteral("hux data"));
}

struct SeisconOptions {
  double width = 2.0;
  double mult = 1.0;
  // Empty means that no picks were given for that side.
  QString pmin, pmax;
};

// A section of n samples by T traces is painted into (n - 1) * mult + 1
// samples a trace, each bump width samples wide: refused where either does
// not fit (the painters count samples in int).
void checkSeisconFits(const SeisconOptions& o, int n, int traces)
{
  // For n = 501 and mult = 2 this is 1002 - 1 = 1001. It stays in double, so a huge mult cannot
  // overflow an int before the test.
  const double out = n * o.mult - (o.mult - 1.0);
  // Written as a negated <= so that a NaN would be refused as well.
  if (!(out * std::max(traces, 1) <= double(std::numeric_limits<int>::max())))
    throw std::runtime_error(QStringLiteral("argument 'mult' %1 makes traces of %2 samples, more than a section can hold")
                                 .arg(o.mult)
                                 .arg(out, 0, 'f', 0)
                                 .toStdString());
  // The limit is at least 1, because an empty section with a mult above 1 gives an out below 0.
  if (!(o.width <= std::max(out, 1.0)))
    throw std::runtime_error(QStringLiteral("argument 'width' %1 is wider than the painted trace of %2 samples")
                                 .arg(o.width)
                                 .arg(std::max(out, 1.0), 0, 'f', 0)
                                 .toStdString());
}

// The picks at "PROJECT : elements...": the first word names the project, the second is skipped.
vtkSmartPointer<vtkPolyData> picksAt(const QString& path, const char* option)
{
  const QStringList words = path.split(QLatin1Char(' '));
  const QString failure = QStringLiteral("object path after argument '%1' must point to a data set").arg(option);
  if (words.size() < 3)
    throw std::runtime_error(failure.toStdString());
  const ProjectHolder holder = Projects::project(words[0]);
  const QStringList elements = words.mid(2);
  if (!holder.isValid() || !holder.project().object_exists(elements))
    throw std::runtime_error(failure.toStdString());
  const DBaseRef<DBaseObject> ref = holder.project().get_ref(elements);
  auto* holderObject = dynamic_cast<DBaseVTKDataSet*>(ref.object());
  if (!holderObject)
    throw std::runtime_error(failure.toStdString());
  return vtkSmartPointer<vtkPolyData>(vtkDownCast<vtkPolyData>(holderObject->getVtkData()));
}

void seisconLine(const DBaseRef<DBaseSeismicLine>& line, const SeisconOptions& o, const QString& name)
{
  const vtkSmartPointer<vtkImageData> section(vtkDownCast<vtkImageData>(line->seismic()->getVtkData()));
  int dims[3];
  section->GetDimensions(dims);
  checkSeisconFits(o, dims[0], dims[1]);
  vtkSmartPointer<vtkImageData> painted;
  // One pick set is enough to switch to the picks; the side without a path is passed as null.
  if (!o.pmin.isEmpty() || !o.pmax.isEmpty()) {
    const vtkSmartPointer<vtkPolyData> troughs = o.pmin.isEmpty() ? nullptr : picksAt(o.pmin, "pmin");
    const vtkSmartPointer<vtkPolyData> peaks = o.pmax.isEmpty() ? nullptr : picksAt(o.pmax, "pmax");
    // The picks' times are in the line's own sampling.
    painted = paintExtremaFromPicks(section, troughs, peaks, o.width, o.mult, line->zMin(),
                                    line->sampleInterval() / 1000.0, 0, 1);
  } else {
    painted = paintExtremaFromSection(section, o.width, o.mult);
  }
  addExtremaLine(line, line.parent(), name, painted, o.mult);
}

void seisconCube(const DBaseRef<DBaseSeismicCube>& cube, const SeisconOptions& o, const QString& name)
{
  {
    // Times of 0 to 2000 with step 4 give 501 samples; rounding keeps an inexact division from
    // losing one. A crossline step of 0 counts as 1. This runs before the folder is made, so a
    // refused option leaves nothing on disk.
    int crosslines[3];
    double times[3];
    cube->crosslineRange(crosslines);
    cube->timesliceRange(times);
    checkSeisconFits(o, int(std::lround((times[1] - times[0]) / times[2])) + 1,
                     (crosslines[1] - crosslines[0]) / std::max(crosslines[2], 1) + 1);
  }
  const QString folder = extremaDirectory(cube, name);
  // mkpath also succeeds on a folder that exists, so this test is what keeps an earlier result
  // from being written into.
  if (QFileInfo::exists(folder))
    throw std::runtime_error(QStringLiteral("Directory %1 exists.").arg(folder).toStdString());
  if (!QDir().mkpath(folder))
    throw std::runtime_error(QStringLiteral("Cannot create directory %1").arg(folder).toStdString());
  int range[3];
  cube->inlineRange(range);
  QProgressDialog progress(QStringLiteral("Creating seismic cube"), QStringLiteral("Cancel"), range[0], range[1]);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setWindowTitle(QStringLiteral("Hux"));
  const double width = o.width, mult = o.mult;
  // The callbacks refer to the caller's cube and the local progress dialog, so they may only be
  // used during this call.
  addExtremaCube(
      cube, cube.parent(), name, QDir(folder).absoluteFilePath(name + QLatin1Char('.')), mult,
      [&cube, width, mult](int inlineNo) { return paintExtremaFromSection(cube->iline(inlineNo), width, mult); },
      [&progress](int inlineNo) {
        progress.setValue(inlineNo);
        // The work holds this thread, so a click on Cancel is seen only when events are processed
        // here.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
      });
}

// All options are read and checked before the object is looked at. A repeated option keeps its
// last value.
int seiscon(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const DBaseRef<DBaseObject>& object)
{
  SeisconOptions o;
  for (int i = 2; i < objc; i += 2) {
    int index = 0;
    if (Tcl_GetIndexFromObjStruct(interp, objv[i], kOptions, sizeof(char*), "argument", 0, &index) != TCL_OK)
      return TCL_ERROR;
    const char* optionName = kOptions[index];
    const bool number = index == Width || index == Mult;
    const QString numberMessage = QStringLiteral("argument '%1' must be followed by a number").arg(optionName);
    const QString pathMessage = QStringLiteral("argument '%1' must be followed by an object path").arg(optionName);
    if (i + 1 >= objc)
      throw std::runtime_error((number ? numberMessage : pathMessage).toStdString());
    const QString value = str(objv[i + 1]);
    if (number) {
      bool ok = false;
      const double d = value.toDouble(&ok);
      if (!ok)
        throw std::runtime_error(numberMessage.toStdString());
      if (!(d > 0.0))
        throw std::runtime_error(QStringLiteral("argument '%1' must be greater than 0").arg(optionName).toStdString());
      if (!std::isfinite(d))
        throw std::runtime_error(QStringLiteral("argument '%1' must be a finite number").arg(optionName).toStdString());
      (index == Width ? o.width : o.mult) = d;
    } else {
      (index == PMin ? o.pmin : o.pmax) = value;
    }
  }
  if (object.null())
    throw std::runtime_error("for seismic data, only.");
  // For an object "a" the name starts from "a-hux" and is made unique under the parent, where the
  // result goes.
  const QString name = create_unique_childname(object.parent(), object.name() + QStringLiteral("-hux"), QString(), 1);
  if (object.is_a(DBaseSeismicLine::staticTypeName()))
    seisconLine(DBaseRef<DBaseSeismicLine>(object), o, name);
  else if (object.is_a(DBaseSeismicCube::staticTypeName()))
    seisconCube(DBaseRef<DBaseSeismicCube>(object), o, name);
  else
    throw std::runtime_error("for seismic data, only.");
  // Clears what the calls above may have left, so success returns an empty result.
  Tcl_ResetResult(interp);
  return TCL_OK;
}

} // namespace

// Exceptions derived from std::exception end here, since Tcl is C and cannot handle them. Unknown
// subcommand and option words return TCL_ERROR directly, because Tcl has already put its message
// into the result.
int huxObjCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  if (objc == 1) {
    Tcl_WrongNumArgs(interp, 1, objv, "getmax | getmin | getmaxzero | getminzero | seiscon");
    return TCL_ERROR;
  }
  int index = 0;
  if (Tcl_GetIndexFromObjStruct(interp, objv[1], kSubcommands, sizeof(char*), "argument", 0, &index) != TCL_OK)
    return TCL_ERROR;
  try {
    const DBaseRef<DBaseObject> object = projectObject();
    if (index == SeisCon)
      return seiscon(interp, objc, objv, object);
    if (objc != 2) {
      // Without an argument text Tcl builds the usage from the two words alone, such as "hux
      // getmax".
      Tcl_WrongNumArgs(interp, 2, objv, nullptr);
      return TCL_ERROR;
    }
    getExtrema(static_cast<Subcommand>(index), object);
    Tcl_ResetResult(interp);
    return TCL_OK;
  } catch (const std::exception& e) {
    // The message is the command's result as well as part of errorInfo.
    const QByteArray text = QByteArray(e.what());
    // The result comes first: Tcl starts errorInfo from it when the first text is added.
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.constData(), text.size()));
    Tcl_AddObjErrorInfo(interp, text.constData(), -1);
    return TCL_ERROR;
  }
}

} // namespace Kalvor
