/*
 * Holds what the four bedroom scenes share: the buttons and chain arrows, the voice lines, the
 * level end, the eraser and a few small motions. A table gives each scene its own values; build
 * reads the scene's row to make the sprites, and press reads it again to animate the one that was
 * hit and leave. build must come first, since the other frame methods work on the layer, sprites
 * and lines it stores. The eraser helpers keep no state of their own: the scene owns its stamp,
 * checkpoints and dirt layer and passes them in.
 */
#include "levels/bedroom/BedroomFrame.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "kit/CheckpointSet.h"
#include "kit/DirtLayer.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/bedroom/BedRoom_RoomClean4.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/bedroom/BedRoom_TableClean3.h"
#include "levels/bedroom/BedRoom_WindowClean2.h"
#include "levels/repair/Phase3.h"
#include "levels/shoe_room/shoes_backview.h"
#include "state/globals.h"

using eng::Vec2;

// Handles to the scenes' celebrations. The window and table scenes set theirs in init to the
// object that build has already added to the layer, so nothing is to be freed through these.
ParticleSetup* particalBedRoomRM_Obj = nullptr;
ParticleSetup* particalBedRoomWC_Obj = nullptr;
ParticleSetup* particalBedRoomTC_Obj = nullptr;
ParticleSetup* particalBedRoomRC_Obj = nullptr;

namespace {

// A press animation: to `to` (absolute scale; × s for the arrows) and back to where the button
// rests, each in its own time.
struct Press {
  Vec2 to;
  float toSeconds;
  float backSeconds;
};

// A chain arrow at (x × sx + edge × 2.9 × I5_Width, y × sy), scale s.
struct Arrow {
  // In design units. The edge part is added after scaling and pushes the arrow outward: −1 to the
  // left, +1 to the right, 0 not at all. The squeezed scenes need it because the squeeze draws
  // their contents towards the centre.
  Vec2 at;
  float edge;
  int z;
  // True sends the press through stopForPress; false takes the shorter way in pressArrow, which
  // relies on onLeave to end a scene's own sounds.
  bool cancelsSchedules;
  // A function and not a scene, so neighbours can name each other in the table and nothing is
  // built before the press.
  eng::Scene* (*leadsTo)();   // null: the scene has no such arrow
};

struct FrameValues {
  bool squeezed;          // the whole layer to X 0.8; else its buttons narrowed one by one
  float levelEdge;        // Level at (50 + levelEdge × 2.9 × I5_Width, 720)
  Press level;
  Press nextPrevious;
  Press arrow;
  Arrow subNext;
  Arrow subPrevious;
  int snowZ;
  float praiseBusy;       // seconds after the build
  bool previousStopsDispatcher;
};

constexpr Arrow kNoArrow{{0, 0}, 0, 0, false, nullptr};

// Indexed by BedroomScene.
const FrameValues kFrames[4] = {
    // BedRoom_RoomObject1
    {true, -1, {{0.9f, 0.9f}, 0.1f, 0.1f}, {{0.9f, 0.9f}, 0.1f, 0.1f}, {{0.9f, 0.9f}, 0.2f, 0.2f},
     {{980, 540}, +1, 10000000, true, &BedRoom_WindowClean2::scene}, kNoArrow, 100000000, 2.0f,
     false},
    // BedRoom_WindowClean2
    {true, -1, {{0.8f, 0.8f}, 0.2f, 0.1f}, {{1.1f, 1.1f}, 0.5f, 0.5f}, {{0.9f, 0.9f}, 0.2f, 0.2f},
     {{980, 630}, +1, 10000, false, &BedRoom_TableClean3::scene},
     {{50, 630}, -1, 10000, true, &BedRoom_RoomObject1::scene}, 1000000000, 3.0f, false},
    // BedRoom_TableClean3
    {true, -1, {{0.9f, 0.9f}, 0.1f, 0.1f}, {{1.1f, 1.1f}, 0.5f, 0.5f}, {{0.9f, 0.9f}, 0.2f, 0.2f},
     {{980, 630}, +1, 10000, false, &BedRoom_RoomClean4::scene},
     {{50, 630}, -1, 10000, true, &BedRoom_WindowClean2::scene}, 100000000, 5.0f, true},
    // BedRoom_RoomClean4
    {false, 0, {{0.9f, 1.1f}, 0.1f, 0.1f}, {{0.9f, 1.1f}, 0.5f, 0.5f}, {{0.9f, 1.1f}, 0.5f, 0.5f},
     kNoArrow, {{50, 630}, 0, 10000, true, &BedRoom_TableClean3::scene}, 100000000, 3.0f, false},
};

// The enum value is the row number, so the rows of kFrames must stay in the order of BedroomScene.
const FrameValues& valuesOf(BedroomScene which) { return kFrames[int(which)]; }

enum { kLevel, kNext, kPrevious };

}  // namespace

