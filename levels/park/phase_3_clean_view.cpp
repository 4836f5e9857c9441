#include "levels/park/phase_3_clean_view.h"

#include <vector>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/HintAnimation.h"
#include "kit/Navigation.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"
#include "levels/tools/Phase3_Jigsaw.h"
#include "state/globals.h"

using eng::Vec2;

HintAnimation* Ph3_hint = nullptr;
ParticleSetup* phase_3_clean_view_parti = nullptr;

namespace {

constexpr const char* kItemPicture = "cleaning_view_Dust_%d.png";
constexpr const char* kClosedBin[3] = {"cleaning_view_close_1.png", "cleaning_view_close_2.png",
                                       "cleaning_view_close_3.png"};
constexpr const char* kOpenBin[3] = {"cleaning_view_open_1.png", "cleaning_view_open_2.png",
                                     "cleaning_view_open_3.png"};
constexpr float kCloudBase = 550, kCloudStep = 50;

std::string itemPicture(int n) { return getFormatedString(kItemPicture, n); }

// arc4random() / 2^32 × 50: a value in [0, 50).
float cloudJitter() { return float(double(eng::random32()) / 4294967296.0 * 50); }

}  // namespace

// --- build ---------------------------------------------------------------------------------------

eng::Scene* phase_3_clean_view::createScene() { return sceneWith<phase_3_clean_view>(); }

phase_3_clean_view* phase_3_clean_view::create() { return eng::makeObject<phase_3_clean_view>(); }

bool phase_3_clean_view::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("phase_3_clean_view");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  nextPrevCount = 1;

  phase_3_clean_view_parti = ParticleSetup::create();
  addChild(phase_3_clean_view_parti, 1001);
  Ph3_hint = HintAnimation::create();
  addChild(Ph3_hint, 1001);
  eng::Audio::get().stopAll();
  instructionVocal = kInstructionVocal;

  addScenery();
  for (int n = 1; n <= kItems; ++n) {
    dustSprites[size_t(n - 1)] = createSprite(this, itemPicture(n), kParkedPlace, 1);
    dustSpots[size_t(n - 1)] = kSpots[n - 1];
  }
  shuffleSpots();
  dropIn();
  addBins();

  // Piece 2 belongs in the left bin: the hand shows the way there until the first grab.
  const Vec2 from = spot(2);
  Ph3_hint->OneWayHintAnimation(1.5f, from.x, from.y - 65, 490, 35, 1000, 1);
  scheduleOnce(&phase_3_clean_view::Start_Vocal, 1.0f);

  levelButton = addUnscaled(kLevelButtonPicture, Vec2(45 - edgeShift(), 723), 100);
  previousButton = addUnscaled(kPreviousButtonPicture, kParkedPlace, 100);
  nextButton = addUnscaled(kNextButtonPicture, kParkedPlace, 100);

  if (isIphone5) {
    setScaleX(0.8f);
    sky->setScaleX(1.25f);
    park->setScaleX(1.25f);
  }

  input.install(this);
  scheduleOnce(&phase_3_clean_view::EnableTouch, 1.0f);
  scheduleOnce(&phase_3_clean_view::EnabledKeyBack, 1.0f);
  return true;
}

