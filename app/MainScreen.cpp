/*
 * Builds the title screen, slides its buttons in, and keeps them and the girl moving until the
 * player taps. Timers on the layer drive the music, the idle motion and her moods, while waits
 * placed on the background and on the girl serve as busy marks that other methods read through
 * their action counts. Touches go down one chain of tests, where the first match wins. The two
 * sound switches are globals, so their state outlasts this screen and is applied again at each
 * build. Play cancels the timers, turns input off and leaves for the level screen.
 */
#include "app/MainScreen.h"

#include <algorithm>
#include <cstdio>

#include "app/LevelScreen.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "bridge/settings.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"
#include "engine/storage/files.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "state/globals.h"

using namespace eng;

namespace {

// Decoration places (design units; "shifted" ones move left by the edge shift).
struct Decoration {
  float x, y;
  bool shifted;
  int z;
};
// The index gives the picture number, so row 0 loads MS_Bg_Item1.png. init also picks out rows 9
// and 14 by index, so the order of the rows matters.
constexpr Decoration kDecorations[15] = {
    {109, 318, true, 1}, {115, 374, true, 1}, {56, 340, true, 1},  {358, 399, false, 1},
    {574, 345, false, 1}, {507, 425, false, 1}, {626, 431, false, 1}, {798, 304, false, 2},
    {496, 173, false, 1}, {510, 188, false, 1}, {235, 92, false, 1}, {23, 171, true, 1},
    {465, 237, false, 1}, {300, 155, false, 1}, {847, 269, false, 1},
};

constexpr float kBusyAtBuild = 2.47f;
constexpr float kBusyAfterTitleTap = 2.48f;

// One girl reaction per draw of 1..6, and whether she giggles.
struct GirlMood {
  const char* animation;
  bool happySound;
};
constexpr GirlMood kGirlMoods[6] = {{"Happy", true},     {"Idle_Down", false},
                                    {"Idle_Left", false}, {"Idle_Right", false},
                                    {"Idle_Happy", true}, {"Idle", false}};

// Dividing by 2 to the power 32 maps the draw to about 0 to 1; callers scale it into a pause.
float r01() { return float(random32() / 4294967296.0); }

// Turn by 360°, then rotation back to exactly 0.
Action* spin() {
  return sequence({rotateBy(0.3, 360), rotateTo(0, 0)});
}

Action* squash() { return sequence({scaleTo(0.1, 0.9f), scaleTo(0.1, 1.0f)}); }

}  // namespace

Scene* MainScreen::scene() { return sceneWith<MainScreen>(); }

MainScreen* MainScreen::create() { return makeObject<MainScreen>(); }

