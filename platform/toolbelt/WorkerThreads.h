#pragma once
// Runs one piece of work on several threads and waits for them all. Unlike
// an OpenMP team, a thread that runs out of work ends at once instead of
// spinning until the others are done, which on a busy machine takes cores
// from the threads still working.

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Kalvor {

// work(k) for k = 0..threads-1, k = 0 in the calling thread. Once all have
// returned, the first exception one of them threw is thrown again.
template <class Work>
void runOnThreads(int threads, Work&& work)
{
  std::exception_ptr failure;
  std::mutex failureMutex;
  const auto guarded = [&](int k) {
    try {
      work(k);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure)
        failure = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  for (int k = 1; k < threads; ++k)
    others.emplace_back(guarded, k);
  guarded(0);
  for (std::thread& t : others)
    t.join();
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace Kalvor
