#include "HuxFileHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace Kalvor {

void removeDirectoryRecursively(QString absolutePath)
{
  // An empty path would name the working directory.
  if (absolutePath.isEmpty() || QDir::isRelativePath(absolutePath))
    return;
  QDir dir(absolutePath);
  const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    // A link is never followed: it may point out of the tree.
    if (entry.isDir() && !entry.isSymLink())
      removeDirectoryRecursively(entry.absoluteFilePath());
    else
      dir.remove(entry.fileName());
  }
  dir.cdUp();
  dir.rmdir(absolutePath);
}

} // namespace Kalvor
