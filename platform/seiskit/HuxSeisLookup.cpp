#include "HuxSeisLookup.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace Kalvor {

namespace {

using TA = HuxSeisLookup::TimeAmplitude;

// The largest float f with f <= limit (NaN for NaN), so that v <= limit and
// v <= floatAtMost(limit) agree for every float v.
float floatAtMost(double limit)
{
  if (std::isnan(limit) || limit >= double(std::numeric_limits<float>::infinity()))
    return float(limit);
  if (limit >= double(std::numeric_limits<float>::max()))
    return std::numeric_limits<float>::max();
  if (limit < -double(std::numeric_limits<float>::max()))
    return -std::numeric_limits<float>::infinity();
  float f = float(limit);
  if (double(f) > limit)
    f = std::nextafter(f, -std::numeric_limits<float>::infinity());
  return f;
}

// Vertex of the parabola through (k-1, a), (k, b), (k+1, c). The vector
// forms below compute the same expressions in the same order, in double.
inline TA parabolaVertex(int k, float a, float b, float c)
{
  const double curvature = double(a) - 2.0 * b + double(c);
  if (curvature == 0.0)
    return {float(k), b};
  const double offset = 0.5 * (double(a) - double(c)) / curvature;
  const double value = b - 0.25 * (double(a) - double(c)) * offset;
  return {float(k + offset), float(value)};
}

inline float zeroPosition(int k, float a, float b)
{
  return float(k + double(a) / (double(a) - double(b)));
}

// The key by which the lobes are chosen: for an extremum on its lobe's side
// of zero (negative minima, positive maxima) the number of zero crossings
// before it plus one; -2 for the others. Crossings two samples or more
// before the extremum's sample lie before it and those after its sample
// after it, so with `before` the crossings before its sample only crossings
// before - 1 and before are compared by position (zeros[-1] is -inf,
// zeros[count] and zeros[count + 1] are +inf). For finite samples only.
inline int lobeKey(const TA& e, int before, const float* zeros, bool minima)
{
  const bool valid = minima ? e.second < 0.0f : e.second > 0.0f;
  return valid ? before + int(zeros[before - 1] <= e.first) + int(zeros[before] <= e.first) : -2;
}

#if defined(__SSE2__)
// Two vertices from two lanes each of k, a, b, c: positions and amplitudes
// in the two low lanes.
inline void parabolaVertices(__m128d k, __m128d a, __m128d b, __m128d c, __m128& positions, __m128& amplitudes)
{
  const __m128d difference = _mm_sub_pd(a, c);
  const __m128d curvature = _mm_add_pd(_mm_sub_pd(a, _mm_mul_pd(_mm_set1_pd(2.0), b)), c);
  const __m128d offset = _mm_div_pd(_mm_mul_pd(_mm_set1_pd(0.5), difference), curvature);
  const __m128d value = _mm_sub_pd(b, _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(0.25), difference), offset));
  const __m128d flat = _mm_cmpeq_pd(curvature, _mm_setzero_pd());
  const __m128d position = _mm_or_pd(_mm_and_pd(flat, k), _mm_andnot_pd(flat, _mm_add_pd(k, offset)));
  const __m128d amplitude = _mm_or_pd(_mm_and_pd(flat, b), _mm_andnot_pd(flat, value));
  positions = _mm_cvtpd_ps(position);
  amplitudes = _mm_cvtpd_ps(amplitude);
}

// Writes four events and their lobe keys; z1 and z2 hold the crossings
// before - 1 and before of each.
inline void storeEvents(__m128 positions, __m128 amplitudes, __m128i before, __m128 z1, __m128 z2, bool minima,
                        TA* out, int* keys)
{
  _mm_storeu_ps(reinterpret_cast<float*>(out), _mm_unpacklo_ps(positions, amplitudes));
  _mm_storeu_ps(reinterpret_cast<float*>(out + 2), _mm_unpackhi_ps(positions, amplitudes));
  const __m128i stretch = _mm_sub_epi32(_mm_sub_epi32(before, _mm_castps_si128(_mm_cmple_ps(z1, positions))),
                                        _mm_castps_si128(_mm_cmple_ps(z2, positions)));
  const __m128i valid = _mm_castps_si128(minima ? _mm_cmplt_ps(amplitudes, _mm_setzero_ps())
                                                : _mm_cmpgt_ps(amplitudes, _mm_setzero_ps()));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(keys),
                   _mm_or_si128(_mm_and_si128(valid, stretch), _mm_andnot_si128(valid, _mm_set1_epi32(-2))));
}
#endif

using Candidate = HuxSeisLookup::Candidate;

#if defined(__SSE2__)
// Four candidates as vectors of their befores, ats, afters and indices.
inline void loadCandidates(const Candidate* c, __m128& before, __m128& at, __m128& after, __m128i& index)
{
  __m128 r0 = _mm_loadu_ps(&c[0].before), r1 = _mm_loadu_ps(&c[1].before);
  __m128 r2 = _mm_loadu_ps(&c[2].before), r3 = _mm_loadu_ps(&c[3].before);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  before = r0;
  at = r1;
  after = r2;
  index = _mm_castps_si128(r3);
}
#endif

// Refines count extremum candidates into events, with their lobe keys.
void refineExtrema(const Candidate* candidates, const int* before, const float* zeros, int count, bool minima,
                   TA* out, int* keys)
{
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    __m128 a, b, c, p0, v0, p1, v1;
    __m128i k;
    loadCandidates(candidates + i, a, b, c, k);
    parabolaVertices(_mm_cvtepi32_pd(k), _mm_cvtps_pd(a), _mm_cvtps_pd(b), _mm_cvtps_pd(c), p0, v0);
    parabolaVertices(_mm_cvtepi32_pd(_mm_unpackhi_epi64(k, k)), _mm_cvtps_pd(_mm_movehl_ps(a, a)),
                     _mm_cvtps_pd(_mm_movehl_ps(b, b)), _mm_cvtps_pd(_mm_movehl_ps(c, c)), p1, v1);
    const int* n = before + i;
    const __m128 z1 = _mm_setr_ps(zeros[n[0] - 1], zeros[n[1] - 1], zeros[n[2] - 1], zeros[n[3] - 1]);
    const __m128 z2 = _mm_setr_ps(zeros[n[0]], zeros[n[1]], zeros[n[2]], zeros[n[3]]);
    storeEvents(_mm_movelh_ps(p0, p1), _mm_movelh_ps(v0, v1), _mm_loadu_si128(reinterpret_cast<const __m128i*>(n)),
                z1, z2, minima, out + i, keys + i);
  }
