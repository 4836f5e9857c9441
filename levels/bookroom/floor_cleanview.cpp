/*
 * Builds the mopping scene in init() and turns each drag of the mop into erased dirt and counted
 * checkpoints. A touch on the mop sets picked, which lets later moves reach mopFloor(); that
 * places mop and probe, erases, counts, then tests whether the floor is done, in that order. The
 * finish is read from the flags behind kFloorFlags, which live outside the scene, while step_count
 * belongs to this visit and feeds only the bar. The finish and the back arrow both leave through a
 * delayed scene_replace(); the back key leaves at once through returnNow().
 */
#include "levels/bookroom/floor_cleanview.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/DirtLayer.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/SprayBottle.h"
#include "kit/StampWalk.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bookroom/book_backview.h"
#include "state/book_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// Used as they stand, without the design factors.
constexpr Vec2 kCheckpointPlaces[floor_cleanview::kCheckpoints] = {
    {354, 176}, {401, 258}, {449, 335}, {475, 158}, {519, 239}, {551, 324}, {606, 157},
    {636, 233}, {666, 316}, {721, 162}, {750, 250}, {772, 312}, {815, 172}, {843, 249},
};
constexpr float kCheckpointScale = 0.3f;

constexpr Vec2 kDirtAt{605, 252};   // unscaled
constexpr int kDirtLayerWidth = 1021;   // not 1024
constexpr Vec2 kStampScale{0.55f, 0.35f};
constexpr int kStampZ = -2;         // behind the background
constexpr Vec2 kMopStart{1500, 235}, kMopHome{907, 292};
constexpr Vec2 kProbeAt{616, 252};
constexpr float kProbeScale = 0.2f;
constexpr Vec2 kProbeOffset{-30, -110}, kStampOffset{-45, -117};   // from the mop, × (sx, sy)
constexpr Vec2 kStarsAt{510, 270};
constexpr Vec2 kHandStart{870, 165}, kHandTurn{672, 253};
constexpr int kHandZ = 150;
constexpr Vec2 kBackAt{45, 706};   // x less edgeShift()
constexpr Vec2 kBarAt{503, 716}, kStripAt{501, 711};
// Fourteen steps give 14 × 7.14 = 99.96, so the bar ends just short of 100.
constexpr double kBarStep = 7.14;

constexpr const char* kFloorVoice = "USE THE MOP AND CLEAN THE FLOOR.mp3";
constexpr const char* kVacuumVoice = "touch tap_vacum_cleaner.mp3";

// Scales a point by the screen factors. Constants used without it are plain layer points, so
// moving one may or may not need the factors: check its use first.
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

// True only when every flag is set, whichever visit set it; step_count plays no part.
bool floorIsClean() {
  for (bool* f : kFloorFlags)
    if (!*f) return false;
  return true;
}

void clearFloorFlags() {
  for (bool* f : kFloorFlags) *f = false;
}

}  // namespace

// k must be 1 to 14, as nothing checks it: checkpoint(1) reads entry 0, (354, 176).
Vec2 floor_cleanview::checkpoint(int k) { return kCheckpointPlaces[k - 1]; }
Vec2 floor_cleanview::mopHome() { return design(kMopHome); }
Vec2 floor_cleanview::probeOffset() { return design(kProbeOffset); }
Vec2 floor_cleanview::stampOffset() { return design(kStampOffset); }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* floor_cleanview::scene() { return sceneWith<floor_cleanview>(); }

floor_cleanview* floor_cleanview::create() { return eng::makeObject<floor_cleanview>(); }

