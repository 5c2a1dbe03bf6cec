#pragma once
// The "KEY=value;" text form of the tracking criteria: writing numbers so
// that they read back exactly, and reading one key out of a whole parameter
// text.

#include <string>

namespace Kalvor {
namespace CriteriaText {

void put(std::string& text, const char* key, double value);
void put(std::string& text, const char* key, int value);
void put(std::string& text, const char* key, bool value);

// The value of key in text; false when the key is absent. Throws
// std::runtime_error naming the key when its value is no number.
bool get(const std::string& text, const char* key, double& value);
bool get(const std::string& text, const char* key, int& value);
bool get(const std::string& text, const char* key, bool& value);

} // namespace CriteriaText
} // namespace Kalvor
