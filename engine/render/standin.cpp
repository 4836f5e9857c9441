// Stand-in pictures: kinds, the kind a name suggests, captions, and the painter that puts a
// kind's look (standin_looks.cpp) and its caption on a catalogue row's canvas.
#include "engine/render/standin.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/render/standin_looks.h"

namespace eng {

namespace {
std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace standin {

uint32_t nameHash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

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
      if ((std::isdigit(c) != 0) != (std::isdigit(prev) != 0) ||  // letters|digits
          (std::isupper(c) && std::islower(prev)) ||              // camel|Case
          (std::isupper(c) && std::isupper(prev) && next))        // ABBRWord
        flush();
    }
    word += char(std::tolower(c));
  }
  flush();
  return words;
}

bool hasWord(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool isDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace standin

using standin::hasWord;
using standin::isDigits;
using standin::nameWords;

namespace {

struct KindWord {
  StandInKind kind;
  const char* word;
};

constexpr KindWord kKindWords[] = {
    {StandInKind::Object, "object"},       {StandInKind::Background, "background"},
    {StandInKind::Furniture, "furniture"}, {StandInKind::Vessel, "vessel"},
    {StandInKind::Tool, "tool"},           {StandInKind::Hand, "hand"},
    {StandInKind::Fish, "fish"},           {StandInKind::Button, "button"},
    {StandInKind::Card, "card"},           {StandInKind::Banner, "banner"},
    {StandInKind::Panel, "panel"},         {StandInKind::Decoration, "decoration"},
    {StandInKind::Shadow, "shadow"},       {StandInKind::Dirt, "dirt"},
    {StandInKind::Foam, "foam"},           {StandInKind::Water, "water"},
    {StandInKind::Glass, "glass"},         {StandInKind::Drop, "drop"},
    {StandInKind::Ring, "ring"},           {StandInKind::Food, "food"},
    {StandInKind::Plain, "plain"},
};

}  // namespace

const char* standInKindWord(StandInKind kind) {
  for (const KindWord& k : kKindWords)
    if (k.kind == kind) return k.word;
  return "object";
}

namespace {

// The words that tell a kind.
struct KindClue {
  StandInKind kind;
  std::vector<std::string> words;
  int minWidth = 0, minHeight = 0;  // "MS_Bg_Item1" is a thing on the background, not one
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
      {StandInKind::Background, {"bg", "ipad", "pad", "bgipad", "background", "floor"}, 600, 400},
      {StandInKind::Button,
       {"button", "btn", "setting", "play", "next", "previous", "prev", "back", "home", "share",
        "sound", "music", "vocal", "voice", "done", "ok", "close", "menu"}},
      {StandInKind::Banner, {"title", "logo", "banner"}},
      {StandInKind::Panel, {"panel", "penal", "board"}},
      {StandInKind::Glass, {"glass", "fishbowl", "mirror", "pane"}},
      {StandInKind::Water, {"water", "liquid", "wave", "waves"}},
      {StandInKind::Drop, {"drop", "drops"}},
      {StandInKind::Vessel,
       {"plate", "palte", "plat", "dish", "bowl", "bowel", "jug", "pan", "spoon", "cup", "mug",
        "pot", "kettle", "vessel", "tray"}},
      {StandInKind::Tool,
       {"sponge", "spange",  "brush", "towel",  "mop",   "wiper",  "broom", "shower",
        "bottle", "shampoo", "spray", "spary",  "pipe",  "hose",   "can",   "bucket",
        "vacuum", "iron",    "net",   "hammer", "cloth", "duster", "tool"}},
      {StandInKind::Furniture,
       {"table",   "tub",      "basin", "toilet", "toilate", "window",   "shelf", "stove",
        "washer",  "sink",     "bed",   "sofa",   "chair",   "cupboard", "rack",  "cabinet",
        "counter", "wardrobe", "lamp",  "tv",     "door",    "wooden",   "desk"}},
      {StandInKind::Decoration, {"item", "object", "toy", "gift", "decoration", "plant", "bgitem"}},
  };
  return clues;
}

}  // namespace