void BedroomFrame::build(eng::Layer* layer, BedroomScene which, std::vector<BedroomVoice> lines) {
  layer_ = layer;
  which_ = which;
  lines_ = std::move(lines);
  const FrameValues& v = valuesOf(which);

  // The floor scene is not squeezed: its buttons are narrowed instead.
  buttonRest_ = {v.squeezed ? 1.0f : narrowedScaleX(), 1.0f};
  auto button = [&](const char* picture, Vec2 at) {
    auto* b = eng::Sprite::create(picture);
    b->setPosition(at);
    b->setScale(buttonRest_.x, buttonRest_.y);
    layer->addChild(b, 50);
    return b;
  };
  levelButton = button(kLevelButtonPicture, {50 + v.levelEdge * edgeShift(), 720});
  // Next and previous are made at the parked place; press finds them by their boxes wherever they
  // stand.
  nextButton = button(kNextButtonPicture, kParkedPlace);
  previousButton = button(kPreviousButtonPicture, kParkedPlace);

  celebration = ParticleSetup::create();
  layer->addChild(celebration, 100000);
  hint = HintAnimation::create();
  layer->addChild(hint, 100000);

  // Unlike the buttons, the arrows carry s() in their resting scale, which is why pressArrow
  // multiplies its target by s() too.
  arrowRest_ = {v.squeezed ? s() : narrowedScaleX(), s()};
  auto arrow = [&](const char* picture, const Arrow& a) -> eng::Sprite* {
    // A scene at the end of the chain has one arrow missing; its pointer stays null, and the
    // methods below test for that.
    if (!a.leadsTo) return nullptr;
    auto* sprite = eng::Sprite::create(picture);
    sprite->setPosition(a.at.x * sx() + a.edge * edgeShift(), a.at.y * sy());
    sprite->setScale(arrowRest_.x, arrowRest_.y);
    layer->addChild(sprite, a.z);
    return sprite;
  };
  subNext = arrow(kSubNextButtonPicture, v.subNext);
  subPrevious = arrow(kSubPreviousButtonPicture, v.subPrevious);

  // The snow's z is above that of the arrows in all four rows, so flakes fall in front of them.
  addSnow(layer, v.snowZ);
}

float BedroomFrame::praiseBusySeconds() const { return valuesOf(which_).praiseBusy; }

// --- navigation -------------------------------------------------------------------------------------

bool BedroomFrame::press(Vec2 p) {
  // The first box that contains the point wins, in the order below. Null arrows never hit. The
  // result tells the scene that the touch is used up and must not pick a tool.
  auto hit = [&](eng::Sprite* b) { return b && b->boundingBox().contains(p); };
  if (hit(levelButton)) {
    pressButton(levelButton, kLevel);
  } else if (hit(nextButton)) {
    pressButton(nextButton, kNext);
  } else if (hit(previousButton) && previousButton->runningActionCount() == 0) {
    // While its press animation runs, the previous button is passed over, so a second tap does not
    // start a second move.
    pressButton(previousButton, kPrevious);
  } else if (hit(subNext)) {
    pressArrow(subNext, true);
  } else if (hit(subPrevious)) {
    pressArrow(subPrevious, false);
  } else {
    return false;
  }
  return true;
}

void BedroomFrame::pressButton(eng::Sprite* button, int which) {
  const FrameValues& v = valuesOf(which_);
  stopForPress(layer_, input);
  if (which == kPrevious && v.previousStopsDispatcher) eng::EventDispatcher::get().setEnabled(false);
  const Press& press = which == kLevel ? v.level : v.nextPrevious;
  // The move runs as the last step of the sequence, so the new scene is built only after the
  // animation: in the table scene 0.5 + 0.5 = 1 s after a press on next, 0.1 + 0.1 = 0.2 s after
  // one on Level.
  void (*move)() = nullptr;
  switch (which) {
    case kLevel: move = [] { goToLevelScreen(); }; break;
    case kNext: move = [] { goWithIris(shoes_backview::scene(), 1.0); }; break;
    default: move = [] { goWithIris(Phase3::scene(), 1.0); }; break;
  }
  button->runAction(eng::sequence({eng::scaleTo(press.toSeconds, press.to.x, press.to.y),
                                   eng::scaleTo(press.backSeconds, buttonRest_.x, buttonRest_.y),
                                   eng::call(move)}));
}

void BedroomFrame::pressArrow(eng::Sprite* arrow, bool subNextArrow) {
  const FrameValues& v = valuesOf(which_);
  const Arrow& a = subNextArrow ? v.subNext : v.subPrevious;
  if (a.cancelsSchedules) {
    stopForPress(layer_, input);
  } else {
    if (onLeave) onLeave();
    eng::Audio::get().stopAll();
    TapSound();
    // Has to come before the press animation is started, or it would stop that as well; left
    // running, the pulse would fight it over the scale.
    arrow->stopAllActions();   // its level-end pulse
    input.off();
  }
  arrow->runAction(eng::sequence({eng::scaleTo(v.arrow.toSeconds, v.arrow.to.x * s(), v.arrow.to.y * s()),
                                  eng::scaleTo(v.arrow.backSeconds, arrowRest_.x, arrowRest_.y)}));
  // Unlike pressButton this does not wait: the next scene is built at once, and the arrow's short
  // animation plays while the 1.5 s change begins.
  goWithIris(a.leadsTo(), 1.5);
}

