#pragma once
// The bed task of the dressing room. Ten things lie about the room at start points shuffled at
// every build: eight pieces of clothing go into the basket on the left, the gift into its box and
// the teddy onto its shelf in the cupboard on the right. A thing follows the finger 50 above it
// and is put away the moment its box meets its own target: its flag clears, the bar grows 10 %,
// a burst and perhaps a praise voice follow. Let go anywhere else, it glides home. With all ten
// put away the room sparkles, and 4 s after the last move event the hub is built again. The
// back arrow (0.1 s) and any key (at once) return earlier.
//
// Rules a child meets:
// - Things are numbered after their pictures, 1 to 11 without a 4; every build clears
//   `cloth4_touch_end`, so the hub sees the task finished once the ten are away.
// - The start points: the eleven base points shuffled, drawn ten times at the build (the last
//   draw decides); every pass shuffles with the game's one shared shuffle (engine random.h),
//   and the number of passes is drawn from arc4random() % 9, a fresh draw before each pass.
// - One finger carries one thing; a cancelled touch lets it go as a release does. Letting go of
//   thing 3 leaves the sounds playing; any other stops them.
// - The back arrow is hidden while a thing is carried (it still answers a touch). Its press
//   switches touch off at once (the keys stay on), so nothing is put away after it; an
//   unfinished task gets all eleven flags back, a finished one keeps them.
// - Both listeners work from the build on.
//
// The layer is squeezed to X 0.8 about x = 512: the cupboard and its targets stand 2.9 ×
// I5_Width right of their places and land on the screen's right edge.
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

class bed_cloth_view : public eng::Layer {
 public:
  static constexpr int kSlots = 11;          // numbers 1 .. 11; no thing has number 4
  static constexpr int kGift = 10, kTeddy = 11;

  static eng::Scene* scene();
  static bed_cloth_view* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  // Timed steps, in the order they happen.
  void sound_bed(float dt = 0);
  void hand_display();
  void last_sound_scene(float dt = 0);
  void scene_replace(float dt = 0);

  void random();                 // the start points (hides the C library's random())
  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at; k is a thing's number.
  eng::Sprite* thing(int k) const { return items[size_t(k - 1)]; }
  eng::Vec2 home(int k) const { return cloth_home[size_t(k - 1)]; }
  bool held(int k) const { return cloth_held[size_t(k - 1)] != 0; }
  bool putAway(int k) const;     // its flag is clear
  int placedCount() const { return placed_count; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* hintHand() const { return hand; }
  eng::Sprite* openBox() const { return open_box; }
  eng::Sprite* boxRing() const { return box_ring; }
  eng::Sprite* teddyOutline() const { return teddy_outline; }
  eng::ParticleEmitter* starBurst() const { return stars; }

  static eng::Vec2 basePoint(int slot);      // 1 .. 11, before the shuffle
  static eng::Rect targetOf(int k);          // layer space, the phone layout's shift included

 private:
  int carriedThing() const;
  void pickUp(int k);
  void putThingAway(int k);
  void sendHome(int k);
  void pressBack();
  bool allPutAway() const;

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* cady_box = nullptr;
  eng::Sprite* open_box = nullptr;
  eng::Sprite* basket1 = nullptr;
  eng::Sprite* basket2 = nullptr;
  eng::Sprite* teddy_outline = nullptr;
  std::array<eng::Sprite*, kSlots> items{};        // by number − 1; slot 4 stays empty
  std::array<eng::Vec2, kSlots> cloth_home{};
  std::array<int, kSlots> cloth_held{};
  int placed_count = 0;
  eng::Sprite* hand = nullptr;
  eng::Sprite* box_ring = nullptr;
  eng::ParticleEmitter* place_burst = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  eng::ParticleEmitter* stars = nullptr;
  uint32_t start_voice_id = 0;
};
