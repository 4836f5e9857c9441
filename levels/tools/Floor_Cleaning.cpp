#include "levels/tools/Floor_Cleaning.h"

#include <iterator>
#include <vector>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/actions/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "kit/DirtLayer.h"
#include "kit/RubSound.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/tools/Phase3_BucketView.h"
#include "state/globals.h"

using eng::Vec2;
using tools::design;

namespace {

// What each floor tool does with the stamp, by stage.
struct FloorTool {
  int stage;
  Vec2 offset;            // the stamp from the tool (design units)
  Vec2 stampScale;        // of (sx, sy), set when the stage is set up
  const char* rubSound;   // spaced by the room picture; the spray has its loop instead
  float spacing;
  CopyTurn copyTurn;      // the spray's and the towel's copies turn at random
  int needed;
};
constexpr int kSmallNeeded = Floor_Cleaning::kSmallNeeded;
constexpr int kLargeNeeded = Floor_Cleaning::kLargeNeeded;
constexpr FloorTool kFloorTools[] = {
    {0, {0, -110}, {0.6f, 0.3f}, "Broom stick.mp3", 0.68f, CopyTurn::Upright, kSmallNeeded},
    {2, {-75, -175}, {0.6f, 0.3f}, "mop sweep.mp3", 0.65f, CopyTurn::Upright, kSmallNeeded},
    {3, {-150, 60}, {0.6f, 0.5f}, nullptr, 0, CopyTurn::RandomDegrees, kLargeNeeded},
    {4, {0, 0}, {0.6f, 0.5f}, "towel RUB.mp3", 0.7f, CopyTurn::RandomDegrees, kLargeNeeded},
};
const FloorTool& toolOf(int stage) {
  for (const FloorTool& t : kFloorTools)
    if (t.stage == stage) return t;
  return kFloorTools[0];
}

// Checkpoint k (from 1) of row r (from the first) at (dx · k, dy · r), row by row.
template <int Columns, int Rows>
struct Grid {
  Vec2 at[Columns * Rows];
  constexpr Grid(float dx, float dy, int firstRow) : at() {
    for (int r = 0; r < Rows; ++r)
      for (int k = 1; k <= Columns; ++k)
        at[r * Columns + k - 1] = {dx * float(k), dy * float(firstRow + r)};
  }
};
constexpr Grid<19, 3> kSmall(50, 45, 2);   // x 50 .. 950, y 90 .. 180
constexpr Grid<35, 6> kLarge(25, 25, 3);   // x 25 .. 875, y 75 .. 200
static_assert(std::size(kSmall.at) == Floor_Cleaning::kSmallGrid);
static_assert(std::size(kLarge.at) == Floor_Cleaning::kLargeGrid);

constexpr Vec2 kHitPark{10000, 100000};   // where a counted checkpoint goes
constexpr Vec2 kWaiting{10000, 10000};    // checkpoints the stage does not use
constexpr Vec2 kBurstAt{512, 120};        // the foam's place, where every tool's burst shows
constexpr int kButtonZ = 1001;

}  // namespace

std::span<const Vec2> Floor_Cleaning::smallGrid() { return kSmall.at; }
std::span<const Vec2> Floor_Cleaning::largeGrid() { return kLarge.at; }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Floor_Cleaning::scene() { return sceneWith<Floor_Cleaning>(); }

Floor_Cleaning* Floor_Cleaning::create() { return eng::makeObject<Floor_Cleaning>(); }