#endif
  for (; i < count; ++i) {
    const Candidate& c = candidates[i];
    out[i] = parabolaVertex(c.index, c.before, c.at, c.after);
    keys[i] = lobeKey(out[i], before[i], zeros, minima);
  }
}

// A zero crossing's candidate holds the samples on either side in before and at.
void zeroPositions(const Candidate* candidates, int count, float* out)
{
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= count; i += 4) {
    __m128 a, b, unused;
    __m128i k;
    loadCandidates(candidates + i, a, b, unused, k);
    const auto half = [](__m128i k2, __m128 a2, __m128 b2) {
      const __m128d ad = _mm_cvtps_pd(a2);
      return _mm_cvtpd_ps(_mm_add_pd(_mm_cvtepi32_pd(k2), _mm_div_pd(ad, _mm_sub_pd(ad, _mm_cvtps_pd(b2)))));
    };
    _mm_storeu_ps(out + i, _mm_movelh_ps(half(k, a, b), half(_mm_unpackhi_epi64(k, k), _mm_movehl_ps(a, a),
                                                           _mm_movehl_ps(b, b))));
  }
#endif
  for (; i < count; ++i)
    out[i] = zeroPosition(candidates[i].index, candidates[i].before, candidates[i].at);
}

// Writes the crossings to the rising family (from a negative sample) or the
// falling one, as events with amplitude 0; moves both pointers on.
void splitCrossings(const float* zeros, const Candidate* candidates, int count, TA*& rising, TA*& falling)
{
  for (int i = 0; i < count; ++i) {
    // The event as one 64-bit word: the position's bits, amplitude 0.
    uint32_t position;
    std::memcpy(&position, zeros + i, sizeof position);
    const uint64_t event = position;
    std::memcpy(static_cast<void*>(rising), &event, sizeof event);
    std::memcpy(static_cast<void*>(falling), &event, sizeof event);
    const bool up = candidates[i].before < 0.0f;
    rising += up;
    falling += !up;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four lanes at a time where the processor has them: the same operations in
// the same order (no fused multiply-add), so the same bits.
// Four candidates' indices and samples in four double lanes each.
__attribute__((target("avx2"))) inline void loadWide(const Candidate* c, __m256d& k, __m256d& a, __m256d& b,
                                                     __m256d& after)
{
  __m128 af, bf, cf;
  __m128i ki;
  loadCandidates(c, af, bf, cf, ki);
  k = _mm256_cvtepi32_pd(ki);
  a = _mm256_cvtps_pd(af);
  b = _mm256_cvtps_pd(bf);
  after = _mm256_cvtps_pd(cf);
}

__attribute__((target("avx2"))) void refineExtremaWide(const Candidate* candidates, const int* before,
                                                       const float* zeros, int count, bool minima, TA* out, int* keys)
{
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256d k, a, b, c;
    loadWide(candidates + i, k, a, b, c);
    const __m256d difference = _mm256_sub_pd(a, c);
    const __m256d curvature = _mm256_add_pd(_mm256_sub_pd(a, _mm256_mul_pd(_mm256_set1_pd(2.0), b)), c);
    const __m256d offset = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(0.5), difference), curvature);
    const __m256d value = _mm256_sub_pd(b, _mm256_mul_pd(_mm256_mul_pd(_mm256_set1_pd(0.25), difference), offset));
    const __m256d flat = _mm256_cmp_pd(curvature, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const __m128 position = _mm256_cvtpd_ps(_mm256_blendv_pd(_mm256_add_pd(k, offset), k, flat));
    const __m128 amplitude = _mm256_cvtpd_ps(_mm256_blendv_pd(value, b, flat));
    // Loads one by one: faster here than gathers.
    const int* n = before + i;
    const __m128 z1 = _mm_setr_ps(zeros[n[0] - 1], zeros[n[1] - 1], zeros[n[2] - 1], zeros[n[3] - 1]);
    const __m128 z2 = _mm_setr_ps(zeros[n[0]], zeros[n[1]], zeros[n[2]], zeros[n[3]]);
    storeEvents(position, amplitude, _mm_loadu_si128(reinterpret_cast<const __m128i*>(n)), z1, z2, minima, out + i,
                keys + i);
  }
  for (; i < count; ++i) {
    const Candidate& c = candidates[i];
    out[i] = parabolaVertex(c.index, c.before, c.at, c.after);
    keys[i] = lobeKey(out[i], before[i], zeros, minima);
  }
}

__attribute__((target("avx2"))) void zeroPositionsWide(const Candidate* candidates, int count, float* out)
{
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m256d k, a, b, unused;
    loadWide(candidates + i, k, a, b, unused);
    _mm_storeu_ps(out + i, _mm256_cvtpd_ps(_mm256_add_pd(k, _mm256_div_pd(a, _mm256_sub_pd(a, b)))));
  }
  for (; i < count; ++i)
    out[i] = zeroPosition(candidates[i].index, candidates[i].before, candidates[i].at);
}


// For each of the 16 choices of four lanes, the byte shuffle that moves the
// chosen lanes to the front.
struct LaneCompress {
  alignas(16) unsigned char shuffle[16][16] = {};
  int count[16] = {};
  constexpr LaneCompress()
  {
    for (int m = 0; m < 16; ++m) {
      int to = 0;
      for (int lane = 0; lane < 4; ++lane)
        if ((m >> lane) & 1) {
          for (int byte = 0; byte < 4; ++byte)
            shuffle[m][4 * to + byte] = static_cast<unsigned char>(4 * lane + byte);
          ++to;
        }
      for (int byte = 4 * to; byte < 16; ++byte)
        shuffle[m][byte] = 0x80;
      count[m] = to;
    }
  }
};
constexpr LaneCompress laneCompress;

