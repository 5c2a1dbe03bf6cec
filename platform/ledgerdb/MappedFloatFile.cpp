/*
 * Maps a file of floats for reading and writes such files. open drops any earlier mapping first,
 * so a failed call leaves the object empty, and close may be called repeatedly.
 */
#include "MappedFloatFile.h"

#include <QFile>
#include <QSaveFile>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kalvor {

MappedFloatFile::~MappedFloatFile() { close(); }

bool MappedFloatFile::open(const QString& path, std::size_t count)
{
  close();
  if (count == 0)
    return false;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st {};
  const std::size_t bytes = count * sizeof(float);
  void* p = MAP_FAILED;
  // The size must match exactly, 12 bytes for a count of 3, because reading a mapping past the
  // file's end faults. The mapping outlives the descriptor, which is closed either way.
  if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == bytes)
    p = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED)
    return false;
  m_data = static_cast<const float*>(p);
  m_count = count;
  return true;
}

void MappedFloatFile::close()
{
  if (m_data)
    ::munmap(const_cast<float*>(m_data), m_count * sizeof(float));
  m_data = nullptr;
  m_count = 0;
}

void MappedFloatFile::write(const QString& path, const float* values, std::size_t count)
{
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
  const char* bytes = reinterpret_cast<const char*>(values);
  qint64 left = static_cast<qint64>(count * sizeof(float));
  while (left > 0) {
    // Each call gets at most 64 MiB, and the loop carries on after a short write.
    const qint64 n = file.write(bytes, std::min<qint64>(left, qint64(1) << 26));
    if (n <= 0)
      throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
    bytes += n;
    left -= n;
  }
  // Until the commit the target keeps its earlier contents.
  if (!file.commit())
    throw std::runtime_error(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace Kalvor
