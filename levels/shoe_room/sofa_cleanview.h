#pragma once
// The sofa task of the shoe and sofa room. Thirteen things lie around the sofa; the child drags
// four into the dustbin (left) and nine into the toy box (right). A right drop (the item's box
// meets its own bin's mouth, touching counts) sets the item's flag, grows the bar by 7.69 %,
// rocks the bin and praises (never for items 2 and 5); the other bin's mouth says it is the
// wrong bin (once, until the gate opens again). With all thirteen in, the scene celebrates and
// rebuilds the hub 4.5 s after the last move event. The back arrow (0.5 s) and the back key
// (at once) return earlier.
//
// Rules a child meets:
// - A touch picks the lowest-numbered item under it, whatever is drawn on top; an item in its
//   bin is never picked again. The carried item sits 75 above the finger.
// - A release always sends the carried item home; a cancelled touch leaves it carried, and a
//   later touch's moves carry it.
// - The back arrow clears all thirteen flags, even after the last drop; the back key only when
//   at least one is still clear.
//
// The layer is squeezed to X 0.8 about x = 512 (the background's 1.25 cancels it).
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

class sofa_cleanview : public eng::Layer {
 public:
  static constexpr int kItems = 13;
  enum Bin { kDustbin, kToyBox };

  static eng::Scene* scene();
  static sofa_cleanview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch&) {}   // the item stays carried
  void onKeyReleased(int keyCode);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void sound_dustbin(float dt = 0);
  void touch_true(float dt = 0);
  void hand_display();
  void arrange_all(float dt = 0);
  void scene_replace(float dt = 0);

  void random();   // fills dust_home
  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at (items 1 .. 13).
  eng::Sprite* item(int k) const { return dust_item[size_t(k - 1)]; }
  eng::Vec2 home(int k) const { return dust_home[size_t(k - 1)]; }
  bool picked(int k) const { return dust_picked[size_t(k - 1)] != 0; }
  bool voiceGate() const { return voice_gate; }
  int dropCount() const { return dust_count; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* binOf(int k) const;
  static Bin binFor(int k);
  static eng::Rect mouthOf(Bin bin);

 private:
  int carriedItem() const;   // index 0 .. 12, or −1
  void dropIn(int i);
  void sayWrongBin(int i);
  void pressBack();
  void clearFlags();
  void stopKeptVoices(uint32_t except = 0);

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* dustbin = nullptr;
  eng::Sprite* toy_box = nullptr;
  std::array<eng::Sprite*, kItems> dust_item{};
  std::array<eng::Vec2, kItems> dust_home{};
  std::array<int, kItems> dust_picked{};
  int dust_count = 0;
  bool voice_gate = true;
  uint32_t intro_voice_id = 0;
  std::array<uint32_t, 3> wrong_voice_id{};
  uint32_t done_voice_id = 0;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  eng::ParticleEmitter* star_burst = nullptr;
  eng::ParticleEmitter* drop_burst = nullptr;
};
