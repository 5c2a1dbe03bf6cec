#pragma once
// The host's Tcl interpreter: made at start-up, loads modules with Tcl's load
// and sources scripts. A script's "exit" ends the host through Qt's event
// loop instead of tearing the process down mid-script.

#include <QString>

struct Tcl_Interp;
struct Tcl_Obj;

namespace Kalvor {

class HostInterp {
public:
  explicit HostInterp(const char* argv0);
  ~HostInterp();
  HostInterp(const HostInterp&) = delete;
  HostInterp& operator=(const HostInterp&) = delete;

  Tcl_Interp* interp() const { return m_interp; }

  // Loads a module library; package is the name whose _Init Tcl calls.
  bool loadModule(const QString& libraryPath, const QString& package, QString* error);
  // Sources a script. Returns false on a Tcl error (not on exit).
  bool sourceScript(const QString& path, QString* error);
  // Evaluates a script text. Returns false on a Tcl error (not on exit).
  bool eval(const QString& script, QString* result);

  bool exitRequested() const { return m_exitRequested; }
  int exitCode() const { return m_exitCode; }

private:
  static int exitCommand(void* clientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
  bool finish(int code, QString* text);

  Tcl_Interp* m_interp = nullptr;
  bool m_exitRequested = false;
  int m_exitCode = 0;
};

} // namespace Kalvor
