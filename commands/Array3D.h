#pragma once
// A grid of three extents over a buffer, axis 0 fastest: element (i0, i1, i2)
// lies at i0 + L0 * (i1 + L1 * i2). The extents are kept slowest first. A grid
// made with its own buffer starts undefined everywhere.

#include "HuxNumericHelpers.h"

#include <cstddef>
#include <utility>

namespace Kalvor {

// The value that marks an undefined sample, and the level above which an
// input sample counts as undefined.
constexpr float HuxVolumeUndefined = 1.05409e14f;
constexpr float HuxVolumeUndefinedLevel = float(HuxUndefinedThreshold);

template <typename T>
class Array3D {
public:
  // Extents of axes 0, 1 and 2; owns a buffer filled with the undefined value.
  Array3D(int l0, int l1, int l2) : extent_{l2, l1, l0}, data_(new T[count(l0, l1, l2)]), owns_(true)
  {
    const std::size_t n = size();
    for (std::size_t i = 0; i < n; ++i)
      data_[i] = T(HuxVolumeUndefined);
  }
  // A view of a buffer the caller keeps.
  Array3D(int l0, int l1, int l2, T* data) : extent_{l2, l1, l0}, data_(data), owns_(false) {}
  ~Array3D()
  {
    if (owns_)
      delete[] data_;
  }
  Array3D(const Array3D&) = delete;
  Array3D& operator=(const Array3D&) = delete;
  Array3D(Array3D&& o) noexcept : data_(o.data_), owns_(o.owns_)
  {
    for (int a = 0; a < 3; ++a)
      extent_[a] = o.extent_[a];
    o.data_ = nullptr;
    o.owns_ = false;
  }

  int extent(int axis) const { return extent_[2 - axis]; }
  std::size_t size() const { return count(extent(0), extent(1), extent(2)); }
  std::size_t index(int i0, int i1, int i2) const
  {
    return std::size_t(i0) + std::size_t(extent(0)) * (std::size_t(i1) + std::size_t(extent(1)) * std::size_t(i2));
  }
  T& operator()(int i0, int i1, int i2) { return data_[index(i0, i1, i2)]; }
  const T& operator()(int i0, int i1, int i2) const { return data_[index(i0, i1, i2)]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  bool ownsData() const { return owns_; }

private:
  static std::size_t count(int l0, int l1, int l2) { return std::size_t(l0) * std::size_t(l1) * std::size_t(l2); }

  int extent_[3];
  T* data_;
  bool owns_;
};

} // namespace Kalvor
