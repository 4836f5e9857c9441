/*
 * Runs a shape-matching task: frames wait on a panel, and one is hung by dragging it onto the
 * hidden marker of its own shape on the wall. A random layout number picks the starting slots, the
 * order of the shapes and the homes the frames move to later. hang() clears the frame's global
 * flag and starts a timed chain in which frame_move() and black_frame_move() rearrange the panel
 * and bring down the next shape. A flag is true while its frame is still to be hung; once all are
 * false, the end of a touch schedules the return to the hub.
 */
#include "levels/dressingroom/mirror_view.h"

#include <algorithm>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/dressingroom/cloth_backview.h"
#include "state/dressing_room_flags.h"
#include "state/globals.h"

using eng::Vec2;
using F = mirror_view::Frame;

namespace {

constexpr const char* kNoFit = "no it doesn't fit there.mp3";
constexpr const char* kNotThat = "hello not that frame.mp3";

// One row per frame, indexed by the Frame value, so the rows must stay in the order of that enum.
// Points are in design coordinates.
struct FrameRow {
  const char* picture;
  bool* flag;
  const char* wrongVoice;
  // Also an index into wrong_voice_id, and it must be 0 or 1: sayWrongShape() finds the other
  // sentence as 1 − this.
  int wrongSentence;        // which kept id the wrong voice goes to
  // Its shape on the wall.
  const char* silhouette;
  Vec2 silhouetteFrom, wallPoint;
  // The marker is the area a frame has to touch. It waits at the parked point, off to the right,
  // until comeDown() moves it to the wall, so a shape that has not come down cannot be matched.
  Vec2 markerParked, markerPoint;
  float markerWidth;        // × sx; every marker is 0.1 × sy tall
  const char* hungPicture;
  Vec2 slideOut, shineAt;
};
constexpr FrameRow kRows[mirror_view::kFrames] = {
    {"squre1_panal.png", &square1_touch, kNoFit, 0, "square1_backbg.png", {502, 1500}, {502, 520},
     {2500, 470}, {494, 470}, 0.3f, "square1_set.png", {-502, 520}, {490, 489}},
    {"semi_circle.png", &semi_circle_touch, kNoFit, 0, "semicircle_backbg.png", {500, 1500},
     {515, 527}, {2500, 498}, {512, 498}, 0.1f, "semicircle_set.png", {-515, 527}, {515, 527}},
    {"square2_panal.png", &square2_touch, kNotThat, 1, "squre2_backbg.png", {500, 1500}, {504, 512},
     {2500, 470}, {494, 470}, 0.3f, "square2_set.png", {-504, 512}, {611, 470}},
    {"circle_panal.png", &circle_touch, kNoFit, 0, "circle_backbg.png", {500, 1500}, {509, 521},
     {2500, 496}, {508, 496}, 0.1f, "circle_set.png", {-509, 512}, {481, 487}},
    {"sqare_panal.png", &square3_touch, kNotThat, 1, "square3_backbg.png", {500, 1500}, {517, 509},
     {2500, 491}, {518, 491}, 0.1f, "square3_set.png", {-517, 509}, {517, 509}},
};

// Every test takes the frames in this order.
constexpr F kFrameOrder[] = {F::kSquare1, F::kSquare2, F::kSquare3, F::kSemiCircle, F::kCircle};

// Panel places from left to right; slot numbers elsewhere count from 1.
constexpr Vec2 kSlots[5] = {{174, 180}, {345, 180}, {536, 180}, {712, 180}, {863, 180}};

// Per layout number: the first shape (its hint points at its frame), the shapes drawn 1 .. 4
// bring down next, and each frame's two hops as start points S1 .. S5 (the second is the
// frame's home once the first frame hangs).
struct LayoutRow {
  F first;
  F next[4];
  int hops[mirror_view::kFrames][2];
};
// In each row `next` holds the four shapes other than `first`, so nothing comes down twice. The
// second hops are five different start points, which gives every frame a home of its own; keep
// both rules when changing a row.
constexpr LayoutRow kLayouts[5] = {
    {F::kSemiCircle, {F::kCircle, F::kSquare1, F::kSquare2, F::kSquare3},
     {{3, 1}, {4, 5}, {1, 2}, {5, 3}, {2, 4}}},
    {F::kCircle, {F::kSquare3, F::kSemiCircle, F::kSquare1, F::kSquare2},
     {{2, 1}, {1, 2}, {5, 3}, {3, 4}, {4, 5}}},
    {F::kSquare1, {F::kSemiCircle, F::kSquare2, F::kSquare3, F::kCircle},
     {{1, 3}, {4, 1}, {5, 2}, {2, 4}, {3, 5}}},
    {F::kSquare2, {F::kSquare1, F::kSquare3, F::kCircle, F::kSemiCircle},
     {{2, 5}, {5, 1}, {3, 2}, {4, 3}, {1, 4}}},
    {F::kSquare3, {F::kSquare2, F::kCircle, F::kSemiCircle, F::kSquare1},
     {{1, 5}, {4, 2}, {2, 3}, {3, 4}, {4, 1}}},
};

constexpr Vec2 kFrameFrom{1500, 169};
constexpr float kLift = 65;
constexpr Vec2 kHandAt{500, 200};
constexpr Vec2 kHandTarget{513, 503};
constexpr Vec2 kHungMarkerPlace{5000, 5000};
constexpr Vec2 kShineAway{1500, 1500};
constexpr Vec2 kBarAt{800, 712};
constexpr Vec2 kStripAt{800, 706};
constexpr double kBarStep = 20;
constexpr uint32_t kPraiseModulus = 17;

Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

}  // namespace

