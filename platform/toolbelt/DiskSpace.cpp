#include "DiskSpace.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <stdexcept>

namespace Kalvor {

namespace {

std::function<qint64(const QString&)>& source()
{
  static std::function<qint64(const QString&)> replaced;
  return replaced;
}

// Small sizes keep a decimal, so that a refusal never reads "0 MB".
QString megabytes(double bytes) { return QString::number(bytes / 1e6, 'f', bytes < 1e7 ? 1 : 0); }

} // namespace

qint64 freeDiskBytes(const QString& path)
{
  if (source())
    return source()(path);
  QFileInfo at(path);
  // A file or folder not made yet: the disk of the nearest folder that is.
  while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
    at = QFileInfo(at.absolutePath());
  std::error_code error;
  const std::filesystem::space_info space =
      std::filesystem::space(QFile::encodeName(at.absoluteFilePath()).toStdString(), error);
  return error ? -1 : qint64(space.available);
}

void setFreeDiskBytesSource(std::function<qint64(const QString& path)> replacement)
{
  source() = std::move(replacement);
}

void requireFreeDiskSpace(const QString& path, double bytes, const QString& what)
{
  const qint64 available = freeDiskBytes(path);
  if (available >= 0 && double(available) < bytes)
    throw std::runtime_error(QStringLiteral("The %1 needs about %2 MB, but only %3 MB are free on its disk")
                                 .arg(what)
                                 .arg(megabytes(bytes), megabytes(double(available)))
                                 .toStdString());
}

} // namespace Kalvor
