/*
 * Composes line art over a background into one editable picture, then paints it by brush strokes
 * or by filling an area. createTexture renders the two sprites, reads the result back and hands it
 * to takePicture, which fills the texture and both pixel grids. Touch-down records the seed colour
 * and moves stamp the brush, while a fill runs when Touch_Action is called and starts at the last
 * recorded touch point. Painting decisions read currentPixels, so a change has to reach both that
 * grid and the texture, and shows after apply() uploads it.
 */
#include "levels/repair/FloodFill.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "kit/SceneInput.h"
#include "kit/helpers.h"
#include "levels/repair/MutableTexture.h"
#include "state/globals.h"

using eng::Color4B;
using eng::Vec2;

namespace {

constexpr const char* kBackground = "phase3_back_ground_picbg01 (2).png";
constexpr const char* kBrushPicture = "White_square1.png";

// The paint colours of the palette tags 3 to 10 (the tints on the sticks only mark them).
constexpr Color4B kPaletteColour[8] = {
    {204, 30, 204, 255}, {240, 255, 51, 255}, {153, 255, 51, 255}, {54, 255, 51, 255},
    {51, 51, 255, 255},  {153, 51, 255, 255}, {178, 102, 255, 255}, {102, 255, 178, 255}};

// Rounding up would give a partial last step its own slot; here (1030 + 4) / 5 = 206 columns and
// (770 + 4) / 5 = 154 rows, enough for any offset of the start pixel.
constexpr int kLatticeColumns = (FloodFill::kMaxWidth + FloodFill::kLattice - 1) / FloodFill::kLattice;
constexpr int kLatticeRows = (FloodFill::kMaxHeight + FloodFill::kLattice - 1) / FloodFill::kLattice;

bool sameRgb(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool nearBlack(Color4B c) { return c.r <= 9 && c.g <= 9 && c.b <= 9; }

}  // namespace

FloodFill* FloodFill::create() { return eng::makeObject<FloodFill>(); }

FloodFill::~FloodFill() {
  if (pictureTexture) pictureTexture->release();
}

bool FloodFill::init() {
  if (!eng::Layer::init()) return false;
  touchListener = eng::SingleTouchListener::create();
  touchListener->onBegan = [this](eng::Touch& t) { return onTouchesBegan(t); };
  touchListener->onMoved = [this](eng::Touch& t) { onTouchesMoved(t); };
  touchListener->onEnded = [this](eng::Touch& t) { onTouchesEnded(t); };
  cancelIsRelease(touchListener, [this](eng::Touch& t) { onTouchesEnded(t); });
  eng::EventDispatcher::get().add(touchListener, this);

  auto& cache = eng::TextureCache::get();
  cache.removeUnused();
  cache.removeAll();

  paintSoundOn = 0;
  borderOffset = 4;
  color = {250, 37, 146, 255};
  currentPixels.assign(size_t(kMaxWidth) * kMaxHeight, Color4B{});
  originalPixels.assign(size_t(kMaxWidth) * kMaxHeight, Color4B{});
  work.reserve(size_t(kLatticeColumns) * kLatticeRows);
  marks.assign(size_t(kLatticeColumns) * kLatticeRows, 0);

  brush = eng::Sprite::create(kBrushPicture);
  brush->setAnchorPoint({0, 0});
  brush->setOpacity(0);
  brush->setVisible(false);
  addChild(brush, -1);
  return true;
}

// --- the picture -----------------------------------------------------------------------------------

void FloodFill::removePicture() {
  for (eng::Node* n : {static_cast<eng::Node*>(pictureSprite), static_cast<eng::Node*>(background),
                       static_cast<eng::Node*>(composer)})
    if (n) n->removeFromParent();
  pictureSprite = nullptr;
  background = lineArt = nullptr;
  composer = nullptr;
  if (pictureTexture) pictureTexture->release();
  pictureTexture = nullptr;
  pictureLoaded = false;
  // With a zero size, insidePicture and CheckBorder refuse all points, so no later touch or fill
  // can reach stale grid contents.
  pictureSize = {0, 0};
}

void FloodFill::createTexture(const char* file) {
  removePicture();
  eng::Retained<eng::Sprite> back(eng::Sprite::create(kBackground));
  eng::Size size = back->contentSize();
  if (size.width > kMaxWidth || size.height > kMaxHeight) {
    eng::log("FloodFill", eng::LogPriority::Warn, "%s is %g x %g, larger than %d x %d: not painted",
             kBackground, size.width, size.height, kMaxWidth, kMaxHeight);
    return;
  }
  pictureLoaded = true;
  background = back.get();
  background->setScale(1, 1);
  background->setPosition(0, 0);
  background->setAnchorPoint({0, 0});
  // Flipped so that row 0 of the readback is the picture's bottom row, which lets a layer point
  // index the grids and texture with no y conversion.
  background->setFlippedY(true);
  addChild(background);
  lineArt = eng::Sprite::create(file);
  lineArt->setPosition(size.width / 2, size.height / 2);
  lineArt->setFlippedY(true);
  background->addChild(lineArt);
  pictureSize = size;

  // The line art is laid over the background twice: with it, then on its own at the same place.
  int w = int(size.width), h = int(size.height);
  composer = eng::RenderTarget::create(w, h);
  composer->setPosition(background->position().x + size.width / 2,
                        background->position().y + size.height / 2);
  addChild(composer);
  composer->begin();
  composer->visit(background);
  composer->visit(lineArt);
  composer->end();
  composer->renderNow();
  // Read top row first, the flipped picture gives its bottom row first.
  eng::Retained<eng::Image> pixels(composer->readImage());
  // The picture sprite covers what composed it: only the picture is left to draw.
  background->removeFromParent();
  composer->removeFromParent();
  background = lineArt = nullptr;
  composer = nullptr;
  if (pixels) takePicture(*pixels);
}

void FloodFill::takePicture(const eng::Image& bottomRowFirst) {
  int w = std::min(bottomRowFirst.width(), kMaxWidth);
  int h = std::min(bottomRowFirst.height(), kMaxHeight);
  if (w <= 0 || h <= 0) return;
  pictureLoaded = true;
  pictureSize = {float(w), float(h)};
  auto data = std::make_unique<Color4B[]>(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) data[size_t(y) * w + x] = bottomRowFirst.pixel(x, y);
  if (pictureTexture) pictureTexture->release();
  pictureTexture = MutableTexture::create(std::move(data), w, h, {float(w), float(h)});
  if (!pictureTexture) {
    pictureLoaded = false;
    pictureSize = {0, 0};
    return;
  }
  // create() returns an autoreleased object; this retain keeps it for the layer, and the release
  // in the destructor, removePicture or the next takePicture balances it.
  pictureTexture->retain();
  pictureTexture->apply();
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      Color4B p = pictureTexture->pixelAt(Vec2(float(x), float(y)));
      currentPixels[index(x, y)] = p;
      originalPixels[index(x, y)] = p;
    }
  if (pictureSprite) pictureSprite->removeFromParent();
  pictureSprite = eng::Sprite::createWithTexture(pictureTexture);
  pictureSprite->setScale(sx(), sy());
  pictureSprite->setAnchorPoint({0, 0});
  addChild(pictureSprite);
  writeTexture();
  pictureTexture->apply();
  pictureSprite->setFlippedY(true);
}