bool Floor_Cleaning::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Floor_Cleaning");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  broomDirection = 0;
  mopDirection = 1;
  scheduleOnce(&Floor_Cleaning::Start_Vocal, 3.0f);

  const Vec2 centre = eng::Director::get().windowCentre();
  floorSprite = createSprite(this, "Phase3_FV_Floor.png", centre, 1);
  dustSprite = createSprite(this, "Phase3_FV_dust_ipad.png", design(512, 153), 2);
  hairDust1 = createSprite(this, "Phase3_FV_hair_dust_particle_01.png", design(800, 185), 2);
  hairDust2 = createSprite(this, "Phase3_FV_hair_dust_particle_02.png", design(400, 125), 2);
  foamSprite = createSprite(this, "Ph3_FloorWhiteDust.png", design(kBurstAt.x, kBurstAt.y), 2);
  foamSprite->setVisible(false);
  roomSprite = createSprite(this, "Phase3_FV_Bg.png", centre, 5);
  broom = createSprite(this, "Phase3_FV_Brush1.png", design(kToolPlace.x, kToolPlace.y), 10);

  // The stamp is drawn itself (and as copies), shown but under the floor.
  eraserStamp = makeEraserStamp(this, "P6_brush.png", 1, -1);
  eraserStamp->setPosition(-100, 512);
  eraserStamp->setScale(0.6f * sx(), 0.3f * sy());
  // The broom's dirt: the hair, drawn once (the second patch first) and hidden.
  dirtLayer = bakeDirt(this, 4, {hairDust2, hairDust1}, BakedPicture::Hidden);

  const std::vector<Vec2> away(kCheckpoints, kWaiting);
  checkpoints.build(this, "RtHiddenPoint.png", away.data(), kCheckpoints, 1.0f, 800);

  // Each ends on its second frame, which the broom keeps showing until it turns or is let go.
  broomLeftAnimation =
      eng::FrameAnimation::create({"Phase3_FV_Brush1.png", "Phase3_FV_Brush2.png"}, 0.1f);
  broomRightAnimation =
      eng::FrameAnimation::create({"Phase3_FV_Brush1.png", "Phase3_FV_Brush4.png"}, 0.1f);

  // The tools still to come wait off screen to the right.
  mop = createSprite(this, "Ph3_Bucket_Tool1.png", Vec2(872 * sx() + 512, 260 * sy()), 10);
  const Vec2 waiting{kSprayRest.x * sx() + 500, kSprayRest.y * sy()};
  spray = tools::addSprayBottle(this, waiting + Vec2(float(3 * I5_Width), 0), 10);
  spray.bottle->setScale(0.5f * sx(), 0.5f * sy());
  spray.bottle->setRotation(-30);
  tools::startSprayMotion(spray);
  towel = createSprite(this, "P3_towel.png", waiting, 10);
  setPoint();

  popupBg = tools::addVeil(this);
  navigation = tools::addButtons(this, kButtonZ, tools::ButtonLayout::Narrowed);

  input.install(this);
  scheduleOnce(&Floor_Cleaning::EnableTouch, 1.0f);
  scheduleOnce(&Floor_Cleaning::EnabledKeyBack, 1.0f);
  return true;
}

// A press stops every effect, but the spray loop cut short by a teardown would play on.
void Floor_Cleaning::onExit() {
  eng::Layer::onExit();
  eng::Audio::get().stop(sprayLoopId);
}

void Floor_Cleaning::setPoint() {
  checkpointCount = stage == 3 || stage == 4 ? kLargeGrid : kSmallGrid;
  hitCount = 0;
  const Vec2* grid = checkpointCount == kLargeGrid ? kLarge.at : kSmall.at;
  Vec2 places[kLargeGrid];
  for (int i = 0; i < checkpointCount; ++i) places[i] = design(grid[i].x, grid[i].y);
  checkpoints.layOut(places, size_t(checkpointCount), kWaiting);
}

// --- listeners, buttons and the calls of the bucket layer ---------------------------------------

void Floor_Cleaning::Start_Vocal(float) { eng::Audio::get().play("CLEAN THE FLOOR .mp3"); }
void Floor_Cleaning::EnableTouch(float) { input.touchOn(); }
void Floor_Cleaning::EnabledKeyBack(float) { input.keyOn(); }
void Floor_Cleaning::HideUI() { tools::showButtons(navigation, false); }
void Floor_Cleaning::ShowUI() { tools::showButtons(navigation, true); }

void Floor_Cleaning::touchOn() {
  inputBlocked = false;
  input.touchOn();
}

Phase3_BucketView* Floor_Cleaning::bucket() const {
  for (eng::Node* child : children())
    if (auto* layer = dynamic_cast<Phase3_BucketView*>(child)) return layer;
  return nullptr;
}

void Floor_Cleaning::PlayParticleEffect(eng::Node* node) {
  particle = tools::toolBurst(this, node->position());
}

// --- touches -------------------------------------------------------------------------------------