// The sky, the clouds drifting behind the park picture (its sky is see-through), the park, the
// horse and the swing.
void phase_3_clean_view::addScenery() {
  const Vec2 centre = eng::Director::get().windowCentre();
  sky = createSprite(this, "cleaning_view_sky.png", centre, -1);
  for (auto& cloud : clouds) cloud = createSprite(this, "cleaning_view_cloud.png", kParkedPlace, 0);
  park = createSprite(this, "cleaning_view_bg.png", centre, 0);
  for (auto [picture, at] : {std::pair{"cleaning_view_Dust_horse.png", Vec2(335, 298)},
                             std::pair{"cleaning_view_Dust_swing.png", Vec2(680, 393)}})
    createSprite(this, picture, at, 0)->setAnchorPoint({0.4f, 0.35f});

  for (size_t k = 0; k < clouds.size(); ++k) {
    const float base = kCloudBase + kCloudStep * float(k);
    eng::Sprite* cloud = clouds[k];
    cloud->setScale(0.6f + 0.6f * float(double(eng::random32()) / 4294967295.0));
    const float startX = -300 + cloudJitter();
    cloud->setPosition(startX, base + cloudJitter());
    const double crossing = double(eng::random32() % 6 + 15);
    const float backX = -300 + cloudJitter();
    const Vec2 back{backX, base + cloudJitter()};
    cloud->runAction(eng::repeatForever(eng::sequence(
        {eng::moveBy(crossing, {1400.0f + 3.0f * float(I5_Width), 0}), eng::place(back)})));
  }
}

// The engine's one shuffle, again and again while fewer shuffles are done than a number drawn
// afresh before each (a first draw of 0 keeps the table order).
void phase_3_clean_view::shuffleSpots() {
  std::vector<Vec2> spots(dustSpots.begin(), dustSpots.end());
  for (uint32_t done = 0; done < eng::random32() % 50; ++done) eng::shuffleRange(spots);
  for (size_t i = 0; i < spots.size(); ++i) dustSpots[i] = spots[i];
}

// Piece n falls from 768 above its spot, 0.1 s after piece n − 1, and bounces once.
void phase_3_clean_view::dropIn() {
  for (int n = 1; n <= kItems; ++n) {
    eng::Sprite* piece = item(n);
    const Vec2 at = spot(n);
    piece->setPosition(at.x, at.y + 768);
    eng::Action* fall = eng::sequence({eng::delay(0.5 + 0.1 * (n - 1)), eng::moveTo(0.25, at),
                                       eng::jumpBy(0.25, {0, 0}, 100 * sy(), 1)});
    fall->setTag(kDropInTag);
    piece->runAction(fall);
    drag.add(piece, n);
    drag.setHome(n, at);
  }
  drag.stopOnPickOnly(kDropInTag);
}

// The bins, their icons and the buttons are not scaled (sx, sy), unlike the park's pictures.
eng::Sprite* phase_3_clean_view::addUnscaled(const char* picture, Vec2 at, int z) {
  auto* sprite = eng::Sprite::create(picture);
  sprite->setPosition(at);
  addChild(sprite, z);
  return sprite;
}

void phase_3_clean_view::addBins() {
  for (size_t b = 0; b < 3; ++b) {
    const Bin& bin = kBins[b];
    closedBins[b] = addUnscaled(kClosedBin[b], bin.centre, 2);
    binIcons[b] = addUnscaled(bin.icon, bin.iconAt, 2);
    binIcons[b]->setScale(0.6f);
    binIcons[b]->setVisible(false);
    openBins[b] = addUnscaled(kOpenBin[b], bin.centre, 3);
  }
}

int phase_3_clean_view::binOf(int n) {
  for (int b = 0; b < 3; ++b)
    for (int member : kBins[b].items)
      if (member == n) return b;
  return -1;
}

eng::Rect phase_3_clean_view::dropRect(int b) const {
  const eng::Rect box = closedBins[size_t(b)]->boundingBox();
  return {box.midX(), box.midY() + 20, 30, 50};
}

// --- listeners and buttons -----------------------------------------------------------------------

void phase_3_clean_view::EnableTouch(float) { input.touchOn(); }
void phase_3_clean_view::EnabledKeyBack(float) { input.keyOn(); }
void phase_3_clean_view::onKeyReleased(int) {}  // the back key has no effect here

void phase_3_clean_view::showButtons(bool on) {
  for (eng::Sprite* b : {levelButton, previousButton, nextButton}) b->setVisible(on);
}

