/*
 * Runs Tcl for the host and reports a script's outcome as a bool plus a text. The constructor
 * makes the interpreter, replaces its "exit", adds the host's commands and publishes the pointer
 * through set_tcl_interp(); the destructor takes it back. Loading, sourcing and evaluating hand
 * their Tcl return code to finish(), which also looks at the exit flag that exitCommand() sets on
 * the object.
 */
#include "HostInterp.h"

#include "HostCommandFramework.h"
#include "HostCommands.h"
#include "HostTclText.h"
#include "TclBridge.h"

#include <QCoreApplication>
#include <QDebug>
#include <tcl.h>

namespace Kalvor {

namespace {
const char* const ExitErrorCode = "KALVOR_HOST_EXIT";
}

HostInterp::HostInterp(const char* argv0)
{
  // Tcl works out the executable's path here and may use it to find its script library, so this
  // comes before the interpreter and Tcl_Init().
  Tcl_FindExecutable(argv0);
  m_interp = Tcl_CreateInterp();
  if (Tcl_Init(m_interp) != TCL_OK)
    qWarning().noquote() << "Tcl library scripts not found:" << Tcl_GetStringResult(m_interp);
  Tcl_CreateObjCommand(m_interp, "exit", &HostInterp::exitCommand, this, nullptr);
  HostCommands::registerAll(m_interp);
  registerHostCommandFramework(m_interp);
  // An exit from an event handler (after, fileevent) is no background error.
  Tcl_Eval(m_interp,
           "proc ::kalvor_bgerror {message options} {\n"
           "  if {[dict get $options -errorcode] eq \"KALVOR_HOST_EXIT\"} return\n"
           "  puts stderr [dict get $options -errorinfo]\n"
           "}\n"
           "interp bgerror {} ::kalvor_bgerror");
  set_tcl_interp(m_interp);
}

HostInterp::~HostInterp()
{
  // Another interpreter may have been published since; its pointer is then left alone.
  if (tcl_interp() == m_interp)
    set_tcl_interp(nullptr);
  Tcl_DeleteInterp(m_interp);
}

int HostInterp::exitCommand(void* clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
  auto* self = static_cast<HostInterp*>(clientData);
  int code = 0;
  if (objc > 2) {
    Tcl_WrongNumArgs(interp, 1, objv, "?returnCode?");
    return TCL_ERROR;
  }
  if (objc == 2 && Tcl_GetIntFromObj(interp, objv[1], &code) != TCL_OK)
    return TCL_ERROR;
  // The flag is never cleared, so after one exit finish() returns true for whatever code follows.
  self->m_exitRequested = true;
  self->m_exitCode = code;
  QCoreApplication::exit(code);
  // Unwind the running script; finish() tells this apart from a real error.
  Tcl_SetErrorCode(interp, ExitErrorCode, nullptr);
  Tcl_SetObjResult(interp, Tcl_NewStringObj("exit", -1));
  return TCL_ERROR;
}

bool HostInterp::finish(int code, QString* text)
{
  if (code == TCL_OK || m_exitRequested) {
    if (text)
      *text = hostTclString(Tcl_GetObjResult(m_interp));
    return true;
  }
  if (text) {
    // errorInfo carries the stack trace; the bare result stands in when the variable is not set.
    const char* info = Tcl_GetVar(m_interp, "errorInfo", TCL_GLOBAL_ONLY);
    *text = QString::fromUtf8(info ? info : Tcl_GetStringResult(m_interp));
  }
  return false;
}

bool HostInterp::loadModule(const QString& libraryPath, const QString& package, QString* error)
{
  TclList command(m_interp, QStringLiteral("load"));
  command.app(libraryPath).app(package);
  if (!finish(command.eval(), error))
    return false;
  // The module's commands become the host's once it is loaded.
  QString bindError;
  // A binding failure only warns: the library is already loaded, so the call still succeeds.
  if (!bindModuleCommands(libraryPath, &bindError) && !bindError.isEmpty())
    qWarning().noquote() << "Commands of" << libraryPath << "not registered:" << bindError;
  return true;
}

bool HostInterp::sourceScript(const QString& path, QString* error)
{
  const QByteArray file = path.toLocal8Bit();
  return finish(Tcl_EvalFile(m_interp, file.constData()), error);
}

bool HostInterp::eval(const QString& script, QString* result)
{
  // TCL_EVAL_GLOBAL runs the script at global level even when this is reached from inside a Tcl
  // procedure.
  const QByteArray utf8 = script.toUtf8();
  return finish(Tcl_EvalEx(m_interp, utf8.constData(), utf8.size(), TCL_EVAL_GLOBAL), result);
}

} // namespace Kalvor