// --- colours -------------------------------------------------------------------------------------------

void FloodFill::choise_color() {
  int value;
  if (rand_texture_work) {
    eng::TextureCache::get().removeUnused();
    value = rand_color_choise;
  } else if (flood_fil) {
    value = flood_fill_color_choise;
  } else {
    return;
  }
  // Tag 3 picks entry 0 and tag 10 entry 7; any other value leaves the colour as it was. When both
  // modes are on, the brush mode's choice wins.
  if (value >= 3 && value <= 10) color = kPaletteColour[value - 3];
}

// --- the brush -------------------------------------------------------------------------------------------

bool FloodFill::CheckBorder(int x, int y) const {
  // The comparisons are strict: with an offset of 4 and a width of 1030, x runs from 5 to 1025.
  // paintBlock relies on this margin.
  return borderOffset < x && borderOffset < y && x < int(pictureSize.width) - borderOffset &&
         y < int(pictureSize.height) - borderOffset;
}

bool FloodFill::onTouchesBegan(eng::Touch& t) {
  touchPoint = toNodeSpace(t.location);
  if (!paint_work_problem_solve) return true;
  // The seed is taken at touch-down but the fill starts at the last touch point, so a finger that
  // slides onto another colour before lifting fills nothing. Outside the picture pixelAt gives all
  // zeros, which CheckColor never accepts.
  if (pictureLoaded && pictureTexture) seedColor = pictureTexture->pixelAt(touchPoint);
  if (rand_texture_work) {
    brush->setVisible(true);
    strokeFrom = strokeTo = touchPoint;
  } else {
    brush->setVisible(false);
  }
  return true;
}

