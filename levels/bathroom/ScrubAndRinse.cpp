/*
 * Runs two drag tools in turn over one checkpoint set. A pick raises a held flag, and that flag
 * routes later moves into scrub or rinse, which place the tool, stamp a stroke into its dirt
 * target and flag the checkpoints the stamp meets. The move that completes the set ends the step
 * in mid-drag, so the finger's later release finds the flag down and does nothing. A release
 * before that only sends the tool back: the flags are cleared here only after a finished scrub, so
 * several strokes add up.
 */
#include "levels/bathroom/ScrubAndRinse.h"

#include <utility>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/schedule/timer_key.h"
#include "kit/CheckpointSet.h"
#include "kit/HintAnimation.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

constexpr Vec2 kPark{100000, 100000};
constexpr float kSpongeLift = 40;      // the sponge rides 40 units above the finger
constexpr float kShowerStop = 500;     // the head stops at x 500 − 1.5 × I5_Width (434)

}  // namespace

// Must run before any touch arrives. showButtons and lock have to be filled: they are called
// directly, and an empty std::function throws, while the other hooks go through call(), which
// skips an empty one.
void ScrubAndRinse::setUp(eng::Node* owner, const Nodes& nodes, const Table& table, Hooks hooks) {
  owner_ = owner;
  n_ = nodes;
  t_ = table;
  h_ = std::move(hooks);
}

// --- the sponge --------------------------------------------------------------------------------

bool ScrubAndRinse::pickSponge(Vec2 p) {
  if (!n_.spongePick->boundingBox().contains(p)) return false;
  if (t_.readyMark && n_.spongePick->opacity() != 255) return false;
  n_.rubIndicator->setVisible(true);
  eng::Audio::get().play(t_.spongePickSound);
  spongeHeld_ = true;
  // 254 looks like 255 but fails the opacity test above, so the pick box is refused until
  // something sets it back to 255.
  if (t_.readyMark) n_.spongePick->setOpacity(254);
  call(h_.spongeTaken);
  return true;
}

void ScrubAndRinse::scrub(const eng::Touch& touch, Vec2 p) {
  call(h_.spongeMoved);
  h_.showButtons(false);
  n_.sponge->setPosition(p.x, p.y + kSpongeLift * sy());

  walkStamp(n_.spongeDirt, n_.spongeStamp, owner_->toNodeSpace(touch.location),
            owner_->toNodeSpace(touch.previousLocation),
            {StampWalkOrder::ForwardSkippingShortMoves, {0, 0}, true});
  // Tested after the walk, with the stamp's box where the stroke left it.
  n_.checkpoints->flagMeeting(n_.spongeStamp->boundingBox(), [this](size_t) {
    call(h_.checkpointMet);
    // The timer is set only when rub returns true and reopens the sound a second later, so a run
    // of checkpoints met within that second does not stack up sounds.
    if (rubSound_.rub("sponge rub.mp3"))
      owner_->scheduleOnce(eng::TimerKey::named("sponge rub open"),
                           [this](float) { rubSound_.release(); }, 1.0f);
    n_.rubIndicator->setVisible(false);
  });
  if (n_.checkpoints->allFlagged()) {
    // Wipes the specks left between the checkpoints, which do not cover every pixel of the dirt.
    n_.spongeDirt->clear(0, 0, 0, 0);
    finishScrub();
  }
}

void ScrubAndRinse::finishScrub() {
  h_.showButtons(true);
  // Runs while spongeHeld_ is still true and the flags are still set; both are reset after the
  // hook returns.
  call(h_.scrubbed);
  spongeHeld_ = false;
  h_.lock(false);
  n_.sponge->runAction(
      eng::sequence({eng::moveTo(0.55, t_.scrubbedTo), eng::fadeTo(0, 0), eng::place(kPark)}));
  n_.checkpoints->clearFlags();   // the shower needs every checkpoint again
}

// --- the shower --------------------------------------------------------------------------------

