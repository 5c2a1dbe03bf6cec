/*
 * Threads share a map of entries and a list of uses under one mutex, which is given up while a
 * brick is read or a thread waits. A thread that misses enters an empty entry, borrows an idle
 * reader, reads, then fills the entry and wakes the waiters. After a failed read the entry is
 * removed, so that a waiter can try for itself.
 */
#include "BrickCache.h"

#include <algorithm>
#include <atomic>

namespace Kalvor {

namespace {
std::atomic<std::size_t> s_readsInProcess{0};
}

BrickCache::BrickCache(const std::string& path, std::size_t capacity, std::size_t readers)
    : capacity_(std::max<std::size_t>(1, capacity))
{
  for (std::size_t r = 0; r < std::max<std::size_t>(1, readers); ++r) {
    readers_.push_back(std::make_unique<Streamer3DGridReader>(path));
    idle_.push_back(readers_.back().get());
  }
}

std::vector<std::shared_ptr<const Brick>> BrickCache::get(const std::vector<BrickKey>& keys)
{
  std::vector<std::shared_ptr<const Brick>> out;
  out.reserve(keys.size());
  std::unique_lock<std::mutex> lock(mutex_);
  for (const BrickKey& key : keys)
    out.push_back(take(lock, key));
  return out;
}

std::shared_ptr<const Brick> BrickCache::take(std::unique_lock<std::mutex>& lock, const BrickKey& key)
{
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // splice moves the node without invalidating the iterator kept in the entry.
    uses_.splice(uses_.begin(), uses_, it->second.use);
    // Another thread loads it: wait rather than read it again.
    loaded_.wait(lock, [&] {
      // Looked up again at each wake, since the entry may have been erased during the wait.
      it = entries_.find(key);
      return it == entries_.end() || it->second.brick;
    });
    if (it != entries_.end())
      return it->second.brick;
    // Its load failed there: try here.
  }
  uses_.push_front(key);
  // Entered before the wait for a reader, which releases the mutex: another thread asking for this
  // key must find it as loading.
  entries_[key] = Entry{nullptr, uses_.begin()};
  readerFree_.wait(lock, [this] { return !idle_.empty(); });
  Streamer3DGridReader* reader = idle_.back();
  idle_.pop_back();
  lock.unlock();
  std::shared_ptr<const Brick> brick;
  try {
    std::vector<Brick> loaded;
    reader->get_bricks({key}, loaded);
    brick = std::make_shared<const Brick>(std::move(loaded.front()));
  } catch (...) {
    lock.lock();
    idle_.push_back(reader);
    readerFree_.notify_one();
    auto failed = entries_.find(key);
    uses_.erase(failed->second.use);
    entries_.erase(failed);
    loaded_.notify_all();
    throw;
  }
  lock.lock();
  idle_.push_back(reader);
  readerFree_.notify_one();
  ++reads_;
  ++s_readsInProcess;
  entries_[key].brick = brick;
  // May drop even this brick when others are still loading; the local pointer keeps it for the
  // caller.
  trim();
  loaded_.notify_all();
  return brick;
}

void BrickCache::trim()
{
  // Least recently used first; bricks still loading stay.
  for (auto use = uses_.end(); entries_.size() > capacity_ && use != uses_.begin();) {
    // With uses D C B A, capacity 2 and A still loading, A is skipped, B and C go, and D and A
    // stay.
    --use;
    auto it = entries_.find(*use);
    if (!it->second.brick)
      continue;
    entries_.erase(it);
    use = uses_.erase(use);
  }
}

std::size_t BrickCache::readsInProcess() { return s_readsInProcess.load(); }

std::size_t BrickCache::reads() const
{
  std::lock_guard<std::mutex> lock(mutex_);
  return reads_;
}

} // namespace Kalvor
