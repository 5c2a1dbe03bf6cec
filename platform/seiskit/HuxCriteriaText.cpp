/*
 * Writes settings as "KEY=value;" entries appended to one string and looks single keys up in such
 * a string. The get functions share one search for the entry, then parse its text strictly. An
 * absent key returns false and a bad value throws, and in both cases the caller's variable keeps
 * its value, so a default set beforehand survives.
 */
#include "HuxCriteriaText.h"

#include <charconv>
#include <stdexcept>

namespace Kalvor {
namespace CriteriaText {

namespace {

// The value text of key: after "KEY=" at the start of an entry, up to ";".
bool valueText(const std::string& text, const char* key, std::string& value)
{
  const std::string head = std::string(key) + "=";
  size_t pos = 0;
  while ((pos = text.find(head, pos)) != std::string::npos) {
    // A hit counts only at the start of the text or after ';' or a space, so looking for "GAP"
    // does not stop inside "MAXGAP=3;". The first such entry wins when a key occurs twice.
    if (pos == 0 || text[pos - 1] == ';' || text[pos - 1] == ' ')
      break;
    ++pos;
  }
  if (pos == std::string::npos)
    return false;
  const size_t start = pos + head.size();
  const size_t stop = text.find(';', start);
  // The last entry may lack its ';': its value then runs to the end of the text.
  value = text.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
  return true;
}

[[noreturn]] void badValue(const char* key, const std::string& value)
{
  throw std::runtime_error(std::string("Bad criteria value for ") + key + ": \"" + value + "\"");
}

} // namespace

void put(std::string& text, const char* key, double value)
{
  // Shortest text that reads back to the same double, whatever the locale.
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  text += key;
  text += '=';
  text.append(buffer, written.ptr);
  text += ';';
}

void put(std::string& text, const char* key, int value)
{
  text += key;
  text += '=';
  text += std::to_string(value);
  text += ';';
}

void put(std::string& text, const char* key, bool value)
{
  // The conditional yields an int and so picks the int overload; passing the bool itself would
  // call this function again without end.
  put(text, key, value ? 1 : 0);
}

bool get(const std::string& text, const char* key, double& value)
{
  std::string s;
  if (!valueText(text, key, s))
    return false;
  double v = 0.0;
  const auto read = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole value must be consumed, so "12x" is refused rather than read as 12.
  if (s.empty() || read.ec != std::errc() || read.ptr != s.data() + s.size())
    badValue(key, s);
  value = v;
  return true;
}

bool get(const std::string& text, const char* key, int& value)
{
  std::string s;
  if (!valueText(text, key, s))
    return false;
  int v = 0;
  const auto read = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || read.ec != std::errc() || read.ptr != s.data() + s.size())
    badValue(key, s);
  value = v;
  return true;
}

bool get(const std::string& text, const char* key, bool& value)
{
  int v = 0;
  if (!get(text, key, v))
    return false;
  // Values other than 0 and 1 are refused instead of being taken as true.
  if (v != 0 && v != 1)
    badValue(key, std::to_string(v));
  value = v == 1;
  return true;
}

} // namespace CriteriaText
} // namespace Kalvor