bool* mirror_view::flagOf(int f) { return kRows[f].flag; }
Vec2 mirror_view::slotPoint(int slot) { return kSlots[slot - 1]; }
Vec2 mirror_view::markerPoint(int f) { return kRows[f].markerPoint; }
int mirror_view::firstShape(int layout) { return kLayouts[layout - 1].first; }
// Layout and draw both count from 1: layout 1 with draw 2 gives kSquare1.
int mirror_view::nextShape(int layout, int draw) { return kLayouts[layout - 1].next[draw - 1]; }
Vec2 mirror_view::hopTarget(int layout, int f, int hop) {
  // S1 .. S5 are the frames' start points for that layout: start point k is slot k + n − 1.
  const int k = kLayouts[layout - 1].hops[f][hop];
  // Layout 3 with start point 4 gives (3 + 2) % 5 = 0, the leftmost slot.
  return kSlots[(k - 1 + layout - 1) % 5];
}

Vec2 mirror_view::home(int f) const {
  // hopTarget() returns design coordinates and needs scaling; start_point was scaled when
  // random_fun() filled it.
  return shuffled_ ? design(hopTarget(layout_number, f, 1)) : start_point[size_t(f)];
}

bool mirror_view::allHung() const {
  for (bool* f : kFrameFlags)
    if (*f) return false;
  return true;
}

// --- build ---------------------------------------------------------------------------------------

eng::Scene* mirror_view::scene() { return sceneWith<mirror_view>(); }

mirror_view* mirror_view::create() { return eng::makeObject<mirror_view>(); }

bool mirror_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("mirror_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  auto sprite = [this](const char* file, Vec2 at, int z = 0) {
    auto* sp = eng::Sprite::create(file);
    sp->setPosition(design(at));
    addChild(sp, z);
    return sp;
  };
  background = sprite("bg_mirror.png", {512, 384});
  background->setScale(isIphone5 ? 1.25f : 1.0f, sy());
  eng::Sprite* panel = sprite("panal_main.png", {512, 100});
  panel->setAnchorPoint({0.5f, 0});
  panel->setScale(sx(), sy());

  // Has to run before the frames are built, since their glide below ends at start_point.
  random_fun();

  for (int f = 0; f < kFrames; ++f) {
    eng::Sprite* fr = sprite(kRows[f].picture, kFrameFrom);
    fr->runAction(eng::ease(eng::Ease::SineOut, eng::moveTo(1.5, start_point[size_t(f)])));
    fr->setScale(sx(), sy());
    fr->runAction(squashPulse());
    frames_[size_t(f)] = fr;
  }
  // The pictures of the hung frames already stand at their wall points, at scale 0; hang() grows
  // the right one.
  for (F f : {F::kSquare1, F::kSquare2, F::kSemiCircle, F::kCircle, F::kSquare3}) {
    eng::Sprite* h = sprite(kRows[f].hungPicture, kRows[f].wallPoint);
    h->setScale(0);
    hung[f] = h;
  }
  // Invisible, but their boxes are what the drag is tested against.
  for (int f = 0; f < kFrames; ++f) {
    eng::Sprite* m = sprite("for_interscet.png", kRows[f].markerParked);
    m->setScale(kRows[f].markerWidth * sx(), 0.1f * sy());
    m->setVisible(false);
    markers[size_t(f)] = m;
  }
  for (F f : {F::kSemiCircle, F::kCircle, F::kSquare1, F::kSquare2, F::kSquare3}) {
    eng::Sprite* sil = sprite(kRows[f].silhouette, kRows[f].silhouetteFrom);
    sil->setScale(sx(), sy());
    silhouettes[f] = sil;
  }
  shine = addBurst(this, "afterFumeShines123.plist", {2500, 270}, {1, 1}, Shown::Yes);
  hand = sprite("Indication_Hand.png", kHandAt, 150);
  // Faded out and hidden from the start, so the first fade-in of startHint() has something to
  // bring back.
  hand->runAction(eng::fadeOut(0.1));
  hand->setScale(0.6f * s());
  hand->setVisible(false);

  back_button = sprite(kSubPreviousButtonPicture, {0, 723});
  back_button->setPositionX(45 * sx() - edgeShift());
  back_button->setScale(sx(), sy());
  addBarFrame(this, kBarAt, kStripAt);
  // Kept for the end: onTouchesEnded() makes it visible when all the frames hang.
  stars = addBurst(this, "silverStars.plist", {510, 270});

  scheduleOnce(&mirror_view::black_frame_come, 0.5f);
  scheduleOnce(&mirror_view::sound_fame, 0.5f);
  setScaleX(isIphone5 ? 0.8f : 1.0f);

  // Last, because the handlers use the frames, markers and button created above.
  input.install(this, SceneInput::Start::On);
  return true;
}

