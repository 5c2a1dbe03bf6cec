#pragma once
// The name a new child of parent would get for name: the name itself when
// free, else the name followed by "_" and the first number from start that
// makes it free (the rule of create_child with unique). The second text is
// kept for the callers that pass one; it is not used.

#include <QString>

namespace Kalvor {

class DBaseRefIFace;

QString create_unique_childname(const DBaseRefIFace& parent, const QString& name, const QString& second = QString(),
                                int start = 1);

} // namespace Kalvor
