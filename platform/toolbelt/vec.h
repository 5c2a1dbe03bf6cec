#pragma once
// A fixed-size vector of N values: brick positions (time, crossline, inline)
// and small index pairs.

#include <array>
#include <cstddef>
#include <type_traits>

namespace Kalvor {

template <typename T, std::size_t N>
struct vec {
  std::array<T, N> v{};

  vec() = default;
  template <typename... Args, typename = std::enable_if_t<sizeof...(Args) == N>>
  vec(Args... args) : v{{static_cast<T>(args)...}}
  {
  }

  T& operator[](std::size_t i) { return v[i]; }
  const T& operator[](std::size_t i) const { return v[i]; }
  bool operator==(const vec& o) const { return v == o.v; }
  bool operator!=(const vec& o) const { return v != o.v; }
  bool operator<(const vec& o) const { return v < o.v; }
  static constexpr std::size_t size() { return N; }
};

} // namespace Kalvor
