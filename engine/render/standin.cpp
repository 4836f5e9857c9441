// Stand-in pictures: kinds, the guess from a name, and the painter.
#include "engine/render/standin.h"

#include <algorithm>
#include <cctype>

#include "engine/render/font.h"

namespace eng {

namespace {

struct KindWord {
  StandInKind kind;
  const char* word;
};

constexpr KindWord kKindWords[] = {
    {StandInKind::Object, "object"},         {StandInKind::Background, "background"},
    {StandInKind::Furniture, "furniture"},   {StandInKind::Vessel, "vessel"},
    {StandInKind::Tool, "tool"},             {StandInKind::Hand, "hand"},
    {StandInKind::Fish, "fish"},             {StandInKind::Button, "button"},
    {StandInKind::Card, "card"},             {StandInKind::Banner, "banner"},
    {StandInKind::Panel, "panel"},           {StandInKind::Decoration, "decoration"},
    {StandInKind::Shadow, "shadow"},         {StandInKind::Dirt, "dirt"},
    {StandInKind::Foam, "foam"},             {StandInKind::Water, "water"},
    {StandInKind::Glass, "glass"},           {StandInKind::Drop, "drop"},
    {StandInKind::Ring, "ring"},             {StandInKind::Food, "food"},
    {StandInKind::Plain, "plain"},
};

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

uint32_t nameHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

bool standInKindFromWord(const std::string& word, StandInKind& out) {
  for (const KindWord& k : kKindWords)
    if (word == k.word) {
      out = k.kind;
      return true;
    }
  return false;
}

const char* standInKindWord(StandInKind kind) {
  for (const KindWord& k : kKindWords)
    if (k.kind == kind) return k.word;
  return "object";
}

namespace {

// The words of a file name, lower case: "BVObj1_spange-&-fome.png" is bv obj 1 spange fome.
std::vector<std::string> nameWords(const std::string& name) {
  std::string stem = baseName(name);
  if (size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < stem.size(); ++i) {
    unsigned char c = stem[i];
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    if (!word.empty()) {
      unsigned char prev = stem[i - 1];
      bool next = i + 1 < stem.size() && std::islower((unsigned char)stem[i + 1]);
      if ((std::isdigit(c) != 0) != (std::isdigit(prev) != 0) ||              // letters|digits
          (std::isupper(c) && std::islower(prev)) ||                          // camel|Case
          (std::isupper(c) && std::isupper(prev) && next))                    // ABBRWord
        flush();
    }
    word += char(std::tolower(c));
  }
  flush();
  return words;
}

// The words that tell a kind.
struct KindClue {
  StandInKind kind;
  std::vector<std::string> words;
  int minWidth = 0, minHeight = 0;   // "MS_Bg_Item1" is a thing on the background, not one
};

const std::vector<KindClue>& kindClues() {
  static const std::vector<KindClue> clues = {
      {StandInKind::Plain, {"dummy", "hidden", "texture", "stamp"}},
      {StandInKind::Shadow, {"shadow"}},
      {StandInKind::Dirt, {"dirt", "dust", "dest", "stain", "stains", "mud", "smear", "grime"}},
      {StandInKind::Foam, {"foam", "fome", "bubble", "bubbles"}},
      {StandInKind::Food, {"food", "seed", "seeds", "pellet"}},
      {StandInKind::Hand, {"hand", "hands", "palm"}},
      {StandInKind::Ring, {"indication", "ring", "mark", "target"}},
      {StandInKind::Fish, {"fish", "fishes"}},
      {StandInKind::Background, {"bg", "ipad", "pad", "bgipad", "background"}, 600, 400},
      {StandInKind::Button, {"button", "btn", "setting", "play", "next", "previous", "prev", "back",
                             "home", "share", "sound", "music", "vocal", "voice", "done", "ok",
                             "close", "menu"}},
      {StandInKind::Banner, {"title", "logo", "banner"}},
      {StandInKind::Panel, {"panel", "penal", "board"}},
      {StandInKind::Glass, {"glass", "fishbowl", "mirror", "pane"}},
      {StandInKind::Water, {"water", "liquid", "wave", "waves"}},
      {StandInKind::Drop, {"drop", "drops"}},
      {StandInKind::Vessel, {"plate", "palte", "plat", "dish", "bowl", "bowel", "jug", "pan", "spoon",
                             "cup", "mug", "pot", "kettle", "vessel", "tray"}},
      {StandInKind::Tool, {"sponge", "spange", "brush", "towel", "mop", "wiper", "broom", "shower",
                           "bottle", "shampoo", "spray", "spary", "pipe", "hose", "can", "bucket",
                           "vacuum", "iron", "net", "hammer", "cloth", "duster", "tool"}},
      {StandInKind::Furniture, {"table", "tub", "basin", "toilet", "toilate", "window", "shelf",
                                "stove", "washer", "sink", "bed", "sofa", "chair", "cupboard", "rack",
                                "cabinet", "counter", "wardrobe", "lamp", "tv", "door", "wooden",
                                "desk"}},
      {StandInKind::Decoration, {"item", "object", "toy", "gift", "decoration", "plant", "bgitem"}},
  };
  return clues;
}

bool hasWord(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool isDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

StandInKind standInKindOf(const std::string& name, const StandInRow& row) {
  if (row.hasKind) return row.kind;
  const std::vector<std::string> words = nameWords(name);
  // "LS_Level1" is a level icon; "Setting_Level" the Level button.
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "level" && isDigits(words[i + 1]) && !hasWord(words, "setting"))
      return StandInKind::Card;
  auto clueFor = [&](const std::string& word) -> const KindClue* {
    for (const KindClue& clue : kindClues())
      if (row.width >= clue.minWidth && row.height >= clue.minHeight &&
          std::find(clue.words.begin(), clue.words.end(), word) != clue.words.end())
        return &clue;
    return nullptr;
  };
  // A stamp or a hit box says so anywhere in its name ("DummyForShowerP4"); otherwise the last
  // word that tells a kind wins, as the thing named comes last ("Fish_Food_can" is a can,
  // "DishWashV_brush" a brush).
  for (const std::string& w : words)
    if (const KindClue* clue = clueFor(w); clue && clue->kind == StandInKind::Plain) return clue->kind;
  for (auto w = words.rbegin(); w != words.rend(); ++w)
    if (const KindClue* clue = clueFor(*w)) return clue->kind;
  // A picture the size of the screen is the room it shows ("Splash.png").
  if (row.width >= 1000 && row.height >= 700) return StandInKind::Background;
  return StandInKind::Object;
}

// A flat colour from the name (or the catalogue's), a 2 px darker border and the file name, so a
// screenshot shows what is where.
std::vector<uint8_t> paintStandIn(const std::string& name, const StandInRow& s) {
  int w = std::max(s.width, 1), h = std::max(s.height, 1);
  Color4B fill = s.colour;
  if (!s.hasColour) {
    uint32_t k = nameHash(name);
    fill = {uint8_t(80 + (k & 0x7F)), uint8_t(80 + ((k >> 8) & 0x7F)), uint8_t(80 + ((k >> 16) & 0x7F)), 255};
  }
  Color4B edge{uint8_t(fill.r * 3 / 5), uint8_t(fill.g * 3 / 5), uint8_t(fill.b * 3 / 5), fill.a};
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      Color4B c = border ? edge : fill;
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
    }
  if (w >= 24 && h >= 12) {
    static const std::string fontPath = font::resolve("", false);
    float size = std::min(14.0f, float(h - 4));
    font::Bitmap text = font::layout(baseName(name), fontPath, size, true);
    if (text.w > w - 6 && size > 8) {   // shrink long names to fit, down to a readable size
      size = std::max(8.0f, size * float(w - 6) / float(text.w));
      text = font::layout(baseName(name), fontPath, size, true);
    }
    int ox = text.w + 6 <= w ? (w - text.w) / 2 : 3;
    int oy = (h - text.h) / 2;
    for (int y = 0; y < text.h; ++y)
      for (int x = 0; x < text.w; ++x) {
        int px_x = ox + x, px_y = oy + y;
        if (px_x < 2 || px_y < 2 || px_x >= w - 2 || px_y >= h - 2) continue;
        unsigned a = text.alpha[size_t(y) * text.w + x];
        uint8_t* p = &px[(size_t(px_y) * w + px_x) * 4];
        for (int c = 0; c < 3; ++c) p[c] = uint8_t((p[c] * (255 - a) + 20 * a) / 255);
      }
  }
  for (const Rect& r : s.clear) {
    int x0 = std::max(0, int(r.origin.x)), x1 = std::min(w, int(r.origin.x + r.size.width));
    int y0 = std::max(0, int(r.origin.y)), y1 = std::min(h, int(r.origin.y + r.size.height));
    for (int y = y0; y < y1; ++y)   // y up from the picture's bottom; rows are top first
      for (int x = x0; x < x1; ++x) std::fill_n(&px[(size_t(h - 1 - y) * w + x) * 4], 4, 0);
  }
  return px;
}

}  // namespace eng
