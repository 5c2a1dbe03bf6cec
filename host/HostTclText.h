#pragma once
// Text between Tcl and the host, character for character: Qt's UTF-8 decoder
// drops a leading byte-order mark and reads Tcl's own form of NUL as two
// invalid bytes, so words go through Tcl's UTF-16 form instead.

#include <QString>

#include <tcl.h>

namespace Kalvor {

QString hostTclString(Tcl_Obj* obj);
// A word that names something (an object, a project, a file): refused with a
// clear message where it holds a character no name can be stored with.
QString hostTclName(Tcl_Obj* obj, const char* what);
Tcl_Obj* hostTclObj(const QString& text);

} // namespace Kalvor
