#pragma once
// The process's resident memory, for benchmarks that print their peak.

#include <fstream>
#include <string>

// A field of /proc/self/status in kB (VmRSS:, VmHWM:), -1 when absent.
inline long statusKb(const char* key)
{
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == key) {
      long kb = 0;
      status >> kb;
      return kb;
    }
  return -1;
}

// Resets the peak resident size to the current one.
inline void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
