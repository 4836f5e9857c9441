#pragma once
// The DVD rack and TV task of the book room. Seven DVDs lie spinning on the floor, shuffled; the
// child drags each into a free slot of the rack (the slot fills the moment the DVD's box meets
// its 1 x 1 rectangle during the drag; the lowest such slot wins), and when the rack is full taps
// the TV to switch it on: eight steps of 12.5 %. The pointing hand shows the TV at the end of
// the touch that filled the last slot, and its voice follows 0.7 s later unless the TV is on by
// then. With the TV on, every touch end celebrates and pushes the return to the hub to 3.5 s.
//
// Rules a child meets:
// - A touch picks the lowest-numbered DVD under it and carries it 50 above the finger; a placed
//   DVD stays on the finger unseen (scale 0) until the lift, and only a free slot whose
//   rectangle holds its point can still take it. At the lift it flies home and turns upright;
//   DVDs 1-5 spin again, 6 and 7 stay still.
// - The TV is tried last in every touch: it comes on only with all seven slots filled.
// - The back arrow sets the eight flags back, even once all are done, and switches touch off at
//   the press (the key stays on); the back key sets them back only while one is still to do.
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

class dvd_view : public eng::Layer {
 public:
  static constexpr int kDvds = 7;

  static eng::Scene* scene();
  static dvd_view* create();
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
  void fillSlot(int slot);       // dvd1() .. dvd7()
  void dvd_position();
  // Timed steps, in the order they happen.
  void touch_start(float dt = 0);
  void sound_on(float dt = 0);
  void tv_on_sound(float dt = 0);
  void scene_replace(float dt = 0);

  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at (DVDs and slots 1 .. 7).
  eng::Sprite* dvd(int k) const { return floor_dvd[size_t(k - 1)]; }
  eng::Sprite* rackPicture(int k) const { return rack[size_t(k - 1)]; }
  eng::Vec2 startPoint(int k) const { return start_points[size_t(k - 1)]; }
  bool picked(int k) const { return picked_flag[size_t(k - 1)] != 0; }
  int stepCount() const { return step_count; }
  eng::Sprite* tv() const { return tv_sprite; }
  eng::Sprite* pointingHand() const { return hand; }
  eng::Sprite* glowSprite() const { return glow; }
  eng::Sprite* backButton() const { return back_button; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  static eng::Rect slotRect(int slot);
  static eng::Vec2 slotPoint(int slot);
  static eng::Vec2 fixedPoint(int k);   // the start points before any shuffle

 private:
  int carriedDvd() const;   // index 0 .. 6, or −1
  void pickDvd(int i);
  void switchTvOn();
  void pressBack();
  void stopVoices(std::initializer_list<uint32_t> ids);

  SceneInput input;
  std::array<eng::Sprite*, kDvds> floor_dvd{};
  std::array<eng::Sprite*, kDvds> rack{};
  std::array<eng::Vec2, kDvds> start_points{};
  std::array<int, kDvds> picked_flag{};
  int slot_index = 1;
  int step_count = 0;
  bool tv_hint = true;
  uint32_t place_voice_id = 0;     // "place them 1 by 1.mp3"
  uint32_t arrange_voice_id = 0;   // "let's arrange the DVD.mp3"
  uint32_t tv_voice_id = 0;        // "let's play 1 DVD.mp3"
  uint32_t clean_voice_id = 0;     // "wow it's so clean.mp3"
  eng::Sprite* tv_sprite = nullptr;
  eng::Sprite* glow = nullptr;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  eng::ParticleEmitter* sparkle = nullptr;
  eng::ParticleEmitter* stars = nullptr;
};