// Level jumps to 0.7 of its scale and springs back over 0.5 s; Previous does the same; Next
// squashes to 0.9 and back (0.25 s each way). The move runs when the animation ends.
bool phase_3_clean_view::pressButton(Vec2 p) {
  auto spring = [](eng::Sprite* button) {
    button->setScale(0.7f * sx(), 0.7f * sy());
    return eng::ease(eng::Ease::ElasticOut, eng::scaleTo(0.5, sx(), sy()), 0.3f);
  };
  eng::Sprite* pressed = nullptr;
  eng::Action* animation = nullptr;
  std::function<void()> move;
  if (levelButton->boundingBox().contains(p)) {
    pressed = levelButton;
    move = [] { goToLevelScreen(); };
  } else if (previousButton->boundingBox().contains(p)) {
    pressed = previousButton;
    move = [] { goWithIris(Phase3_Jigsaw::scene(), 1.0); };
  } else if (nextButton->boundingBox().contains(p)) {
    pressed = nextButton;
    animation = eng::sequence({eng::scaleTo(0.25, 0.9f), eng::scaleTo(0.25, 1.0f)});
    move = [] { goWithIris(Swiming_Pool_Clening_View_part_2::scene(), 1.0); };
  } else {
    return false;
  }
  stopForPress(this, input);
  if (!animation) animation = spring(pressed);
  pressed->runAction(eng::sequence({animation, eng::call(std::move(move))}));
  return true;
}

// --- touches -------------------------------------------------------------------------------------

bool phase_3_clean_view::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (pressButton(touchLocation)) return false;
  if (input.carrier.busy()) return true;   // the finger carrying a piece rules
  pickItem(touch);
  return true;
}

// Every piece under the finger is squashed and raised; the highest-numbered one is held. Only
// the held one stops dropping in (its squash runs on) and goes home to its spot, so a piece
// caught in the air neither fights the finger nor goes back to where it was caught.
void phase_3_clean_view::pickItem(eng::Touch& touch) {
  auto free = [this](int n) { return !isPlaced(n); };
  for (int n = 1; n <= kItems; ++n) {
    eng::Sprite* piece = item(n);
    if (!free(n) || !piece->boundingBox().contains(touchLocation)) continue;
    Ph3_hint->HideHint();
    TapSound();
    ScaleInOutEffectOnce(piece);
    piece->setLocalZOrder(10);
  }
  const int n = drag.pick(touchLocation, free, PickOrder::LastAdded, Grip::Centre);
  if (n < 0) return;
  drag.setGrip({0, kHeldLift});
  selectedDust = n;
  pickPosition = spot(n);
  input.carrier.take(touch);
}

void phase_3_clean_view::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (!selectedDust) return;
  showButtons(false);
  drag.follow(touchLocation);
  hoverBins(item(selectedDust));
}

// The first bin, left to right, whose hover rectangle the piece meets and that is not marked
// already shows its icon; out of the zone every icon goes. Between rectangles nothing changes.
void phase_3_clean_view::hoverBins(eng::Sprite* held) {
  const eng::Rect box = held->boundingBox();
  if (!box.intersects(kHoverZone)) {
    hideIcons();
    freeMarks();
    return;
  }
  for (size_t b = 0; b < 3; ++b) {
    if (!box.intersects(kBins[b].hover) || closedBins[b]->opacity() != kMarkFree) continue;
    hideIcons();
    binIcons[b]->setVisible(true);
    freeMarks();
    closedBins[b]->setOpacity(kMarkHovered);
    return;
  }
}

void phase_3_clean_view::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (!selectedDust) return;
  showButtons(true);
  const int n = selectedDust;
  const int bin = binOf(n);
  if (drag.dropsOn(dropRect(bin), DropTest::BoxMeetsBox)) placeItem(n, bin);
  else sendItemBack(n);
  drag.release();
  freeMarks();
  input.touchOff();
  unschedule(&phase_3_clean_view::EnableTouch);
  scheduleOnce(&phase_3_clean_view::EnableTouch, 0.25f);
  selectedDust = 0;
}

