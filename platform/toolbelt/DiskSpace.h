#pragma once
// The room a large file will need, checked before it is written: a cube that
// cannot fit is refused plainly instead of filling the disk.

#include <QString>

#include <functional>

namespace Kalvor {

// The bytes free to this process on the disk that holds path (the path or
// its nearest existing folder); -1 when the file system does not say.
qint64 freeDiskBytes(const QString& path);
// Replaces where freeDiskBytes asks (a test's disk of a chosen size); an
// empty function asks the file system again.
void setFreeDiskBytesSource(std::function<qint64(const QString& path)> source);
// Throws std::runtime_error "The <what> needs about N MB, but only M MB are
// free on its disk" when bytes do not fit beside path.
void requireFreeDiskSpace(const QString& path, double bytes, const QString& what);

} // namespace Kalvor
