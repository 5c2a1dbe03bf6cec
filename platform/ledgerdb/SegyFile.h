#pragma once
// One open SEG-Y file: its binary header facts and trace access, every
// sample format converted to 32-bit float. Errors are std::runtime_error
// naming the file.

#include <cstdint>
#include <string>
#include <vector>

struct segy_file_handle;

namespace Kalvor {

class SegyFile {
public:
  explicit SegyFile(const std::string& path);
  ~SegyFile();
  SegyFile(const SegyFile&) = delete;
  SegyFile& operator=(const SegyFile&) = delete;

  const std::string& path() const { return path_; }
  int traceCount() const { return traces_; }
  int sampleCount() const { return samples_; }
  int format() const { return format_; }
  // Sample interval in ms (or m for depth data): microseconds / 1000.
  double sampleInterval() const { return interval_; }

  // One 32-bit field of trace `trace`'s header at 1-based byte `byte`
  // (2-byte fields where the standard has them).
  std::int32_t headerField(int trace, int byte) const;
  // The whole 240-byte header of a trace, as read.
  void readHeader(int trace, char* header) const;
  static std::int32_t field(const char* header, int byte, const std::string& path);
  // Samples of one trace as floats, `sampleCount()` of them.
  void readTrace(int trace, float* out) const;

private:
  [[noreturn]] void fail(const std::string& what) const;

  std::string path_;
  segy_file_handle* fp_ = nullptr;
  long trace0_ = 0;
  int traceBytes_ = 0;
  int traces_ = 0;
  int samples_ = 0;
  int format_ = 0;
  double interval_ = 4.0;
  mutable std::vector<char> buffer_;
};

} // namespace Kalvor
