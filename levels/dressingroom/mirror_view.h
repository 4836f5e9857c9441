#pragma once
// The frames task of the dressing room. Five frames glide onto the panel, each on a start slot
// the layout number (drawn at the build, 1 .. 5) decides. One shape at a time drops onto the
// wall as a silhouette, the first after 0.5 s, the others in a random order, one after each hung
// frame; the child drags the frame of that shape (65 above the finger) onto it and it hangs the
// moment its box meets the shape's marker. A hung frame clears its flag, grows the bar by 20 %,
// sparkles and perhaps praises; then the frames glide to new homes and hop. When the fifth is
// hung the scene celebrates at the end of that touch and rebuilds the hub 2.5 s after the end of
// the last touch. The back arrow (0.5 s) and any key (at once) return earlier.
//
// Rules a child meets:
// - Every test takes the frames in the order square 1, square 2, square 3, semi-circle, circle.
// - A shape's marker stays off the wall until its silhouette starts down. Dragging any frame but
//   the semi-circle shrinks the markers of the four other shapes to points for good (a point on
//   a frame's edge still meets it).
// - A wrong frame over the current silhouette says so once per hold; letting go allows it again.
// - The first pick dismisses the pointing hand for good, even before it has shown.
// - One finger carries one frame; a cancelled touch lets it go as a release does.
// - The back arrow and the back key set all five flags back only while the task is unfinished;
//   the arrow's press switches touch off at once (the keys stay on), so nothing hangs after it.
// - Both listeners work from the build on.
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

class mirror_view : public eng::Layer {
 public:
  // Frames by their number k − 1 (the number of their start point and their hint).
  enum Frame { kSquare1, kSemiCircle, kSquare2, kCircle, kSquare3, kFrames };

  static eng::Scene* scene();
  static mirror_view* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  // Timed steps, in the order they happen.
  void sound_fame(float dt = 0);
  void black_frame_come(float dt = 0);
  void hand1();
  void hand2();
  void hand3();
  void hand4();
  void hand5();
  void frame_move();
  void black_frame_move();
  void last_replace_sound(float dt = 0);
  void scene_replace(float dt = 0);

  void random_fun();
  void funProgress_1(int unused = 0);
  void random_sound();

  // What a test looks at.
  int layout() const { return layout_number; }
  eng::Sprite* frame(int f) const { return frames_[size_t(f)]; }
  eng::Sprite* marker(int f) const { return markers[size_t(f)]; }
  eng::Sprite* silhouette(int f) const { return silhouettes[size_t(f)]; }
  eng::Sprite* hungPicture(int f) const { return hung[size_t(f)]; }
  eng::Vec2 startPoint(int f) const { return start_point[size_t(f)]; }
  eng::Vec2 home(int f) const;
  bool grabbed(int f) const { return grab[size_t(f)] != 0; }
  bool shuffled() const { return shuffled_; }
  int hungCount() const { return hung_count; }
  int drawCount() const { return draw_count; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* hintHand() const { return hand; }
  int comingDown() const { return coming_down; }   // the frame whose shape is on the wall, or −1

  static bool* flagOf(int f);
  static eng::Vec2 slotPoint(int slot);      // 1 .. 5
  static eng::Vec2 markerPoint(int f);
  static int firstShape(int layout);
  static int nextShape(int layout, int draw);   // draw 1 .. 4
  static eng::Vec2 hopTarget(int layout, int f, int hop);   // hop 0 or 1

 private:
  int heldFrame() const;
  void pick(int f);
  void hang(int f);
  void sayWrongShape();
  void drop(int f);
  void comeDown(int f);
  void startHint(int f);
  void pressBack();
  bool allHung() const;

  SceneInput input;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, kFrames> frames_{};
  std::array<eng::Sprite*, kFrames> hung{};
  std::array<eng::Sprite*, kFrames> markers{};
  std::array<eng::Sprite*, kFrames> silhouettes{};
  std::array<eng::Vec2, kFrames> start_point{};
  int layout_number = 1;
  std::array<int, 4> draws{};
  int draw_count = 0;
  std::array<int, kFrames> grab{};
  bool shuffled_ = false;
  bool wrong_voice_said = false;
  bool hint_dismissed = false;
  int hung_count = 0;
  int coming_down = -1;
  uint32_t start_voice_id = 0;
  std::array<uint32_t, 2> wrong_voice_id{};
  uint32_t done_voice_id = 0;
  eng::Sprite* hand = nullptr;
  eng::Sprite* back_button = nullptr;
  eng::ParticleEmitter* shine = nullptr;
  eng::ParticleEmitter* stars = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
};
