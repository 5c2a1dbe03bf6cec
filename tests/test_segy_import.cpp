// SEG-Y import on the real files of the shared data folder (see its
// README.md): a regular cube, an IBM-float cube whose values encode their
// position, a cube with missing traces, two 2D lines, and broken input.

#include "SegyImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

using namespace Kalvor;

namespace {

// Only joins the path and does not look at the disk; a test calls REQUIRE_DATA first to find out
// whether the file exists.
std::string dataFile(const char* name)
{
  return std::string(HUX_TEST_DATA_DIR) + "/" + name;
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body, before
// the first use of the file. In a helper it would leave only the helper.
#define REQUIRE_DATA(name)                                                                                     \
  if (!std::filesystem::exists(dataFile(name)))                                                              \
  GTEST_SKIP() << "test data " << dataFile(name) << " is absent"

// A file that cannot be opened gives an empty vector, not an error. f3Sample and f3Header index
// the result without a bounds check, so the file has to be there.
std::vector<unsigned char> bytesOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Independent decode: big-endian int16 sample k of trace t of f3.sgy, whose
// traces are 240 header bytes + 75 samples of 2 bytes.
float f3Sample(const std::vector<unsigned char>& raw, int t, int k)
{
  // Trace 1, sample 2 gives 3600 + 390 + 240 + 4 = byte 4234: the file headers, one whole trace,
  // the header of trace 1, then two samples.
  const std::size_t at = 3600 + std::size_t(t) * (240 + 75 * 2) + 240 + 2 * std::size_t(k);
  // The unsigned 16-bit value is reinterpreted as signed before it becomes a float: bytes FF FE
  // give 65534, then -2.
  return float(std::int16_t(std::uint16_t(raw[at] << 8 | raw[at + 1])));
}

// The byte argument counts from 1 within the trace header, while raw counts from 0, hence the
// minus one: trace 0, byte 189 is raw[3788].
int f3Header(const std::vector<unsigned char>& raw, int t, int byte)
{
  const std::size_t at = 3600 + std::size_t(t) * (240 + 150) + std::size_t(byte - 1);
  // The top byte is widened to unsigned first, because shifting an int by 24 could run into the
  // sign bit. The final cast makes negative header values come out negative.
  return int(std::uint32_t(raw[at]) << 24 | std::uint32_t(raw[at + 1]) << 16 | std::uint32_t(raw[at + 2]) << 8 | raw[at + 3]);
}

// A SEG-Y file made by code: IEEE floats, 4 ms, big-endian; each trace's
// samples are inline + crossline / 1000 + k.
struct MadeSegy {
  // Inline and crossline of each trace, in file order. They are written as given, so gaps and any
  // order are possible.
  std::vector<std::pair<int, int>> traces;
  // Written to a 16-bit header word, so at most 65535.
  int samples = 3;
  int format = 5;
  // Swaps the two bytes of the format word only; everything else in the file stays big-endian.
  bool littleEndianFormat = false;
};

// Writes the low bytes of v, most significant first: 4000 in two bytes becomes 0F A0. The buffer
// is not grown, so the caller must have sized it.
void putWord(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v, int bytes)
{
  for (int k = 0; k < bytes; ++k)
    b[at + std::size_t(k)] = static_cast<unsigned char>(v >> (8 * (bytes - 1 - k)));
}

std::vector<unsigned char> segyBytes(const MadeSegy& m)
{
  // Format 8 takes one byte per sample; every other format is laid out with four.
  const int sampleBytes = m.format == 8 ? 1 : 4;
  // Sized in full up front and zeroed, so each header word not set below, coordinates included,
  // reads as 0. One trace of three 4-byte samples makes 3600 + 240 + 12 = 3852 bytes.
  std::vector<unsigned char> b(3600 + m.traces.size() * (240 + std::size_t(m.samples) * std::size_t(sampleBytes)), 0);
  std::fill(b.begin(), b.begin() + 3200, 0x40);
  putWord(b, 3216, 4000, 2);
  putWord(b, 3220, std::uint32_t(m.samples), 2);
  if (m.littleEndianFormat)
    putWord(b, 3224, std::uint32_t(m.format) << 8, 2);
  else
    putWord(b, 3224, std::uint32_t(m.format), 2);
  std::size_t at = 3600;
  for (const auto& [il, xl] : m.traces) {
    // Offsets 188 and 192 count from 0 and are the bytes 189 and 193 that f3Header is asked for.
    // Negative numbers keep their two's complement bits.
    putWord(b, at + 188, std::uint32_t(il), 4);
    putWord(b, at + 192, std::uint32_t(xl), 4);
    at += 240;
    for (int k = 0; k < m.samples; ++k, at += std::size_t(sampleBytes)) {
      // One-byte samples stay zero; the loop header still moves the offset on.
      if (m.format == 8)
        continue;
      // Summed in double and rounded to float once, so a test that repeats this expression gets
      // the same value even for line numbers near the ends of the int range.
      const float v = float(double(il) + xl / 1000.0 + k);
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      putWord(b, at, bits, 4);
    }
  }
  return b;
}

// The temporary stream is closed at the end of its statement, so the file can be read as soon as
// the path is returned. It lives as long as dir, which deletes its folder when destroyed.
std::string writeBytes(const QTemporaryDir& dir, const char* name, const std::vector<unsigned char>& bytes)
{
  const std::string p = QDir(dir.path()).filePath(name).toStdString();
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return p;
}

// Crosslines run fastest: grid({7}, {5, 8}) gives (7, 5), then (7, 8).
std::vector<std::pair<int, int>> grid(std::vector<int> inlines, std::vector<int> crosslines)
{
  std::vector<std::pair<int, int>> out;
  for (int il : inlines)
    for (int xl : crosslines)
      out.emplace_back(il, xl);
  return out;
}

TEST(SegyImport, F3CubeHasItsGeometryAndAmplitudes)
{
  REQUIRE_DATA("f3.sgy");
  SegyImport import;
  const SeismicVolumeData v = import.importCube(dataFile("f3.sgy"));
  EXPECT_EQ(v.nInlines(), 23);
  EXPECT_EQ(v.nCrosslines(), 18);
  EXPECT_EQ(v.nSamples, 75); // the binary header, not the traces' 462
  EXPECT_DOUBLE_EQ(v.sampleInterval, 4.0);
  EXPECT_EQ(v.inlineRange[0], 111);
  EXPECT_EQ(v.inlineRange[1], 133);
  EXPECT_EQ(v.crosslineRange[0], 875);
  EXPECT_EQ(v.crosslineRange[1], 892);
  EXPECT_EQ(import.deadTraceCount(), 0);
  // 23 inlines times 18 crosslines is 414 traces. This stops the test on a mismatch, before
  // samples are looked up by position.
  ASSERT_EQ(v.samples.size(), 414u * 75u);

  const std::vector<unsigned char> raw = bytesOf(dataFile("f3.sgy"));
  // Includes the first and the last of the 414 traces. Each one's inline and crossline come from
  // its own header, so the comparison does not assume an order of traces in the file.
  const int traces[] = {0, 1, 17, 18, 200, 413};
  const int samples[] = {0, 1, 37, 74};
  for (int t : traces) {
    const int il = f3Header(raw, t, 189), xl = f3Header(raw, t, 193);
    for (int k : samples)
      EXPECT_EQ(v.trace(il, xl)[k], f3Sample(raw, t, k)) << "trace " << t << " sample " << k;
  }
  // The fitted map reproduces the trace positions (scalar -10: decimetres).
  for (int t : traces) {
    const int il = f3Header(raw, t, 189), xl = f3Header(raw, t, 193);
    const double x = f3Header(raw, t, 73) / 10.0, y = f3Header(raw, t, 77) / 10.0;
    // Each row of the map holds the factor for the inline, the factor for the crossline and a
    // constant. The result may be off by one unit of the scaled coordinates.
    EXPECT_NEAR(v.transX[0] * il + v.transX[1] * xl + v.transX[2], x, 1.0);
    EXPECT_NEAR(v.transY[0] * il + v.transY[1] * xl + v.transY[2], y, 1.0);
  }
}

TEST(SegyImport, SmallCubeValuesEncodeInlineDotCrossline)
{
  REQUIRE_DATA("small.sgy");
  SegyImport import;
  const SeismicVolumeData v = import.importCube(dataFile("small.sgy"));
  ASSERT_EQ(v.nInlines(), 5);
  ASSERT_EQ(v.nCrosslines(), 5);
  ASSERT_EQ(v.nSamples, 50);
  // Inline 3, crossline 4, sample 25 would hold 3.04025. Neighbouring crosslines differ by 0.01, a
  // hundred times the tolerance, so a swapped or shifted trace shows.
  for (int il = v.inlineRange[0]; il <= v.inlineRange[1]; ++il)
    for (int xl = v.crosslineRange[0]; xl <= v.crosslineRange[1]; ++xl)
      for (int k : {0, 1, 25, 49})
        EXPECT_NEAR(v.trace(il, xl)[k], il + xl / 100.0 + k / 100000.0, 1e-4) << il << "." << xl << " @" << k;
}

TEST(SegyImport, MissingTracesAreFilledAndReported)
{
  REQUIRE_DATA("f3-withdead.sgy");
  REQUIRE_DATA("f3.sgy");
  SegyImport import;
  const SeismicVolumeData v = import.importCube(dataFile("f3-withdead.sgy"));
  EXPECT_EQ(v.nInlines(), 23);
  EXPECT_EQ(v.nCrosslines(), 18);
  EXPECT_EQ(import.deadTraceCount(), 414 - 239);
  ASSERT_EQ(import.deadTraces().size(), 175u);
  // The complete cube is the reference: each live trace must match it exactly, and each missing
  // one must be exactly zero.
  const SeismicVolumeData full = SegyImport().importCube(dataFile("f3.sgy"));
  int live = 0;
  for (int il = 111; il <= 133; ++il)
    for (int xl = 875; xl <= 892; ++xl) {
      const bool isLive = v.live[v.traceIndex(il, xl)];
      live += isLive;
      for (int k = 0; k < 75; k += 7)
        ASSERT_EQ(v.trace(il, xl)[k], isLive ? full.trace(il, xl)[k] : 0.0f);
    }
  // 239 live and 175 dead traces together fill the 414 places of the grid.
  EXPECT_EQ(live, 239);
  for (const auto& d : import.deadTraces())
    EXPECT_FALSE(v.live[v.traceIndex(d.first, d.second)]);
}

TEST(SegyImport, VolveFilesImportAsLines)
{
  struct Case {
    const char* file;
    int traces, samples;
  };
  for (const Case& c : {Case{"volve10r12-full-z-il10117sub.sgy", 202, 1125}, Case{"volve10r12-full-twt-arb.sgy", 225, 850}}) {
    // GTEST_SKIP ends the whole test, not just this round of the loop.
    if (!std::filesystem::exists(dataFile(c.file)))
      GTEST_SKIP() << "test data " << dataFile(c.file) << " is absent";
    SegyImport import;
    const SeismicVolumeData v = import.importLine(dataFile(c.file));
    EXPECT_EQ(v.nInlines(), 1);
    EXPECT_EQ(v.nCrosslines(), c.traces);
    EXPECT_EQ(v.crosslineRange[0], 1);
    EXPECT_EQ(v.nSamples, c.samples);
    EXPECT_DOUBLE_EQ(v.sampleInterval, 4.0);
    // Checked with ASSERT because the lines below index x[1] and x.back().
    ASSERT_EQ(v.x.size(), std::size_t(c.traces));
    ASSERT_EQ(import.lineCdps().size(), std::size_t(c.traces));
    // Scalar -100: centimetres; the Volve field lies near x 436000, y 6478000.
    EXPECT_NEAR(v.x[0], 436000, 5000);
    EXPECT_NEAR(v.y[0], 6478000, 5000);
    // Neighbouring traces must lie close together while the two ends lie far apart, which rules
    // out positions that are all the same or in a jumbled order at the start.
    EXPECT_LT(std::hypot(v.x[1] - v.x[0], v.y[1] - v.y[0]), 50.0);
    EXPECT_GT(std::hypot(v.x.back() - v.x[0], v.y.back() - v.y[0]), 1000.0);
    // Shows only that some sample is not zero. A NaN would not raise the peak, since comparing
    // with it is false.
    float peak = 0.0f;
    for (float s : v.samples)
      peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.0f);
  }
}

TEST(SegyImport, BrokenInputNamesTheFile)
{
  REQUIRE_DATA("f3.sgy");
  QTemporaryDir dir;
  const std::vector<unsigned char> raw = bytesOf(dataFile("f3.sgy"));
  auto writeFile = [&](const char* name, const std::vector<unsigned char>& bytes) {
    const std::string p = QDir(dir.path()).filePath(name).toStdString();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  };
  std::vector<std::string> bad;
  // A trace of this file takes 390 bytes, so cutting 100 leaves the last one incomplete.
  bad.push_back(writeFile("cut.sgy", std::vector<unsigned char>(raw.begin(), raw.end() - 100)));
  // Ends inside the 3600 bytes of file headers, so there is no binary header to read.
  bad.push_back(writeFile("headers-only.sgy", std::vector<unsigned char>(raw.begin(), raw.begin() + 3000)));
  // Long enough to hold the file headers, so the content has to give it away, not the length.
  bad.push_back(writeFile("text.sgy", std::vector<unsigned char>(5000, 'a')));
  bad.push_back(writeFile("empty.sgy", {}));
  bad.push_back(QDir(dir.path()).filePath("missing.sgy").toStdString());
  for (const std::string& p : bad) {
    try {
      SegyImport().importCube(p);
      // Records the failure without throwing, so the loop goes on to the next file. An exception
      // of another type than std::runtime_error is not caught here and fails the test.
      ADD_FAILURE() << "no error for " << p;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
    }
  }
  // Geometry from header words that hold nothing.
  SegyImport wrongBytes;
  // Both numbers are taken from the same word, so they are equal in every trace and cannot span a
  // grid of inlines and crosslines.
  wrongBytes.setInlineByte(1);
  wrongBytes.setCrosslineByte(1);
  try {
    wrongBytes.importCube(dataFile("f3.sgy"));
    ADD_FAILURE() << "no error for unreadable geometry";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("geometry"), std::string::npos) << e.what();
  }
}