// Layout n: frame k starts on slot k + n − 1 (round the five).
void mirror_view::random_fun() {
  // Gives 1 .. 5. With 2, frame 0 starts on the second slot and frame 4 wraps round to the first:
  // (4 + 1) % 5 = 0.
  layout_number = int(eng::random32() % 5) + 1;
  for (int f = 0; f < kFrames; ++f) start_point[size_t(f)] = design(kSlots[(f + layout_number - 1) % 5]);
}

// --- touches -------------------------------------------------------------------------------------

bool mirror_view::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {   // the finger carrying a frame rules
    for (F f : kFrameOrder) {
      // A hung frame comes back to the panel as decoration; its cleared flag keeps it from being
      // picked.
      if (!*kRows[f].flag || !frames_[f]->boundingBox().contains(p)) continue;
      pick(f);
      input.carrier.take(touch);
      // A touch that picks a frame never reaches the back button test below.
      return true;
    }
  }
  if (back_button->boundingBox().contains(p)) pressBack();
  return true;
}

void mirror_view::pick(int f) {
  back_button->setVisible(false);
  grab[size_t(f)] = 1;   // it keeps pulsing
  hand->setVisible(false);
  hand->stopAllActions();
  // Stopping the hand is not enough: a pick in the first 0.5 s comes before black_frame_come() has
  // queued the hint, which checks this flag.
  hint_dismissed = true;   // for good, even before the hint has shown
  eng::Audio::get().play("frame touch tap.mp3");
  // The child has understood, so the spoken instruction is cut off.
  eng::Audio::get().stop(start_voice_id);
}

int mirror_view::heldFrame() const {
  for (F f : kFrameOrder)
    if (grab[f] == 1) return f;
  return -1;
}

void mirror_view::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (const int f = heldFrame(); f >= 0) {
    eng::Sprite* fr = frames_[size_t(f)];
    fr->setLocalZOrder(1);
    fr->setPosition(p.x, p.y + kLift);
    // The shrinking lasts: comeDown() moves a marker but does not scale it. Once another frame has
    // been dragged, a shape that comes down later is therefore met at a single point instead of
    // over its marker's full width.
    if (f != kSemiCircle)
      for (int other = 0; other < kFrames; ++other)
        if (other != f) markers[size_t(other)]->setScale(0);   // points from now on
    // Hanging happens during the move, without waiting for the release.
    if (*kRows[f].flag && fr->boundingBox().intersects(markers[size_t(f)]->boundingBox())) hang(f);
  }
  // One remark per drag; drop() arms it again.
  if (!wrong_voice_said) sayWrongShape();
}

// The first frame, in frame order, over another shape's marker says it does not fit.
void mirror_view::sayWrongShape() {
  // Looks at every frame, held or not. It stops at the first hit, so one call starts at most one
  // voice.
  for (F f : kFrameOrder) {
    const eng::Rect box = frames_[f]->boundingBox();
    for (int other = 0; other < kFrames; ++other) {
      if (other == f || !box.intersects(markers[size_t(other)]->boundingBox())) continue;
      const FrameRow& row = kRows[f];
      auto& audio = eng::Audio::get();
      wrong_voice_id[size_t(row.wrongSentence)] = audio.play(row.wrongVoice);
      wrong_voice_said = true;
      // Cuts off the other sentence if it is still being spoken, so the two do not overlap.
      audio.stop(wrong_voice_id[size_t(1 - row.wrongSentence)]);
      return;
    }
  }
}

