#pragma once
// The rubbish task of the book room. Eight pieces of rubbish lie on the floor in one of eight
// layouts (each the previous one turned by one place); the child drags each to the dustbin on
// the right, and a piece is thrown in the moment its box meets the bin's mouth during the drag.
// Each throw-in clears its flag, grows the bar by 12.5 % and may be praised. With all eight in,
// the stars blink and the scene returns to the hub 3 s after the last move event.
//
// Rules a child meets:
// - A touch picks the lowest-numbered piece under it; the carried piece rides 100 above the
//   finger. A release (or a lost touch) sends it home with three hops.
// - The pointing hand shows the way until the first pick or release, and never again.
// - The back arrow sets all eight flags back, even once all are in, and switches touch off at
//   the press (the key stays on); the back key sets them back only while a piece is still out.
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

class dust_view : public eng::Layer {
 public:
  static constexpr int kItems = 8;

  static eng::Scene* scene();
  static dust_view* create();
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
  void hand_display();
  void last_sound(float dt = 0);
  void replace_scene(float dt = 0);

  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at (items 1 .. 8).
  eng::Sprite* item(int k) const { return items[size_t(k - 1)]; }
  eng::Vec2 home(int k) const { return dust_home[size_t(k - 1)]; }
  bool held(int k) const { return dust_held[size_t(k - 1)] != 0; }
  int layout() const { return layout_number; }
  int binnedCount() const { return binned_count; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* pointingHand() const { return hand; }
  eng::Sprite* bin() const { return dustbin; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  static eng::Rect binMouth();
  static eng::Vec2 startPoint(int n);   // P1 .. P8

 private:
  void pickItem(int i);
  void throwIn(int i);
  void sendHome(int i);
  void stopHand();
  void pressBack();

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* dustbin = nullptr;
  std::array<eng::Sprite*, kItems> items{};
  std::array<eng::Vec2, kItems> dust_home{};
  std::array<int, kItems> dust_held{};
  int layout_number = 0;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  int binned_count = 0;
  eng::ParticleEmitter* stars = nullptr;
  uint32_t start_voice_id = 0;
  eng::ParticleEmitter* throw_burst = nullptr;
};