bool Floor_Cleaning::onTouchesBegan(eng::Touch& touch) {
  if (navigationPressed) return false;   // one navigation per visit
  touchLocation = toNodeSpace(touch.location);
  if (tools::pressButton(this, input, touchLocation, navigation)) {
    navigationPressed = true;
    if (Phase3_BucketView* layer = bucket()) layer->stopOnPress();
    return false;
  }
  if (inputBlocked) return false;
  if (input.carrier.busy()) return false;   // the held tool belongs to another finger
  if (pick(broom, broomActive, touch) || pick(mop, mopActive, touch) ||
      pick(spray.bottle, sprayActive, touch) || pick(towel, towelActive, touch))
    HideUI();
  return true;
}

void Floor_Cleaning::onTouchesMoved(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (inputBlocked || !holding()) return;
  stroke(touch);
}

void Floor_Cleaning::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (inputBlocked) return;
  letGo();
  ShowUI();
}

// Only a tool that lies still can be taken: one sliding in, home or away cannot.
bool Floor_Cleaning::pick(eng::Sprite* tool, bool& active, const eng::Touch& touch) {
  if (active || !tool->boundingBox().contains(touchLocation) || tool->runningActionCount() > 0)
    return false;
  active = true;
  grabOffset = tool->position() - touchLocation;
  input.carrier.take(touch);
  return true;
}

// The broom and the mop go back to their place: the broom stops turning and shows its first
// picture again, the mop keeps its picture and its direction. The bottle and the towel go back
// beside the place they came to.
void Floor_Cleaning::letGo() {
  const Vec2 place = design(kToolPlace.x, kToolPlace.y);
  const Vec2 rest = design(kSprayRest.x, kSprayRest.y);
  if (broomActive) {
    broom->stopAllActions();
    broom->runAction(eng::moveTo(0.5, place));
    broomDirection = 0;
    broom->setPicture("Phase3_FV_Brush1.png");
  } else if (mopActive) {
    mop->runAction(eng::moveTo(0.5, place));
  } else if (sprayActive) {
    spray.bottle->runAction(eng::moveTo(0.5, rest));
  } else if (towelActive) {
    towel->runAction(eng::moveTo(0.5, rest));
  }
  broomActive = mopActive = sprayActive = towelActive = false;
}

// --- the stroke ----------------------------------------------------------------------------------

void Floor_Cleaning::stroke(const eng::Touch& touch) {
  const FloorTool& t = toolOf(stage);
  eng::Sprite* tool = broomActive ? broom : mopActive ? mop : sprayActive ? spray.bottle : towel;
  tool->setPosition(touchLocation + grabOffset);
  if (t.rubSound) rubWhenIdle(roomSprite, t.spacing, t.rubSound);
  const Vec2 previous = toNodeSpace(touch.previousLocation);
  turnTool(touchLocation.x, previous.x);
  // A move of a unit or less neither draws nor counts.
  if (touchLocation.distance(previous) <= 1) return;

  const Vec2 from = tool->position();
  walkStamp(dirtLayer, eraserStamp, from, from + (previous - touchLocation),
            {.order = StampWalkOrder::ForwardSkippingShortMoves,
             .offset = design(t.offset.x, t.offset.y),
             .draw = StampDraw::FreshCopyThenStamp,
             .copyTurn = t.copyTurn});
  // Against the last stamp only: a quick swipe counts less than a slow stroke over the same path.
  checkpoints.countAndPark(eraserStamp->boundingBox(), kHitPark, [this](size_t) { ++hitCount; });
  if (hitCount >= t.needed) stageEnd();
}

// The broom and the mop show which way they go; an equal x changes nothing.
void Floor_Cleaning::turnTool(float x, float previousX) {
  const int direction = x > previousX ? 2 : x < previousX ? 1 : 0;
  if (direction == 0) return;
  if (broomActive && broomDirection != direction) {
    broomDirection = direction;
    broom->runAction(
        eng::animate(direction == 2 ? broomRightAnimation.get() : broomLeftAnimation.get()));
  } else if (mopActive && mopDirection != direction) {
    mopDirection = direction;
    mop->setPicture(direction == 2 ? "Ph3_Bucket_Tool1.png" : "Ph3_Bucket_Tool2.png");
  }
}

// --- stage ends ----------------------------------------------------------------------------------

void Floor_Cleaning::stageEnd() {
  switch (stage) {
    case 0: broomDone(); break;
    case 2: mopDone(); break;
    case 3: sprayDone(); break;
    case 4: towelDone(); break;
    default: break;
  }
}

void Floor_Cleaning::slideAway(eng::Sprite* tool) {
  tool->stopAllActions();
  tool->runAction(eng::moveBy(2.0, Vec2(1500, 0)));
}