// One stamp with its lower-left corner at p: every pixel under it but the near-black line pixels.
void FloodFill::stamp(Vec2 p) {
  float bw = brush->contentSize().width * brush->scaleX();
  float bh = brush->contentSize().height * brush->scaleY();
  // The start is truncated but the end is not: p.x = 10.5 with a width of 4 covers columns 10 to
  // 14. CheckBorder comes first in the test below because it keeps index() inside the grid.
  for (int x = int(p.x); x < p.x + bw; ++x)
    for (int y = int(p.y); y < p.y + bh; ++y) {
      if (!CheckBorder(x, y) || nearBlack(currentPixels[index(x, y)])) continue;
      currentPixels[index(x, y)] = color;
      pictureTexture->setPixelAt(Vec2(float(x), float(y)), color);
    }
}

// Stamps at unit steps from the segment's start up to, not including, the finger; moves of a
// unit or less add up until they pass it.
void FloodFill::onTouchesMoved(eng::Touch& t) {
  touchPoint = toNodeSpace(t.location);
  if (!rand_texture_work) {
    brush->setVisible(false);
    return;
  }
  if (!strokeStarted) {
    strokeFrom = strokeTo = touchPoint;
    strokeStarted = true;
  }
  strokeTo = touchPoint;
  float d = std::hypot(strokeTo.x - strokeFrom.x, strokeTo.y - strokeFrom.y);
  if (d > 1) {
    // For d = 3.7 this stamps at 0, 1 and 2 units from the start; strokeFrom then jumps to the
    // finger, where the next move begins.
    int n = int(d);
    for (int i = 0; i < n; ++i) {
      Vec2 p = strokeFrom + (strokeTo - strokeFrom) * (float(i) / d);
      brush->setPosition(p);
      // The area is tested against the finger, not the step, and decides only the sound and the
      // brush's visibility; stamping goes on outside it, limited by CheckBorder.
      bool inArea = touchPoint.x >= 201 * sx() && touchPoint.x <= 813 * sx() &&
                    touchPoint.y >= 322 * sy() && touchPoint.y <= 720 * sy();
      if (inArea) {
        if (paintSoundOn == 0) {
          paintSoundOn = 1;
          paintSoundId = eng::Audio::get().play("color paint.mp3");
          scheduleOnce(&FloodFill::sound_manage_work, 0.5f);
        }
      } else {
        brush->setVisible(false);
      }
      if (pictureTexture) stamp(p);
    }
    strokeFrom = strokeTo;
  }
  if (pictureTexture) pictureTexture->apply();
}

// Clearing the flag lets the next stroke step inside the area start the sound again.
void FloodFill::sound_manage_work(float) {
  paintSoundOn = 0;
  eng::Audio::get().stop(paintSoundId);
}

void FloodFill::onTouchesEnded(eng::Touch& t) {
  touchPoint = toNodeSpace(t.location);
  if (rand_texture_work) brush->setVisible(false);
  if (rand_color) {
    // Each channel falls in 50 to 250: 1000 % 201 is 196, giving 246. None can be 0, so CheckColor
    // accepts the colour as a seed and the area can be filled again.
    uint32_t r = eng::random32(), g = eng::random32(), b = eng::random32();
    color = {uint8_t(50 + r % 201), uint8_t(50 + g % 201), uint8_t(50 + b % 201), 255};
  }
}

// --- the fill ----------------------------------------------------------------------------------------------

bool FloodFill::insidePicture(int x, int y) const {
  return x >= 0 && y >= 0 && x < int(pictureSize.width) && y < int(pictureSize.height);
}

