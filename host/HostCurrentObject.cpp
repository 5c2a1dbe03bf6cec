/*
 * Gives Tcl scripts access to two pieces of host state through the commands "current" and
 * "treated". The first reads and changes the object behind projectObject() and setProjectObject(),
 * looking it up by project name and path. The second only reads the data set and text held by
 * KvWorkspace. Both answer through the interpreter's result, which also carries the message when
 * they return TCL_ERROR.
 */
#include "HostCurrentObject.h"

#include "HostTclText.h"
#include "KvCurrentObject.h"
#include "KvWorkspace.h"

#include "DBase.h"
#include "Projects.h"

#include <tcl.h>
#include <vtkDataArray.h>
#include <vtkDataSet.h>
#include <vtkPointData.h>

#include <stdexcept>

namespace Kalvor {

namespace {

QString str(Tcl_Obj* obj) { return hostTclString(obj); }

// Tcl copies the bytes into its own object, so the temporary UTF-8 buffer may end with this
// function.
void setResult(Tcl_Interp* interp, const QString& text)
{
  const QByteArray bytes = text.toUtf8();
  Tcl_SetObjResult(interp, Tcl_NewStringObj(bytes.constData(), bytes.size()));
}

// objc counts the command word itself, so 1 is the bare query and 3 is project plus path. The new
// object is set only after all checks have passed, so a failed call leaves the current object as
// it was.
int currentCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  try {
    if (objc == 1) {
      const DBaseRef<DBaseObject> object = projectObject();
      if (object.null() || !object.dbase()) {
        Tcl_ResetResult(interp);
        return TCL_OK;
      }
      // Building a real Tcl list keeps a project name or path with spaces as one element, which
      // joining the texts with a blank would not.
      Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
      const QByteArray project = object.dbase()->name().toUtf8();
      const QByteArray path = object.object()->pathElements().join(QLatin1Char('/')).toUtf8();
      Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(project.constData(), project.size()));
      Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(path.constData(), path.size()));
      Tcl_SetObjResult(interp, list);
      return TCL_OK;
    }
    // Has to come before the argument count check, which would reject two words.
    if (objc == 2 && str(objv[1]) == QLatin1String("none")) {
      setProjectObject(DBaseRef<DBaseObject>());
      Tcl_ResetResult(interp);
      return TCL_OK;
    }
    if (objc != 3)
      throw std::invalid_argument("wrong # args: should be \"current ?PROJECT PATH?\" or \"current none\"");
    const ProjectHolder holder = Projects::project(str(objv[1]));
    if (!holder.isValid())
      throw std::invalid_argument(QStringLiteral("no project \"%1\" is loaded").arg(str(objv[1])).toStdString());
    // Empty parts are skipped, so "/A//B/" finds the same object as "A/B". A path with no parts
    // left is refused before the lookup.
    const QStringList path = str(objv[2]).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.isEmpty() || !holder.project().object_exists(path))
      throw std::invalid_argument(
          QStringLiteral("no object \"%1\" in project \"%2\"").arg(str(objv[2]), str(objv[1])).toStdString());
    setProjectObject(holder.project().get_ref(path));
    Tcl_ResetResult(interp);
    return TCL_OK;
  } catch (const std::exception& e) {
    // Errors become a Tcl result here, because a C++ exception must not travel through Tcl's C
    // code.
    setResult(interp, QString::fromUtf8(e.what()));
    return TCL_ERROR;
  }
}

// treated: the text of the data set last handed over; treated points ARRAY:
// per point of it the value of the point array, z and the point scalar.
int treatedCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  vtkDataSet* data = KvWorkspace::instance().treatedData();
  if (objc == 1) {
    setResult(interp, data ? KvWorkspace::instance().treatedText() : QString());
    return TCL_OK;
  }
  if (objc != 3 || str(objv[1]) != QLatin1String("points")) {
    setResult(interp, QStringLiteral("wrong # args: should be \"treated ?points ARRAY?\""));
    return TCL_ERROR;
  }
  // Without a data set the list stays empty and the command still succeeds.
  Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
  if (data) {
    // The list is flat, three numbers per point: array values 5 and 6, z -10 and -20, scalars 1
    // and 2 give 5.0 -10.0 1.0 6.0 -20.0 2.0. A missing array or missing scalars show as 0.0, so a
    // script can't tell them from real zeros.
    vtkDataArray* array = data->GetPointData()->GetArray(Tcl_GetString(objv[2]));
    vtkDataArray* scalars = data->GetPointData()->GetScalars();
    for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i) {
      Tcl_ListObjAppendElement(interp, list, Tcl_NewDoubleObj(array ? array->GetTuple1(i) : 0.0));
      Tcl_ListObjAppendElement(interp, list, Tcl_NewDoubleObj(data->GetPoint(i)[2]));
      Tcl_ListObjAppendElement(interp, list, Tcl_NewDoubleObj(scalars ? scalars->GetTuple1(i) : 0.0));
    }
  }
  Tcl_SetObjResult(interp, list);
  return TCL_OK;
}

} // namespace

void registerHostCurrentObject(Tcl_Interp* interp)
{
  Tcl_CreateObjCommand(interp, "current", currentCommand, nullptr, nullptr);
  Tcl_CreateObjCommand(interp, "treated", treatedCommand, nullptr, nullptr);
}

} // namespace Kalvor
