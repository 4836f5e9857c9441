#pragma once
// The window-glass puzzle: the pop-up in which the child mends the room's broken window. The
// window above has a place for each of six glass pieces (three in the left pane, three in the
// right); the panel below holds the pieces as icons. The child drags a piece out of the panel;
// it snaps in, mid-drag, as soon as it touches its own place. A poll every 2 s sees all six in,
// calls the room's phase3_TouchOn and Window_RepairAction and removes the pop-up; the close
// button loses the pieces placed and gives the room back.
//
// A child of the room at z 10000 that shares the room's squeeze: touches are converted into its
// own space, and its touch listener swallows. The held piece rides 30 above the finger. A
// cancelled touch is a release: the piece goes back to the panel.
#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/SceneInput.h"

namespace eng {
class Menu;
class ParticleEmitter;
class Sprite;
struct Touch;
}  // namespace eng

class phase3_window_part : public eng::Layer {
 public:
  static constexpr int kPieces = 6;

  static phase3_window_part* create();
  bool init() override;

  void onKeyReleased(int keyCode) {}   // the back key does nothing while the puzzle is open
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onTouchesCancelled(eng::Touch& touch);

  eng::ParticleEmitter* phase_tool_particl();
  void puzzal_compet(float dt = 0);
  void close_Action();

  // For tests: the pieces' three pictures and whether each is in.
  eng::Sprite* icon(int piece) const { return piece_icon[piece]; }
  eng::Sprite* movingPiece(int piece) const { return piece_moving[piece]; }
  eng::Sprite* target(int piece) const { return piece_target[piece]; }
  bool placed(int piece) const { return piece_placed[piece]; }

 private:
  int heldPiece() const;

  SceneInput input;
  int touch_state = 1;              // 1: ready for a pick, 2: a piece is held
  int piece_held[kPieces] = {};
  bool piece_placed[kPieces] = {};
  eng::Vec2 touch_point;

  eng::Layer* popup_layer = nullptr;
  eng::Sprite* piece_icon[kPieces] = {};
  eng::Sprite* piece_moving[kPieces] = {};
  eng::Sprite* piece_target[kPieces] = {};
  eng::Menu* close_menu = nullptr;
  eng::ParticleEmitter* place_burst = nullptr;
};
