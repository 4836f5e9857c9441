#pragma once
// The sponge step and the shower step the bath tub and the wash basin share: the child takes
// the sponge and scrubs the first dirt layer off (the stamp walk, the checkpoints, the throttled
// "sponge rub.mp3"), then takes the shower and rinses the second dirt layer off (the looped
// "Shower.mp3", the head that stops at x 434 while the jet follows the finger). Each scene
// builds its own nodes, girl, navigation and step order, and hands this piece
// - Nodes: what it moves and draws into;
// - Table: the places and choices that differ between the two scenes;
// - Hooks: the scene's own reactions at the shared moments.
// The scene calls pickSponge / pickShower from its began handler (after its buttons and its
// finger rule), move from moved and release from ended (a cancel arrives there too).
//
// Both steps count the same checkpoints: a scrub or a rinse ends on the move that has met
// every one (the flags are cleared between the two). A finger lifted from a tool locks the
// scene's touch for a moment (Hooks::lock) while the tool goes back.
#include <cstdint>
#include <functional>

#include "engine/core/types.h"
#include "kit/RubSound.h"
#include "kit/SceneInput.h"

namespace eng {
class Node;
class ParticleEmitter;
class RenderTarget;
class Sprite;
struct Touch;
}  // namespace eng
class CheckpointSet;
class HintAnimation;

class ScrubAndRinse {
 public:
  struct Nodes {
    eng::Sprite* spongePick = nullptr;    // its box takes the finger
    eng::Sprite* sponge = nullptr;        // follows the finger while scrubbing
    eng::Sprite* shower = nullptr;
    eng::ParticleEmitter* jet = nullptr;
    eng::RenderTarget* spongeDirt = nullptr;
    eng::RenderTarget* showerDirt = nullptr;
    eng::Sprite* spongeStamp = nullptr;
    eng::Sprite* waterStamp = nullptr;
    eng::Sprite* rubIndicator = nullptr;
    CheckpointSet* checkpoints = nullptr;
    HintAnimation* hint = nullptr;          // hidden while the shower moves
  };

  struct Table {
    bool readyMark = false;            // the sponge's pick box and the shower take a finger only at 255
    const char* spongePickSound = "";
    eng::Vec2 spongeHome;              // where a released sponge goes (0.7 s) ...
    bool spongeVanishesAtHome = false; // ... to fade out and park there, or to stand ready (255)
    bool releaseOpensRub = false;      // a release reopens (and stops) the rub sound at once
    eng::Vec2 scrubbedTo;              // where the sponge glides after the scrub, to fade and park
    eng::Vec2 showerHome;
    eng::Vec2 showerFromFinger;        // the held head, from the finger
    eng::Vec2 jetAtPick;               // the jet from the finger when the shower is taken
    eng::Vec2 jetFromFinger;           // and while it is moved (its y also past the head's stop)
    eng::Vec2 waterStampOffset;
    bool rinseStopsAllSounds = false;  // the end of the rinse stops every sound effect
  };

  struct Hooks {
    std::function<void(bool on)> showButtons;
    std::function<void(bool released)> lock;   // touch off, on again soon; a release also ends the tool's move
    std::function<void()> spongeTaken;         // optional, like the rest below
    std::function<void()> spongeMoved;
    std::function<void()> checkpointMet;       // a checkpoint met by the sponge, before its rub
    std::function<void()> spongeReleased;
    std::function<void()> scrubbed;            // the scrub is done: the scene's burst and next step
    std::function<void()> rinsed;              // the rinse is done: the scene's end
  };

  void setUp(eng::Node* owner, const Nodes& nodes, const Table& table, Hooks hooks);

  // The bathroom scenes' lock: touch off, on again (Scene::EnableTouch) 0.56 s later; after a
  // release the waiting tool starts again (Scene::EndActions) 0.5 s later.
  template <class Scene>
  static std::function<void(bool)> touchLock(Scene* scene, SceneInput& input) {
    return [scene, &input](bool released) {
      input.touchOff();
      scene->scheduleOnce(&Scene::EnableTouch, 0.56f);
      if (released) scene->scheduleOnce(&Scene::EndActions, 0.5f);
    };
  }

  // True when the touch took the tool.
  bool pickSponge(eng::Vec2 layerPoint);
  bool pickShower(eng::Vec2 layerPoint);
  void move(const eng::Touch& touch, eng::Vec2 layerPoint);
  void release();
  void reopenRub() { rubSound_.release(); }   // the scene's setIsSFX

  const Nodes& nodes() const { return n_; }
  bool spongeHeld() const { return spongeHeld_; }
  bool showerHeld() const { return showerHeld_; }
  uint32_t showerSound() const { return showerSound_; }

 private:
  void scrub(const eng::Touch& touch, eng::Vec2 p);
  void rinse(const eng::Touch& touch, eng::Vec2 p);
  void finishScrub();
  void finishRinse();
  static void call(const std::function<void()>& hook) {
    if (hook) hook();
  }

  eng::Node* owner_ = nullptr;
  Nodes n_;
  Table t_;
  Hooks h_;
  RubSound rubSound_;
  uint32_t showerSound_ = 0;
  bool spongeHeld_ = false;
  bool showerHeld_ = false;
};
