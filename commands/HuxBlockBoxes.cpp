#include "HuxBlockBoxes.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace Kalvor {

namespace {

// Bricks the cache holds. With faces: those the threads read at once (the
// boxes keep what they need). Without: one block's bricks and those of its
// next time step, so that blocks that follow each other along time share all
// but their own.
std::size_t cacheCapacity(const Info3DGrid& g, const vec<unsigned int, 3>& margin, bool faces, std::size_t threads)
{
  if (faces)
    return threads;
  std::size_t capacity = 1;
  for (std::size_t a = 0; a < 3; ++a) {
    const unsigned int core = g.core(), span = core + 2 * (g.border + margin[a]);
    const std::size_t touched = (span + core - 1) / core + 1;
    capacity *= a == 0 ? touched + 1 : touched;
  }
  return capacity;
}

// Whether two bricks are in the same time column.
bool sameColumn(const vec<unsigned int, 3>& a, const vec<unsigned int, 3>& b) { return a[1] == b[1] && a[2] == b[2]; }

bool facesFit(const Info3DGrid& g, const vec<unsigned int, 3>& margin, const Info3DGrid& blocks)
{
  bool fit = g.brickSize == blocks.brickSize && g.border == blocks.border && g.size == blocks.size;
  for (std::size_t a = 0; a < 3; ++a)
    fit = fit && g.border + margin[a] <= g.core();
  return fit;
}

// Where the samples of a box of the grid lie, time fastest.
struct Box {
  Box(const vec<unsigned int, 3>& lo, const vec<unsigned int, 3>& hi)
      : origin(lo), e0(hi[0] - lo[0]), e1(hi[1] - lo[1])
  {
  }
  std::size_t at(unsigned int s, unsigned int c, unsigned int i) const
  {
    return (std::size_t(i - origin[2]) * e1 + (c - origin[1])) * e0 + (s - origin[0]);
  }
  vec<unsigned int, 3> origin;
  std::size_t e0, e1;
};

// The samples of brick b at brick position p in the grid box [lo, hi), which
// lies in its core, into `to`; an undefined brick gives the undefined value.
void copyBrick(const Info3DGrid& g, const Brick& b, const vec<unsigned int, 3>& p, const unsigned int lo[3],
               const unsigned int hi[3], const Box& box, float* to)
{
  const unsigned int core = g.core();
  const bool floats = !b.undefined && b.sampleType == Info3DGrid::SAMPLE_FLOAT;
  for (unsigned int i = lo[2]; i < hi[2]; ++i)
    for (unsigned int c = lo[1]; c < hi[1]; ++c) {
      float* row = to + box.at(lo[0], c, i);
      const unsigned int bc = c - p[1] * core + g.border, bi = i - p[2] * core + g.border;
      const unsigned int bs = lo[0] - p[0] * core + g.border, n = hi[0] - lo[0];
      if (floats)
        std::memcpy(row, b.floats() + b.index(bs, bc, bi), n * sizeof(float));
      else
        for (unsigned int s = 0; s < n; ++s)
          row[s] = b.undefined ? g.undefValue : b.value(bs + s, bc, bi);
    }
}

} // namespace

HuxBlockBoxes::HuxBlockBoxes(const std::string& path, const vec<unsigned int, 3>& margin, const Info3DGrid& blocks,
                             std::size_t threads)
    : margin_(margin), useFaces_(facesFit(Streamer3DGridReader(path).info(), margin, blocks)),
      cache_(path, cacheCapacity(Streamer3DGridReader(path).info(), margin, useFaces_, threads), threads)
{
}

vec<unsigned int, 3> HuxBlockBoxes::position(unsigned int id)
{
  return cache_.reader().id2pos(BrickKey(0, id));
}

void HuxBlockBoxes::addFaces(unsigned int id)
{
  const Info3DGrid& g = cache_.info();
  const vec<unsigned int, 3> p = position(id), n = g.brickCount();
  for (int a = 1; a < 3; ++a)
    for (int side = 0; side < 2; ++side) {
      // The blocks that read this face lie one brick before (low side) or
      // after (high side) along a, at the brick along slower axes and at
      // most one brick off along faster ones.
      if (side == 0 ? p[a] == 0 : p[a] + 1 >= n[a])
        continue;
      vec<unsigned int, 3> last = p;
      for (int x = 0; x < a; ++x)
        last[x] = std::min(p[x] + 1, n[x] - 1);
      last[a] = side == 0 ? p[a] - 1 : p[a] + 1;
      Face f;
      for (int x = 0; x < 3; ++x) {
        f.lo[x] = p[x] * g.core();
        f.hi[x] = std::min(f.lo[x] + g.core(), g.size[x]);
      }
      const unsigned int width = g.border + margin_[a];
      if (side == 0)
        f.hi[a] = std::min(f.lo[a] + width, f.hi[a]);
      else
        f.lo[a] = f.hi[a] > f.lo[a] + width ? f.hi[a] - width : f.lo[a];
      f.lastUser = cache_.reader().pos2id(last);
      faces_[FaceKey(id, 2 * a + side)] = std::move(f);
    }
}

