// Random sources: each seedable and scriptable on its own, the shuffle source a plain MT19937.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/platform/random.h"
#include "engine/testing/driver.h"

using eng::RandomControl;

namespace {
// Collects draws in order, so two runs can be compared as whole sequences.
std::vector<uint32_t> draws32(int n) {
  std::vector<uint32_t> v;
  for (int i = 0; i < n; ++i) v.push_back(eng::random32());
  return v;
}
}  // namespace

TEST(Random, ScriptedValuesComeFirstThenTheGenerator) {
  RandomControl::reset();
  auto plain = draws32(3);
  RandomControl::reset();
  RandomControl::scriptRandom32({7, 0xFFFFFFFFu});
  RandomControl::scriptCrand({5});
  RandomControl::scriptRandomInt({99});   // handed out as given, even outside [a, b]
  EXPECT_EQ(eng::random32(), 7u);
  EXPECT_EQ(eng::random32(), 0xFFFFFFFFu);
  // Had the two scripted values used up generator output, this sequence would start at the third
  // value of plain.
  EXPECT_EQ(draws32(3), plain);   // the generator was not touched by the script
  EXPECT_EQ(eng::crand(), 5);
  EXPECT_EQ(eng::randomInt(1, 6), 99);
  // The one scripted value is spent, so this comes from the generator, which, like rand(), gives
  // no negative number.
  EXPECT_GE(eng::crand(), 0);
}

TEST(Random, SeedsRepeatAndEachSourceIsSeparate) {
  RandomControl::seedAll(42);
  auto a = draws32(5);
  RandomControl::seedAll(42);
  (void)eng::crand();
  (void)eng::randomInt(1, 4);
  EXPECT_EQ(draws32(5), a);   // drawing elsewhere does not shift arc4random
  RandomControl::seedAll(43);
  EXPECT_NE(draws32(5), a);
}

TEST(Random, RandomIntStaysInItsRange) {
  RandomControl::seedAll(7);
  // Seven slots let the drawn number be its own index; slot 0 stays unused.
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 2000; ++i) {
    int n = eng::randomInt(1, 6);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 6);
    ++seen[size_t(n)];
  }
  // An even spread gives about 333 of 2000 draws to each number, so 200 is a loose floor, and the
  // fixed seed makes the outcome repeatable.
  for (int n = 1; n <= 6; ++n) EXPECT_GT(seen[size_t(n)], 200);
  EXPECT_EQ(eng::randomInt(3, 3), 3);
  // This range holds 4294967296 values, one more than 32 bits can count. Every int is a valid
  // answer, so the call just has to return.
  int wide = eng::randomInt(-2147483647 - 1, 2147483647);   // the whole int range
  (void)wide;
}

TEST(Random, ShuffleDrawsByRejectionFromTheDefaultSeed) {
  RandomControl::reset();
  std::mt19937 ref(5489);
  EXPECT_EQ(ref(), 3499211612u);   // the generator's well-known first output
  ref.seed(5489);
  // ref runs on from one bound to the next, so shuffleDraw must consume exactly as many raw
  // outputs, rejected ones included. The last bound rejects almost half of them.
  for (uint32_t m : {0u, 1u, 2u, 5u, 10u, 0x80000000u}) {
    uint64_t n = uint64_t(m) + 1;
    // The largest multiple of n within 2^32, which keeps the remainder unbiased. For m = 2, n is 3
    // and the limit 4294967295, so one raw value is redrawn.
    uint64_t limit = (uint64_t(1) << 32) / n * n;
    uint64_t v;
    do v = ref();
    while (v >= limit);
    EXPECT_EQ(eng::shuffleDraw(m), uint32_t(v % n)) << "m = " << m;
  }
}

TEST(Random, ShuffleRangeSwapsEachPlaceWithALaterOne) {
  RandomControl::reset();
  std::vector<int> v(8);
  std::iota(v.begin(), v.end(), 0);
  std::vector<int> expect = v;
  std::mt19937 ref(5489);
  for (size_t k = 1; k < expect.size(); ++k) {
    // n counts the places from k - 1 to the end: with 8 elements it is 8 at k = 1 and 2 at k = 7.
    uint64_t n = expect.size() - k + 1, limit = (uint64_t(1) << 32) / n * n, r;
    do r = ref();
    while (r >= limit);
    // A remainder of 0 leaves the element where it is, but its draw has still been spent.
    if (r % n) std::swap(expect[k - 1], expect[k - 1 + r % n]);
  }
  eng::shuffleRange(v);
  EXPECT_EQ(v, expect);
  // Sorting the result back shows that no element was lost or doubled.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
