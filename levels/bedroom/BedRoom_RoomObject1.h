#pragma once
// Putting things in place, first scene of the bedroom chain and the entry scene of level 5. Five
// things lie about the messy bedroom; the child drags each onto its outline, where it snaps as
// soon as it comes close. A drop on another loose thing's outline shakes the wrong mark; any
// other release sends the thing home. A hint every 2 s wiggles one thing and shows the way.
// When all five are in place the sub-next arrow pulses; it leads to the window.
//
// The layer is squeezed to X 0.8 about the window centre (the phone layout).
#include <cstdint>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/DragDrop.h"
#include "levels/bedroom/BedroomFrame.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng

class BedRoom_RoomObject1 : public eng::Layer {
 public:
  static constexpr int kThings = 5;
  // Each thing's places (design units) and moves; a hint wiggle turns it to `first`, then to
  // `then`, 0.5 s each (it keeps the angle); the fifth pulses instead.
  struct Thing {
    eng::Vec2 outline;   // where its outline stands and where it goes
    eng::Vec2 home;      // where it lies and returns to
    eng::Vec2 hint;      // the hand's target, the ring and the marks
    eng::Vec2 lift;      // held, it is drawn at (finger x − lift x, finger y + lift y)
    float angle;         // at the build
    float first, then;
  };
  static constexpr Thing kThingTable[kThings] = {
      {{44, 418}, {818, 210}, {51, 406}, {0, 20}, 0, -14, -10},
      {{208, 472}, {676, 169}, {212, 470}, {0, 150}, 0, 0, 4},
      {{338, 616}, {481, 190}, {334, 606}, {30, 130}, 45, -24, -20},
      {{640, 437}, {159, 384}, {640, 432}, {50, 30}, 0, 26, 30},
      {{958, 651}, {339, 188}, {943, 670}, {0, 60}, 25, 0, 0},
  };

  static eng::Scene* scene();
  static BedRoom_RoomObject1* create();
  bool init() override;

  void onKeyReleased(int) {}   // the back key does nothing in level 5
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void setAudio(float dt = 0);
  void stopAppreaciation(float dt = 0);
  void randonShadowEffects(float dt = 0);
  void hideHandIndication(float dt = 0);
  void appreaciation(bool right);
  void setSFX(float dt = 0);
  void changeZOrder(float dt = 0);
  void levelComplete(float dt = 0);

  bool isPlaced(int k) const { return placed[k - 1]; }   // k = 1..5
  bool isDragging() const { return dragging; }
  eng::Sprite* thing(int k) const { return objects[k - 1]; }
  eng::Sprite* outline(int k) const { return outlines[k - 1]; }
  const BedroomFrame& sceneFrame() const { return frame; }

 private:
  void pick(eng::Touch& touch);
  void placeThing(int i);
  void sendHome(bool wrongPlaceTest);
  void wiggle(int i);

  BedroomFrame frame;
  DragDrop drag{this};
  eng::Vec2 touchPoint;
  eng::Vec2 fingerOffset;
  eng::Sprite* rightMark = nullptr;
  eng::Sprite* wrongMark = nullptr;
  eng::Sprite* windowDust = nullptr;
  eng::Sprite* outlines[kThings] = {};
  eng::Sprite* objects[kThings] = {};
  bool placed[kThings] = {};
  bool dragging = false;
  int pickedIndex = 0;   // 0..4
  int zCounter = 1000;
};