bool MainScreen::init() {
  if (!Layer::init()) return false;
  reportScreen("MainScreen");

  // Puts the level screen back on its first page, levels 1-6, after each visit to the title.
  nextPrevCount = 0;
  bedRoomLevelNo = 1;
  kitchenLevelNo = 1;
  isDishWash = false;

  const float shift = edgeShift();
  const Vec2 centre = Director::get().windowCentre();

  privacyLabel = Label::createSystem("Privacy Policy", "Arial Rounded MT Bold", 40);
  privacyLabel->setBold(true);
  privacyLabel->setTextColor({0, 0, 0, 255});
  privacyLabel->setPosition(70 * sx(), 230);
  addChild(privacyLabel, 20);

  background = Sprite::create("MainScreen_bg.png");
  background->setPosition(centre);
  addChild(background, 0);

  for (int i = 0; i < 15; ++i) {
    const Decoration& d = kDecorations[i];
    decorationPlaces[i] = {d.x * sx() - (d.shifted ? shift : 0), d.y * sy()};
    char file[32];
    std::snprintf(file, sizeof file, "MS_Bg_Item%d.png", i + 1);
    decorations[i] = createSprite(this, file, decorationPlaces[i], d.z);
  }
  Sprite* swing = decorations[14];
  // The anchor moves to the bottom centre, so the picture sways about its foot and its place now
  // marks that point.
  swing->setAnchorPoint({0.5f, 0});
  swing->runAction(repeatForever(sequence({rotateTo(5, -2), rotateTo(5, 2)})));

  // enter_effect reads these by index, so the order must stay the same in both places.
  entryTargets = {Vec2(498 * sx(), 610 * sy()), Vec2(294 * sx(), 243 * sy()),
                  Vec2(50 * sx() - shift, 720 * sy()), Vec2(50 * sx() - shift, 638 * sy()),
                  Vec2(50 * sx() - shift, 555 * sy())};
  // The title starts above its target, Play below the screen and the other three far to the left;
  // enter_effect then slides all five in.
  title = createSprite(this, "MainScreen_title.png", Vec2(498 * sx(), 900 * sy()), 1);
  play = createSprite(this, "play_button.png", Vec2(294 * sx(), -243 * sy()), 1);
  share = createSprite(this, "share_btn.png", Vec2(-500 * sx(), 720 * sy()), 1);
  musicSwitch = createSprite(this, "sound_on.png", Vec2(-500 * sx(), 638 * sy()), 1);
  voiceSwitch = createSprite(this, "vocal_on.png", Vec2(-500 * sx(), 555 * sy()), 1);

  // The switches are built with their "on" pictures, so a switch left off earlier needs both its
  // picture and its volume set again here.
  if (!isPlayVocal) {
    voiceSwitch->setPicture("vocal_off.png");
    Audio::get().setEffectsVolume(0);
  }
  if (!isPlayBackgroundMusic) {
    musicSwitch->setPicture("sound_off.png");
    Audio::get().setMusicVolume(0);
  }

  burst = ParticleEmitter::create("ToolCompleteParticle.plist");
  burst->setPosition(294 * sx(), 243 * sy());
  addChild(burst, 100);
  burst->stop();

  enter_effect();
  // The last slide ends at 0.9 + 0.3 = 1.2 s, so the idle motion begins after the buttons have
  // reached their places.
  schedule(&MainScreen::Idel_effect, 3.0f, 10000000, 3.0f);
  scheduleOnce(&MainScreen::Start_Vocal, 1.0f);
  scheduleOnce(&MainScreen::show_more_btn, 1.0f);

  girl = SkeletonNode::create("UI_Girl.json", "UI_Girl.atlas", 1);
  girl->setAnimation(0, "Idle", false);
  girl->setPosition(846 * sx(), 103 * sy());
  // The negative X scale mirrors her, and the shadow added below as her child is mirrored with
  // her.
  girl->setScale(-0.7f * sx(), 0.7f * sy());
  addChild(girl, 10);
  schedule(&MainScreen::RandomAnimation, GetAnimationDuration(girl, "Idle"));
  shadow = Sprite::create("MS_Char_Shadow.png");
  shadow->setPosition(25, 15);
  shadow->setOpacity(110);
  shadow->setScale(2);
  girl->addChild(shadow, -1);

  // Phone layout, always in force: squeeze the layer, widen what must still fill the screen.
  setScaleX(0.8f);
  // 0.8 * 1.25 = 1, so the background and decoration 9 keep their full width inside the squeezed
  // layer.
  background->setScaleX(1.25f);
  decorations[9]->setScaleX(1.25f);

  // This wait has no visible effect; guardIdle counts it to hold off title and girl taps.
  background->runAction(delay(kBusyAtBuild));

  input.install(this);
  scheduleOnce(&MainScreen::EnableTouch, 1.0f);
  scheduleOnce(&MainScreen::EnabledKeyBack, 1.0f);
  return true;
}

// --- input -------------------------------------------------------------------------------------------

void MainScreen::onKeyReleased(int keyCode) {
  if (keyCode == kKeyBack) demoClass::getInstance();
}

bool MainScreen::onTouchesBegan(Touch& touch) {
  touchPoint = toNodeSpace(touch.location);
  const Vec2 p = touchPoint;
  // The guard is part of the title's condition, so a title tap while busy falls through to the
  // tests below. Play, share and the two switches have no guard and act at once.
  if (privacyLabel->boundingBox().contains(p)) {
    Host::get().openUrl(settings::kPrivacyPolicyUrl);
  } else if (title->boundingBox().contains(p) && guardIdle()) {
    tapTitle();
  } else if (play->boundingBox().contains(p)) {
    tapPlay();
  } else if (share->boundingBox().contains(p)) {
    shareScreen();
  } else if (musicSwitch->boundingBox().contains(p)) {
    tapMusicSwitch();
  } else if (voiceSwitch->boundingBox().contains(p)) {
    tapVoiceSwitch();
  } else if (girl->poseBoundingBox().contains(p) && guardIdle()) {
    tapGirl();
  }
  return true;
}