bool FloodFill::CheckColor(int x, int y) const {
  Color4B p = currentPixels[index(x, y)];
  return sameRgb(p, seedColor) && p.r != 0 && p.g != 0 && p.b != 0;
}

// Has no bounds check of its own: the caller's CheckBorder test keeps x0 at 1 or more and the far
// edge on the last pixel at most, as 1025 + 4 = 1029 for a width of 1030.
void FloodFill::paintBlock(int x0, int y0) {
  for (int x = x0; x < x0 + kLattice; ++x)
    for (int y = y0; y < y0 + kLattice; ++y)
      if (CheckColor(x, y)) currentPixels[index(x, y)] = color;
}

void FloodFill::Touch_Action() {
  fillDone = false;
  eng::Audio::get().play("color fill tap.mp3");
  int x = int(touchPoint.x), y = int(touchPoint.y);
  if (!insidePicture(x, y)) return;
  if (sameRgb(currentPixels[index(x, y)], color)) return;
  floodFill41(x, y);
  if (!fillDone) return;
  // The fill changes only the grid, so the lines go back in before the grid is copied to the
  // texture, and the upload comes last.
  restoreLines();
  writeTexture();
  pictureTexture->apply();
}

// A painted pixel never matches the seed again, and each lattice point's own pixel lies only in
// its own blocks, so the order of visits does not change the picture: the work list is a stack
// taken up, right, down, left, as the recursive fill would go.
void FloodFill::floodFill41(int x0, int y0) {
  if (!insidePicture(x0, y0)) return;
  // A mark equal to fillNumber means visited in this fill, so old marks expire without clearing.
  // When the counter wraps to 0, the value of a fresh mark, they are cleared once and counting
  // restarts at 1.
  if (++fillNumber == 0) {
    std::fill(marks.begin(), marks.end(), 0);
    fillNumber = 1;
  }
  // The start pixel fixes the lattice offset: from x0 = 137, baseX is 2 and the slot is (137 - 2)
  // / 5 = 27. Neighbours keep the same remainder, so two points never share a slot.
  int baseX = x0 % kLattice, baseY = y0 % kLattice;
  auto mark = [&](int x, int y) -> bool {   // false when already taken up
    uint32_t& m = marks[size_t((x - baseX) / kLattice) * kLatticeRows + size_t((y - baseY) / kLattice)];
    if (m == fillNumber) return false;
    m = fillNumber;
    return true;
  };
  work.clear();
  mark(x0, y0);
  work.push_back({x0, y0});
  while (!work.empty()) {
    LatticePoint p = work.back();
    work.pop_back();
    if (!CheckBorder(p.x, p.y) || !CheckColor(p.x, p.y)) continue;
    fillDone = true;
    paintBlock(p.x, p.y);                              // upper right
    paintBlock(p.x, p.y - kLattice + 1);               // lower right
    paintBlock(p.x - kLattice + 1, p.y - kLattice + 1);  // lower left
    const LatticePoint next[4] = {{p.x - kLattice, p.y}, {p.x, p.y - kLattice},
                                  {p.x + kLattice, p.y}, {p.x, p.y + kLattice}};
    // insidePicture must be tested before mark, as a negative coordinate would give a wrong slot
    // or one outside marks. Marking on push puts a point on the list at most once, which keeps it
    // within the reserved size.
    for (const LatticePoint& n : next)   // pushed left first, so up is taken first
      if (insidePicture(n.x, n.y) && mark(n.x, n.y)) work.push_back(n);
  }
}

// Works from the original grid, so it also brings back dark pixels the brush has covered: stamp
// spares only pixels with all channels up to 9, so a (30, 30, 30) pixel can be painted over and
// returns here.
void FloodFill::restoreLines() {
  int w = int(pictureSize.width), h = int(pictureSize.height);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (originalPixels[index(x, y)].r <= 49) currentPixels[index(x, y)] = originalPixels[index(x, y)];
}

void FloodFill::writeTexture() {
  if (!pictureTexture) return;
  int w = int(pictureSize.width), h = int(pictureSize.height);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      pictureTexture->setPixelAt(Vec2(float(x), float(y)), currentPixels[index(x, y)]);
}