// splitCrossings four at a time: each group of four is written whole to both
// families (rising and falling have three slots to spare) and the pointers
// move on by the lanes that belong there.
__attribute__((target("avx2"))) void splitCrossingsWide(const float* zeros, const Candidate* candidates, int count,
                                                        TA*& rising, TA*& falling)
{
  int i = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    const __m128i positions = _mm_castps_si128(_mm_loadu_ps(zeros + i));
    const __m128 before = _mm_setr_ps(candidates[i].before, candidates[i + 1].before, candidates[i + 2].before,
                                      candidates[i + 3].before);
    const int up = _mm_movemask_ps(_mm_cmplt_ps(before, _mm_setzero_ps()));
    const auto write = [zero](TA* to, __m128i chosen) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi32(chosen, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2), _mm_unpackhi_epi32(chosen, zero));
    };
    write(rising, _mm_shuffle_epi8(positions,
                                   _mm_load_si128(reinterpret_cast<const __m128i*>(laneCompress.shuffle[up]))));
    write(falling, _mm_shuffle_epi8(positions,
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(laneCompress.shuffle[up ^ 15]))));
    rising += laneCompress.count[up];
    falling += 4 - laneCompress.count[up];
  }
  splitCrossings(zeros + i, candidates + i, count - i, rising, falling);
}
#endif

// Tests turn the processor's extensions off to see the plain forms give the
// same bits.
std::atomic<bool> useExtensions{true};

bool hasWideLanes()
{
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has && useExtensions.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

// Sets one bit per sample of the trace, read where whole blocks lie inside it
// and from its padded copy (64 * words + 4 samples) after: live
// (within the limits; NaN is not), negative, and the next sample higher
// (rising) or lower (falling); NaN on either side gives neither.
void sampleBits(const float* trace, const float* padded, int direct, int words, float top, float bottom,
                uint64_t* live, uint64_t* negative, uint64_t* rising, uint64_t* falling)
{
  for (int w = 0; w < words; ++w) {
    const float* p = (w < direct ? trace : padded) + 64 * w;
    uint64_t l = 0, n = 0, r = 0, f = 0;
#if defined(__SSE2__)
    const __m128 high = _mm_set1_ps(top), low = _mm_set1_ps(bottom), zero = _mm_setzero_ps();
    for (int j = 0; j < 64; j += 16) {
      __m128i lv[4], ng[4], up[4], dn[4];
      for (int q = 0; q < 4; ++q) {
        const __m128 x = _mm_loadu_ps(p + j + 4 * q), y = _mm_loadu_ps(p + j + 4 * q + 1);
        lv[q] = _mm_castps_si128(_mm_and_ps(_mm_cmple_ps(x, high), _mm_cmpge_ps(x, low)));
        ng[q] = _mm_castps_si128(_mm_cmplt_ps(x, zero));
        up[q] = _mm_castps_si128(_mm_cmpgt_ps(y, x));
        dn[q] = _mm_castps_si128(_mm_cmplt_ps(y, x));
      }
      const auto bits = [](const __m128i* m) {
        return uint64_t(unsigned(_mm_movemask_epi8(
            _mm_packs_epi16(_mm_packs_epi32(m[0], m[1]), _mm_packs_epi32(m[2], m[3])))));
      };
      l |= bits(lv) << j;
      n |= bits(ng) << j;
      r |= bits(up) << j;
      f |= bits(dn) << j;
    }
#else
    for (int j = 0; j < 64; ++j) {
      const float x = p[j], y = p[j + 1];
      l |= uint64_t((x <= top) & (x >= bottom)) << j;
      n |= uint64_t(x < 0.0f) << j;
      r |= uint64_t(y > x) << j;
      f |= uint64_t(y < x) << j;
    }
#endif
    live[w] = l;
    negative[w] = n;
    rising[w] = r;
    falling[w] = f;
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same bits eight samples at a time; the comparisons are the ordered
// ones of the four-lane form.
__attribute__((target("avx2"))) void sampleBitsWide(const float* trace, const float* padded, int direct, int words,
                                                    float top, float bottom, uint64_t* live, uint64_t* negative,
                                                    uint64_t* rising, uint64_t* falling)
{
  const __m256 high = _mm256_set1_ps(top), low = _mm256_set1_ps(bottom), zero = _mm256_setzero_ps();
  for (int w = 0; w < words; ++w) {
    const float* p = (w < direct ? trace : padded) + 64 * w;
    uint64_t l = 0, n = 0, r = 0, f = 0;
    for (int j = 0; j < 64; j += 8) {
      const __m256 x = _mm256_loadu_ps(p + j), y = _mm256_loadu_ps(p + j + 1);
      const __m256 inside = _mm256_and_ps(_mm256_cmp_ps(x, high, _CMP_LE_OQ), _mm256_cmp_ps(x, low, _CMP_GE_OQ));
      l |= uint64_t(unsigned(_mm256_movemask_ps(inside))) << j;
      n |= uint64_t(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(x, zero, _CMP_LT_OQ)))) << j;
      r |= uint64_t(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(y, x, _CMP_GT_OQ)))) << j;
      f |= uint64_t(unsigned(_mm256_movemask_ps(_mm256_cmp_ps(y, x, _CMP_LT_OQ)))) << j;
    }
    live[w] = l;
    negative[w] = n;
    rising[w] = r;
    falling[w] = f;
  }
}
#endif

