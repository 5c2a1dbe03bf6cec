/*
 * Tries the plain name, then numbered ones: with "A" and "A_1" taken and start 1, it gives "A_2".
 */
#include "CreateUniqueChildname.h"

#include "DBaseRefIFace.h"

namespace Kalvor {

QString create_unique_childname(const DBaseRefIFace& parent, const QString& name, const QString&, int start)
{
  QString chosen = name;
  for (int n = start; parent.child_exists(chosen); ++n)
    chosen = QStringLiteral("%1_%2").arg(name).arg(n);
  return chosen;
}

} // namespace Kalvor
