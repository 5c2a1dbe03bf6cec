#pragma once
// Reads a SEG-Y file into a SeismicVolumeData, as a cube (traces placed by
// their inline and crossline header words) or as a 2D line (traces in file
// order, numbered 1..n). The binary header's sample count and interval are
// trusted over the trace headers. Traces missing from an irregular survey
// become dead traces (live flag false, zeros) and are listed.
// Errors are std::runtime_error naming the file.

#include "SeismicVolumeData.h"

#include <string>
#include <utility>
#include <vector>

namespace Kalvor {

class SegyImport {
public:
  // 1-based trace header bytes of the cube's inline and crossline numbers.
  void setInlineByte(int byte) { inlineByte_ = byte; }
  void setCrosslineByte(int byte) { crosslineByte_ = byte; }
  // 1-based trace header bytes of a 2D line's line number and CDP number.
  void setLineByte(int byte) { lineByte_ = byte; }
  void setCdpByte(int byte) { cdpByte_ = byte; }

  SeismicVolumeData importCube(const std::string& path);
  SeismicVolumeData importLine(const std::string& path);

  // Of the last cube import: the (inline, crossline) of every filled trace.
  const std::vector<std::pair<int, int>>& deadTraces() const { return dead_; }
  int deadTraceCount() const { return static_cast<int>(dead_.size()); }
  // Of the last line import: each trace's CDP number, in file order.
  const std::vector<int>& lineCdps() const { return cdps_; }

private:
  int inlineByte_ = 189;
  int crosslineByte_ = 193;
  int lineByte_ = 5;
  int cdpByte_ = 21;
  std::vector<std::pair<int, int>> dead_;
  std::vector<int> cdps_;
};

} // namespace Kalvor