// A named pipe would block the open until a writer came; a folder or a device
// has no size: each is refused by name before it is opened, as cube and as line.
TEST(SegyImport, APipeAFolderOrADeviceIsRefusedBeforeItIsOpened)
{
  QTemporaryDir dir;
  // The name is not plain ASCII, so the message must carry its UTF-8 bytes unchanged to match. The
  // h after \xb6 is no hex digit and ends the escape.
  const std::string pipe = QDir(dir.path()).filePath(QString::fromUtf8("r\xc3\xb6hre.sgy")).toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& p : {pipe, dir.path().toStdString(), std::string("/dev/null")})
    for (bool line : {false, true}) {
      try {
        if (line)
          SegyImport().importLine(p);
        else
          SegyImport().importCube(p);
        ADD_FAILURE() << "no error for " << p;
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
      }
    }
}

// Line numbers at the ends of the int range: a grid whose span fits in an
// int imports with every trace where it belongs; one that does not is refused.
TEST(SegyImport, ExtremeLineNumbers)
{
  QTemporaryDir dir;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> traces;
    const char* error; // nullptr: imports
  };
  // A span is the last number minus the first, and a grid needs one more line than that, so
  // 2147483646 is the largest span whose line count fits in an int. "wide" has steps of 2000000000
  // that fit, yet a total of 4000000000 that does not. "hole" gives three of the four places of a
  // 2 by 2 grid, leaving (INT_MIN + 3, INT_MAX - 2) dead.
  const Case cases[] = {
      {"ends", {{INT_MIN, 1}, {INT_MAX, 1}}, "inline numbers -2147483648 to 2147483647 are 4294967295 apart"},
      {"wide", {{-2000000000, 1}, {0, 1}, {2000000000, 1}}, "are 4000000000 apart; a grid takes at most 2147483646"},
      {"wide-crosslines", grid({7}, {-2000000000, 0, 2000000000}), "crossline numbers"},
      {"one too far", {{0, 1}, {INT_MAX, 1}}, "are 2147483647 apart"},
      {"steps", grid({-1000000000, 0, 1000000000}, {5, 8, 11}), nullptr},
      {"near-max", grid({INT_MIN, INT_MIN + 3}, {INT_MAX - 4, INT_MAX - 2, INT_MAX}), nullptr},
      {"hole", {{INT_MIN, INT_MAX - 2}, {INT_MIN, INT_MAX}, {INT_MIN + 3, INT_MAX}}, nullptr},
  };
  for (const Case& c : cases) {
    MadeSegy m;
    m.traces = c.traces;
    const std::string p = writeBytes(dir, c.name, segyBytes(m));
    SegyImport import;
    if (c.error) {
      try {
        import.importCube(p);
        ADD_FAILURE() << c.name << ": no error";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("geometry"), std::string::npos) << c.name << ": " << e.what();
      }
      continue;
    }
    const SeismicVolumeData v = import.importCube(p);
    // The distinct numbers give the expected grid size independently of the importer: only lines
    // that occur count, so "steps" is 3 by 3 despite its span of 2000000000.
    std::set<int> inlines, crosslines;
    for (const auto& t : c.traces) {
      inlines.insert(t.first);
      crosslines.insert(t.second);
    }
    EXPECT_EQ(v.nInlines(), int(inlines.size())) << c.name;
    EXPECT_EQ(v.nCrosslines(), int(crosslines.size())) << c.name;
    // For "hole" this is 2 * 2 - 3 = 1; for the full grids it is 0.
    EXPECT_EQ(import.deadTraceCount(), int(inlines.size() * crosslines.size() - c.traces.size())) << c.name;
    for (const auto& [il, xl] : c.traces) {
      ASSERT_TRUE(v.live[v.traceIndex(il, xl)]) << c.name << " " << il << "/" << xl;
      // Repeats the formula of segyBytes for the last of the three samples. Near 1000000000 floats
      // are 64 apart, so there the value identifies the inline but not the crossline.
      EXPECT_FLOAT_EQ(v.trace(il, xl)[2], float(double(il) + xl / 1000.0 + 2)) << c.name << " " << il << "/" << xl;
    }
    for (const auto& [il, xl] : import.deadTraces()) {
      EXPECT_TRUE(inlines.count(il) && crosslines.count(xl)) << c.name << " dead trace off the grid";
      EXPECT_FALSE(v.live[v.traceIndex(il, xl)]) << c.name;
    }
  }
}