bool ScrubAndRinse::pickShower(Vec2 p) {
  if (!n_.shower->boundingBox().contains(p)) return false;
  if (t_.readyMark && n_.shower->opacity() != 255) return false;
  n_.rubIndicator->setVisible(true);
  auto& audio = eng::Audio::get();
  audio.play("Tap Button.mp3");
  // The loop does not end by itself. This id is what release and finishRinse use to stop it.
  showerSound_ = audio.play("Shower.mp3", true);
  showerHeld_ = true;
  n_.shower->setPosition(p + t_.showerFromFinger);
  n_.jet->setPosition(p + t_.jetAtPick);
  n_.jet->reset();
  return true;
}

void ScrubAndRinse::rinse(const eng::Touch& touch, Vec2 p) {
  h_.showButtons(false);
  n_.hint->HideHint();
  // A glide home from the last release may still be running and would pull the head away from the
  // finger; the scale is then reset in case an action was cut short.
  n_.shower->stopAllActions();
  n_.shower->setScale(sx(), sy());
  // The head stops while the water keeps following the finger.
  const float stop = kShowerStop - 1.5f * I5_Width;
  // Past the stop only y follows the finger. With I5_Width 44 and sx() 1, a finger at x 470 leaves
  // the head at 434 and the jet at 534.
  if (p.x > stop) {
    n_.shower->setPosition(kShowerStop * sx() - 1.5f * I5_Width, p.y);
    n_.jet->setPosition(600 * sx() - 1.5f * I5_Width, p.y + t_.jetFromFinger.y);
  } else {
    n_.shower->setPosition(p + t_.showerFromFinger);
    n_.jet->setPosition(p + t_.jetFromFinger);
  }

  walkStamp(n_.showerDirt, n_.waterStamp, owner_->toNodeSpace(touch.location),
            owner_->toNodeSpace(touch.previousLocation),
            {StampWalkOrder::ForwardSkippingShortMoves, t_.waterStampOffset, true});
  n_.checkpoints->flagMeeting(n_.waterStamp->boundingBox(),
                              [this](size_t) { n_.rubIndicator->setVisible(false); });
  if (n_.checkpoints->allFlagged()) {
    showerHeld_ = false;
    n_.showerDirt->clear(0, 0, 0, 0);
    finishRinse();
  }
}

void ScrubAndRinse::finishRinse() {
  h_.showButtons(true);
  auto& audio = eng::Audio::get();
  rubSound_.release();
  if (t_.rinseStopsAllSounds) audio.stopAll();
  audio.stop(showerSound_);
  // Parked so that its box no longer lies over the checkpoints.
  n_.waterStamp->setPosition(kPark);
  n_.jet->stop();
  showerHeld_ = false;
  h_.lock(false);
  n_.shower->runAction(
      eng::sequence({eng::moveTo(0.55, t_.showerHome), eng::fadeTo(0, 0), eng::place(kPark)}));
  call(h_.rinsed);
}

// --- both --------------------------------------------------------------------------------------

void ScrubAndRinse::move(const eng::Touch& touch, Vec2 layerPoint) {
  if (spongeHeld_) scrub(touch, layerPoint);
  if (showerHeld_) rinse(touch, layerPoint);
}

void ScrubAndRinse::release() {
  if (spongeHeld_) {
    if (t_.releaseOpensRub) rubSound_.release();
    n_.rubIndicator->setVisible(false);
    spongeHeld_ = false;
    h_.lock(true);
    // The callback captures the sprite alone, so it uses nothing of this object when it fires 0.7
    // s later.
    eng::Sprite* sponge = n_.sponge;
    n_.sponge->runAction(
        t_.spongeVanishesAtHome
            ? eng::sequence({eng::moveTo(0.7, t_.spongeHome), eng::fadeTo(0, 0), eng::place(kPark)})
            : eng::sequence({eng::moveTo(0.7, t_.spongeHome),
                             eng::call([sponge] { sponge->setOpacity(255); })}));
    call(h_.spongeReleased);
  }
  if (showerHeld_) {
    rubSound_.release();
    eng::Audio::get().stop(showerSound_);
    n_.rubIndicator->setVisible(false);
    showerHeld_ = false;
    h_.lock(true);
    eng::Sprite* shower = n_.shower;
    n_.shower->runAction(eng::sequence(
        {eng::moveTo(0.7, t_.showerHome), eng::call([shower] { shower->setOpacity(255); })}));
    n_.waterStamp->setPosition(kPark);
    n_.jet->stop();
  }
}