void MainScreen::onTouchesMoved(Touch& touch) { touchPoint = toNodeSpace(touch.location); }

void MainScreen::onTouchesEnded(Touch& touch) { touchPoint = toNodeSpace(touch.location); }

// Only waits are run on the background, so a count of 0 means that no guarded step is in progress.
bool MainScreen::guardIdle() const { return background->runningActionCount() == 0; }

void MainScreen::tapTitle() {
  // Further title taps are refused during this wait, which keeps the spoken title from being
  // started again on top of itself.
  background->runAction(delay(kBusyAfterTitleTap));
  title->stopAllActions();
  ScaleInOutEffectOnce(title);
  Audio::get().stopMusic();
  Audio::get().playMusic("main screen.mp3", true);
  Audio::get().play("Snugloft.mp3");
}

void MainScreen::tapPlay() {
  play->stopAllActions();
  ScaleInOutEffectOnce(play);
  stopAllActions();
  // Comes before the tap and burst sounds so that it does not silence them.
  Audio::get().stopAll();
  TapSound();
  // Drops the idle motion, the girl's moods and any other pending step. Navigate_level has to be
  // scheduled after this line, or it would be dropped too.
  unscheduleAll();
  // Input stays off for the 0.3 s before the change, so Play cannot be tapped twice.
  DisableTouch();
  DisableKeyBack();
  burst->reset();
  Audio::get().play("particle 1.mp3");
  scheduleOnce(&MainScreen::Navigate_level, 0.3f);
}

void MainScreen::pressSwitch(Sprite* button) {
  button->stopAllActions();
  // Stopping the actions can cut a spin short, say at 120°, and this sets the button upright again
  // before the squash.
  button->setRotation(0);
  button->runAction(squash());
}

void MainScreen::tapMusicSwitch() {
  TapSound();
  pressSwitch(musicSwitch);
  isPlayBackgroundMusic = !isPlayBackgroundMusic;
  // Only the volume changes here; the track is neither stopped nor started again.
  Audio::get().setMusicVolume(isPlayBackgroundMusic ? 1 : 0);
  musicSwitch->setPicture(isPlayBackgroundMusic ? "sound_on.png" : "sound_off.png");
}

void MainScreen::tapVoiceSwitch() {
  pressSwitch(voiceSwitch);
  isPlayVocal = !isPlayVocal;
  voiceSwitch->setPicture(isPlayVocal ? "vocal_on.png" : "vocal_off.png");
  Audio::get().setEffectsVolume(isPlayVocal ? 1 : 0);
  // The tap sound comes last, once the volume is back at 1. Turning the switch off plays none.
  if (isPlayVocal) TapSound();
}

void MainScreen::tapGirl() {
  Audio::get().stopAll();
  // Removes the wait left by RandomAnimation, which would otherwise make its next ticks return
  // early.
  girl->stopAllActions();
  girl->clearTracks();
  girl->setAnimation(1, "Laugh", false);
  Audio::get().play("laugh.mp3");
  const float laugh = GetAnimationDuration(girl, "Laugh");
  // Title and girl taps are refused until the laugh is over.
  background->runAction(delay(laugh));
  // The laugh's length is passed as the interval, so the next mood is asked for when the laugh
  // ends.
  schedule(&MainScreen::RandomAnimation, laugh);
}