// The bucket opens under the veil, 1.2 s after the last hair.
void Floor_Cleaning::broomDone() {
  broomActive = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  inputBlocked = true;
  ShowUI();
  popupBg->runAction(tools::veilChange(0.7f, [this] { BucketviewCall(); }, {}));
  input.touchOff();
  slideAway(broom);
  stage = 2;
  PlayParticleEffect(foamSprite);
}

void Floor_Cleaning::mopDone() {
  mopActive = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  input.touchOff();
  slideAway(mop);
  stage = 3;
  scheduleOnce(&Floor_Cleaning::ChangeTool, 2.0f);
  PlayParticleEffect(foamSprite);
  ShowUI();
}

void Floor_Cleaning::sprayDone() {
  stage = 4;
  sprayActive = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  input.touchOff();
  slideAway(spray.bottle);
  eng::Audio::get().stop(sprayLoopId);
  scheduleOnce(&Floor_Cleaning::ChangeTool, 2.0f);
  PlayParticleEffect(foamSprite);
  ShowUI();
}

// The end of the level: touch stays on, and only the pulsing Level button leads anywhere.
void Floor_Cleaning::towelDone() {
  stage = 5;
  towelActive = false;
  dirtLayer->removeFromParent();
  dirtLayer = nullptr;
  slideAway(towel);
  eng::Audio::get().play("WOW IT LOOKS SO NEAT AND CLEAN THANKS FOR THE HELP .mp3");
  PlayParticleEffect(foamSprite);
  eng::Audio::get().play("PARTICLE.mp3");
  particle = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  particle->setPosition(eng::Director::get().windowCentre());
  addChild(particle, 500);
  ShowUI();
  navigation.level->runAction(eng::repeatForever(tools::narrowedSquash()));
}

// --- the bucket and the stage set-ups ------------------------------------------------------------

void Floor_Cleaning::BucketviewCall() {
  input.touchOn();
  input.keyOn();
  inputBlocked = true;
  if (auto* layer = Phase3_BucketView::create()) addChild(layer, kBucketZ);
}

void Floor_Cleaning::newDirtLayer(eng::Node* picture) {
  dirtLayer = makeDirtLayer(this, 4);
  drawOnce(dirtLayer, {picture});
}

// The tool slides to its place; it can be taken once it is there.
void Floor_Cleaning::bringTool(eng::Sprite* tool) {
  tool->runAction(eng::sequence({eng::moveTo(0.5, design(kToolPlace.x, kToolPlace.y)),
                                 eng::call([this] { touchOn(); })}));
}

void Floor_Cleaning::ChangeTool(float) {
  const Vec2 stampScale = toolOf(stage).stampScale;
  switch (stage) {
    case 2:   // the mop, after the bucket: the bucket's pictures are no longer needed
      eng::TextureCache::get().removeAll();
      hairDust2->setVisible(false);
      hairDust1->setVisible(false);
      eraserStamp->setScale(stampScale.x * sx(), stampScale.y * sy());
      newDirtLayer(dustSprite);
      dustSprite->setVisible(false);
      setPoint();
      bringTool(mop);
      break;
    case 3:   // the spray: a copy of the floor over the foam, so spraying uncovers foam
      for (eng::Sprite* gone : {hairDust2, hairDust1, dustSprite}) gone->setVisible(false);
      foamSprite->setVisible(true);
      eraserStamp->setScale(stampScale.x * sx(), stampScale.y * sy());
      newDirtLayer(floorSprite);
      setPoint();
      eng::Audio::get().play("LET'S SPRAY ON THE FLOOR .mp3");
      sprayLoopId = eng::Audio::get().play("spray new.mp3", true);
      bringTool(spray.bottle);
      break;
    case 4:   // the towel: the foam in the dirt layer, so wiping uncovers the clean floor
      for (eng::Sprite* gone : {hairDust2, hairDust1, dustSprite}) gone->setVisible(false);
      foamSprite->setVisible(true);
      eraserStamp->setScale(stampScale.x * sx(), stampScale.y * sy());
      eng::Audio::get().play("CLEAN THE FLOOR .mp3");
      newDirtLayer(foamSprite);
      foamSprite->setVisible(false);
      setPoint();
      bringTool(towel);
      break;
    default:
      break;
  }
}
