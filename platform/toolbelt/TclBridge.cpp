/*
 * Keeps the shared interpreter pointer and sends commands to Tcl. tcl_eval passes a whole script
 * to that shared interpreter, while TclList collects separate Tcl objects and runs them in the
 * interpreter it was given. Both work at global level and return TCL_ERROR when their interpreter
 * is null. Module names are kept separately, in a list behind a mutex.
 */
#include "TclBridge.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <tcl.h>

namespace Kalvor {

namespace {

Tcl_Interp* g_interp = nullptr;
QMutex g_modulesMutex;
QStringList g_modules;

Tcl_Obj* newStringObj(const QString& text)
{
  const QByteArray utf8 = text.toUtf8();
  return Tcl_NewStringObj(utf8.constData(), utf8.size());
}

} // namespace

Tcl_Interp* tcl_interp() { return g_interp; }

void set_tcl_interp(Tcl_Interp* interp) { g_interp = interp; }

int tcl_eval(const QString& command)
{
  if (!g_interp)
    return TCL_ERROR;
  const QByteArray utf8 = command.toUtf8();
  return Tcl_EvalEx(g_interp, utf8.constData(), utf8.size(), TCL_EVAL_GLOBAL);
}

TclList::TclList(Tcl_Interp* interp, const QString& first)
    : m_interp(interp), m_list(Tcl_NewListObj(0, nullptr))
{
  // A new Tcl object starts with a reference count of zero; this reference keeps the list alive
  // through eval until the destructor drops it.
  Tcl_IncrRefCount(m_list);
  app(first);
}

TclList::~TclList() { Tcl_DecrRefCount(m_list); }

TclList& TclList::app(const QString& word)
{
  Tcl_ListObjAppendElement(nullptr, m_list, newStringObj(word));
  return *this;
}

TclList& TclList::app(const char* word) { return app(QString::fromUtf8(word)); }

TclList& TclList::app(int value)
{
  Tcl_ListObjAppendElement(nullptr, m_list, Tcl_NewIntObj(value));
  return *this;
}

TclList& TclList::app(double value)
{
  Tcl_ListObjAppendElement(nullptr, m_list, Tcl_NewDoubleObj(value));
  return *this;
}

int TclList::eval(bool echo)
{
  if (echo)
    qDebug().noquote() << toString();
  if (!m_interp)
    return TCL_ERROR;
  return Tcl_EvalObjEx(m_interp, m_list, TCL_EVAL_GLOBAL);
}

QString TclList::toString() const
{
  int length = 0;
  const char* text = Tcl_GetStringFromObj(m_list, &length);
  return QString::fromUtf8(text, length);
}

void register_module_loaded(const QString& name)
{
  QMutexLocker lock(&g_modulesMutex);
  g_modules.append(name);
}

QStringList loaded_modules()
{
  // The list is copied under the lock, so later registrations do not change what the caller holds.
  QMutexLocker lock(&g_modulesMutex);
  return g_modules;
}

} // namespace Kalvor