void MainScreen::shareScreen() {
  TapSound();
  // Touch, the back key and the "more" button are all taken away here and given back by timers
  // after 2.0 s, whether or not the picture is saved.
  DisableTouch();
  scheduleOnce(&MainScreen::EnableTouch, 2.0f);
  DisableKeyBack();
  scheduleOnce(&MainScreen::EnabledKeyBack, 2.0f);
  demoClass::ZorbPromotion_HideMoreButton();
  scheduleOnce(&MainScreen::show_more_btn, 2.0f);
  pressSwitch(share);

  TextureCache::get().removeAll();
  const Size w = Director::get().windowSize();
  RenderTarget* target = RenderTarget::create(int(w.width), int(w.height));
  Sprite* buttons[] = {play, share, musicSwitch, voiceSwitch};
  // The buttons are hidden only while the layer is drawn into the target, and the loop at the end
  // shows them again on success and on failure.
  for (Sprite* b : buttons) b->setVisible(false);
  // Stays false when the target or the image is null or when the write fails, and each of these
  // cases ends in the warning instead of the share sheet.
  bool saved = false;
  if (target) {
    target->setPosition(Director::get().windowCentre());
    target->begin();
    target->visit(this);
    target->end();
    target->renderNow();
    const std::string path = Files::get().writablePath() + "Image_Save.png";
    Image* picture = target->readImage();
    saved = picture && picture->savePng(path, false);
  }
  if (saved)
    demoClass::Open_Share_Sheet();
  else
    log("game", LogPriority::Warn, "the share picture \"Image_Save.png\" was not saved");
  for (Sprite* b : buttons) b->setVisible(true);
}

void MainScreen::EnableTouch(float) { input.touchOn(); }
void MainScreen::EnabledKeyBack(float) { input.keyOn(); }
void MainScreen::DisableTouch() { input.touchOff(); }
void MainScreen::DisableKeyBack() { input.keyOff(); }
void MainScreen::Tap_Sound() { TapSound(); }
void MainScreen::Entry_Sound() { Audio::get().play(""); }

// --- timed steps -----------------------------------------------------------------------------------

void MainScreen::enter_effect() {
  // The delays stagger the arrivals: title, Play and share at 0.6 s, music at 0.9 s and voice at
  // 1.2 s.
  title->runAction(sequence({delay(0.3), moveTo(0.3, entryTargets[0])}));
  play->runAction(sequence({delay(0.3), moveTo(0.3, entryTargets[1])}));
  share->runAction(sequence({delay(0.3), moveTo(0.3, entryTargets[2])}));
  musicSwitch->runAction(sequence({delay(0.6), moveTo(0.3, entryTargets[3])}));
  voiceSwitch->runAction(sequence({delay(0.9), moveTo(0.3, entryTargets[4])}));
}

void MainScreen::Idel_effect(float) {
  // Each button draws its own pauses, so they do not move in unison. For the title, a first draw
  // of 0.5 waits 1 + 4 * 0.5 = 3 s, then the rocking takes 0.9 s and ends upright.
  title->runAction(sequence({delay(1 + 4 * r01()), rotateTo(0.3, -10), rotateTo(0.3, 10),
                             rotateTo(0.3, 0), delay(1 + 2 * r01())}));
  play->runAction(sequence({delay(2 + 3 * r01()), scaleTo(0.3, 1.1f), scaleTo(0.3, 1.0f),
                            delay(2 + r01())}));
  share->runAction(sequence({delay(1 + 4 * r01()), spin(), delay(3 + 2 * r01())}));
  musicSwitch->runAction(sequence({delay(2 + 3 * r01()), spin(), delay(1 + 4 * r01())}));
  voiceSwitch->runAction(sequence({delay(1 + 4 * r01()), spin(), delay(2 + 3 * r01())}));
}

void MainScreen::Start_Vocal(float) {
  Audio::get().stopMusic();
  Audio::get().playMusic("main screen.mp3", true);
  Audio::get().play("Snugloft.mp3");
}

void MainScreen::show_more_btn(float) { demoClass::ZorbPromotion_ShowMoreButton(); }

void MainScreen::RandomAnimation(float) {
  // A tick is skipped while the wait for the last two clips still runs on her.
  if (girl->runningActionCount() > 0) return;
  girl->stopAllActions();
  girl->clearTracks();
  // A draw of 5 reads index 4, "Idle_Happy", which also plays the giggle.
  const GirlMood& mood = kGirlMoods[std::clamp(randomInt(1, 6), 1, 6) - 1];
  girl->addAnimation(1, mood.animation, false, 0);
  if (mood.happySound) Audio::get().play("Happy.mp3");
  girl->addAnimation(1, "Idle_EB", false, 0);
  // Marks her as busy for the length of both queued clips, which is what the check at the top
  // reads.
  girl->runAction(
      delay(GetAnimationDuration(girl, mood.animation) + GetAnimationDuration(girl, "Idle_EB")));
}

void MainScreen::Navigate_level(float) { replaceWithIris(LevelScreen::scene(), 1.0); }
