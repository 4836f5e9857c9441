#pragma once
// The cupboard task of the dressing room. Six items glide onto the panel along the bottom: a top
// and a bottom for the two line hangers, two pairs of shoes for the two shoe slots, two diapers
// for the two diaper slots. The child drags each item's full-size picture (50 above the finger)
// onto a target of its kind; the two targets of a kind are interchangeable, the first one always
// tried first, and a target another item holds takes nothing. A placement clears the item's
// flag, grows the bar by 16.666 %, sparkles and perhaps praises; with all six placed the scene
// celebrates and rebuilds the hub 2.0 s after the last move event. The back arrow (a 0.5 s
// vertical wipe after 0.5 s) and any key (at once) return earlier.
//
// Rules a child meets:
// - A pick closes the pick gate until the item's kind prompt has played (1.2 s after the pick,
//   1.7 s for a diaper); releasing does not open it. One finger carries one item; a cancelled
//   touch lets it go as a release does, and it hops home.
// - A pair of shoes over a diaper slot, or a diaper over a shoe slot, says it does not fit, once
//   per drag. A garment over either draws nothing.
// - The back arrow always sets all six flags back, even after the sixth placement; the back key
//   only while one is still set. The arrow's press switches touch off at once (the keys stay on).
// - Both listeners work from the build on: an item can be picked while it glides in.
//
// The layer is not squeezed; the back arrow alone is narrowed to X 0.8 in the phone layout.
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

class cloth_view : public eng::Layer {
 public:
  // Items in table order; kinds and their targets.
  enum Item { kTop, kBottom, kWhiteShoes, kBlueDiaper, kBlueShoes, kPinkDiaper, kItems };
  enum Kind { kGarment, kShoes, kDiaper, kKinds };
  enum Target { kFirst, kSecond };   // left hanger / upper slot, then right hanger / lower slot

  static eng::Scene* scene();
  static cloth_view* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  // Timed steps, in the order they happen.
  void arrange_cloth(float dt = 0);
  void top_dry(float dt = 0);
  void botom_dry(float dt = 0);
  void sox_set(float dt = 0);
  void diper_set(float dt = 0);
  void pink_touch_false(float dt = 0);
  void last_replace_sound(float dt = 0);
  void scene_replace(float dt = 0);
  void back_scene(float dt = 0);

  void random_no();
  void random_sound();
  void funProgress_1(int unused = 0);

  // What a test looks at.
  eng::Sprite* panelPicture(int item) const { return panel_picture[size_t(item)]; }
  eng::Sprite* placedPicture(int item) const { return placed_picture[size_t(item)]; }
  eng::Vec2 startPoint(int item) const { return start_point[size_t(item)]; }
  bool dragging(int item) const { return dragging_[size_t(item)] != 0; }
  int holder(int kind, int target) const { return holder_[size_t(kind)][size_t(target)]; }
  bool pickReady() const { return pick_ready; }
  bool warnArmed(int item) const { return warn_armed[size_t(item)]; }
  int placedCount() const { return placed_count; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* hanger(int target) const { return target == kFirst ? hanger_left : hanger_right; }
  eng::Sprite* glow(int target) const { return target == kFirst ? glow_upper : glow_lower; }
  eng::ParticleEmitter* starBurst() const { return stars; }

  static Kind kindOf(int item);
  static eng::Vec2 startPointOf(int item);
  static eng::Rect targetRect(int kind, int target);
  static eng::Vec2 restPoint(int item, int target);

 private:
  int draggedItem() const;
  void pick(int item);
  void showWhereItGoes(int item);
  void place(int item, int target);
  void warnIfWrongKind(int item);
  void sendHome(int item);
  void pressBack();
  void sayPrompt(int prompt);
  void stopKeptVoices(uint32_t except = 0);
  bool allPlaced() const;

  SceneInput input;
  eng::Sprite* background = nullptr;
  eng::Sprite* hanger_left = nullptr;
  eng::Sprite* hanger_right = nullptr;
  std::array<eng::Sprite*, kItems> panel_picture{};
  std::array<eng::Sprite*, kItems> placed_picture{};
  std::array<eng::Vec2, kItems> start_point{};
  eng::Sprite* glow_upper = nullptr;
  eng::Sprite* glow_lower = nullptr;
  eng::ParticleEmitter* place_burst = nullptr;
  eng::ParticleEmitter* stars = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
  int placed_count = 0;
  bool pick_ready = true;
  std::array<int, kItems> dragging_{};
  std::array<std::array<int, 2>, kKinds> holder_{};   // the item holding each target, or −1
  std::array<bool, kItems> warn_armed{};
  uint32_t start_voice_id = 0;
  std::array<uint32_t, 4> prompt_voice_id{};         // top, bottom, shoes, diaper
  uint32_t wrong_voice_id = 0;
};