// The strongest extremum of each stretch between zero crossings, when it lies
// on the stretch's side of zero (negative for minima, positive for maxima).
// Both lists are sorted, so one walk over each finds every stretch. Returns
// the end of what was written to out.
TA* lobeExtrema(const TA* first, const TA* last, const float* zeros, const float* zerosEnd, bool minima, TA* out)
{
  TA* const start = out;
  const float* lastStretch = nullptr;
  for (const TA* e = first; e != last; ++e) {
    if (minima ? e->second >= 0.0f : e->second <= 0.0f)
      continue;
    while (zeros != zerosEnd && *zeros <= e->first)
      ++zeros;
    if (out == start || zeros != lastStretch) {
      *out++ = *e;
      lastStretch = zeros;
    } else if (minima ? e->second < out[-1].second : e->second > out[-1].second) {
      out[-1] = *e;
    }
  }
  return out;
}

// condition ? a : b as a conditional move, for 32-bit words and pointers:
// the compiler turns the selections below into branches, which miss about
// one time in five there.
template <typename T>
inline T choose(bool condition, T a, T b)
{
#if defined(__x86_64__) && defined(__GNUC__)
  const uint32_t c = condition;
  asm("testl %2, %2\n\tcmovnz %1, %0" : "+r"(b) : "r"(a), "r"(c) : "cc");
  return b;
#else
  return condition ? a : b;
#endif
}

// The same choice without a search or a branch per extremum, from the lobe
// keys: they never decrease along the extrema that have a lobe, a new key
// starts a lobe and -2 is none. Among valid minima (negative floats) and among valid maxima
// (positive floats) the stronger one has the larger bit pattern. out has a
// spare slot after count.
struct LobeChoice {
  LobeChoice(const TA* events, const int* keys, int count, TA* out)
      : events(events), keys(keys), count(count), end(out), spare(out + count)
  {
  }
  void take(int i)
  {
    // The event as one 64-bit word, its amplitude in the high half; an
    // extremum with no lobe has strength 0 and a key below every other.
    uint64_t e;
    std::memcpy(&e, events + i, sizeof e);
    const int key = keys[i];
    const uint32_t strength = uint32_t(e >> 32) & ~uint32_t(key >> 31);
    const bool fresh = key > last;
    // A new lobe takes the event whatever its strength; within a lobe the
    // stronger one replaces the one kept. Short chains from one extremum to
    // the next: best and last each take one comparison and selection.
    const bool write = fresh | (strength > best);
    best = choose(write, strength, best);
    last = key > last ? key : last;
    end += int(fresh);
    // Writes that are not kept go to the spare slot after count.
    std::memcpy(static_cast<void*>(choose(write, end - 1, spare)), &e, sizeof e);
  }

  const TA* events;
  const int* keys;
  int count;
  // The end of the events kept; the spare slot.
  TA *end, *spare;
  int last = -1;
  uint32_t best = 0;
};

// Minima and maxima side by side: two independent chains.
void lobesByKey(LobeChoice& lows, LobeChoice& highs)
{
  const int both = std::min(lows.count, highs.count);
  for (int i = 0; i < both; ++i) {
    lows.take(i);
    highs.take(i);
  }
  for (int i = both; i < lows.count; ++i)
    lows.take(i);
  for (int i = both; i < highs.count; ++i)
    highs.take(i);
}

// Keeps the maxPerTrace strongest events of [first, last), in position order;
// returns the new end.
TA* keepStrongest(TA* first, TA* last, int maxPerTrace)
{
  if (maxPerTrace < 0 || last - first <= maxPerTrace)
    return last;
  std::stable_sort(first, last, [](const TA& a, const TA& b) { return std::fabs(a.second) > std::fabs(b.second); });
  last = first + maxPerTrace;
  std::sort(first, last);
  return last;
}

// std::lower_bound by position without a branch per step, for traces
// without a block index.
const TA* binaryNotBefore(const TA* first, const TA* last, float position)
{
  size_t n = size_t(last - first);
  if (n == 0)
    return first;
  while (n > 1) {
    const size_t half = n / 2;
    first = first[half - 1].first < position ? first + half : first;
    n -= half;
  }
  return first + (first->first < position ? 1 : 0);
}

float distance(const TA& e, float position)
{
  return std::fabs(e.first - position);
}

// Where the candidate walk writes, per kind of candidate.
struct CandidateOut {
  Candidate* records;
  int* crossingsBefore;
  int* flat;
  TA* flatEvent;
  int count = 0, flats = 0;
};

struct CandidateWalk {
  // The trace, its copy with dead padding after it, and the number of blocks
  // whose reads stay inside the trace.
  const float *trace, *padded;
  int direct;
  int samples, words;
  const uint64_t *live, *negative, *rising, *falling;
  // One bit per candidate sample, and per block the zero crossings before it.
  uint64_t *lows, *highs, *zeros;
  int* zerosBefore;
  float top, bottom;
  CandidateOut minima, maxima, zeroCrossings;
  // Which kinds of candidate are wanted; the others are left empty.
  bool takeLows, takeHighs, takeCrossings;
};

__attribute__((always_inline)) inline int bitsBelow(uint64_t bits, int bit)
{
  return __builtin_popcountll(bits & ((uint64_t(1) << bit) - 1));
}

