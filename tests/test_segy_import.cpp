// SEG-Y import on the real files of the shared data folder (see its
// README.md): a regular cube, an IBM-float cube whose values encode their
// position, a cube with missing traces, two 2D lines, and broken input.

#include "SegyImport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Kalvor;

namespace {

std::string dataFile(const char* name)
{
  return std::string(HUX_TEST_DATA_DIR) + "/" + name;
}

#define REQUIRE_DATA(name)                                                                                     \
  if (!std::filesystem::exists(dataFile(name)))                                                              \
  GTEST_SKIP() << "test data " << dataFile(name) << " is absent"

std::vector<unsigned char> bytesOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Independent decode: big-endian int16 sample k of trace t of f3.sgy, whose
// traces are 240 header bytes + 75 samples of 2 bytes.
float f3Sample(const std::vector<unsigned char>& raw, int t, int k)
{
  const std::size_t at = 3600 + std::size_t(t) * (240 + 75 * 2) + 240 + 2 * std::size_t(k);
  return float(std::int16_t(std::uint16_t(raw[at] << 8 | raw[at + 1])));
}

int f3Header(const std::vector<unsigned char>& raw, int t, int byte)
{
  const std::size_t at = 3600 + std::size_t(t) * (240 + 150) + std::size_t(byte - 1);
  return int(std::uint32_t(raw[at]) << 24 | std::uint32_t(raw[at + 1]) << 16 | std::uint32_t(raw[at + 2]) << 8 | raw[at + 3]);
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
  ASSERT_EQ(v.samples.size(), 414u * 75u);

  const std::vector<unsigned char> raw = bytesOf(dataFile("f3.sgy"));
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
  const SeismicVolumeData full = SegyImport().importCube(dataFile("f3.sgy"));
  int live = 0;
  for (int il = 111; il <= 133; ++il)
    for (int xl = 875; xl <= 892; ++xl) {
      const bool isLive = v.live[v.traceIndex(il, xl)];
      live += isLive;
      for (int k = 0; k < 75; k += 7)
        ASSERT_EQ(v.trace(il, xl)[k], isLive ? full.trace(il, xl)[k] : 0.0f);
    }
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
    if (!std::filesystem::exists(dataFile(c.file)))
      GTEST_SKIP() << "test data " << dataFile(c.file) << " is absent";
    SegyImport import;
    const SeismicVolumeData v = import.importLine(dataFile(c.file));
    EXPECT_EQ(v.nInlines(), 1);
    EXPECT_EQ(v.nCrosslines(), c.traces);
    EXPECT_EQ(v.crosslineRange[0], 1);
    EXPECT_EQ(v.nSamples, c.samples);
    EXPECT_DOUBLE_EQ(v.sampleInterval, 4.0);
    ASSERT_EQ(v.x.size(), std::size_t(c.traces));
    ASSERT_EQ(import.lineCdps().size(), std::size_t(c.traces));
    // Scalar -100: centimetres; the Volve field lies near x 436000, y 6478000.
    EXPECT_NEAR(v.x[0], 436000, 5000);
    EXPECT_NEAR(v.y[0], 6478000, 5000);
    EXPECT_LT(std::hypot(v.x[1] - v.x[0], v.y[1] - v.y[0]), 50.0);
    EXPECT_GT(std::hypot(v.x.back() - v.x[0], v.y.back() - v.y[0]), 1000.0);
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
  bad.push_back(writeFile("cut.sgy", std::vector<unsigned char>(raw.begin(), raw.end() - 100)));
  bad.push_back(writeFile("headers-only.sgy", std::vector<unsigned char>(raw.begin(), raw.begin() + 3000)));
  bad.push_back(writeFile("text.sgy", std::vector<unsigned char>(5000, 'a')));
  bad.push_back(writeFile("empty.sgy", {}));
  bad.push_back(QDir(dir.path()).filePath("missing.sgy").toStdString());
  for (const std::string& p : bad) {
    try {
      SegyImport().importCube(p);
      ADD_FAILURE() << "no error for " << p;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
    }
  }
  // Geometry from header words that hold nothing.
  SegyImport wrongBytes;
  wrongBytes.setInlineByte(1);
  wrongBytes.setCrosslineByte(1);
  try {
    wrongBytes.importCube(dataFile("f3.sgy"));
    ADD_FAILURE() << "no error for unreadable geometry";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("geometry"), std::string::npos) << e.what();
  }
}

} // namespace
