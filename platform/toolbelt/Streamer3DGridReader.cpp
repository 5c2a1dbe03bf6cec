/*
 * Opens a brick file, checks its index and serves bricks from a cache filled by one worker thread.
 * A request puts an unready slot in the cache and its key in the queue; the worker loads the brick
 * with the mutex released, fills the slot and signals. Getters wait for the slot, or load the
 * brick themselves when there is none. A load failure is kept in the slot and rethrown to the
 * getter. One mutex guards cache, queue and stop flag, another the file stream.
 */
#include "Streamer3DGridReader.h"

#include "KvfHeader.h"

#include <algorithm>
#include <stdexcept>

namespace Kalvor {

Streamer3DGridReader::Streamer3DGridReader(const std::string& path) : path_(path)
{
  in_.open(path, std::ios::binary);
  if (!in_)
    throw std::runtime_error("Cannot open brick file " + path);
  const KvfHeader header = KvfHeader::read(in_, path);
  grid_ = header.grid;
  name_ = header.name;
  in_.seekg(0, std::ios::end);
  const std::uint64_t fileSize = static_cast<std::uint64_t>(in_.tellg());
  const std::uint64_t brickBytes = grid_.brickSamples() * grid_.sampleBytes();
  offsets_.resize(grid_.bricks.size());
  const std::uint64_t indexBytes = offsets_.size() * sizeof(std::uint64_t);
  if (header.indexOffset < KvfHeader::kSize || header.indexOffset + indexBytes > fileSize)
    throw std::runtime_error("Brick file " + path + " is truncated (brick index missing)");
  in_.seekg(static_cast<std::streamoff>(header.indexOffset));
  in_.read(reinterpret_cast<char*>(offsets_.data()), static_cast<std::streamsize>(indexBytes));
  // Offset 0 marks an undefined brick, which no stored brick can have because the header fills the
  // start of the file. Stored bricks must end before the index begins.
  for (std::uint64_t off : offsets_)
    if (off != 0 && (off < KvfHeader::kSize || off + brickBytes > header.indexOffset))
      throw std::runtime_error("Brick file " + path + " is truncated or damaged (brick outside the file)");
  // The thread starts last: it uses the members set above, and a throw before this point leaves no
  // running thread behind.
  worker_ = std::thread(&Streamer3DGridReader::workerLoop, this);
}

Streamer3DGridReader::~Streamer3DGridReader()
{
  {
    // Setting the flag under the mutex keeps the worker from missing the wake-up between its test
    // and its wait. Bricks still queued are dropped.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void Streamer3DGridReader::checkKey(const BrickKey& key) const
{
  if (key.first != 0 || key.second >= offsets_.size())
    throw std::out_of_range("No brick " + std::to_string(key.second) + " in " + path_);
}

bool Streamer3DGridReader::is_undef_brick(const BrickKey& key) const
{
  checkKey(key);
  return offsets_[key.second] == 0;
}

Brick Streamer3DGridReader::load(const BrickKey& key)
{
  checkKey(key);
  Brick b;
  b.key = key;
  b.sampleType = grid_.sampleType;
  b.brickSize = grid_.brickSize;
  b.undefined = offsets_[key.second] == 0;
  if (b.undefined)
    return b;
  b.data.resize(grid_.brickSamples() * grid_.sampleBytes());
  // The worker and calling threads share one stream, so seek and read must stay together. The
  // clear() lets reading go on after an earlier failed read.
  std::lock_guard<std::mutex> lock(fileMutex_);
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offsets_[key.second]));
  if (!in_.read(b.data.data(), static_cast<std::streamsize>(b.data.size())))
    throw std::runtime_error("Cannot read brick " + std::to_string(key.second) + " of " + path_);
  return b;
}

void Streamer3DGridReader::workerLoop()
{
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_)
      return;
    const BrickKey key = queue_.front();
    queue_.pop_front();
    lock.unlock();
    Slot loaded;
    try {
      loaded.brick = load(key);
    } catch (...) {
      // An exception leaving the thread would end the program, so it travels in the slot instead.
      loaded.error = std::current_exception();
    }
    loaded.ready = true;
    lock.lock();
    // The slot may have been erased or filled by a getter during the load; this copy is then
    // dropped.
    auto it = cache_.find(key);
    if (it != cache_.end() && !it->second.ready)
      it->second = std::move(loaded);
    loaded_.notify_all();
  }
}

void Streamer3DGridReader::request_bricks(const std::vector<BrickKey>& keys)
{
  for (const BrickKey& key : keys)
    checkKey(key);
  {
    // A key already in the cache, loaded or pending, is not queued again.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const BrickKey& key : keys)
      if (cache_.emplace(key, Slot()).second)
        queue_.push_back(key);
  }
  wake_.notify_one();
}

// Called and left with the lock held, though it is released while loading or waiting. The
// reference stays valid until the key is erased, since map entries do not move.
Streamer3DGridReader::Slot& Streamer3DGridReader::waitFor(std::unique_lock<std::mutex>& lock, const BrickKey& key)
{
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // Never requested: load here rather than queue behind other work.
    lock.unlock();
    Slot slot;
    try {
      slot.brick = load(key);
    } catch (...) {
      slot.error = std::current_exception();
    }
    slot.ready = true;
    lock.lock();
    // Another thread may have added the key while the lock was open; a ready slot is kept and a
    // pending one filled here.
    it = cache_.emplace(key, Slot()).first;
    if (!it->second.ready)
      it->second = std::move(slot);
  }
  Slot& slot = it->second;
  loaded_.wait(lock, [&slot] { return slot.ready; });
  return slot;
}

void Streamer3DGridReader::get_bricks(const std::vector<BrickKey>& keys, std::vector<Brick>& out)
{
  out.clear();
  out.reserve(keys.size());
  for (const BrickKey& key : keys)
    checkKey(key);
  std::unique_lock<std::mutex> lock(mutex_);
  for (const BrickKey& key : keys) {
    Slot& slot = waitFor(lock, key);
    if (slot.error) {
      // The error is copied first because erasing destroys the slot; with the slot gone, a later
      // call tries the load afresh.
      const std::exception_ptr error = slot.error;
      cache_.erase(key);
      std::rethrow_exception(error);
    }
    // Hand the samples over unless the key comes again later in the list.
    const bool again = std::find(&key + 1, keys.data() + keys.size(), key) != keys.data() + keys.size();
    out.push_back(again ? slot.brick : std::move(slot.brick));
  }
  // Erasing waits until the loop is done, because a repeated key is looked up again.
  for (const BrickKey& key : keys)
    cache_.erase(key);
}

Brick Streamer3DGridReader::get_brick(const BrickKey& key)
{
  checkKey(key);
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = waitFor(lock, key);
  if (slot.error) {
    const std::exception_ptr error = slot.error;
    cache_.erase(key);
    std::rethrow_exception(error);
  }
  return slot.brick;
}

void Streamer3DGridReader::evict_brick(const BrickKey& key)
{
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = cache_.find(key);
  // A pending slot stays, as a waiting getter holds a reference to it.
  if (it != cache_.end() && it->second.ready)
    cache_.erase(it);
}

} // namespace Kalvor