void BedroomFrame::showButtons(bool on) {
  for (eng::Sprite* b : {levelButton, nextButton, previousButton, subNext, subPrevious})
    if (b) b->setVisible(on);
}

// --- voices and the level end -----------------------------------------------------------------------

void BedroomFrame::setAudio() {
  auto& audio = eng::Audio::get();
  // Stopping the last voice first keeps two lines from overlapping. If no line has the current
  // step, the old one is stopped and nothing follows.
  audio.stop(voiceId);
  for (const BedroomVoice& v : lines_)
    if (v.step == voiceStep) voiceId = audio.play(v.line);
}

void BedroomFrame::endLevel(int lastVoiceStep) {
  celebration->ResetParticle(true, {0, 0}, 0, true);
  speak(lastVoiceStep);
  // The floor scene has no next arrow, so there the level ends with celebration and voice alone.
  if (subNext) subNext->runAction(pulseForever(0.9f, arrowRest_.x, arrowRest_.y, 0.2f));
}

void BedroomFrame::hintAlong(float delay, Vec2 from, Vec2 to, int repeats) {
  hint->OneWayHintAnimation(delay, from.x * sx(), from.y * sy(), to.x * sx(), to.y * sy(), repeats, 1);
}

// --- the eraser ---------------------------------------------------------------------------------------

void BedroomFrame::addCheckpoints(eng::Layer* layer, CheckpointSet& checkpoints, const Vec2* places,
                                  size_t count, float scale, int z) {
  // The order of the places is kept, so checkpoint i belongs to places[i]; the window scene relies
  // on this when it puts its spots back.
  std::vector<Vec2> at;
  for (size_t i = 0; i < count; ++i) at.push_back({places[i].x * sx(), places[i].y * sy()});
  checkpoints.build(layer, kDummy, at.data(), count, Vec2(scale * sx(), scale * sy()), z);
}

eng::Sprite* BedroomFrame::addEraserStamp(eng::Layer* layer) {
  auto* stamp = makeEraserStamp(layer, kDummy, s(), 100, kEraseWholeRectBlend);
  // Hidden between strokes; erase has it shown for each stamp it draws. Its box can be tested
  // while it is hidden, as the window's spray does.
  stamp->setVisible(false);
  return stamp;
}

eng::ParticleEmitter* BedroomFrame::addTrail(eng::Layer* layer) {
  auto* trail = eng::ParticleEmitter::create("hairoilparticle1.plist");
  // Silent until a scene calls reset on picking up its towel.
  trail->stop();
  layer->addChild(trail, 100);
  return trail;
}

int BedroomFrame::erase(eng::RenderTarget* dirt, eng::Sprite* stamp, CheckpointSet& checkpoints,
                        const eng::Touch& touch, Vec2 offset) {
  // Both ends of the move are taken into the space of the stamp's parent, so the walk between them
  // is right in a squeezed layer too.
  walkStamp(dirt, stamp, stamp->parent()->toNodeSpace(touch.location),
            stamp->parent()->toNodeSpace(touch.previousLocation),
            {.order = StampWalkOrder::ForwardSkippingShortMoves, .offset = offset,
             .turn = StampTurn::RandomEach, .shownForEachStamp = true});
  const int i = checkpoints.firstMeeting(stamp->boundingBox());
  // Moving the checkpoint off its place keeps later strokes from meeting it again. At most one is
  // taken per call, and −1 means none was met.
  if (i >= 0) checkpoints.at(size_t(i))->setPosition(kWipedAway);
  return i;
}

// --- shared motions -----------------------------------------------------------------------------------

eng::Action* squashOnce() {
  // The scales are absolute, so this suits sprites that rest at (sx(), sy()). It ends there even
  // when started halfway through an earlier squash.
  return eng::sequence({eng::scaleTo(0.2, 0.9f * sx(), 0.9f * sy()), eng::scaleTo(0.2, sx(), sy())});
}

eng::Action* rockOnce() {
  // Swings 4 degrees to either side and ends upright after 1.5 s.
  return eng::sequence({eng::rotateTo(0.5, -4), eng::rotateTo(0.5, 4), eng::rotateTo(0.5, 0)});
}

eng::Action* pulseOnce() {
  return eng::sequence({eng::scaleTo(0.2, 0.8f * sx(), 0.8f * sy()), eng::scaleTo(0.2, sx(), sy())});
}

eng::Action* treeSway() {
  // A pause of 0.1 to 0.3 s: random32() 0 gives 0.1, its largest value 0.3.
  auto pause = [] { return 0.1 + 0.2 * (eng::random32() / 4294967295.0); };
  // Drawn once per call and then repeated, so a tree keeps its own rhythm, one sway taking 2.2 to
  // 2.6 s, while several trees drift apart.
  const double a = pause(), b = pause();
  return eng::repeatForever(
      eng::sequence({eng::delay(a), eng::rotateTo(1, -1), eng::rotateTo(1, 1), eng::delay(b)}));
}
