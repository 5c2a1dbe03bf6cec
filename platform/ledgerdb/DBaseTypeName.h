#pragma once
// Type names of project objects: the text stored in the project file and used
// by is_a, and its readable form shown in browsers and the project tree.

#include <QString>

namespace Kalvor {

template <class T>
QString dbase_typename()
{
  return T::staticTypeName();
}

// The readable kind of an object type ("Seismic cube"); an unknown name comes back as it is.
QString format_dbase_typename(const QString& typeName);

} // namespace Kalvor
