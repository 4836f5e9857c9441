/*
 * Builds the level menu and turns a tap on an icon into a delayed change to that level's entry
 * scene. A single table ties each level number to its icon place, page and scene function, and
 * building, paging and choosing all read it. Touches pass through the ready check, then the home
 * button, the icons and the arrows, and the first match wins. Each way out of the screen switches
 * input off before the scene change. The page lives in a global, so it outlasts the screen object
 * until the title screen sets it back to 0.
 */
#include "app/LevelScreen.h"

#include <algorithm>
#include <cstdio>

#include "app/MainScreen.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/aquarium/AquariumCleanView.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bedroom/BedRoom_RoomObject1.h"
#include "levels/kitchen/KitchenView.h"
#include "levels/laundry/Phase3_WashView.h"
#include "levels/park/phase_3_clean_view.h"
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"
#include "levels/repair/Phase3.h"
#include "levels/road/Phase6_roadClean.h"
#include "levels/shoe_room/shoes_backview.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/globals.h"

using namespace eng;

namespace {

struct LevelEntry {
  Vec2 icon;            // design place
  int page;             // 0: levels 1-6, 1: levels 7-11
  Scene* (*scene)();
};
// Row i is level i + 1, and the icon file number uses the same offset, so moving a row renumbers
// its level. The rows hold functions, not scenes, so a scene is built only when its level is asked
// for.
const LevelEntry kLevelTable[LevelScreen::kLevels] = {
    {{321, 657}, 0, &KitchenView::scene},
    {{170, 433}, 0, &AquariumCleanView::scene},
    {{176, 215}, 0, &BathRoom_Object1::scene},
    {{736, 659}, 0, &Phase3::scene},
    {{842, 434}, 0, &BedRoom_RoomObject1::scene},
    {{855, 208}, 0, &shoes_backview::scene},
    {{487, 672}, 1, &Phase3_Jigsaw::scene},
    {{167, 479}, 1, &phase_3_clean_view::createScene},
    {{194, 236}, 1, &Swiming_Pool_Clening_View_part_2::scene},
    {{863, 486}, 1, &Phase3_WashView::scene},
    {{866, 253}, 1, &Phase6_roadClean::scene},
};

// One step of opacity is hardly visible, yet it compares unequal, which lets the background itself
// carry the ready flag.
constexpr uint8_t kReady = 255, kNotReady = 254;
constexpr uint8_t kArrowActive = 255, kArrowDim = 155;

// Four girl moods for a draw of 1..4.
constexpr const char* kGirlMoods[4] = {"Happy", "Left", "Right", "Idle"};

Action* press() { return sequence({scaleTo(0.1, 0.9f), scaleTo(0.1, 1.0f)}); }

}  // namespace

Scene* LevelScreen::entrySceneOf(int level) {
  // Level 1 reads row 0 and level 11 reads row 10, while 0 and 12 stop here and give nullptr.
  if (level < 1 || level > kLevels) return nullptr;
  return kLevelTable[level - 1].scene();
}

// The level must be 1 to 11, because the row is read without a range check.
Vec2 LevelScreen::iconPlace(int level) { return kLevelTable[level - 1].icon; }

Scene* LevelScreen::scene() { return sceneWith<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return makeObject<LevelScreen>(); }