bool standInKindFromWord(const std::string& word, StandInKind& out) {
  for (const KindWord& k : kKindWords)
    if (word == k.word) {
      out = k.kind;
      return true;
    }
  for (const KindClue& clue : kindClues())
    if (std::find(clue.words.begin(), clue.words.end(), word) != clue.words.end()) {
      out = clue.kind;
      return true;
    }
  return false;
}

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
    if (const KindClue* clue = clueFor(w); clue && clue->kind == StandInKind::Plain)
      return clue->kind;
  for (auto w = words.rbegin(); w != words.rend(); ++w)
    if (const KindClue* clue = clueFor(*w)) return clue->kind;
  // A picture the size of the screen is the room it shows ("Splash.png").
  if (row.width >= 1000 && row.height >= 700) return StandInKind::Background;
  return StandInKind::Object;
}

// --- captions ---------------------------------------------------------------------------------

namespace {

// SNUG_FULL_NAMES=1 switches it on for a run that has no command line (a test).
bool fullNames = [] {
  const char* v = std::getenv("SNUG_FULL_NAMES");
  return v && *v && std::string(v) != "0";
}();

bool looksLikePrefix(const std::string& token) {
  if (token == "img") return true;
  for (size_t i = 0; i < token.size(); ++i) {
    unsigned char c = token[i];
    if (std::isdigit(c) || (i > 0 && std::isupper(c))) return true;
  }
  return false;
}

// "KitchenV_ipad-bg" → "KitchenV", "BVObj1i-pad" → "BVObj1": what is left of a room's name once
// the device and background words are gone.
std::string withoutDeviceWords(std::string token) {
  for (const char* w : {"i-pad", "Bgipad", "bgipad", "ipad", "Ipad", "-bg", "_bg"}) {
    size_t at;
    while ((at = token.find(w)) != std::string::npos) token.erase(at, std::string(w).size());
  }
  return token;
}

std::vector<std::string> stemTokens(const std::string& name) {
  std::string stem = baseName(name);
  if (size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  std::vector<std::string> tokens;
  size_t p = 0;
  while (p <= stem.size()) {
    size_t us = stem.find('_', p);
    std::string t = stem.substr(p, us == std::string::npos ? std::string::npos : us - p);
    if (!t.empty()) tokens.push_back(t);
    if (us == std::string::npos) break;
    p = us + 1;
  }
  return tokens;
}

std::string joined(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& t : tokens) {
    if (t.empty()) continue;
    if (!out.empty()) out += ' ';
    out += t;
  }
  for (char& c : out)
    if (c == '-') c = ' ';
  return out;
}

}  // namespace

void setFullStandInNames(bool on) { fullNames = on; }
bool fullStandInNames() { return fullNames; }

std::string standInCaption(const std::string& name, StandInKind kind) {
  std::vector<std::string> tokens = stemTokens(name);
  if (kind == StandInKind::Background) {
    std::vector<std::string> kept;
    for (const std::string& t : tokens) {
      std::string left = withoutDeviceWords(t);
      if (left != "bg" && left != "Bg") kept.push_back(left);
    }
    return joined(kept);
  }
  size_t first = 0;
  while (first + 1 < tokens.size() && looksLikePrefix(tokens[first])) ++first;
  if (first > 0 && isDigits(tokens[first])) --first;  // "BVObj2_5" says "BVObj2 5", not "5"
  return joined({tokens.begin() + long(first), tokens.end()});
}

// --- the painter ------------------------------------------------------------------------------

