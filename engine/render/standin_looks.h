#pragma once
// Inside the render module: what each kind of stand-in looks like (standin_looks.cpp), and the
// name words and look the painter (standin.cpp) and the looks share.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/standin.h"
#include "engine/render/standin_canvas.h"

namespace eng::standin {

inline constexpr Paint kWhite{1, 1, 1, 1};
inline constexpr Paint kInk{0.13f, 0.13f, 0.16f, 1};

// The words of a file name, lower case: "BVObj1_spange-&-fome.png" is bv obj 1 spange fome.
std::vector<std::string> nameWords(const std::string& name);
uint32_t nameHash(const std::string& s);
bool hasWord(const std::vector<std::string>& words, const std::string& w);
bool isDigits(const std::string& s);

// One picture being painted: its box, its colour and the words of its name (seeds of its random
// stains and bubbles too, so a picture is the same every time).
struct Look {
  std::string name;
  std::vector<std::string> words;
  StandInKind kind;
  float W, H;
  Paint colour;
  mutable Vec2 captionAt{-1, -1};  // where the painter leaves room for the caption

  Look(const std::string& n, const StandInRow& row)
      : name(n),
        words(nameWords(n)),
        kind(standInKindOf(n, row)),
        W(float(row.width)),
        H(float(row.height)),
        colour(paintOf(row.colour)) {
    // "kind:sponge" draws a sponge whatever the name says: its word counts as the name's last.
    StandInKind named;
    if (!row.look.empty() && standInKindWord(kind) != row.look &&
        standInKindFromWord(row.look, named))
      words.push_back(row.look);
    if (!row.hasColour) {   // a colour of its own from the name
      uint32_t h = nameHash(n);
      colour = paintOf({uint8_t(80 + (h & 0x7F)), uint8_t(80 + ((h >> 8) & 0x7F)),
                        uint8_t(80 + ((h >> 16) & 0x7F)), 255});
    }
  }
  bool has(const char* w) const { return hasWord(words, w); }
  template <class... Ws>
  bool hasAny(Ws... ws) const {
    return (has(ws) || ...);
  }
  float small() const { return std::min(W, H); }
  float margin() const { return std::max(1.5f, small() * 0.03f); }
  float edge() const { return std::clamp(small() * 0.035f, 1.5f, 4.0f); }
  bool tall() const { return H > W * 1.25f; }
  bool wide() const { return W > H * 1.25f; }
};

// The kind's shape, filling the canvas (captions are the painter's).
void paintLook(Canvas& c, const Look& l);

}  // namespace eng::standin
