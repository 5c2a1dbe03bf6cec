#pragma once
// The most recently used bricks of a brick file, shared by the threads that
// extract overlapping boxes from it: a brick stays loaded while it is among
// the last `capacity` used, so neighbouring boxes read it once. A brick that
// one thread is loading is waited for, never read twice. Memory stays at
// `capacity` bricks (plus those callers still hold). Safe to call from
// several threads.

#include "Brick.h"
#include "Streamer3DGridReader.h"

#include <condition_variable>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kalvor {

class BrickCache {
public:
  // Opens `readers` readers of its own (see Streamer3DGridReader), so that
  // that many threads may load bricks at once.
  BrickCache(const std::string& path, std::size_t capacity, std::size_t readers = 1);
  BrickCache(const BrickCache&) = delete;
  BrickCache& operator=(const BrickCache&) = delete;

  const Info3DGrid& info() const { return readers_.front()->info(); }
  Streamer3DGridReader& reader() { return *readers_.front(); }
  std::size_t capacity() const { return capacity_; }

  // The bricks of the keys, in their order; loads those not held.
  std::vector<std::shared_ptr<const Brick>> get(const std::vector<BrickKey>& keys);
  // Bricks read from the file so far.
  std::size_t reads() const;
  // Bricks read by every cache of the process so far (for benchmarks).
  static std::size_t readsInProcess();

private:
  struct Entry {
    std::shared_ptr<const Brick> brick; // null while loading
    std::list<BrickKey>::iterator use;
  };
  std::shared_ptr<const Brick> take(std::unique_lock<std::mutex>& lock, const BrickKey& key);
  void trim();

  std::vector<std::unique_ptr<Streamer3DGridReader>> readers_;
  std::vector<Streamer3DGridReader*> idle_; // readers no thread loads through
  std::condition_variable readerFree_;
  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable loaded_;
  std::map<BrickKey, Entry> entries_;
  std::list<BrickKey> uses_; // most recent first
  std::size_t reads_ = 0;
};

} // namespace Kalvor
