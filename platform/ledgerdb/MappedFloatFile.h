#pragma once
// A file of 32-bit floats mapped read-only into memory. Many threads may read
// through it at once: after mapping nothing in it changes.

#include <QString>
#include <cstddef>

namespace Kalvor {

class MappedFloatFile {
public:
  MappedFloatFile() = default;
  ~MappedFloatFile();
  MappedFloatFile(const MappedFloatFile&) = delete;
  MappedFloatFile& operator=(const MappedFloatFile&) = delete;

  // Maps the file when it holds exactly count floats; false otherwise (nothing mapped).
  bool open(const QString& path, std::size_t count);
  void close();
  bool isOpen() const { return m_data != nullptr; }
  const float* data() const { return m_data; }
  std::size_t size() const { return m_count; }

  // Writes count floats to path (through a temporary file, renamed at the end).
  static void write(const QString& path, const float* values, std::size_t count);

private:
  const float* m_data = nullptr;
  std::size_t m_count = 0;
};

} // namespace Kalvor
