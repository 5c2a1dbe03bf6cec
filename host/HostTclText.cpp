/*
 * Both directions view one library's 16-bit buffer as the other's character type and copy it by
 * length, so a NUL inside a word survives; hostTclName then refuses such words.
 */
#include "HostTclText.h"

#include <stdexcept>

namespace Kalvor {

// The casts below hold only while both types have one width.
static_assert(sizeof(Tcl_UniChar) == sizeof(QChar), "Tcl is built with 16-bit characters");

QString hostTclString(Tcl_Obj* obj)
{
  int length = 0;
  const Tcl_UniChar* chars = Tcl_GetUnicodeFromObj(obj, &length);
  return QString(reinterpret_cast<const QChar*>(chars), length);
}

QString hostTclName(Tcl_Obj* obj, const char* what)
{
  const QString text = hostTclString(obj);
  if (text.contains(QChar(0)))
    throw std::invalid_argument(std::string(what) + " \"" + QString(text).replace(QChar(0), QStringLiteral("\\0")).toStdString() +
                                "\" holds a NUL character, which no name can be stored with");
  return text;
}

Tcl_Obj* hostTclObj(const QString& text)
{
  return Tcl_NewUnicodeObj(reinterpret_cast<const Tcl_UniChar*>(text.utf16()), text.size());
}

} // namespace Kalvor