void mirror_view::hang(int f) {
  const FrameRow& row = kRows[f];
  auto& audio = eng::Audio::get();
  eng::Sprite* fr = frames_[size_t(f)];
  // Before the sparkle and praise at the end of this method, which it would otherwise silence.
  audio.stopAll();
  fr->stopAllActions();
  *row.flag = false;
  // From now on home() gives the second hop, so a frame dropped before frame_move() runs already
  // goes to its new place.
  shuffled_ = true;
  // With the hold cleared here, the coming release does not drop() this frame and break off the
  // chain started below.
  grab[size_t(f)] = 0;
  input.carrier.drop();

  // Grows for 0.3 s, rocks for 0.4 s, stays 1.0 s and slides off to the left in 0.5 s: gone after
  // 2.2 s, just before the next shape lands at about 2.4 s.
  hung[size_t(f)]->runAction(eng::sequence(
      {eng::scaleTo(0.3, sx(), sy()), eng::rotateTo(0.1, -10), eng::rotateTo(0.1, 0),
       eng::rotateTo(0.1, 10), eng::rotateTo(0.1, 0), eng::delay(1.0),
       eng::moveTo(0.5, design(row.slideOut))}));
  if (f == kCircle) {
    silhouettes[size_t(f)]->setOpacity(0);
    fr->setScale(0);
  } else {
    silhouettes[size_t(f)]->setScale(0);
  }
  // Shrunk and moved far away, so the frames left do not set off the wrong-shape voice on a place
  // already filled.
  markers[size_t(f)]->setScale(0);
  markers[size_t(f)]->setPosition(kHungMarkerPlace);

  fr->setOpacity(100);   // it comes back to the panel faded and no longer pulses
  // frame_move() runs 0.4 s after the hanging and its moves take 0.5 s, so they are over when
  // black_frame_move() starts the hops at 0.9 s. The chain lives on the hung frame, which can no
  // longer be picked or dropped, so no later drag stops it.
  fr->runAction(eng::sequence({eng::scaleTo(0.2, 0), eng::moveTo(0.1, design(kFrameFrom)),
                               eng::scaleTo(0.1, s()), eng::call([this] { frame_move(); }),
                               eng::delay(0.5), eng::call([this] { black_frame_move(); })}));
  shine->setPosition(design(row.shineAt));
  shine->runAction(eng::sequence({eng::delay(0.5), eng::place(design(kShineAway))}));
  // Raised before funProgress_1(), which works out the bar from it.
  ++hung_count;
  funProgress_1();
  audio.play("frame touch tap sparkle.mp3");
  random_sound();
}

void mirror_view::onTouchesEnded(eng::Touch&) {
  back_button->setVisible(true);
  for (F f : kFrameOrder) {
    // A frame hung during this touch has its hold cleared already and is skipped.
    if (grab[f] != 1 || !*kRows[f].flag) continue;
    drop(f);
    break;
  }
  if (allHung()) {   // the end of every touch, so a tapping finger pushes the return back
    eng::Audio::get().stopAll();
    scheduleOnce(&mirror_view::scene_replace, 2.5f);
    scheduleOnce(&mirror_view::last_replace_sound, 0.5f);
    stars->setVisible(true);
    eng::Audio::get().play("main screen particle.mp3");
  }
}

void mirror_view::drop(int f) {
  eng::Sprite* fr = frames_[size_t(f)];
  // Ends the old pulse before a new one starts below, so pulses do not pile up with each drag. It
  // also breaks off a panel move in progress; the move to home() ends at the same place.
  fr->stopAllActions();
  grab[size_t(f)] = 0;
  wrong_voice_said = false;
  const double seconds = f == kSquare1 && shuffled_ ? 0.5 : 0.2;
  fr->runAction(eng::moveTo(seconds, home(f)));
  fr->runAction(squashPulse());
}

// --- leaving -------------------------------------------------------------------------------------

