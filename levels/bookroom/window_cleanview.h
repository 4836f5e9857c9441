#pragma once
// The window task of the book room, in two stages. First the child holds the spray bottle over
// the dirty window: a hidden probe ahead of the nozzle sprays one of ten hidden targets at most
// per move, each showing its own patch of foam and adding 5.26 % to the bar. The move that finds
// all ten sprayed bakes the dirt and the foam into a dirt layer, and 0.5 s after the last move
// of the bottle over the window the bottle is set aside and the cloth wakes. Then the cloth
// wipes the dirt layer with a hard rectangular stamp along the stroke while a probe under it
// counts nine hidden markers, several per move if it meets them. At the end of the touch that
// counted the ninth the window sparkles, and the scene returns to the hub 2.5 s later. The task
// reports through `touch_dumy_window1` .. `touch_dumy_window9` (and clears `touch_dumy_window10`).
//
// Rules a child meets:
// - Only the bottle answers while spraying, only the cloth while wiping; in the wiping stage
//   every touch-down hides the back arrow (shown again when a touch that held a tool ends), and
//   the hidden arrow still answers on its place.
// - "water spray.mp3" starts at most every 0.5 s, "wipe drag.mp3" every 1.0 s.
// - After completion the cloth still follows any drag, and every later touch end runs the
//   completion again (another sparkle, both sounds, the return pushed back).
// - The back arrow clears the flags, even once the window is clean, and switches touch off at
//   the press (the key stays on); the back key clears them only while the window is not clean.
//
// The layer is squeezed to X 0.8 about x = 512 (the background's 1.25 cancels it).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/CheckpointSet.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"
#include "kit/SprayBottle.h"

namespace eng {
class Node;
class ParticleEmitter;
class ProgressBar;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng

class window_cleanview : public eng::Layer {
 public:
  static constexpr int kTargets = 10;
  static constexpr int kMarkers = 9;
  enum ToolState { kIdle = 0, kHeld = 1, kFinished = 2 };

  static eng::Scene* scene();
  static window_cleanview* create();
  bool init() override;

  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);
  void onKeyReleased(int keyCode);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  void DisableTouch();
  void DisableKeyBack();

  // Timed steps, in the order they happen.
  void sound_window(float dt = 0);
  void touch_true(float dt = 0);
  void hand_movement();
  void sound_true(float dt = 0);
  void sparey_complete(float dt = 0);
  void sound_true1(float dt = 0);
  void scene_replace(float dt = 0);

  void funProgress_1(int unused = 0);

  // What a test looks at (targets 1 .. 10, markers 1 .. 9, layer points).
  static eng::Vec2 target(int k);
  static eng::Vec2 marker(int k);
  static eng::Vec2 sprayProbeOffset();   // from the finger
  static eng::Vec2 wipeProbeOffset();
  static eng::Vec2 toolLift();           // bottle and cloth above the finger
  static eng::Vec2 stampLift();
  eng::Sprite* bottle() const { return tools.bottle; }
  eng::Sprite* cloth() const { return cloth_; }
  eng::Sprite* trigger() const { return tools.trigger; }
  eng::ParticleEmitter* sprayParticle() const { return tools.spray; }
  eng::Sprite* sprayProbe() const { return spray_probe; }
  eng::Sprite* wipeProbe() const { return wipe_probe; }
  eng::Sprite* foam(int k) const { return foam_[size_t(k - 1)]; }
  eng::Sprite* dirtPicture() const { return dirt_picture; }
  eng::Sprite* sprayArea() const { return spray_area; }
  eng::RenderTarget* dirtLayer() const { return dirt; }
  eng::Sprite* eraserStamp() const { return stamp; }
  eng::Sprite* backButton() const { return back_button; }
  eng::Sprite* pointingHand() const { return hand; }
  eng::ProgressBar* progressBar() const { return progress_bar; }
  bool sprayed(int k) const { return targets.isFlagged(size_t(k - 1)); }
  int sprayCount() const { return spray_count; }
  int stepCount() const { return step_count; }
  int clothState() const { return cloth_state; }
  int bottleState() const { return bottle_state; }
  bool wipeReady() const { return wipe_ready; }
  bool wipeStage() const { return wipe_stage; }

 private:
  void pickCloth();
  void pickBottle();
  void spray(eng::Vec2 p);
  void bakeWindow();
  void wipe(eng::Touch& touch, eng::Vec2 p);
  void countMarkers();
  void putDown(eng::Sprite* tool, eng::Vec2 home);
  void windowClean();
  void pressBack();

  SceneInput input;
  int cloth_state = kIdle;
  int bottle_state = kIdle;
  int spray_count = 0;
  bool wipe_ready = false;
  bool wipe_stage = false;
  int step_count = 0;
  RubSound spray_sound;   // their throttles are the scene's two sound flags, open at the build
  RubSound wipe_sound;
  uint32_t opening_voice_id = 0;

  eng::Sprite* background = nullptr;
  eng::RenderTarget* dirt = nullptr;
  eng::Sprite* stamp = nullptr;
  eng::Sprite* spray_area = nullptr;
  eng::Sprite* dirt_picture = nullptr;
  eng::Sprite* spray_probe = nullptr;
  eng::Sprite* wipe_probe = nullptr;
  CheckpointSet targets;   // their flags say which are sprayed
  std::array<eng::Sprite*, kTargets> foam_{};
  std::vector<eng::Node*> baked;   // the dirt picture and the foam, drawn into the dirt layer
  eng::Sprite* cloth_ = nullptr;
  SprayBottle tools;   // the bottle, its trigger and its spray
  eng::Sprite* hand = nullptr;
  CheckpointSet markers;
  eng::Sprite* back_button = nullptr;
  eng::ProgressBar* progress_bar = nullptr;
};