bool floor_cleanview::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("floor_cleanview");
  for (int twice = 0; twice < 2; ++twice) {
    demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
    demoClass::ZorbPromotion_HideMoreButton();
  }
  picked = 0;
  step_count = 0;

  background = eng::Sprite::create("background_floor.png");
  background->setPosition(eng::Director::get().windowCentre());
  background->setScaleX(isIphone5 ? 1.25f : 1.0f);
  addChild(background, 0);

  dirt_picture = eng::Sprite::create("dust_floor_Zoom.png");
  dirt_picture->setPosition(kDirtAt);
  addChild(dirt_picture, 0);
  stamp = makeEraserStamp(this, "P6_brush.png", 1, kStampZ);
  stamp->setScale(kStampScale.x * sx(), kStampScale.y * sy());
  stamp->setPosition(eng::Director::get().windowCentre());
  // Its box still marks the dirty area once it is hidden.
  dirt = bakeDirt(this, 0, {dirt_picture}, BakedPicture::Hidden, kDirtLayerWidth);

  mop_ = eng::Sprite::create("machine1_dust.png");
  mop_->setPosition(design(kMopStart));
  addChild(mop_, 0);
  // The mop slides in for 0.7 s, then hops twice on the spot for 0.5 s. Touch opens at 1.0 s,
  // before this ends at 1.2 s, so a quick child can pick the mop up mid-hop; the first move then
  // stops the entrance.
  mop_->runAction(eng::ease(eng::Ease::SineInOut,
                            eng::sequence({eng::jumpTo(0.7, design(kMopHome), 10, 1),
                                           eng::jumpTo(0.5, design(kMopHome), 30, 2)})));
  mop_->runAction(eng::repeatForever(jellyWobble()));
  mop_->setScale(sx(), sy());

  checkpoints.build(this, "BOOK1.png", kCheckpointPlaces, kCheckpoints, kCheckpointScale, 0);

  probe_ = eng::Sprite::create("floor_dvd_1.png");
  probe_->setPosition(kProbeAt);
  probe_->setScale(kProbeScale * sx(), kProbeScale * sy());
  probe_->setVisible(false);
  addChild(probe_, 0);

  stars = addBurst(this, "silverStars.plist", kStarsAt);

  // Scale 0 keeps the hand unseen for 2.3 s; it grows in 0.2 s and starts its loop at 2.5 s.
  hand = createSprite(this, "Indication_Hand.png", design(kHandStart), kHandZ);
  hand->setScale(0);
  hand->runAction(eng::sequence({eng::delay(2.3), eng::scaleTo(0.2, 0.7f * s()),
                                 eng::call([this] { hand_movement(); })}));

  back_button = createSprite(this, kSubPreviousButtonPicture,
                             {kBackAt.x * sx() - edgeShift(), kBackAt.y * sy()});
  // Only the frame is added here: progress_bar stays null until the first checkpoint is counted.
  addBarFrame(this, kBarAt, kStripAt);

  // Runs before touch opens at 1.0 s, so floor_voice_id is set by the time a pick needs it.
  scheduleOnce(&floor_cleanview::clean_floor, 0.5f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  input.install(this);
  scheduleOnce(&floor_cleanview::EnableTouch, 1.0f);
  scheduleOnce(&floor_cleanview::EnabledKeyBack, 1.0f);
  return true;
}

// --- listeners -----------------------------------------------------------------------------------

void floor_cleanview::EnableTouch(float) { input.touchOn(); }
void floor_cleanview::EnabledKeyBack(float) { input.keyOn(); }
void floor_cleanview::DisableTouch() { input.touchOff(); }
void floor_cleanview::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool floor_cleanview::onTouchesBegan(eng::Touch& touch) {
  // The boxes below are in the layer's space, and the layer may be squeezed in X, so the raw touch
  // point would miss them.
  const Vec2 p = toNodeSpace(touch.location);
  // The finger carrying the mop rules; another can only go back.
  if (!input.carrier.busy() && mop_->boundingBox().contains(p)) pickMop(touch);
  else if (back_button->boundingBox().contains(p)) pressBack();
  return true;
}

void floor_cleanview::pickMop(eng::Touch& touch) {
  back_button->setVisible(false);
  picked = 1;
  input.carrier.take(touch);
  mop_->runAction(eng::repeatForever(jellyWobble()));   // over the build's, if that still runs
  hand->setVisible(false);                              // its loop goes on unseen
  vacuum_voice_id = eng::Audio::get().play(kVacuumVoice);
  // Stopped by its id: stopAll() here would also cut the vacuum voice started just above.
  eng::Audio::get().stop(floor_voice_id);
  unscheduleAll();   // the re-arm of "mop up.mp3" too
}

void floor_cleanview::onTouchesMoved(eng::Touch& touch) {
  // A touch that landed beside the mop leaves picked at 0, so dragging it moves and cleans
  // nothing.
  if (picked == 1) mopFloor(touch);
}

