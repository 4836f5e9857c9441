/*
 * Provides four independent Mersenne Twister generators, so drawing from one does not shift the
 * sequence of another. The three behind random32, crand and randomInt first hand out any scripted
 * values and share a mutex with the control functions; the shuffle generator has no script.
 * Bounded draws use rejection to stay uniform. RandomControl reseeds, scripts or resets these same
 * generators.
 */
#include "engine/platform/random.h"

#include <deque>
#include <mutex>

namespace eng {
namespace {

// Every source is its own generator with a queue of scripted values in front of it.
template <class Value>
struct Source {
  std::mt19937 gen;
  std::deque<Value> script;
  uint32_t defaultSeed;
  explicit Source(uint32_t seed) : gen(seed), defaultSeed(seed) {}
  bool next(Value& out) {
    if (script.empty()) return false;
    out = script.front();
    script.pop_front();
    return true;
  }
  void reset() {
    gen.seed(defaultSeed);
    script.clear();
  }
};

// Fixed default seeds, so two runs of the same script see the same numbers on every machine.
constexpr uint32_t kRandom32Seed = 0x51A7u;
constexpr uint32_t kCrandSeed = 1;
constexpr uint32_t kRandomIntSeed = 0xC0FFEEu;
constexpr uint32_t kShuffleSeed = 5489;

std::mutex& mtx() {
  static std::mutex m;
  return m;
}
Source<uint32_t>& r32() {
  static Source<uint32_t> s(kRandom32Seed);
  return s;
}
Source<int>& rc() {
  static Source<int> s(kCrandSeed);
  return s;
}
Source<int>& ri() {
  static Source<int> s(kRandomIntSeed);
  return s;
}
std::mt19937& shuffleGen() {
  static std::mt19937 g(kShuffleSeed);
  return g;
}

}  // namespace

uint32_t random32() {
  std::lock_guard<std::mutex> lock(mtx());
  uint32_t v;
  if (r32().next(v)) return v;
  return uint32_t(r32().gen());
}

int crand() {
  std::lock_guard<std::mutex> lock(mtx());
  int v;
  if (rc().next(v)) return v;
  return int(rc().gen() >> 1);   // 0..2^31−1, like RAND_MAX on glibc
}

int randomInt(int a, int b) {
  std::lock_guard<std::mutex> lock(mtx());
  int v;
  // A scripted value is returned as it is, without being checked against a and b.
  if (ri().next(v)) return v;
  if (a > b) std::swap(a, b);
  // Widened to 64 bits because b - a can overflow int; the full int range gives a span of 2^32.
  uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;   // 1 .. 2^32
  // True only for the full int range, where every 32-bit draw maps to one result: a draw of 0
  // gives a.
  if (span > 0xFFFFFFFFull) return int(int64_t(a) + int64_t(ri().gen()));
  // The largest multiple of span within 2^32. For 1..6 the span is 6 and the limit 4294967292, so
  // the top four draws are repeated; keeping them would favour the results 1 to 4. A draw of 10
  // gives 1 + 10 % 6 = 5.
  uint64_t limit = (0x100000000ull / span) * span;
  uint64_t r;
  do r = ri().gen();
  while (r >= limit);
  return int(int64_t(a) + int64_t(r % span));
}

// This is the generator shuffleDraw uses, so numbers taken from it directly change later shuffles.
std::mt19937& shuffleSource() { return shuffleGen(); }

uint32_t shuffleDraw(uint32_t m) {
  uint64_t n = uint64_t(m) + 1;
  if (n > 0xFFFFFFFFull) return uint32_t(shuffleGen()());
  uint64_t limit = (0x100000000ull / n) * n;
  uint64_t v;
  do v = shuffleGen()();
  while (v >= limit);
  return uint32_t(v % n);
}

void RandomControl::seedAll(uint32_t seed) {
  std::lock_guard<std::mutex> lock(mtx());
  // Only the generators restart here. Queued script values stay and are still handed out first,
  // and the default seeds that reset returns to are unchanged.
  r32().gen.seed(seed);
  rc().gen.seed(seed);
  ri().gen.seed(seed);
  shuffleGen().seed(seed);
}

void RandomControl::scriptRandom32(std::vector<uint32_t> values) {
  std::lock_guard<std::mutex> lock(mtx());
  // Appends, so values queued by earlier calls come out before these.
  r32().script.insert(r32().script.end(), values.begin(), values.end());
}

void RandomControl::scriptCrand(std::vector<int> values) {
  std::lock_guard<std::mutex> lock(mtx());
  rc().script.insert(rc().script.end(), values.begin(), values.end());
}

void RandomControl::scriptRandomInt(std::vector<int> values) {
  std::lock_guard<std::mutex> lock(mtx());
  ri().script.insert(ri().script.end(), values.begin(), values.end());
}

void RandomControl::reset() {
  std::lock_guard<std::mutex> lock(mtx());
  r32().reset();
  rc().reset();
  ri().reset();
  shuffleGen().seed(kShuffleSeed);
}

}  // namespace eng