// Marks the candidates 64 samples at a time from the bit masks. The extremum
// of a flat run (rare) is marked at the run's first sample, with its event.
__attribute__((always_inline)) inline void markCandidates(CandidateWalk& w)
{
  const float* s = w.trace;
  int lowCount = 0, highCount = 0, zeroCount = 0;
  uint64_t previousLive = 0, previousRising = 0, previousFalling = 0, previousFlat = 0;
  for (int b = 0; b < w.words; ++b) {
    const uint64_t live = w.live[b], negative = w.negative[b], rising = w.rising[b], falling = w.falling[b];
    // Bit k of ...Before is the mask's bit k - 1, of ...After its bit k + 1.
    const uint64_t liveBefore = (live << 1) | (previousLive >> 63);
    const uint64_t liveAfter = (live >> 1) | (w.live[b + 1] << 63);
    const uint64_t negativeAfter = (negative >> 1) | (w.negative[b + 1] << 63);
    const uint64_t risingBefore = (rising << 1) | (previousRising >> 63);
    const uint64_t fallingBefore = (falling << 1) | (previousFalling >> 63);
    const uint64_t liveThree = liveBefore & live & liveAfter;
    // Live and equal to the next live sample.
    const uint64_t flat = live & liveAfter & ~(rising | falling);
    const uint64_t flatBefore = (flat << 1) | (previousFlat >> 63);
    previousLive = live;
    previousRising = rising;
    previousFalling = falling;
    previousFlat = flat;
    const uint64_t zeros = live & liveAfter & (negative ^ negativeAfter);
    uint64_t lows = fallingBefore & rising & liveThree;
    uint64_t highs = risingBefore & falling & liveThree;
    // A flat run starts after a different live sample.
    for (uint64_t runs = flat & ~flatBefore & liveBefore; runs; runs &= runs - 1) {
      const int bit = __builtin_ctzll(runs);
      // A run that reaches the trace's end is no extremum.
      const int k = 64 * b + bit;
      const float left = s[k - 1], v = s[k];
      int m = k + 1;
      while (m + 1 < w.samples && s[m + 1] == v)
        ++m;
      if (m + 1 >= w.samples)
        continue;
      const float right = s[m + 1];
      if (!((right <= w.top) & (right >= w.bottom)))
        continue;
      const TA event{0.5f * float(k + m), v};
      CandidateOut& o = left > v && right > v ? w.minima : w.maxima;
      if (left > v && right > v) {
        o.flat[o.flats] = lowCount + bitsBelow(lows, bit);
        lows |= uint64_t(1) << bit;
      } else if (left < v && right < v) {
        o.flat[o.flats] = highCount + bitsBelow(highs, bit);
        highs |= uint64_t(1) << bit;
      } else {
        continue;
      }
      o.flatEvent[o.flats++] = event;
    }
    w.lows[b] = lows;
    w.highs[b] = highs;
    w.zeros[b] = zeros;
    w.zerosBefore[b] = zeroCount;
    lowCount += __builtin_popcountll(lows);
    highCount += __builtin_popcountll(highs);
    zeroCount += __builtin_popcountll(zeros);
  }
}

// Writes the candidates of one kind in sample order: one 16-byte copy of the
// samples from the one before (an extremum) or at (a zero crossing) it,
// from the padded copy near the trace's end.
template <bool extremum>
__attribute__((always_inline)) inline int takeCandidates(const CandidateWalk& w, const uint64_t* marks, CandidateOut& o)
{
  Candidate* record = o.records;
  int* crossingsBefore = o.crossingsBefore;
  for (int b = 0; b < w.words; ++b) {
    const float* const block = (b < w.direct ? w.trace : w.padded) + 64 * size_t(b) - (extremum ? 1 : 0);
    const int base = 64 * b;
    const uint64_t zeros = w.zeros[b];
    const int zeroBase = w.zerosBefore[b];
    for (uint64_t m = marks[b]; m; m &= m - 1) {
      const uint64_t bit = uint64_t(__builtin_ctzll(m));
#if defined(__SSE2__)
      _mm_storeu_ps(&record->before, _mm_loadu_ps(block + bit));
#else
      std::memcpy(&record->before, block + bit, 3 * sizeof(float));
#endif
      record->index = base + int(bit);
      ++record;
      if (extremum)
        *crossingsBefore++ = zeroBase + bitsBelow(zeros, int(bit));
    }
  }
  return int(record - o.records);
}

__attribute__((always_inline)) inline void walkCandidates(CandidateWalk& w)
{
  markCandidates(w);
  w.minima.count = w.takeLows ? takeCandidates<true>(w, w.lows, w.minima) : 0;
  w.maxima.count = w.takeHighs ? takeCandidates<true>(w, w.highs, w.maxima) : 0;
  w.zeroCrossings.count = w.takeCrossings ? takeCandidates<false>(w, w.zeros, w.zeroCrossings) : 0;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("popcnt,bmi,bmi2"))) void walkCandidatesPopcnt(CandidateWalk& w)
{
  walkCandidates(w);
}
#endif

void walkCandidatesPlain(CandidateWalk& w)
{
  walkCandidates(w);
}

// The bit counts are the same either way; the instructions are much faster.
void walkCandidatesBest(CandidateWalk& w)
{
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  }();
  if (has && useExtensions.load(std::memory_order_relaxed))
    return walkCandidatesPopcnt(w);
#endif
  walkCandidatesPlain(w);
}

} // namespace


void HuxSeisLookup::useProcessorExtensions(bool use)
{
  useExtensions.store(use, std::memory_order_relaxed);
}

void HuxSeisLookup::Candidates::resize(size_t n)
{
  records.resize(n);
  crossingsBefore.resize(n);
  keys.resize(n);
  flat.resize(n);
  flatEvent.resize(n);
}

void HuxSeisLookup::setAmpGrid(const std::vector<float>& amplitudes, int samples, int traces, int maxPerTrace,
                               double highest, double lowest, Families families)
{
  clear();
  if (samples < 0 || traces < 0 || amplitudes.size() < size_t(samples) * size_t(traces))
    throw std::invalid_argument("Amplitude grid is smaller than its samples times traces");
  m_samples = samples;
  m_traces = traces;
  m_built = families & AllFamilies;
  // A family not built keeps every trace empty.
  for (int f = 0; f < FamilyCount; ++f)
    m_offsets[f].assign(size_t(traces) + 1, 0);
  // Event numbers fit in 15 bits: a trace has fewer events of a family than
  // samples.
  m_indexed = samples <= NoEvent;
  m_blocks = (samples >> BlockShift) + 1;
  m_lastBlockStart = float((m_blocks - 1) << BlockShift);
  if (m_indexed)
    for (int f = 0; f < FamilyCount; ++f)
      if (m_built & familyBit(Family(f)))
        m_index[f].resize(size_t(traces) * size_t(m_blocks + 1));
  // Whole blocks of 64 bits with at least one dead sample after the trace;
  // one extra word of zeros lets each block read its next one.
  const size_t words = size_t(samples) / 64 + 1;
  m_padded.assign(words * 64 + 4, std::numeric_limits<float>::quiet_NaN());
  for (std::vector<uint64_t>* bits : {&m_live, &m_negative, &m_rising, &m_falling, &m_lowMarks, &m_highMarks, &m_zeroMarks})
    bits->assign(words + 1, 0);
  m_zerosBefore.resize(words + 1);
  // One trace never has more candidates of a kind than samples.
  m_minima.resize(size_t(samples) + 1);
  m_maxima.resize(size_t(samples) + 1);
  m_zeros.resize(size_t(samples) + 1);
  m_zeroPositions.resize(size_t(samples) + 3);
  // NaN fails both comparisons: dead. Float bounds give the same answers as
  // the double ones.
  const float top = floatAtMost(highest), bottom = -floatAtMost(-lowest);
  for (int t = 0; t < traces; ++t)
    addTrace(t, amplitudes.data() + size_t(t) * size_t(samples), maxPerTrace, top, bottom);
}