void floor_cleanview::mopFloor(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  // A wobble or a jump home still running would fight the finger over the mop.
  mop_->stopAllActions();
  mop_->setPosition(p);
  // With both factors 1, a finger at (666, 343) puts the probe at (636, 233), right on checkpoint
  // 8.
  probe_->setPosition(p + probeOffset());
  if (mop_->boundingBox().intersects(dirt_picture->boundingBox())) {
    if (mop_sound.rub("mop up.mp3")) schedule(&floor_cleanview::sound_true, 0.2f);
    walkStamp(dirt, stamp, p, toNodeSpace(touch.previousLocation),
              {.order = StampWalkOrder::PiledOnCurrent,
               .offset = stampOffset(),
               .draw = StampDraw::FreshCopy});
  }
  countCheckpoints();
  // Tested after the count, so the move that meets the last checkpoint also ends the task.
  if (floorIsClean()) floorClean();
}

// The probe, not the stamp, counts: over dirt or not.
void floor_cleanview::countCheckpoints() {
  checkpoints.flagMeeting(probe_->boundingBox(), [this](size_t i) {
    // The probe can meet the same checkpoint many times; without this test each meeting would step
    // the bar again.
    if (*kFloorFlags[i]) return;
    *kFloorFlags[i] = true;
    // Raised before the bar is drawn, so the first checkpoint shows 7.14 and not 0.
    ++step_count;
    funProgress_1();
  });
}

// Counted in a move: input goes off, so the rest of that touch is never handled.
void floor_cleanview::floorClean() {
  mop_->stopAllActions();
  // The probe can have met every checkpoint while patches of dirt remain; hiding the layer removes
  // them all at once.
  dirt->setVisible(false);
  stars->setVisible(true);
  // No touch end follows, so putDown() does not run: picked stays 1 and the back arrow stays
  // hidden until the scene is replaced.
  input.off();
  scheduleOnce(&floor_cleanview::scene_replace, 2.3f);
  jumpHome();
  auto& audio = eng::Audio::get();
  // Must come before the two plays below, or it would silence them.
  audio.stopAll();
  audio.play("wow it's tottaly clean.mp3");
  audio.play("main screen particle.mp3");
}

void floor_cleanview::onTouchesEnded(eng::Touch&) {
  // Without this test, lifting a finger that carried nothing would make the mop hop and cut every
  // sound.
  if (picked == 1) putDown();
}

void floor_cleanview::putDown() {
  back_button->setVisible(true);
  picked = 0;
  // Clears the wobble of a pick that never moved, which would otherwise go on after the mop is
  // home.
  mop_->stopAllActions();
  jumpHome();
  eng::Audio::get().stopAll();
}

// Stops nothing itself: both callers stop the mop's actions first, so that no older jump pulls
// against this one.
void floor_cleanview::jumpHome() { mop_->runAction(eng::jumpTo(0.2, design(kMopHome), 50, 2)); }

// --- leaving -------------------------------------------------------------------------------------

// Touch goes off at the press: a pick in the next 0.5 s would unschedule the return and count
// checkpoints again after the flags were cleared.
void floor_cleanview::pressBack() {
  stopForPress(this, input);   // the voices stop with every other sound
  input.keyOn();               // a back key still returns at once
  scheduleOnce(&floor_cleanview::scene_replace, 0.5f);
  back_button->runAction(jellyWobble());
  clearFloorFlags();           // even once the floor is clean
}

void floor_cleanview::onKeyReleased(int) {
  // A finished floor keeps its flags. After a press of the back arrow they are already clear, and
  // clearing them again changes nothing.
  if (!floorIsClean()) clearFloorFlags();
  returnNow(this, input, &book_backview::scene);
}

// Reached 2.3 s after the finish or 0.5 s after the back arrow.
void floor_cleanview::scene_replace(float) {
  eng::Director::get().replaceScene(book_backview::scene());
}

// --- timed steps ---------------------------------------------------------------------------------

void floor_cleanview::clean_floor(float) { floor_voice_id = eng::Audio::get().play(kFloorVoice); }

void floor_cleanview::hand_movement() { hand->runAction(hintLoop(kHandTurn, kHandStart)); }

// Lets the next rub start the mopping sound again.
void floor_cleanview::sound_true(float) { mop_sound.open(); }

void floor_cleanview::funProgress_1(int) {
  // A null result leaves progress_bar on the bar it already had.
  if (auto* bar = addTaskBar(this, kBarAt, step_count * kBarStep)) progress_bar = bar;
}
