#pragma once
// The bridge between the module and the host's Tcl interpreter: host commands
// are sent as strings or as word lists, and modules report themselves here.

#include <QString>
#include <QStringList>

struct Tcl_Interp;
struct Tcl_Obj;

namespace Kalvor {

// The host's interpreter; null until the host has made one.
Tcl_Interp* tcl_interp();
// Called once by the host after it has created its interpreter.
void set_tcl_interp(Tcl_Interp* interp);

// Evaluates one host command in the host interpreter; returns the Tcl result code.
int tcl_eval(const QString& command);

// One host command built word by word. Words are kept as list elements, so a
// word with spaces, braces or brackets reaches the command as one argument and
// is never substituted.
class TclList {
public:
  TclList(Tcl_Interp* interp, const QString& first);
  ~TclList();
  TclList(const TclList&) = delete;
  TclList& operator=(const TclList&) = delete;

  TclList& app(const QString& word);
  TclList& app(const char* word);
  TclList& app(int value);
  TclList& app(double value);

  // Evaluates the command; with echo the command is printed to the debug output first.
  int eval(bool echo = false);
  QString toString() const;

private:
  Tcl_Interp* m_interp;
  Tcl_Obj* m_list;
};

// Modules call this once when they have loaded; the host lists them in its About box.
void register_module_loaded(const QString& name);
QStringList loaded_modules();

} // namespace Kalvor