void mirror_view::pressBack() {
  stopForPress(this, input);   // nothing hangs after the press
  input.keyOn();   // a key still returns at once
  back_button->runAction(jellyWobble());
  scheduleOnce(&mirror_view::scene_replace, 0.5f);
  // A finished wall keeps its cleared flags. An unfinished one is reset as a whole, so the frames
  // hung so far have to be hung again on the next visit.
  if (!allHung())
    for (bool* f : kFrameFlags) *f = true;
}

void mirror_view::onKeyReleased(int) {
  // Same rule as the back arrow, but the return follows at once instead of after 0.5 s.
  if (!allHung())
    for (bool* f : kFrameFlags) *f = true;
  returnNow(this, input, &cloth_backview::scene);
}

void mirror_view::scene_replace(float) { eng::Director::get().replaceScene(cloth_backview::scene()); }

// --- timed steps ---------------------------------------------------------------------------------

void mirror_view::sound_fame(float) {
  // The id is kept so that pick() can stop the voice.
  start_voice_id = eng::Audio::get().play("hang the frame according to it's shape.mp3");
}

void mirror_view::black_frame_come(float) {
  const int first = firstShape(layout_number);
  // Comes before the hint check: the first shape is needed even when a frame was picked early.
  comeDown(first);
  if (hint_dismissed) return;
  // The loop starts 2.5 s from here, about 3 s after the build. A pick in between stops the hand's
  // actions and so cancels it.
  hand->runAction(eng::sequence({eng::delay(2.3), eng::scaleTo(0.2, 0.7f * s()),
                                 eng::call([this, first] { startHint(first); })}));
}

void mirror_view::comeDown(int f) {
  silhouettes[size_t(f)]->runAction(eng::jumpTo(1.5, design(kRows[f].wallPoint), 20, 1));
  // The marker is in place at once while the shape takes 1.5 s to land, so the frame can already
  // be hung during the fall.
  markers[size_t(f)]->setPosition(design(kRows[f].markerPoint));
  coming_down = f;
}

void mirror_view::hand1() { startHint(kSquare1); }
void mirror_view::hand2() { startHint(kSemiCircle); }
void mirror_view::hand3() { startHint(kSquare2); }
void mirror_view::hand4() { startHint(kCircle); }
void mirror_view::hand5() { startHint(kSquare3); }

// From the frame's start point to the wall and round again, until a frame is picked.
void mirror_view::startHint(int f) {
  if (hint_dismissed) return;
  hand->setVisible(true);
  // One round takes 0.2 + 0.2 + 1.0 + 0.2 = 1.6 s. Start points are still right here, because no
  // frame can hang without a pick, and a pick ends the hint.
  hand->runAction(eng::repeatForever(
      eng::sequence({eng::moveTo(0.2, start_point[size_t(f)]), eng::fadeIn(0.2),
                     eng::moveTo(1.0, design(kHandTarget)), eng::fadeOut(0.2)})));
}

void mirror_view::frame_move() {
  shuffled_ = true;
  for (int f = 0; f < kFrames; ++f) frames_[size_t(f)]->runAction(eng::moveTo(0.5, home(f)));
}

void mirror_view::black_frame_move() {
  // Stays 0 after the fifth hanging, when the four draws are used up and no shape is left to bring
  // down.
  int a = 0;
  if (draw_count < 4) {
    const auto drawn = [this](int v) { return std::count(draws.begin(), draws.begin() + draw_count, v) > 0; };
    // Draws 1 .. 4 until an unused number comes up. With 2 and 4 taken, another 2 is rejected and
    // a 3 accepted; the limit of four draws guarantees that a free number exists, so the loop can
    // end.
    do a = int(eng::random32() & 3) + 1;
    while (drawn(a));
    draws[size_t(draw_count++)] = a;
  }
  // Two hops of 0.2 s each. The second target equals home(), so a frame dropped later returns to
  // where this leaves it.
  for (int f = 0; f < kFrames; ++f)
    frames_[size_t(f)]->runAction(
        eng::sequence({eng::moveTo(0.2, design(hopTarget(layout_number, f, 0))),
                       eng::moveTo(0.2, design(hopTarget(layout_number, f, 1)))}));
  if (a) comeDown(nextShape(layout_number, a));
}

void mirror_view::last_replace_sound(float) {
  done_voice_id = eng::Audio::get().play("very intelligent.mp3");
}

void mirror_view::funProgress_1(int) {
  // Two frames hung show 40, all five 100.
  if (auto* bar = addTaskBar(this, kBarAt, hung_count * kBarStep)) progress_bar = bar;
}

void mirror_view::random_sound() {
  eng::Audio::get().play("object particle.mp3");
  playPraise(kPraiseModulus);
}