void HuxBlockBoxes::prepare(const std::vector<InputDataRange>& blocks, std::size_t first, std::size_t end)
{
  if (!useFaces_)
    return;
  const Info3DGrid& g = cache_.info();
  const unsigned int core = g.core(), times = g.brickCount()[0];
  // Bricks to read: for their faces (false) or whole, for the blocks of
  // their time column (true).
  std::vector<std::pair<unsigned int, bool>> fresh;
  for (std::size_t j = first; j < end; ++j) {
    const HuxBlockExtraction box = blockExtraction(blocks[j], margin_, g.size);
    const vec<unsigned int, 3> own = position(blocks[j].key.second);
    for (unsigned int p2 = box.start[2] / core; p2 <= (box.end[2] - 1) / core; ++p2)
      for (unsigned int p1 = box.start[1] / core; p1 <= (box.end[1] - 1) / core; ++p1)
        for (unsigned int p0 = box.start[0] / core; p0 <= (box.end[0] - 1) / core; ++p0) {
          const vec<unsigned int, 3> p(p0, p1, p2);
          const unsigned int id = cache_.reader().pos2id(p);
          if (!sameColumn(p, own)) {
            if (faced_.insert(id).second)
              fresh.emplace_back(id, false);
          } else if (whole_.find(id) == whole_.end()) {
            // Its last block is the next one along time.
            const vec<unsigned int, 3> last(std::min(p0 + 1, times - 1), p1, p2);
            whole_[id] = Whole{cache_.reader().pos2id(last), nullptr};
            fresh.emplace_back(id, true);
          }
        }
  }
  for (const auto& f : fresh)
    if (!f.second)
      addFaces(f.first);
  std::exception_ptr error;
#pragma omp parallel for schedule(dynamic)
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    try {
      const unsigned int id = fresh[k].first;
      const std::shared_ptr<const Brick> brick = cache_.get({BrickKey(0, id)}).front();
      if (fresh[k].second) {
        whole_.at(id).brick = brick;
        continue;
      }
      for (int side = 2; side < 6; ++side) {
        auto it = faces_.find(FaceKey(id, side));
        if (it == faces_.end())
          continue;
        Face& f = it->second;
        const unsigned int lo[3] = {f.lo[0], f.lo[1], f.lo[2]}, hi[3] = {f.hi[0], f.hi[1], f.hi[2]};
        f.samples.reset(new float[std::size_t(f.hi[0] - f.lo[0]) * (f.hi[1] - f.lo[1]) * (f.hi[2] - f.lo[2])]);
        copyBrick(g, *brick, position(id), lo, hi, Box(f.lo, f.hi), f.samples.get());
      }
    } catch (...) {
#pragma omp critical(huxBlockBoxes)
      error = std::current_exception();
    }
  }
  if (error)
    std::rethrow_exception(error);
}

void HuxBlockBoxes::fill(const InputDataRange& block, const HuxBlockExtraction& box, float* out)
{
  const Info3DGrid& g = cache_.info();
  const unsigned int core = g.core();
  const vec<unsigned int, 3> own = position(block.key.second);
  const Box to(box.start, box.end);
  for (unsigned int p2 = box.start[2] / core; p2 <= (box.end[2] - 1) / core; ++p2)
    for (unsigned int p1 = box.start[1] / core; p1 <= (box.end[1] - 1) / core; ++p1)
      for (unsigned int p0 = box.start[0] / core; p0 <= (box.end[0] - 1) / core; ++p0) {
        const vec<unsigned int, 3> p(p0, p1, p2);
        unsigned int lo[3], hi[3];
        for (std::size_t a = 0; a < 3; ++a) {
          lo[a] = std::max(box.start[a], p[a] * core);
          hi[a] = std::min({box.end[a], (p[a] + 1) * core, g.size[a]});
        }
        const unsigned int id = cache_.reader().pos2id(p);
        if (!useFaces_) {
          copyBrick(g, *cache_.get({BrickKey(0, id)}).front(), p, lo, hi, to, out);
          continue;
        }
        if (sameColumn(p, own)) {
          copyBrick(g, *whole_.at(id).brick, p, lo, hi, to, out);
          continue;
        }
        // The face along the slowest axis on which the brick is off the block's
        // (crossline or inline: the brick is in another time column).
        const int a = p[2] != own[2] ? 2 : 1;
        const Face& f = faces_.at(FaceKey(id, 2 * a + (p[a] > own[a] ? 0 : 1)));
        const Box from(f.lo, f.hi);
        for (unsigned int i = lo[2]; i < hi[2]; ++i)
          for (unsigned int c = lo[1]; c < hi[1]; ++c)
            std::memcpy(out + to.at(lo[0], c, i), f.samples.get() + from.at(lo[0], c, i),
                        (hi[0] - lo[0]) * sizeof(float));
      }
}

void HuxBlockBoxes::release(unsigned int last)
{
  for (auto it = faces_.begin(); it != faces_.end();)
    it = it->second.lastUser <= last ? faces_.erase(it) : std::next(it);
  for (auto it = whole_.begin(); it != whole_.end();)
    it = it->second.lastUser <= last ? whole_.erase(it) : std::next(it);
}

} // namespace Kalvor