// Binary headers segyio reads wrongly or would assert on.
TEST(SegyImport, BinaryHeaderLimits)
{
  QTemporaryDir dir;
  // 40000 samples: more than a signed 16-bit word holds.
  MadeSegy longTrace;
  longTrace.traces = {{1, 1}, {1, 2}};
  longTrace.samples = 40000;
  const SeismicVolumeData v = SegyImport().importCube(writeBytes(dir, "long.sgy", segyBytes(longTrace)));
  EXPECT_EQ(v.nSamples, 40000);
  // The last sample of the second trace: a wrong trace length would move it or put it outside the
  // file.
  EXPECT_FLOAT_EQ(v.trace(1, 2)[39999], 1.002f + 39999);

  MadeSegy little;
  little.traces = {{1, 1}};
  little.littleEndianFormat = true;
  const std::string littlePath = writeBytes(dir, "little.sgy", segyBytes(little));

  // Sparse files: only the headers are written. 2^31 one-sample traces of
  // one byte, and 20 million traces that all read as inline 0, crossline 0.
  MadeSegy tiny;
  tiny.format = 8;
  tiny.samples = 1;
  // Without traces this is just the 3600 header bytes; the resizing below adds the traces as
  // zeros.
  std::vector<unsigned char> head = segyBytes(tiny);
  const std::string huge = writeBytes(dir, "huge.sgy", head);
  const std::string sparse = writeBytes(dir, "sparse.sgy", head);
  std::error_code error;
  // A trace is 240 header bytes plus one sample byte, 241 in all. INT_MAX is widened before the 1
  // is added, as the sum does not fit in an int.
  std::filesystem::resize_file(huge, 3600 + (std::uintmax_t(INT_MAX) + 1) * 241, error);
  // Runs only if the first resize worked, so error still holds the first failure when it is tested
  // below.
  if (!error)
    std::filesystem::resize_file(sparse, 3600 + std::uintmax_t(20000000) * 241, error);
  if (error)
    GTEST_SKIP() << "the temporary folder holds no sparse files: " << error.message();

  struct Case {
    std::string path;
    const char* error;
  };
  // The format word 05 00 reads as 1280 in big-endian order and as 5 when swapped. The huge file
  // is one trace over the limit. In the sparse file the first two traces already collide, and the
  // message counts traces from 1.
  for (const Case& c : {Case{littlePath, "looks little-endian (sample format code 5 when read byte-swapped)"},
                        Case{huge, "holds 2147483648 traces, more than 2147483647 can be read"},
                        Case{sparse, "inline 0, crossline 0 occurs twice: traces 1 and 2"}}) {
    try {
      SegyImport().importCube(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

} // namespace
