#pragma once
// The shoe task of the shoe and sofa room. Six right shoes jump onto the rack, six left shoes
// onto the floor at shuffled places; the child drags each left shoe onto its partner. A pair
// fades both shoes into one pair picture, clears that colour's shoe flag, grows the bar by
// 16.66 % and praises; a carried shoe whose box holds another right shoe's place says it is the
// wrong pair (once, until the gate opens again). With all six paired the scene celebrates and
// rebuilds the hub 4.7 s after the last move event. The back arrow (0.5 s) and the back key
// (at once) return earlier.
//
// Rules a child meets:
// - The carried shoe sits 75 above the finger; a pair is made when its box holds the partner's
//   position (a point). A release sends home the first unpaired left shoe whose box holds the
//   release point, carried or not; a carried shoe released elsewhere stays carried, and so does
//   one whose touch is cancelled: a later touch's moves carry it again.
// - The back arrow sets all six shoe flags true, even after the sixth pair; the back key only
//   when at least one is still true.
// - Both listeners come on 1.0 s after the build, with the instruction voice.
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

class shoes_view : public eng::Layer {
 public:
  // Colours in table order.
  enum Colour { kSkin, kMulti, kMaroon, kParrot, kYellow, kPink, kColours };

  static eng::Scene* scene();
  static shoes_view* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch&) {}   // the shoe stays carried
  void onKeyReleased(int keyCode);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void sound_shoes(float dt = 0);
  void touch_true(float dt = 0);
  void hand_display();
  void last_sound(float dt = 0);
  void scene_replace(float dt = 0);

  void random_no();
  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at.
  eng::Sprite* leftShoe(int c) const { return left_shoe[size_t(c)]; }
  eng::Sprite* rightShoe(int c) const { return right_shoe[size_t(c)]; }
  eng::Sprite* pairPicture(int c) const { return shoe_pair[size_t(c)]; }
  eng::Vec2 home(int c) const { return shoe_home[size_t(c)]; }
  bool picked(int c) const { return shoe_picked[size_t(c)] != 0; }
  bool paired(int c) const;   // its shoe flag is clear
  bool voiceGate() const { return voice_gate; }
  int pairCount() const { return pair_count; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* hintHand() const { return hand; }

  // The rack and floor places of the table (design units).
  static eng::Vec2 rackPoint(int c);
  static eng::Vec2 slotPoint(int slot);   // 1 .. 6, before the shuffle

 private:
  int carriedShoe() const;
  void makePair(int c);
  void sayWrongPair(int c);
  void sendHome(int c);
  void pressBack();
  void stopKeptVoices(uint32_t except = 0);

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* rack = nullptr;
  std::array<eng::Sprite*, kColours> right_shoe{};
  std::array<eng::Sprite*, kColours> left_shoe{};
  std::array<eng::Sprite*, kColours> shoe_pair{};
  std::array<eng::Vec2, kColours> shoe_home{};
  std::array<int, kColours> shoe_picked{};
  int pair_count = 0;
  bool voice_gate = true;
  std::array<uint32_t, 2> wrong_voice_id{};
  uint32_t done_voice_id = 0;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  eng::ParticleEmitter* star_burst = nullptr;
  eng::ParticleEmitter* drop_burst = nullptr;
};
