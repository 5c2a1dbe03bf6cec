#pragma once
// A std::vector allocator that asks for transparent huge pages for large
// arrays. Lookups that jump from trace to trace over arrays of tens of
// megabytes miss the address translation cache on nearly every read with
// 4 KiB pages; with 2 MiB pages the translations of the whole array fit.
// Only a hint: where the system gives no huge pages the memory works as any.

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Kalvor {

template <typename T> struct HuxHugePageAllocator {
  using value_type = T;
  static constexpr std::size_t HugePage = std::size_t(2) << 20;

  HuxHugePageAllocator() = default;
  template <typename U> HuxHugePageAllocator(const HuxHugePageAllocator<U>&) {}

  T* allocate(std::size_t n)
  {
    const std::size_t bytes = n * sizeof(T);
    void* memory = nullptr;
    if (bytes >= HugePage) { // smaller arrays would waste most of a page
      const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
      memory = std::aligned_alloc(HugePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      if (memory)
        madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    } else {
      constexpr std::size_t align = alignof(T) > alignof(std::max_align_t) ? alignof(T) : alignof(std::max_align_t);
      memory = std::aligned_alloc(align, bytes > 0 ? (bytes + align - 1) / align * align : align);
    }
    if (!memory)
      throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* p, std::size_t) { std::free(p); }

  template <typename U> bool operator==(const HuxHugePageAllocator<U>&) const { return true; }
  template <typename U> bool operator!=(const HuxHugePageAllocator<U>&) const { return false; }
};

} // namespace Kalvor
