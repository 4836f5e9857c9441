#pragma once
// The colouring book's picture: a line-art picture composed into a MutableTexture, with two
// pixel grids beside it (the picture as painted and as built), an invisible square brush that
// paints along the finger in brush mode, and the lattice fill the book asks for.
//
// The book adds the layer at z 15 and moves it to (170, 301) when a picture is chosen; a layer
// point is a picture pixel (grid y counted from the bottom, as the layer's y). The layer listens
// to touches itself through a one-by-one listener that never swallows, so it is served before the
// book's all-at-once handlers: its touch end (a new magic-stick colour) comes before the book's
// request for a fill with that colour. It reads the paint modes the book sets in state/globals.h.
//
// The fill spreads over lattice points 5 pixels apart from the touch-end pixel (a point is open
// when its pixel has exactly the seed's red, green and blue, none of them 0, and it lies inside
// the 4-pixel margin), paints the upper-right, lower-right and lower-left 5 × 5 blocks of every
// open point joined to the start, restores the dark lines (red <= 49) of the unpainted picture
// everywhere, and uploads once. Its work list and marks are sized once for the largest picture,
// so a fill allocates nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/types.h"
#include "engine/scene/node.h"

namespace eng {
class Image;
class RenderTarget;
class SingleTouchListener;
class Sprite;
struct Touch;
}  // namespace eng
class MutableTexture;

class FloodFill : public eng::Layer {
 public:
  static constexpr int kMaxWidth = 1030, kMaxHeight = 770;
  static constexpr int kLattice = 5;

  static FloodFill* create();
  bool init() override;
  ~FloodFill() override;

  // Builds the picture from the line-art file over the book's background. A background larger
  // than the grids is refused (logged): no picture, touches change nothing.
  void createTexture(const char* file);
  // The picture from pixels read back from the composer, its bottom row first; the grids and the
  // texture are filled from it and the picture sprite shows it upright.
  void takePicture(const eng::Image& bottomRowFirst);
  void choise_color();     // the colour of the palette choice stored in the paint modes
  void Touch_Action();     // the fill at the last touch point

  // The steps of a fill, apart for the allocation count: the lattice fill, the line restore and
  // the write of the grid into the texture (no upload).
  void floodFill41(int x0, int y0);
  void restoreLines();
  void writeTexture();

  bool onTouchesBegan(eng::Touch& t);
  void onTouchesMoved(eng::Touch& t);
  void onTouchesEnded(eng::Touch& t);
  void sound_manage_work(float dt = 0);

  // --- what the book and tests read ---
  eng::Sprite* brush = nullptr;          // "White_square1.png", opacity 0: its size is the stamp
  eng::Vec2 touchPoint;
  eng::Color4B seedColor;
  eng::Color4B color{250, 37, 146, 255};
  bool pictureLoaded = false;
  eng::Size pictureSize;
  bool fillDone = false;
  eng::Color4B current(int x, int y) const { return currentPixels[index(x, y)]; }
  eng::Color4B original(int x, int y) const { return originalPixels[index(x, y)]; }
  MutableTexture* texture() const { return pictureTexture; }
  eng::Sprite* picture() const { return pictureSprite; }

 private:
  static size_t index(int x, int y) { return size_t(x) * kMaxHeight + size_t(y); }
  bool CheckBorder(int x, int y) const;
  bool CheckColor(int x, int y) const;
  bool insidePicture(int x, int y) const;
  void paintBlock(int x0, int y0);       // the 5 × 5 block with lower-left corner (x0, y0)
  void stamp(eng::Vec2 p);
  void removePicture();

  eng::SingleTouchListener* touchListener = nullptr;
  eng::Vec2 strokeFrom, strokeTo;
  bool strokeStarted = false;
  int borderOffset = 4;
  int paintSoundOn = 0;
  uint32_t paintSoundId = 0;

  std::vector<eng::Color4B> currentPixels, originalPixels;   // kMaxWidth columns of kMaxHeight
  MutableTexture* pictureTexture = nullptr;   // retained
  eng::Sprite* pictureSprite = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* lineArt = nullptr;
  eng::RenderTarget* composer = nullptr;

  // The fill's work list and marks, one slot per lattice point of the largest picture.
  struct LatticePoint {
    int x, y;
  };
  std::vector<LatticePoint> work;
  std::vector<uint32_t> marks;
  uint32_t fillNumber = 0;
};
