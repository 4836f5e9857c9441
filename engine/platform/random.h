#pragma once
// Random sources, each seedable and scriptable for tests (a script is a list of values handed
// out in order before the generator takes over again).
//   random32()      uniform 32-bit, the game's arc4random()
//   crand()         0..2147483647, never seeded by the game, so it repeats run to run (rand())
//   randomInt(a, b) the engine's own integer in [a, b]
//   shuffleSource() one process-wide MT19937, default seed 5489, made on first use; shuffles
//                   draw j in 0..m by rejection: reject v ≥ ⌊2^32/(m+1)⌋·(m+1), return v mod (m+1)
// Particle emitters have a source of their own.
#include <cstdint>
#include <random>
#include <vector>

namespace eng {

uint32_t random32();
int crand();
int randomInt(int a, int b);
std::mt19937& shuffleSource();
uint32_t shuffleDraw(uint32_t m);      // uniform in 0..m, by the rejection rule above
template <class T>
void shuffleRange(std::vector<T>& v) {  // positions 1..n: for k = 1..n−1 swap k and k + j
  for (size_t k = 1; k < v.size(); ++k) {
    uint32_t j = shuffleDraw(uint32_t(v.size() - k));
    if (j != 0) std::swap(v[k - 1], v[k - 1 + j]);
  }
}

struct RandomControl {
  static void seedAll(uint32_t seed);
  static void scriptRandom32(std::vector<uint32_t> values);
  static void scriptCrand(std::vector<int> values);
  static void scriptRandomInt(std::vector<int> values);
  static void reset();                 // a new process: default seeds, no scripts
};

}  // namespace eng