void phase_3_clean_view::placeItem(int n, int bin) {
  Ph3_hint->HideHint();
  Task_Appriciation();
  phase_3_clean_view_parti->ResetParticle(false, kBins[bin].burst, 0.25f, true);
  eng::Sprite* piece = item(n);
  piece->stopAllActions();
  piece->runAction(eng::sequence({ZorderChangeAction::create(2),
                                  eng::moveTo(0.25, kBins[bin].placed), eng::scaleTo(0, 0),
                                  ImageChangeAction::create(itemPicture(n), 0)}));
  placedItems[size_t(n - 1)] = true;
  binIcons[size_t(bin)]->setVisible(false);
  unschedule(&phase_3_clean_view::close_all_dustbeen);
  scheduleOnce(&phase_3_clean_view::close_all_dustbeen, 0.25f);
  if (++placedCount == kItems) levelDone();
}

// Stopping the piece's actions may cut its squash short: its scale goes back to (sx, sy) so
// quick taps cannot shrink it step by step.
void phase_3_clean_view::sendItemBack(int n) {
  Wrong_Appriciation();
  hideIcons();
  eng::Sprite* piece = item(n);
  piece->stopAllActions();
  piece->setScale(sx(), sy());
  piece->runAction(eng::sequence({eng::moveTo(0.25, pickPosition),
                                  ImageChangeAction::create(itemPicture(n), 0),
                                  ZorderChangeAction::create(1)}));
}

void phase_3_clean_view::levelDone() {
  auto* burst = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  burst->setPosition(eng::Director::get().windowCentre());
  addChild(burst, 0);
  eng::Audio::get().play("PARTICLE.mp3");
  levelButton->runAction(
      eng::repeatForever(eng::sequence({eng::scaleTo(0.5, 0.9f), eng::scaleTo(0.5, 1.1f)})));
}

void phase_3_clean_view::hideIcons() {
  for (eng::Sprite* icon : binIcons) icon->setVisible(false);
}

void phase_3_clean_view::freeMarks() {
  for (eng::Sprite* bin : closedBins) bin->setOpacity(kMarkFree);
}

// --- voices and timed steps ----------------------------------------------------------------------

void phase_3_clean_view::Start_Vocal(float) {
  eng::Audio::get().stop(vocalSoundId);
  vocalSoundId = eng::Audio::get().play(instructionVocal);
  unschedule(&phase_3_clean_view::Reset_InstructionVocal);
  scheduleOnce(&phase_3_clean_view::Reset_InstructionVocal, 5.66f);
}

void phase_3_clean_view::Reset_InstructionVocal(float) { vocalBusy = false; }
void phase_3_clean_view::Reset_Vocal(float) { vocalBusy = false; }

// A praise or wrong voice keeps the next one off for 2 s; it stops whatever voice still plays.
void phase_3_clean_view::playVoice(const char* file) {
  vocalBusy = true;
  unschedule(&phase_3_clean_view::Reset_Vocal);
  scheduleOnce(&phase_3_clean_view::Reset_Vocal, 2.0f);
  eng::Audio::get().stop(vocalSoundId);
  vocalSoundId = eng::Audio::get().play(file);
}

void phase_3_clean_view::Task_Appriciation() {
  if (vocalBusy) return;
  input.touchOff();
  unschedule(&phase_3_clean_view::EnableTouch);
  scheduleOnce(&phase_3_clean_view::EnableTouch, 0.25f);
  playVoice(kPraise[eng::random32() % 20]);
}

// Unlike the praise, the wrong voice leaves touch as it is.
void phase_3_clean_view::Wrong_Appriciation() {
  if (vocalBusy) return;
  playVoice(kWrong[eng::random32() % 7]);
}

void phase_3_clean_view::close_all_dustbeen(float) { hideIcons(); }