bool LevelScreen::init() {
  if (!Layer::init()) return false;
  reportScreen("LevelScreen");

  bedRoomLevelNo = 1;
  kitchenLevelNo = 1;
  isDishWash = false;

  const float shift = edgeShift();
  const Size w = Director::get().windowSize();

  home = createSprite(this, "Home_btn.png", Vec2(60 - shift, w.height - 60), 10000);

  background = Sprite::create("LS_Bg.png");
  background->setPosition(Director::get().windowCentre());
  background->setOpacity(kNotReady);
  addChild(background, 0);
  Sprite* bg = background;
  // The action runs on the same sprite that the lambda changes, so the captured pointer is the
  // action's own target.
  background->runAction(sequence({delay(2.0), call([bg] { bg->setOpacity(kReady); })}));

  const float arrowY = (635 - 20 - I5_Width) * sy();
  nextArrow = createSprite(this, "Setting_Next.png", Vec2(961 * sx() + shift, arrowY), 0);
  nextArrow->setOpacity(kArrowActive);
  previousArrow = createSprite(this, "Setting_Previous.png", Vec2(63 * sx() - shift, arrowY), 0);
  previousArrow->setOpacity(kArrowDim);

  for (int i = 0; i < kLevels; ++i) {
    iconPlaces[i] = {kLevelTable[i].icon.x * sx(), kLevelTable[i].icon.y * sy()};
    char file[32];
    std::snprintf(file, sizeof file, "LS_Level%d.png", i + 1);
    icons[i] = createSprite(this, file, iconPlaces[i], 1);
    // The division maps the draw to about 0 to 1, so the pause is about 1 to 10 s; a draw of 0.5
    // gives 5.5 s. It is drawn once per icon and reused in each cycle, which keeps the icons out
    // of step with one another.
    const float pause = 1 + 9 * float(random32() / 4294967296.0);
    icons[i]->runAction(repeatForever(
        sequence({delay(pause), rotateTo(1, -3), rotateTo(1, 3), rotateTo(1, 0)})));
  }
  // Applies the page kept from the last visit. It touches the icons and both arrows, so it has to
  // come after they are made.
  NextPrev();

  girl = SkeletonNode::create("Girl_2.json", "Girl_2.atlas", 1);
  girl->setAnimation(1, "Idle", false);
  girl->setPosition(479 * sx(), 112 * sy());
  girl->setScale(0.8f * sx(), 0.8f * sy());
  addChild(girl, 10);
  // The interval equals the opening clip's length, so the first random mood is due as that clip
  // ends. Later ticks keep this interval, and RandomAnimation drops those that come while she is
  // busy.
  schedule(&LevelScreen::RandomAnimation, GetAnimationDuration(girl, "Idle"));
  HideSlot(girl, "R_Hand");
  HideSlot(girl, "L_Hand");
  shadow = Sprite::create("MS_Char_Shadow.png");
  shadow->setPosition(0, 30);
  shadow->setOpacity(150);
  shadow->setScale(2);
  girl->addChild(shadow, -1);

  burst = ParticleEmitter::create("ToolCompleteParticle.plist");
  addChild(burst, 100);
  // The emitter stays idle until chooseLevel moves it over an icon and resets it.
  burst->stop();

  setScaleX(0.8f);
  // The layer's squeeze applies to its children, and 0.8 * 1.25 = 1 keeps the background at full
  // width.
  background->setScaleX(1.25f);

  scheduleOnce(&LevelScreen::Start_Vocal, 0.5f);

  input.install(this);
  scheduleOnce(&LevelScreen::EnableTouch, 1.0f);
  // The back key does not look at the ready flag, so it works from 1.0 s while touches wait until
  // 2.0 s.
  scheduleOnce(&LevelScreen::EnabledKeyBack, 1.0f);
  return true;
}

void LevelScreen::NextPrev() {
  // A page number other than 0 or 1 leaves the icons and arrows as they were.
  if (nextPrevCount != 0 && nextPrevCount != 1) return;
  const int page = nextPrevCount;
  // Scale 0 hides an icon and also shrinks its bounding box to nothing, so the touch test needs no
  // page check of its own.
  for (int i = 0; i < kLevels; ++i) icons[i]->setScale(kLevelTable[i].page == page ? 1 : 0);
  previousArrow->setOpacity(page == 0 ? kArrowDim : kArrowActive);
  nextArrow->setOpacity(page == 0 ? kArrowActive : kArrowDim);
}

// --- input -------------------------------------------------------------------------------------------

void LevelScreen::onKeyReleased(int keyCode) {
  if (keyCode != kKeyBack) return;
  // Input goes off first, so a second press cannot start another scene change during the iris.
  inputOff();
  Audio::get().stopAll();
  replaceWithIris(MainScreen::scene(), 1.0);
}

bool LevelScreen::onTouchesBegan(Touch& touch) {
  if (background->opacity() != kReady) return true;
  // The bounding boxes are in layer units, and the layer is squeezed about the window centre. In a
  // window 1024 wide, a touch at x 112 becomes 512 + (112 - 512) / 0.8 = 12.
  touchPoint = toNodeSpace(touch.location);
  const Vec2 p = touchPoint;
  if (home->boundingBox().contains(p)) {
    goHome();
    return true;
  }
  for (int i = 0; i < kLevels; ++i) {
    if (icons[i]->boundingBox().contains(p) && icons[i]->runningActionCount() <= 1) {
      chooseLevel(i + 1);
      return true;
    }
  }
  // The opacity test keeps the page within 0 and 1, since only the arrow that leads to the other
  // page is active. The action count blocks further taps during the 0.2 s press.
  if (nextArrow->boundingBox().contains(p) && nextArrow->runningActionCount() == 0 &&
      nextArrow->opacity() == kArrowActive) {
    turnPage(nextArrow, +1);
  } else if (previousArrow->boundingBox().contains(p) &&
             previousArrow->runningActionCount() == 0 &&
             previousArrow->opacity() == kArrowActive) {
    turnPage(previousArrow, -1);
  }
  return true;
}

void LevelScreen::onTouchesMoved(Touch& touch) { touchPoint = toNodeSpace(touch.location); }

void LevelScreen::onTouchesEnded(Touch& touch) { touchPoint = toNodeSpace(touch.location); }

