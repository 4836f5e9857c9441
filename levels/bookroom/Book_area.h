#pragma once
// The book shelving task of the book room. Four table books (blue, red, pink, yellow) stand in a
// row on the table; each shelf already holds one book of its colour. The child drags a table book
// to its colour's drop strip: the moment its box meets the strip (during the drag), one more
// shelf book shows, the table book goes transparent, flies off the row's end 0.2 s (blue) or
// 0.3 s later, and 0.5 s after the drop flies back in while the row rearranges (a table for each
// starting order and dropped colour). Five drops per colour, twenty in all, each 5 % of the bar;
// the fifth of a colour sets its task flag and that book is gone for the visit. With all four
// flags set the stars show and the scene returns to the hub 1 s after the last move event or
// 2 s after the last release, whichever was asked last.
//
// Rules a child meets:
// - A touch picks the first of blue, red, pink, yellow under it; a book waiting for its own
//   rearrangement cannot be picked (so a colour never drops twice at one count).
// - Another colour's strip says the book does not go there, once, until a drop or a release.
// - A book let go away from its strip glides 0.3 s back to the place the last rearrangement
//   gave it.
// - The back arrow clears all four flags, even once all are set; the back key only while one is
//   still clear. A touch that begins on the back arrow is not claimed.
//
// The layer is not squeezed: the back arrow stands at (45, 723) on the screen's left edge.
#include <array>
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class ParticleEmitter;
class ProgressBar;
class Sprite;
struct Touch;
}  // namespace eng

class Book_area : public eng::Layer {
 public:
  // Colour numbers; 0 stands for no colour.
  enum Colour { kNoColour, kBlue, kRed, kPink, kYellow };
  static constexpr int kColours = 4;
  static constexpr int kShelfBooks = 6;   // element 0 stands on the shelf from the start

  static eng::Scene* scene();
  static Book_area* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  void random_no();
  // Timed steps, in the order they happen.
  void sound_start(float dt = 0);
  void color_match(float dt = 0);
  void book_outscreen(int colour);   // the flight-off, after the colour's delay
  void book_movement(int colour);    // the rearrangement, 0.5 s after the drop
  void scene_replace(float dt = 0);

  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at (colours 1 .. 4).
  eng::Sprite* tableBook(int colour) const { return table_book[size_t(colour - 1)]; }
  eng::Sprite* shelfBook(int colour, int i) const { return shelf[size_t(colour - 1)][size_t(i)]; }
  eng::Sprite* highlight(int colour) const { return shelf_highlight[size_t(colour - 1)]; }
  int count(int colour) const { return colour_count[size_t(colour - 1)]; }
  bool held(int colour) const { return colour_held[size_t(colour - 1)] != 0; }
  int arrangementNumber() const { return arrangement; }
  int placedCount() const { return placed_count; }
  bool wrongVoiceArmed() const { return wrong_voice_armed; }
  eng::Vec2 placeNow(int colour) const;   // where the last rearrangement put it (or its home)
  eng::Sprite* backButton() const { return back_button; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  // The colours left to right, at the start (afterDrop 0) or after a drop of that colour.
  static std::array<int, kColours> row(int arrangement, int afterDrop);
  static eng::Vec2 rowPlace(int index);   // index 0 .. 3, left to right
  static eng::Rect strip(int colour);

 private:
  void pickBook(int colour);
  void dragBook(int colour, eng::Vec2 p);
  void dropBook(int colour);
  void sayWrongShelf(int colour);
  void releaseBook(int colour);
  void hideHighlight(int colour);
  void checkDone(double returnAfter);
  void pressBack();
  void stopVoices(uint32_t except = 0);
  eng::Vec2 placeIn(int afterDrop, int colour) const;

  SceneInput input;
  std::array<eng::Sprite*, kColours> table_book{};
  std::array<std::array<eng::Sprite*, kShelfBooks>, kColours> shelf{};
  std::array<eng::Sprite*, kColours> shelf_highlight{};
  std::array<eng::Vec2, kColours> home_points{};
  int arrangement = 1;
  std::array<int, kColours> colour_count{};
  std::array<int, kColours> colour_held{};
  std::array<bool, kColours> awaiting_rearrangement{};
  int last_rearranged = kNoColour;   // the column the row stands in now
  int placed_count = 0;
  bool wrong_voice_armed = true;
  bool overflow_logged = false;
  uint32_t start_voice_id = 0;
  uint32_t hint_voice_id = 0;
  uint32_t wrong_voice_id_1 = 0;
  uint32_t wrong_voice_id_2 = 0;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  eng::ParticleEmitter* stars = nullptr;
  eng::ParticleEmitter* drop_burst = nullptr;
};