// Compares neighbours 64 samples at a time into bit masks and takes the
// candidates from their set bits; the refinement then runs over the
// candidate arrays, and the lobes come from each extremum's stretch. Every
// array keeps its capacity from trace to trace. Only what the families
// built need is done: a lobe family needs its extrema and the zero
// crossings, which are then written where a family not built keeps its
// scratch (its offsets stay 0).
void HuxSeisLookup::addTrace(int trace, const float* samples, int maxPerTrace, float top, float bottom)
{
  const Families built = m_built;
  const bool lobeMinima = built & familyBit(LobeMinima), lobeMaxima = built & familyBit(LobeMaxima);
  const bool wantMinima = lobeMinima || (built & familyBit(Minima));
  const bool wantMaxima = lobeMaxima || (built & familyBit(Maxima));
  const bool wantSplit = built & (familyBit(RisingZeros) | familyBit(FallingZeros));
  const bool wantZeros = wantSplit || lobeMinima || lobeMaxima;
  const int n = m_samples;
  const int words = int(m_live.size()) - 1;
  // Blocks up to direct read at most 67 samples on from their first; the
  // rest, and the sample before, come from the padded copy.
  const int direct = n >= 67 ? (n - 67) / 64 + 1 : 0;
  const int copied = std::max(64 * direct - 1, 0);
  float* const padded = m_padded.data();
  if (n > copied)
    std::memcpy(padded + copied, samples + copied, size_t(n - copied) * sizeof(float));
#if defined(__x86_64__) && defined(__GNUC__)
  const bool wide = hasWideLanes();
  const auto bits = wide ? sampleBitsWide : sampleBits;
#else
  const auto bits = sampleBits;
#endif
  bits(samples, padded, direct, words, top, bottom, m_live.data(), m_negative.data(), m_rising.data(),
             m_falling.data());

  const auto out = [](Candidates& c) {
    CandidateOut o;
    o.records = c.records.data();
    o.crossingsBefore = c.crossingsBefore.data();
    o.flat = c.flat.data();
    o.flatEvent = c.flatEvent.data();
    return o;
  };
  CandidateWalk walk{samples,
                     padded,
                     direct,
                     n,
                     words,
                     m_live.data(),
                     m_negative.data(),
                     m_rising.data(),
                     m_falling.data(),
                     m_lowMarks.data(),
                     m_highMarks.data(),
                     m_zeroMarks.data(),
                     m_zerosBefore.data(),
                     top,
                     bottom,
                     out(m_minima),
                     out(m_maxima),
                     out(m_zeros),
                     wantMinima,
                     wantMaxima,
                     wantZeros};
  walkCandidatesBest(walk);
  const int minCount = walk.minima.count, maxCount = walk.maxima.count, zeroCount = walk.zeroCrossings.count;

#if defined(__x86_64__) && defined(__GNUC__)
  const auto refine = wide ? refineExtremaWide : refineExtrema;
  const auto placeZeros = wide ? zeroPositionsWide : zeroPositions;
  const auto split = wide ? splitCrossingsWide : splitCrossings;
#else
  const auto refine = refineExtrema;
  const auto placeZeros = zeroPositions;
  const auto split = splitCrossings;
#endif
  // Without zero crossings the lobe keys are not used, but the crossings
  // before each extremum still index this array, which then holds stale
  // positions.
  float* zeros = m_zeroPositions.data() + 1;
  TA* rising = room(RisingZeros, trace, zeroCount);
  TA* falling = room(FallingZeros, trace, zeroCount);
  TA* const risingStart = rising;
  TA* const fallingStart = falling;
  if (wantZeros) {
    placeZeros(m_zeros.records.data(), zeroCount, zeros);
    zeros[-1] = -std::numeric_limits<float>::infinity();
    zeros[zeroCount] = zeros[zeroCount + 1] = std::numeric_limits<float>::infinity();
    if (wantSplit)
      split(zeros, m_zeros.records.data(), zeroCount, rising, falling);
  }

  TA* const minima = room(Minima, trace, minCount);
  TA* const maxima = room(Maxima, trace, maxCount);
  const auto extrema = [&](Candidates& c, const CandidateOut& o, bool lows, TA* events) {
    refine(c.records.data(), c.crossingsBefore.data(), zeros, o.count, lows, events, c.keys.data());
    for (int i = 0; i < o.flats; ++i) {
      const int at = c.flat[size_t(i)];
      events[at] = c.flatEvent[size_t(i)];
      c.keys[size_t(at)] = lobeKey(events[at], c.crossingsBefore[size_t(at)], zeros, lows);
    }
  };
  if (wantMinima)
    extrema(m_minima, walk.minima, true, minima);
  if (wantMaxima)
    extrema(m_maxima, walk.maxima, false, maxima);

  // Infinite live samples can give NaN positions, which only the walk over
  // sorted lists places as it always has; so do traces too long for float
  // positions to keep half a sample apart.
  const bool byKey = std::isfinite(top) && std::isfinite(bottom) && n < (1 << 22);
  TA* const lobeMinimaStart = room(LobeMinima, trace, minCount);
  TA* const lobeMaximaStart = room(LobeMaxima, trace, maxCount);
  TA* lobeMinimaEnd = lobeMinimaStart;
  TA* lobeMaximaEnd = lobeMaximaStart;
  if (byKey) {
    LobeChoice lows{minima, m_minima.keys.data(), lobeMinima ? minCount : 0, lobeMinimaStart};
    LobeChoice highs{maxima, m_maxima.keys.data(), lobeMaxima ? maxCount : 0, lobeMaximaStart};
    lobesByKey(lows, highs);
    lobeMinimaEnd = lows.end;
    lobeMaximaEnd = highs.end;
  } else {
    if (lobeMinima)
      lobeMinimaEnd = lobeExtrema(minima, minima + minCount, zeros, zeros + zeroCount, true, lobeMinimaStart);
    if (lobeMaxima)
      lobeMaximaEnd = lobeExtrema(maxima, maxima + maxCount, zeros, zeros + zeroCount, false, lobeMaximaStart);
  }
  TA* starts[FamilyCount] = {minima, maxima, lobeMinimaStart, lobeMaximaStart, risingStart, fallingStart};
  TA* ends[FamilyCount] = {minima + minCount, maxima + maxCount, lobeMinimaEnd, lobeMaximaEnd, rising, falling};
  for (int f = 0; f < FamilyCount; ++f) {
    if (!(built & familyBit(Family(f))))
      continue;
    ends[f] = keepStrongest(starts[f], ends[f], maxPerTrace);
    m_offsets[f][size_t(trace) + 1] = m_offsets[f][size_t(trace)] + int(ends[f] - starts[f]);
    if (m_indexed)
      indexTrace(Family(f), trace);
  }
}

