/*
 * Opens a SEG-Y file through segyio and hands out its trace headers and samples, the samples as
 * floats. The constructor checks the headers and the file size step by step and settles the sample
 * format, sample count and trace layout that later reads depend on. A sample read goes from the
 * file into a shared buffer, is put into host order there and is then converted into the caller's
 * array. Because that buffer and the file handle are shared, even the const reads of one object
 * must not run at the same time.
 */
#include "SegyFile.h"

#include <segyio/segy.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace Kalvor {

namespace {

// Must list the same formats as toFloat, whose default branch takes whatever is left as one-byte
// samples.
bool knownFormat(int f)
{
  return f == SEGY_IBM_FLOAT_4_BYTE || f == SEGY_SIGNED_INTEGER_4_BYTE || f == SEGY_SIGNED_SHORT_2_BYTE ||
         f == SEGY_IEEE_FLOAT_4_BYTE || f == SEGY_SIGNED_CHAR_1_BYTE;
}

// After segy_to_native the samples are in host order, still of their format.
void toFloat(int format, const char* in, int n, float* out)
{
  // IBM floats need no case of their own, since segy_to_native has already turned them into IEEE
  // floats.
  switch (format) {
  case SEGY_IBM_FLOAT_4_BYTE:
  case SEGY_IEEE_FLOAT_4_BYTE:
    std::memcpy(out, in, sizeof(float) * static_cast<std::size_t>(n));
    break;
  case SEGY_SIGNED_INTEGER_4_BYTE:
    for (int k = 0; k < n; ++k) {
      std::int32_t v;
      std::memcpy(&v, in + 4 * k, 4);
      // A float holds 24 significant bits, so large integers are rounded: 16777217 becomes
      // 16777216.
      out[k] = static_cast<float>(v);
    }
    break;
  case SEGY_SIGNED_SHORT_2_BYTE:
    for (int k = 0; k < n; ++k) {
      std::int16_t v;
      std::memcpy(&v, in + 2 * k, 2);
      out[k] = static_cast<float>(v);
    }
    break;
  // Plain char may be unsigned, so the cast through signed char makes byte 0xff read as -1 and not
  // 255.
  default:
    for (int k = 0; k < n; ++k)
      out[k] = static_cast<float>(static_cast<signed char>(in[k]));
  }
}

// Binary header words as big-endian unsigned 16-bit numbers (segyio reads them signed).
int binaryWord(const char* bin, int offset)
{
  // Bytes 0x9C 0x40 give 40000 here; read as signed they would be -25536.
  return int(std::uint16_t(std::uint8_t(bin[offset]) << 8 | std::uint8_t(bin[offset + 1])));
}

int byteSwapped(int word) { return (word & 0xff) << 8 | (word >> 8 & 0xff); }

const int SampleCountOffset = 20; // bytes 3221-3222
const int FormatOffset = 24;      // bytes 3225-3226

} // namespace

void SegyFile::fail(const std::string& what) const
{
  throw std::runtime_error("SEG-Y file " + path_ + ": " + what);
}

