/*
 * Saves the truth of a synthetic model as text and loads it again. Both directions walk the
 * reflectors in order and their times inline by inline, so the position of a value in the file is
 * what ties it to its trace. The reader checks the header and the counts before it sizes its
 * arrays from them, and reports a malformed entry as one "damaged" error.
 */
#include "SyntheticTruth.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace Kalvor {

void SyntheticTruth::write(const std::string& path) const
{
  std::ofstream out(path);
  if (!out)
    throw std::runtime_error("Cannot write truth file " + path);
  // Nine significant digits are enough for a float to read back unchanged.
  out.precision(9);
  out << "hux-synthetic-truth 1\n"
      << "inlines " << firstInline << ' ' << nInlines << " crosslines " << firstCrossline << ' ' << nCrosslines
      << " reflectors " << reflectors.size() << '\n';
  for (std::size_t r = 0; r < reflectors.size(); ++r) {
    out << "reflector " << r << (reflectors[r].peak ? " peak " : " trough ") << reflectors[r].coefficient << '\n';
    for (int i = 0; i < nInlines; ++i) {
      for (int j = 0; j < nCrosslines; ++j) {
        const float t = reflectors[r].times[std::size_t(i) * std::size_t(nCrosslines) + std::size_t(j)];
        out << (j ? " " : "");
        // Spelled out because the text a stream gives for NaN differs between platforms, while
        // read() looks for exactly "nan".
        if (std::isnan(t))
          out << "nan";
        else
          out << t;
      }
      out << '\n';
    }
  }
  if (!out)
    throw std::runtime_error("Cannot write truth file " + path);
}

SyntheticTruth SyntheticTruth::read(const std::string& path)
{
  std::ifstream in(path);
  if (!in)
    throw std::runtime_error("Cannot open truth file " + path);
  const auto bad = [&path]() { return std::runtime_error("Truth file " + path + " is damaged"); };
  std::string word, a, b, c;
  int version = 0;
  std::size_t n = 0;
  SyntheticTruth t;
  if (!(in >> word >> version) || word != "hux-synthetic-truth" || version != 1)
    throw bad();
  // A negative count would turn into a huge size in the conversion below, and the limit on n
  // bounds the resize that a damaged header can ask for.
  if (!(in >> a >> t.firstInline >> t.nInlines >> b >> t.firstCrossline >> t.nCrosslines >> c >> n) ||
      t.nInlines < 0 || t.nCrosslines < 0 || n > 100000)
    throw bad();
  const std::size_t traces = std::size_t(t.nInlines) * std::size_t(t.nCrosslines);
  t.reflectors.resize(n);
  for (Reflector& r : t.reflectors) {
    std::size_t k;
    std::string polarity;
    if (!(in >> word >> k >> polarity >> r.coefficient) || word != "reflector")
      throw bad();
    r.peak = polarity == "peak";
    r.times.resize(traces);
    for (float& v : r.times) {
      // Times are read as words since extracting a float from a stream does not accept "nan".
      if (!(in >> word))
        throw bad();
      try {
        v = word == "nan" ? std::numeric_limits<float>::quiet_NaN() : std::stof(word);
      } catch (const std::exception&) {
        // std::stof throws its own types for text that is no number or is out of range; callers
        // get the runtime_error naming the file instead.
        throw bad();
      }
    }
  }
  return t;
}

} // namespace Kalvor