namespace {

using namespace standin;

// One short caption in the top-left corner (a room's at its bottom left, clear of the buttons),
// on a light tag, where it fits at a readable size.
void paintCaption(Canvas& c, const Look& l) {
  switch (l.kind) {
    case StandInKind::Object:
    case StandInKind::Background:
    case StandInKind::Furniture:
    case StandInKind::Vessel:
    case StandInKind::Tool:
    case StandInKind::Hand:
    case StandInKind::Banner:
    case StandInKind::Panel:
      break;
    default:  // symbols, numbers and see-through layers say enough; scenery and fish stay clean
      return;
  }
  if (l.W < 100 || l.H < 50) return;
  std::string text = standInCaption(l.name, l.kind);
  if (text.empty()) return;
  const float pad = 3,
              inset = l.kind == StandInKind::Background ? 8 : std::max(4.0f, l.small() * 0.06f);
  float size = l.H >= 80 ? 12 : 10;
  int tw = Canvas::textWidth(text, size, false);
  while (tw + 2 * (pad + inset) > l.W && size > 9) tw = Canvas::textWidth(text, --size, false);
  while (tw + 2 * (pad + inset) > l.W && text.size() > 4) {
    text.resize(text.size() - 2);
    text += ".";
    tw = Canvas::textWidth(text, size, false);
  }
  if (tw + 2 * (pad + inset) > l.W) return;
  float x = inset, y = l.kind == StandInKind::Background ? l.H - inset - size - 2 * pad : inset;
  if (l.captionAt.x >= 0 && l.captionAt.x + tw + 2 * pad <= l.W) {
    x = l.captionAt.x;
    y = std::min(l.captionAt.y, l.H - size - 2 * pad);
  }
  c.fill(roundBox(x, y, x + tw + 2 * pad, y + size + 2 * pad, 4), withAlpha(kWhite, 0.72f));
  c.text(text, x + pad, y + pad - size * 0.1f, size, false, kInk);
}

// The whole file name across the middle, for debugging (setFullStandInNames).
void paintFullName(Canvas& c, const Look& l) {
  if (l.W < 24 || l.H < 12) return;
  std::string text = baseName(l.name);
  float size = std::min(14.0f, l.H - 4);
  int tw = Canvas::textWidth(text, size, false);
  if (tw > l.W - 6 && size > 8) {
    size = std::max(8.0f, size * (l.W - 6) / tw);
    tw = Canvas::textWidth(text, size, false);
  }
  float x = tw + 6 <= l.W ? (l.W - tw) / 2 : 3;
  c.fill(roundBox(x - 2, l.H / 2 - size * 0.7f, x + tw + 2, l.H / 2 + size * 0.7f, 3),
         withAlpha(kWhite, 0.6f));
  c.text(text, x, l.H / 2 - size * 0.62f, size, false, kInk);
}

// The part of the box the clear regions leave, where they cut whole bands off its edges (a hand
// painted only as a palm band is a whole hand in that band). Top-first pixel rows.
struct Area {
  int x0, y0, x1, y1;
};

Area paintedArea(const StandInRow& row) {
  Area a{0, 0, row.width, row.height};
  for (bool changed = true; changed;) {
    changed = false;
    for (const Rect& r : row.clear) {
      int x0 = int(r.origin.x), x1 = int(r.origin.x + r.size.width);
      int y0 = row.height - int(r.origin.y + r.size.height), y1 = row.height - int(r.origin.y);
      Area next = a;
      if (x0 <= a.x0 && x1 >= a.x1) {
        if (y0 <= a.y0 && y1 > a.y0) next.y0 = y1;
        if (y1 >= a.y1 && y0 < a.y1) next.y1 = y0;
      }
      if (y0 <= a.y0 && y1 >= a.y1) {
        if (x0 <= a.x0 && x1 > a.x0) next.x0 = x1;
        if (x1 >= a.x1 && x0 < a.x1) next.x1 = x0;
      }
      if (next.x1 - next.x0 >= 1 && next.y1 - next.y0 >= 1 &&
          (next.x0 != a.x0 || next.y0 != a.y0 || next.x1 != a.x1 || next.y1 != a.y1)) {
        a = next;
        changed = true;
      }
    }
  }
  return a;
}

}  // namespace

// The look of the kind, then its caption (or its whole name), both in the part the clear regions
// leave; then the clear regions.
std::vector<uint8_t> paintStandIn(const std::string& name, const StandInRow& row) {
  auto paintWhole = [](standin::Canvas& c, const standin::Look& l) {
    standin::paintLook(c, l);
    if (fullNames)
      paintFullName(c, l);
    else
      paintCaption(c, l);
  };
  standin::Canvas c(row.width, row.height);
  const Area area = paintedArea(row);
  if (area.x0 == 0 && area.y0 == 0 && area.x1 == row.width && area.y1 == row.height) {
    paintWhole(c, standin::Look(name, row));
  } else {
    StandInRow part = row;
    part.width = area.x1 - area.x0;
    part.height = area.y1 - area.y0;
    standin::Canvas inner(part.width, part.height);
    paintWhole(inner, standin::Look(name, part));
    c.draw(inner, area.x0, area.y0);
  }
  for (const Rect& r : row.clear)  // y up from the picture's bottom; rows are top first
    c.clearRect(int(r.origin.x), row.height - int(r.origin.y + r.size.height),
                int(r.origin.x + r.size.width), row.height - int(r.origin.y));
  return c.straight();
}

}  // namespace eng