SegyFile::SegyFile(const std::string& path) : path_(path)
{
  // Opening a named pipe waits for a writer that may never come; a device or
  // a folder has no size to bound the traces by.
  std::error_code kind;
  // A missing path or a failed query passes this check and is reported by segy_open below.
  const std::filesystem::file_status status = std::filesystem::status(path, kind);
  if (!kind && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    fail("is not a regular file (a pipe, a device or a folder)");
  fp_ = segy_open(path.c_str(), "rb");
  if (!fp_)
    fail("cannot be opened");
  char bin[SEGY_BINARY_HEADER_SIZE];
  if (segy_binheader(fp_, bin) != SEGY_OK)
    fail("too short for a SEG-Y file (no binary header)");
  format_ = segy_format(bin);
  if (!knownFormat(format_)) {
    // Format 5 stored little-endian reads as 0x0500, that is 1280, and swaps back to 5, which
    // allows a more helpful message.
    const int swapped = byteSwapped(binaryWord(bin, FormatOffset));
    if (knownFormat(swapped))
      fail("looks little-endian (sample format code " + std::to_string(swapped) +
           " when read byte-swapped); SEG-Y is read as big-endian");
    fail("not a SEG-Y file (unknown sample format code " + std::to_string(format_) + ")");
  }
  samples_ = binaryWord(bin, SampleCountOffset);
  if (samples_ <= 0)
    fail("not a SEG-Y file (binary header gives " + std::to_string(samples_) + " samples)");
  std::int32_t dt = 0;
  segy_get_bfield(bin, SEGY_BIN_INTERVAL, &dt);
  // Extended text headers push the first trace beyond byte 3600. A negative count of them would
  // give less than that, which the check below refuses.
  trace0_ = segy_trace0(bin);
  traceBytes_ = segy_trsize(format_, samples_);
  // segyio counts traces in an int and asserts that the count fits: bound it
  // from the file size first.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error)
    fail("cannot be opened");
  // Has to come before the unsigned subtraction below, which would wrap to a huge trace count if
  // the headers ended past the file.
  if (trace0_ < SEGY_TEXT_HEADER_SIZE + SEGY_BINARY_HEADER_SIZE || std::uintmax_t(trace0_) > size)
    fail("not a SEG-Y file (the headers end at byte " + std::to_string(trace0_) + " of " + std::to_string(size) + ")");
  // With 1500 four-byte samples a trace takes 6000 + 240 bytes, so a file of 66000 bytes with
  // headers of 3600 holds 10.
  const std::uintmax_t wholeTraces =
      (size - std::uintmax_t(trace0_)) / (std::uintmax_t(traceBytes_) + SEGY_TRACE_HEADER_SIZE);
  if (wholeTraces > std::uintmax_t(INT_MAX))
    fail("holds " + std::to_string(wholeTraces) + " traces, more than " + std::to_string(INT_MAX) +
         " can be read");
  segy_set_format(fp_, format_);
  segy_mmap(fp_); // plain reads still work when mapping fails
  const int rc = segy_traces(fp_, &traces_, trace0_, traceBytes_);
  if (rc == SEGY_TRACE_SIZE_MISMATCH)
    fail("truncated or not a SEG-Y file (data does not hold whole traces of " + std::to_string(samples_) +
         " samples)");
  if (rc != SEGY_OK || traces_ <= 0)
    fail("holds no traces");
  // Falls back on the first trace's own interval, which can be read because at least one trace is
  // now known to exist. An interval of 2000 gives 2.0; if neither header has a positive one, 4.0
  // is used.
  if (dt <= 0)
    dt = headerField(0, 117);
  interval_ = dt > 0 ? dt / 1000.0 : 4.0;
  buffer_.resize(static_cast<std::size_t>(traceBytes_));
}

SegyFile::~SegyFile()
{
  if (fp_)
    segy_close(fp_);
}

void SegyFile::readHeader(int trace, char* header) const
{
  if (segy_traceheader(fp_, trace, header, trace0_, traceBytes_) != SEGY_OK)
    fail("cannot read the header of trace " + std::to_string(trace + 1));
}

// Static, so that a caller can take several fields out of one header it has read, where
// headerField reads the header again for each field.
std::int32_t SegyFile::field(const char* header, int byte, const std::string& path)
{
  std::int32_t v = 0;
  if (segy_get_field(header, byte, &v) != SEGY_OK)
    throw std::runtime_error("SEG-Y file " + path + ": " + std::to_string(byte) + " is not a trace header field");
  return v;
}

std::int32_t SegyFile::headerField(int trace, int byte) const
{
  char header[SEGY_TRACE_HEADER_SIZE];
  readHeader(trace, header);
  return field(header, byte, path_);
}

void SegyFile::readTrace(int trace, float* out) const
{
  if (segy_readtrace(fp_, trace, buffer_.data(), trace0_, traceBytes_) != SEGY_OK)
    fail("cannot read trace " + std::to_string(trace + 1));
  // Converts in place, so it must run once after each read and before toFloat.
  segy_to_native(format_, samples_, buffer_.data());
  toFloat(format_, buffer_.data(), samples_, out);
}

} // namespace Kalvor
