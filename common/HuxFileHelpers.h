#pragma once
// Removing a directory tree the module wrote.

#include <QString>

namespace Kalvor {

// Deletes the visible entries of the directory, subdirectories first, then
// the directory itself (which stays when hidden entries remain). A symbolic
// link is removed as a link: nothing it points to is touched. An empty or
// relative path is refused (nothing happens). Failures are ignored.
void removeDirectoryRecursively(QString absolutePath);

} // namespace Kalvor
