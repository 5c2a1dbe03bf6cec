#pragma once
// Reads a "cube.kvf" brick file. request_bricks() queues bricks for a worker
// thread that loads them while the caller works on earlier ones; get_bricks()
// hands them over in the order of the keys, waiting for those still loading
// and loading at once any that were never requested. All members are safe to
// call from several threads.

#include "Brick.h"
#include "Streamer3DGridBase.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Kalvor {

class Streamer3DGridReader : public Streamer3DGridBase {
public:
  // Throws std::runtime_error naming the file when it is missing, not a
  // brick file, or truncated.
  explicit Streamer3DGridReader(const std::string& path);
  ~Streamer3DGridReader() override;
  Streamer3DGridReader(const Streamer3DGridReader&) = delete;
  Streamer3DGridReader& operator=(const Streamer3DGridReader&) = delete;

  const std::string& path() const { return path_; }
  // The cube's name kept in the header; empty when it was written without one.
  const std::string& name() const { return name_; }
  int sample_type() const { return grid_.sampleType; }
  float get_undef_value() const { return grid_.undefValue; }

  // Starts loading the listed bricks and returns without waiting.
  void request_bricks(const std::vector<BrickKey>& keys);
  // The listed bricks in key order; the reader keeps no copy afterwards.
  void get_bricks(const std::vector<BrickKey>& keys, std::vector<Brick>& out);

  bool is_undef_brick(const BrickKey& key) const;
  void prefetch(const BrickKey& key) { request_bricks({key}); }
  // One brick; it stays cached until evicted.
  Brick get_brick(const BrickKey& key);
  void evict_brick(const BrickKey& key);

private:
  struct Slot {
    bool ready = false;
    Brick brick;
    std::exception_ptr error;
  };

  void checkKey(const BrickKey& key) const;
  Brick load(const BrickKey& key);
  void workerLoop();
  Slot& waitFor(std::unique_lock<std::mutex>& lock, const BrickKey& key);

  std::string path_;
  std::string name_;
  std::vector<std::uint64_t> offsets_;
  std::mutex fileMutex_;
  std::ifstream in_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable loaded_;
  std::deque<BrickKey> queue_;
  std::map<BrickKey, Slot> cache_;
  bool stop_ = false;
  std::thread worker_;
};

} // namespace Kalvor