// Entry j > 0 becomes the first event in block j or after: each event that
// starts a block writes its number there (the others write to the spare
// last entry, so that no store waits on a comparison), then blocks without
// events take the entry of the block after them.
void HuxSeisLookup::indexTrace(Family family, int trace)
{
  uint16_t* const index = m_index[family].data() + size_t(trace) * size_t(m_blocks + 1);
  const TA* const first = begin(family, trace);
  const int count = int(end(family, trace) - first);
  const int blocks = m_blocks;
  const float lastStart = m_lastBlockStart;
  std::fill(index, index + blocks, uint16_t(NoEvent));
  // Out of order (or NaN) anywhere: one flag for the trace.
  bool disorder = false;
  float previousPosition = -std::numeric_limits<float>::infinity();
  int previousBlock = -1;
  int i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps(), last = _mm_set1_ps(lastStart);
  const __m128i spare = _mm_set1_epi32(blocks);
  __m128 unordered = _mm_setzero_ps();
  __m128 previous = _mm_set1_ps(previousPosition);
  __m128i previousBlocks = _mm_set1_epi32(previousBlock);
  // [x3, y0, y1, y2]: each lane's predecessor.
  const auto shifted = [](__m128 x, __m128 y) {
    const __m128 t = _mm_shuffle_ps(x, y, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(t, y, _MM_SHUFFLE(2, 1, 2, 0));
  };
  for (; i + 4 <= count; i += 4) {
    const __m128 positions = _mm_shuffle_ps(_mm_loadu_ps(&first[i].first), _mm_loadu_ps(&first[i + 2].first),
                                            _MM_SHUFFLE(2, 0, 2, 0));
    unordered = _mm_or_ps(unordered, _mm_cmpnle_ps(shifted(previous, positions), positions));
    // Clamped as blockOf does: NaN and negatives to 0.
    const __m128i block =
        _mm_srai_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(positions, zero), last)), BlockShift);
    const __m128i before =
        _mm_castps_si128(shifted(_mm_castsi128_ps(previousBlocks), _mm_castsi128_ps(block)));
    const __m128i same = _mm_cmpeq_epi32(block, before);
    alignas(16) int to[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_and_si128(same, spare), _mm_andnot_si128(same, block)));
    for (int k = 0; k < 4; ++k)
      index[to[k]] = uint16_t(i + k);
    previous = positions;
    previousBlocks = block;
  }
  disorder = _mm_movemask_ps(unordered) != 0;
  previousPosition = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(3, 3, 3, 3)));
  previousBlock = _mm_cvtsi128_si32(_mm_shuffle_epi32(previousBlocks, _MM_SHUFFLE(3, 3, 3, 3)));
#endif
  for (; i < count; ++i) {
    const float position = first[i].first;
    disorder |= !(previousPosition <= position);
    const int block = blockOf(position);
    index[block != previousBlock ? block : blocks] = uint16_t(i);
    previousPosition = position;
    previousBlock = block;
  }
  uint16_t next = uint16_t(count);
  index[blocks] = next;
  int j = blocks - 1;
#if defined(__SSE2__)
  // Eight entries at a time, from the last: the smallest of each entry and
  // those after it (signed lanes: every entry is at most NoEvent).
  const __m128i none1 = _mm_setr_epi16(0, 0, 0, 0, 0, 0, 0, NoEvent);
  const __m128i none2 = _mm_setr_epi16(0, 0, 0, 0, 0, 0, NoEvent, NoEvent);
  const __m128i none4 = _mm_setr_epi16(0, 0, 0, 0, NoEvent, NoEvent, NoEvent, NoEvent);
  for (; j >= 8; j -= 8) {
    __m128i* const at = reinterpret_cast<__m128i*>(index + j - 7);
    __m128i v = _mm_loadu_si128(at);
    v = _mm_min_epi16(v, _mm_or_si128(_mm_srli_si128(v, 2), none1));
    v = _mm_min_epi16(v, _mm_or_si128(_mm_srli_si128(v, 4), none2));
    v = _mm_min_epi16(v, _mm_or_si128(_mm_srli_si128(v, 8), none4));
    v = _mm_min_epi16(v, _mm_set1_epi16(short(next)));
    _mm_storeu_si128(at, v);
    next = uint16_t(_mm_cvtsi128_si32(v));
  }