void LevelScreen::inputOff() {
  DisableTouch();
  DisableKeyBack();
}

void LevelScreen::goHome() {
  stopAllActions();
  inputOff();
  // Ends the girl's repeating timer. The press below runs on the button and not on the layer, so
  // neither this nor stopAllActions cancels the scene change at its end.
  unscheduleAll();
  Audio::get().stopAll();
  TapSound();
  home->runAction(sequence({scaleTo(0.1, 0.9f), scaleTo(0.1, 1.0f),
                            call([] { replaceWithIris(MainScreen::scene(), 1.0); })}));
}

void LevelScreen::chooseLevel(int level) {
  Sprite* icon = icons[level - 1];
  // Old sounds are stopped before the tap sound starts, as the reverse order would cut the tap
  // off.
  Audio::get().stopAll();
  TapSound();
  // With input off, a second tap cannot change chosenLevel in the 0.5 s before LevelScreenReplace
  // reads it.
  inputOff();
  demoClass::ZorbPromotion_HideMoreButton();
  ScaleInOutEffectOnce(icon);
  chosenLevel = level;
  // The icon and the burst are both children of the layer, so the position carries over without
  // conversion.
  burst->setPosition(icon->position());
  burst->reset();
  Audio::get().play("particle 1.mp3");
  scheduleOnce(&LevelScreen::LevelScreenReplace, 0.5f);
}

void LevelScreen::turnPage(Sprite* arrow, int step) {
  // The caller has checked that the arrow is active, so this gives 0 + 1 = 1 or 1 - 1 = 0.
  // NextPrev must run after it to show the new page.
  nextPrevCount += step;
  NextPrev();
  Audio::get().stopAll();
  TapSound();
  arrow->runAction(press());
}

void LevelScreen::EnableTouch(float) { input.touchOn(); }
void LevelScreen::EnabledKeyBack(float) { input.keyOn(); }
void LevelScreen::DisableTouch() { input.touchOff(); }
void LevelScreen::DisableKeyBack() { input.keyOff(); }
void LevelScreen::Tap_Sound() { TapSound(); }
void LevelScreen::Entry_Sound() { Audio::get().play(""); }

// --- timed steps -----------------------------------------------------------------------------------

void LevelScreen::Start_Vocal(float) {
  Audio::get().stopMusic();
  Audio::get().playMusic("level screen.mp3", true);
}

void LevelScreen::LevelScreenReplace(float) {
  // A number outside the table gives nullptr, and the screen then stays in place.
  if (Scene* next = entrySceneOf(chosenLevel)) replaceWithIris(next, 1.0);
}

void LevelScreen::RandomAnimation(float) {
  // Her only action is the wait started at the end of this method, so a running action means that
  // the queued clips have not finished yet.
  if (girl->runningActionCount() > 0) return;
  girl->stopAllActions();
  girl->clearTracks();
  // The clamp holds the draw to 1 to 4 before it becomes an index; a draw of 3 reads index 2,
  // "Right".
  const char* mood = kGirlMoods[std::clamp(randomInt(1, 4), 1, 4) - 1];
  girl->addAnimation(1, mood, false, 0);
  girl->addAnimation(1, "Idle_EB", false, 0);
  // The wait covers both queued clips. With clips of 1.5 s and 0.5 s, for example, ticks in the
  // next 2.0 s are skipped.
  girl->runAction(delay(GetAnimationDuration(girl, mood) + GetAnimationDuration(girl, "Idle_EB")));
}

// --- helpers kept beside the screen ---------------------------------------------------------------

namespace {

// A one-shot burst over the node at p, removed when it is done, with its sound.
void addBurst(Node* node, Vec2 p, const char* plist, const char* sound) {
  // Without a node there is neither a burst nor a sound.
  if (!node) return;
  auto* burst = ParticleEmitter::create(plist);
  burst->setPosition(p);
  // The pointer is not kept after this function, so the emitter has to remove itself from the
  // node.
  burst->setAutoRemoveOnFinish(true);
  node->addChild(burst, 1000);
  Audio::get().play(sound);
}

}  // namespace

void addParticle(Node* node, Vec2 p) {
  addBurst(node, p, "ToolCompletion.plist", "ToolCompletion.mp3");
}

void addLevelCompletedParticle(Node* node, Vec2 p) {
  addBurst(node, p, "PhaseCompleted.plist", "PhaseCompleted.mp3");
}

void TapEffect(Node* node) {
  if (!node) return;
  // The easing wraps the whole 0.3 s sequence, so the bounce shapes the shrink and the return
  // together.
  node->runAction(ease(Ease::BounceOut, sequence({scaleTo(0.2, 0.9f), scaleTo(0.1, 1.0f)})));
}