#endif
  for (; j > 0; --j) {
    next = std::min(index[j], next);
    index[j] = next;
  }
  index[0] = uint16_t(disorder);
}

// Room for `count` more events of a family after the trace's first one,
// plus four for the writes that are not kept and the searches' reads past a
// trace.
HuxSeisLookup::TimeAmplitude* HuxSeisLookup::room(Family family, int trace, int count)
{
  std::vector<TimeAmplitude>& events = m_events[family];
  const size_t used = size_t(m_offsets[family][size_t(trace)]);
  const size_t needed = used + size_t(count) + 4;
  if (events.size() < needed)
    events.resize(std::max(needed, events.size() * 2));
  return events.data() + used;
}

void HuxSeisLookup::clear()
{
  m_samples = m_traces = 0;
  // The event arrays keep their storage for the next grid.
  for (int f = 0; f < FamilyCount; ++f)
    m_offsets[f].clear();
}

HuxSeisLookup::TimeAmplitude HuxSeisLookup::point(Family family, int trace, int n) const
{
  if (n < 0 || n >= count(family, trace))
    return invalid();
  return begin(family, trace)[n];
}

// Inside near and twoNear: the walk calls them once a step.
__attribute__((always_inline)) inline const HuxSeisLookup::TimeAmplitude*
HuxSeisLookup::firstNotBefore(Family family, int trace, float position) const
{
  const TimeAmplitude* it = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const uint16_t* index = blockIndex(family, trace);
  if (!index || index[0] != 0)
    return binaryNotBefore(it, last, position);
  const int block = blockOf(position);
  it += index[block];
  // The walk's next search is on a neighbouring trace near the same
  // position: its events are fetched meanwhile.
  const size_t entries = size_t(m_blocks + 1);
  if (trace + 1 < m_traces)
    __builtin_prefetch(last + index[entries + size_t(block)]);
  if (trace > 0)
    __builtin_prefetch(begin(family, trace - 1) + index[ptrdiff_t(block) - ptrdiff_t(entries)]);
  // Four events at a time, counted without a branch per event (the walk's
  // positions fall anywhere in a block): reads up to three past the trace
  // (the family's array has room for them), which the count leaves out.
  for (;;) {
    const ptrdiff_t left = last - it;
    const int before = int((left > 0) & (it[0].first < position)) + int((left > 1) & (it[1].first < position)) +
                       int((left > 2) & (it[2].first < position)) + int((left > 3) & (it[3].first < position));
    it += before;
    if (before < 4)
      return it;
  }
}

const HuxSeisLookup::TimeAmplitude* HuxSeisLookup::firstAfter(Family family, int trace, float position) const
{
  const TimeAmplitude* it = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const uint16_t* index = blockIndex(family, trace);
  if (!index || index[0] != 0)
    return std::upper_bound(it, last, position, [](float p, const TimeAmplitude& e) { return p < e.first; });
  it += index[blockOf(position)];
  for (;;) {
    const ptrdiff_t left = last - it;
    const int notAfter = int((left > 0) & !(position < it[0].first)) + int((left > 1) & !(position < it[1].first)) +
                         int((left > 2) & !(position < it[2].first)) + int((left > 3) & !(position < it[3].first));
    it += notAfter;
    if (notAfter < 4)
      return it;
  }
}

HuxSeisLookup::TimeAmplitude HuxSeisLookup::near(Family family, int trace, float position) const
{
  if (count(family, trace) == 0 || std::isnan(position))
    return invalid();
  const TimeAmplitude* first = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* it = firstNotBefore(family, trace, position);
  if (it == last)
    return *(it - 1);
  if (it == first)
    return *it;
  // On a tie the earlier one wins.
  return distance(*(it - 1), position) <= distance(*it, position) ? *(it - 1) : *it;
}

std::pair<HuxSeisLookup::TimeAmplitude, HuxSeisLookup::TimeAmplitude>
HuxSeisLookup::twoNear(Family family, int trace, float position) const
{
  std::pair<TimeAmplitude, TimeAmplitude> result{invalid(), invalid()};
  if (count(family, trace) == 0 || std::isnan(position))
    return result;
  const TimeAmplitude* first = begin(family, trace);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* it = firstNotBefore(family, trace, position);
  // The two nearest lie among the two on either side of the position; on a
  // tie the earlier one wins.
  const TimeAmplitude* candidates[4] = {it - 2 >= first ? it - 2 : nullptr, it - 1 >= first ? it - 1 : nullptr,
                                        it < last ? it : nullptr, it + 1 < last ? it + 1 : nullptr};
  const TimeAmplitude* best = nullptr;
  const TimeAmplitude* second = nullptr;
  for (const TimeAmplitude* c : candidates) {
    if (!c)
      continue;
    if (!best || distance(*c, position) < distance(*best, position)) {
      second = best;
      best = c;
    } else if (!second || distance(*c, position) < distance(*second, position)) {
      second = c;
    }
  }
  result.first = *best;
  if (second)
    result.second = *second;
  return result;
}

std::vector<HuxSeisLookup::TimeAmplitude> HuxSeisLookup::between(Family family, int trace, float from,
                                                                 float to) const
{
  const auto r = range(family, trace, from, to);
  return std::vector<TimeAmplitude>(r.first, r.second);
}

std::pair<const HuxSeisLookup::TimeAmplitude*, const HuxSeisLookup::TimeAmplitude*>
HuxSeisLookup::range(Family family, int trace, float from, float to) const
{
  if (count(family, trace) == 0)
    return {nullptr, nullptr};
  if (from > to)
    std::swap(from, to);
  const TimeAmplitude* last = end(family, trace);
  const TimeAmplitude* first = firstAfter(family, trace, from);
  const TimeAmplitude* stop = first;
  while (stop < last && stop->first < to)
    ++stop;
  return {first, stop};
}

} // namespace Kalvor
