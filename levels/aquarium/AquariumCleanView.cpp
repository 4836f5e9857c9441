/*
 * Runs a children's aquarium scene as five steps in fixed order: brush the dirt off, refill the
 * water, place decorations, choose fish, feed them. init() builds the sprites, then timers call
 * setNewTool(), which raises aquariumStep_ and slides in that step's tool. A touch passes through
 * a pick function, the move handler and a drop or end function. toolInHand_ and dragIndex_ say
 * what the finger holds, and busy_ blocks new picks while things travel home. When a step
 * completes, its end function sets its done flag, puts the tool down and, except after feeding,
 * schedules setNewTool() again.
 */
#include "levels/aquarium/AquariumCleanView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/LevelScreen.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/actions/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "engine/scene/transition.h"
#include "engine/ui/menu.h"
#include "kit/ParticleSetup.h"
#include "kit/RoundFadeTransition.h"
#include "kit/SceneFrame.h"
#include "kit/StampWalk.h"
#include "kit/helpers.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/kitchen/KitchenView.h"
#include "state/globals.h"

using eng::Vec2;

// Set by init() and used by stepBurst() for the celebration at the end of a step, so stepBurst()
// needs a built scene. The destructor resets it.
ParticleSetup* particleAq = nullptr;
// Raised by init() and consumed once by checkViewStart(), which starts the opening timetable.
bool isViewStart = false;

namespace {

// --- the scene's data ----------------------------------------------------------------------------

constexpr Vec2 kPark{100000, 100000};
constexpr Vec2 kCentre{512, 384};

// Homes are given without the phone offset; it is added at the build.
constexpr Vec2 kBrushHome{924.29f, 492.71f};
constexpr Vec2 kPipeHome{1022.22f, 407.91f};
constexpr Vec2 kCanHome{980.23f, 381.89f};
constexpr Vec2 kPresentingHand{1108, 416};
constexpr Vec2 kHintHands{805, 532};
// Distances added to a tool's home to get its waiting place. The brush waits at x 924.29 + 200 =
// 1124.29, and a moveBy of -200 brings it exactly home, so the build, setNewTool() and the end
// functions must use the same value.
constexpr float kBrushWait = 200, kPipeWait = 220, kCanWait = 160;  // off to the right
constexpr float kPanelWait = 280, kItemWait = 180;

constexpr Vec2 kDropZone{422, 600.55f};
// Besides being drawn, the layers serve as measures: the centres of layers 1 and 0 (y 201.23 and
// 404) bound the heights at which fish swim, and layer 1's centre is the floor on which
// decorations land.
constexpr Vec2 kTankPlaces[5] = {
    {422, 404}, {423.15f, 201.23f}, {420.24f, 331.01f}, {420.24f, 331.01f}, {422, 404}};
constexpr Vec2 kDirtPicture{420.24f, 321.01f};
constexpr Vec2 kWaterSurface{421.21f, 127.35f};
constexpr Vec2 kWaterSurfaceTop{419.1f, 505.68f};
constexpr Vec2 kWaterWave{421.05f, 563.64f};
// The pipe slides along one fixed height. Its x is held at 482 or more, and pouring stops once the
// finger reaches x 947.
constexpr float kPipeHeight = 590, kPipeLeftmost = 482, kPipeOffTank = 947;

constexpr Vec2 kDecorationHomes[6] = {
    {925, 661}, {929, 546}, {932, 444}, {930, 350}, {928, 254}, {925, 173}};
// Five places for ten fish: the two pages of the panel share them, see fishHome().
constexpr Vec2 kFishHomes[5] = {{925, 647}, {932, 522}, {929, 418}, {927, 299}, {934, 188}};
constexpr float kSlotY = 626.46f;
constexpr float kSlotX[5] = {174.45f, 309.34f, 428.02f, 560.8f, 686.61f};
constexpr float kWallRight = 708, kWallLeft = 120;

// Lower-left corners of the 5 × 5 checkpoint squares over the dirty glass.
constexpr Vec2 kCheckpointCorners[55] = {
    {71.66f, 477.79f},  {145.59f, 480.79f}, {111.54f, 429.8f},  {227.47f, 480.79f},
    {307.23f, 482.74f}, {385.22f, 485.74f}, {466.12f, 488.73f}, {542.97f, 490.76f},
    {617.87f, 494.73f}, {698.61f, 496.76f}, {757.62f, 445.85f}, {663.75f, 439.85f},
    {587.88f, 432.8f},  {504.06f, 425.83f}, {429.15f, 426.88f}, {341.28f, 420.88f},
    {267.35f, 419.83f}, {192.45f, 422.83f}, {71.66f, 369.98f},  {147.54f, 366.98f},
    {223.41f, 363.98f}, {303.34f, 360.98f}, {387.16f, 357.98f}, {471.14f, 362.92f},
    {547.99f, 357.01f}, {628.89f, 366.98f}, {715.63f, 371.92f}, {764.6f, 309.02f},
    {673.8f, 294.1f},   {592.9f, 282.1f},   {500.98f, 285.1f},  {423.15f, 285.1f},
    {338.36f, 281.13f}, {252.43f, 284.13f}, {175.58f, 290.05f}, {104.73f, 289.07f},
    {139.59f, 223.17f}, {215.47f, 229.17f}, {308.37f, 221.22f}, {390.24f, 221.22f},
    {470.17f, 226.17f}, {554.96f, 228.2f},  {652.89f, 234.19f}, {736.71f, 239.14f},
    {696.83f, 176.31f}, {605.87f, 167.32f}, {511.03f, 164.32f}, {426.23f, 162.29f},
    {335.28f, 152.32f}, {250.49f, 160.34f}, {174.61f, 163.26f}, {201.53f, 526.67f},
    {343.22f, 530.64f}, {458.98f, 530.64f}, {595.82f, 533.64f}};

// Voices and sounds.
constexpr const char* kTapSound = "Tap Button.mp3";
constexpr const char* kButtonSound = "Other button.mp3";

// z-orders are state: a decoration is on the panel above 40, in the tank below 21.
constexpr int kZPanel = 50, kZDragged = 55;

// MenuAction() tells the two page items apart by these tags, as both items call it.
constexpr int kPageUpTag = 100, kPageDownTag = 101;

// r / 2^32 and 5 r / 2^32, computed wide so they stay below 1 and 5.
double unit32() { return double(eng::random32()) / 4294967296.0; }
// Gives 0 to 4. The largest random value, 4294967295, yields 4.999..., which the cast cuts to 4.
int wholeOf5() { return int(5.0 * double(eng::random32()) / 4294967296.0); }

// Takes the fish's number, counted from 1, while panelFish_ is indexed from 0; callers add the 1.
std::string fishPicture(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "AquariumClean_Fish_%d.png", number);
  return name;
}

eng::Action* forever(std::initializer_list<eng::Action*> steps) {
  return eng::repeatForever(eng::sequence(steps));
}

}  // namespace

// --- creation ------------------------------------------------------------------------------------

eng::Scene* AquariumCleanView::scene() { return sceneWith<AquariumCleanView>(); }

AquariumCleanView* AquariumCleanView::create() { return eng::makeObject<AquariumCleanView>(); }

// The global celebration layer must not outlive the scene that owns it.
AquariumCleanView::~AquariumCleanView() {
  // The global is cleared only if it still points at a child of this scene. If another scene of
  // this class has already been built, init() has stored its own layer there, and that pointer
  // must survive.
  for (eng::Node* child : children())
    if (child == particleAq) particleAq = nullptr;
}

// --- the build -----------------------------------------------------------------------------------

bool AquariumCleanView::init() {
  // The order matters: phoneOffset_ and the tool homes come first because the build functions add
  // them to positions, and buildTank() must have made the layers before anything asks for their
  // boxes or centres.
  if (!eng::Layer::init()) return false;
  reportScreen("AquariumCleanView");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();

  // The flag goes up before the poll is scheduled. With an interval of 0 the poll runs each frame,
  // until checkViewStart() takes the flag and unschedules itself.
  isViewStart = true;
  schedule(&AquariumCleanView::checkViewStart, 0.0f);

  particleAq = ParticleSetup::create();
  addChild(particleAq, 100);

  // On the wide phone, places at the right move out by 120 because the whole layer is then
  // squeezed to 0.8 in x at the end of init().
  phoneOffset_ = isIphone5 ? 120.0f : 0.0f;
  brushHome_ = kBrushHome + Vec2(phoneOffset_, 0);
  pipeHome_ = kPipeHome + Vec2(phoneOffset_, 0);
  canHome_ = kCanHome + Vec2(phoneOffset_, 0);

  buildButtons();
  background_ = createSprite(this, "AquariumClean_Ipad.png", eng::Director::get().windowCentre(), 0);
  // Lies at z -1, behind the background at 0, so it works as a measure rather than a picture: its
  // box accepts drops, its centre places the pointer hint, and its x splits the tank into halves
  // for swimLeg().
  dropZone_ = createSprite(this, "pipeDummy.png", kDropZone, -1);
  dropZone_->setScale(s());
  buildTools();
  buildPanel();
  buildTank();
  // Scale factor of each swimmer, kept per slot and multiplied by s() on use. swimLeg() raises it
  // by 0.1 for a pellet eaten.
  for (auto& size : swimmerSizes_) size = 0.7f;
  buildHints();

  // The layer shrinks to 0.8 in x, and the background is widened to 1.25 to cancel that, since 0.8
  // × 1.25 = 1.
  if (isIphone5) {
    setScaleX(0.8f);
    background_->setScaleX(1.25f);
  }
  input_.install(this, SceneInput::Start::On);
  return true;
}

void AquariumCleanView::buildButtons() {
  level_ = createSprite(this, "Setting_Level.png", Vec2(50 - 0.9f * phoneOffset_, 720), 50);
  next_ = createSprite(this, "Setting_Next.png", kPark, 50);
  previous_ = createSprite(this, "Setting_Previous.png", kPark, 50);
  for (auto* b : {level_, next_, previous_}) b->setScale(1);
}

void AquariumCleanView::buildTools() {
  // Starts off to the right. Steps 1 and 5 bring it in by 160, picking up the tool sends it back
  // here, and letting go of the tool brings it in again.
  presentingHand_ = createSprite(this, "GardenViewHand.png",
                                 kPresentingHand + Vec2(phoneOffset_, 0), 45);
  brush_ = createSprite(this, "AquariumClean_Brush.png", brushHome_ + Vec2(kBrushWait, 0), 50);
  // The anchor is the top centre, so the brush hangs down from its position. stamp_ has the same
  // anchor, which lets strokeBrush() give both the same offset of 200 above the finger.
  brush_->setAnchorPoint({0.5f, 1});
  pipe_ = createSprite(this, "AquariumClean_Pipe.png", pipeHome_ + Vec2(kPipeWait, 0), 50);
  pipe_->setAnchorPoint({0.2f, 0.7f});
  can_ = createSprite(this, "AquariumClean_Fish_Food_can.png", canHome_ + Vec2(kCanWait, 0), 50);
  // The lower right corner is the anchor, so dragCan() tips the can about that corner.
  can_->setAnchorPoint({1, 0});
  for (auto* n : {presentingHand_, brush_, pipe_, can_}) n->setScale(s());
}

void AquariumCleanView::buildPanel() {
  // Waits at x 1200 plus the offset; the step's moveBy of -280 brings it to 920, beside the items
  // whose homes lie near 925.
  panel_ = createSprite(this, "AquariumClean_penal.png", Vec2(phoneOffset_ + 1200, 423), kZPanel);
  panel_->setScale(s());

  doneItem_ = eng::MenuImageItem::create("done.png", "done.png",
                                         [this](eng::MenuItem* item) { panelDoneAction(item); });
  doneItem_->setScale(s());
  // Opacity is the button's state: panelDoneAction() accepts a press only at 255. It is 0 outside
  // the panel steps, 150 when a step opens and 255 after the first item is dropped in the tank.
  doneItem_->setOpacity(0);
  doneMenu_ = eng::Menu::create({doneItem_});
  doneMenu_->setPosition(760 + 0.9f * phoneOffset_, 730);
  addChild(doneMenu_, 50);

  for (int i = 0; i < kDecorations; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "AquariumClean_Object_%d.png", i + 1);
    decorations_[i] = createSprite(this, name, decorationHome(i) + Vec2(kItemWait, 0), kZPanel);
    decorations_[i]->setScale(0.6f * s());
  }
  for (int i = 0; i < kPanelFishCount; ++i) {
    panelFish_[i] = createSprite(this, fishPicture(i + 1), fishHome(i) + Vec2(kItemWait, 0), kZPanel);
    panelFish_[i]->setScale(0.9f * s());
    // The second page starts transparent on top of the same five homes. Opacity also decides which
    // fish can be picked, since pickPanelFish() requires 255.
    if (i >= 5) panelFish_[i]->setOpacity(0);
  }
  for (int i = 0; i < kSlots; ++i) {
    slots_[i] = createSprite(this, "AquariumClean_Fish_shadow.png", Vec2(kSlotX[i], kSlotY), 50);
    slots_[i]->setScale(0.6f * s());
    // Slot opacity is state: 0 before the fish step, 255 for an empty slot, 254 for a filled one.
    // dropFish() reads it to see whether the choice is complete.
    slots_[i]->setOpacity(0);
  }

  // The page items sit at the panel's top and bottom edges, in a menu at the panel's centre.
  auto page = [this](const char* file, int tag) {
    auto* item = eng::MenuImageItem::create(file, file, [this](eng::MenuItem* it) { MenuAction(it); });
    item->setTag(tag);
    // MenuAction() ignores a page item whose opacity is not 255, so both are dead until step 4
    // sets them.
    item->setOpacity(0);
    return item;
  };
  pageUp_ = page("Phase7_back.png", kPageUpTag);
  pageDown_ = page("Phase7_next.png", kPageDownTag);
  eng::Size panelSize = panel_->contentSize();
  pageUp_->setPosition(0, panelSize.height / 2 - 10);
  pageDown_->setPosition(0, -panelSize.height / 2 + 10);
  pageMenu_ = eng::Menu::create({pageUp_, pageDown_});
  pageMenu_->setPosition(panelSize.width / 2, panelSize.height / 2);
  // As a child of the panel the menu travels with it, so no step has to move the page items
  // themselves.
  panel_->addChild(pageMenu_);
}

void AquariumCleanView::buildTank() {
  for (int i = 0; i < 5; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "AquariumClean_fishbowl_%d.png", i + 1);
    // Layer 4 stands at 25, in front of whatever is later put in the tank at z 5 to 24; the other
    // layers start at the back.
    tank_[i] = createSprite(this, name, kTankPlaces[i], i == 4 ? 25 : 0);
    tank_[i]->setScale(s());
  }
  // These two show the full tank and stay transparent until endRefill(). Their places are already
  // in use: layer 2 positions the water bar, and layer 3's box tells strokeBrush() whether the
  // brush is over the glass.
  tank_[2]->setOpacity(0);
  tank_[3]->setOpacity(0);

  // The water: a surface that grows and climbs, and a bar that fills from the bottom.
  waterSurface_ = createSprite(this, "AquariumClean_WaterUpPart.png", kWaterSurface, 1);
  // Anchored at its lower edge and scaled to 0 in height, so that growing in y lifts the top edge
  // while the bottom stays put.
  waterSurface_->setAnchorPoint({0.5f, 0});
  waterSurface_->setScale(0.5f * s(), 0);
  waterBar_ = eng::ProgressBar::create(eng::Sprite::create("AquariumClean_WaterDownPart.png"));
  waterBar_->setPercentage(0);
  waterBar_->setScale(s());
  waterBar_->setMidpoint({0, 0});
  waterBar_->setChangeRate({0, 1});
  waterBar_->setPosition(tank_[2]->position() - Vec2(0, 30));
  addChild(waterBar_, 0);

  // The dirt is baked once: the whole tank with the dirt over it, drawn over tank layer 5.
  eng::Size win = eng::Director::get().windowSize();
  dirt_ = eng::RenderTarget::create(int(win.width), int(win.height));
  dirt_->setPosition(eng::Director::get().windowCentre());
  addChild(dirt_, 25);
  auto* dirtPicture = createSprite(this, "AquariumClean_Dirt.png", kDirtPicture, 0);
  dirtPicture->setScale(s());
  // Everything is drawn in tank order with the dirt last. Where the brush rubs the baked picture
  // out, the live layers behind show through. dirtPicture is needed only for this drawing, so it
  // is removed after renderNow().
  dirt_->begin();
  for (auto* layer : tank_) dirt_->visit(layer);
  dirt_->visit(dirtPicture);
  dirt_->end();
  dirt_->renderNow();
  dirtPicture->removeFromParent();

  stamp_ = createSprite(this, "AquariumClean_Brush_Brush.png", kPark, -100);
  stamp_->setScale(s());
  stamp_->setAnchorPoint({0.5f, 1});
  // Makes the stamp an eraser: the target keeps its colour times (1 - stamp alpha). Alpha 1 leaves
  // nothing, alpha 0.25 leaves three quarters, and the stamp's own colour adds nothing.
  stamp_->setBlend({eng::BlendFactor::Zero, eng::BlendFactor::OneMinusSrcAlpha});
  // The boxes are what decides when brushing is finished, see strokeBrush().
  checkpoints_.buildBoxes(kCheckpointCorners, kCheckpoints, eng::Size(5 * s(), 5 * s()));

  // Each emitter is stopped right after creation and stays idle until a tool is picked up or, for
  // the food, held over the tank, where reset() starts it.
  auto emitter = [this](const char* file, int z) {
    auto* e = eng::ParticleEmitter::create(file);
    e->setScale(1);
    addChild(e, z);
    e->stop();
    return e;
  };
  bubbles_ = emitter("bubble.plist", 45);
  // At z 45 the pouring water is above the panel hand's background but just below 46, the level to
  // which dragPipe() lifts the front glass.
  pipeWater_ = emitter("waterPipe.plist", 45);
  food_ = emitter("foodFromCan.plist", 51);
}

void AquariumCleanView::buildHints() {
  Vec2 at = kHintHands + Vec2(phoneOffset_, 0);
  pointerHand_ = createSprite(this, "Indication_Hand.png", at, 100);
  pointerHand_->setScale(0.8f * s());
  pointerHand_->setRotation(-120);
  pointerHand_->setOpacity(0);
  // The moves add up to 100 - 200 + 100 = 0, so the sweep repeats without drifting. Both hint
  // hands move all the time and are shown or hidden by opacity alone.
  pointerHand_->runAction(forever({eng::moveBy(0.5, {100, 0}), eng::moveBy(1.0, {-200, 0}),
                                   eng::moveBy(0.5, {100, 0})}));
  tapHand_ = createSprite(this, "Indication_Hand.png", at, 100);
  tapHand_->setScale(-0.8f * s(), 0.8f * s());
  tapHand_->setRotation(60);
  tapHand_->setOpacity(0);
  tapHand_->runAction(forever({eng::moveBy(0.3, {-5, 5}), eng::moveBy(0.3, {5, -5})}));
}

eng::Vec2 AquariumCleanView::decorationHome(int i) const {
  return kDecorationHomes[i] + Vec2(phoneOffset_, 0);
}

eng::Vec2 AquariumCleanView::fishHome(int i) const {
  // Fish 0 and 5 share the first home, 1 and 6 the second, and so on.
  return kFishHomes[i % 5] + Vec2(phoneOffset_, 0);
}

// --- input ---------------------------------------------------------------------------------------

void AquariumCleanView::onKeyReleased(int) {}  // the back key never leaves the aquarium

// Navigation is tested first, so it works even while busy_ is set or something is carried. A
// carried item then keeps its touchPoint_, because the drag and drop code reads that field instead
// of the touch itself.
bool AquariumCleanView::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (hitNavigation(p)) return false;
  // Another finger while something is carried: the carrying finger's point stays the scene's.
  if (input_.carrier.busy()) return true;
  touchPoint_ = p;
  if (busy_) return true;
  // Each test on its own: the last that succeeds sets the tool in hand.
  if (stepIsOpen(1, brushDone_) && brush_->boundingBox().contains(touchPoint_)) pickBrush();
  if (stepIsOpen(2, pipeDone_) && pipe_->boundingBox().contains(touchPoint_)) pickPipe();
  // At most one item is taken in these loops: the first hit sets dragIndex_, and both pick
  // functions refuse while it is not 0.
  for (int i = 0; i < kDecorations; ++i) pickDecoration(i);
  for (int i = 0; i < kPanelFishCount; ++i) pickPanelFish(i);
  if (stepIsOpen(5, feedingDone_) && can_->boundingBox().contains(touchPoint_)) pickCan();
  // The finger is registered as carrier only when one of the picks succeeded; a touch on empty
  // space leaves the carrier free.
  if (toolInHand_ != kNothing) input_.carrier.take(touch);
  return true;
}

// Level, Next and Previous are hit by their boxes, shown or not.
bool AquariumCleanView::hitNavigation(Vec2 p) {
  // previous_ also has to be idle, so a second press during its animation does not start it again.
  eng::Sprite* button = nullptr;
  if (level_->boundingBox().contains(p)) button = level_;
  else if (next_->boundingBox().contains(p)) button = next_;
  else if (previous_->boundingBox().contains(p) && previous_->runningActionCount() == 0)
    button = previous_;
  if (!button) return false;

  stopForPress(this, input_);
  if (button == level_) {
    // The scene changes in the last action of the sequence, so the press animation is seen first:
    // 0.3 s here, 1.0 s for the other two buttons.
    level_->runAction(eng::sequence({eng::scaleTo(0.2, 0.8f), eng::scaleTo(0.1, 1.0f),
                                     eng::call([] {
                                       demoClass::ShowFullScreenAd();
                                       eng::Director::get().replaceScene(
                                           eng::FadeTransition::create(0.1, LevelScreen::scene()));
                                     })}));
  } else if (button == next_) {
    next_->runAction(eng::sequence({eng::scaleTo(0.5, 1.1f), eng::scaleTo(0.5, 1.0f),
                                    eng::call([] { replaceWithIris(BathRoom_Object1::scene(), 1.0); })}));
  } else {
    previous_->runAction(eng::sequence({eng::scaleTo(0.5, 1.1f), eng::scaleTo(0.5, 1.0f),
                                        eng::call([] {
                                          eng::Director::get().replaceScene(KitchenView::scene());
                                        })}));
  }
  return true;
}

void AquariumCleanView::onTouchesMoved(eng::Touch& touch) {
  // Stored before the switch because strokeBrush(), dragPipe() and dragCan() work from
  // touchPoint_.
  touchPoint_ = toNodeSpace(touch.location);
  switch (toolInHand_) {
    case kBrush: strokeBrush(touch); break;
    case kPipe: dragPipe(); break;
    case kPanelDecoration:
      // dragIndex_ counts from 1, with 0 for nothing dragged, hence the - 1 on each array access.
      if (dragIndex_ > 0) {
        auto* d = decorations_[dragIndex_ - 1];
        if (dropZone_->boundingBox().intersects(d->boundingBox())) pointerHand_->setOpacity(0);
        // The item is drawn 70 above the finger, yet dropDecoration() and dropFish() judge the
        // finger's own point.
        d->setPosition(touchPoint_ + Vec2(0, 70));
      }
      break;
    case kTankDecoration:
      if (dragIndex_ > 0) {
        // held inside the tank
        auto* d = decorations_[dragIndex_ - 1];
        d->setPosition(touchPoint_ + Vec2(0, 50));
        // The finger's limits become the item's limits plus the 50 it is held above the finger:
        // below 130 gives 180, above 445 gives 495. The item thus stays within x 150 to 710 and y
        // 180 to 495.
        if (touchPoint_.x < 150) d->setPositionX(150);
        if (touchPoint_.y < 130) d->setPositionY(180);
        if (touchPoint_.x > 710) d->setPositionX(710);
        if (touchPoint_.y > 445) d->setPositionY(495);
      }
      break;
    case kPanelFish:
      if (dragIndex_ > 0) {
        auto* f = panelFish_[dragIndex_ - 1];
        if (dropZone_->boundingBox().intersects(f->boundingBox())) pointerHand_->setOpacity(0);
        f->setPosition(touchPoint_ + Vec2(0, 70));
      }
      break;
    case kFoodCan: dragCan(); break;
    default: break;
  }
}

// The drop runs before touchEnded(). A drop that succeeds sets dragIndex_ to 0, and touchEnded()
// then leaves the item in the tank; a refused drop keeps the index, and touchEnded() sends the
// item home.
void AquariumCleanView::onTouchesEnded(eng::Touch& touch) {
  touchPoint_ = toNodeSpace(touch.location);
  switch (toolInHand_) {
    case kPanelDecoration: dropDecoration(); break;
    case kTankDecoration: dropTankDecoration(); break;
    case kPanelFish: dropFish(); break;
    default: break;
  }
  touchEnded();
}

// Returns what the finger still holds; from a tool on, the next pick-up waits 0.6 s.
void AquariumCleanView::touchEnded() {
  // kNothing arrives here when a step finished while the finger was still down, because the end
  // functions call putDown(). They have already put their things away, so nothing is left to do.
  switch (toolInHand_) {
    case kNothing:
    case kTankDecoration: return;
    case kBrush:
      bubbles_->setPosition(kPark);
      bubbles_->stop();
      presentingHand_->runAction(eng::moveBy(0.5, {-160, 0}));
      pointerHand_->setOpacity(0);
      stamp_->setPosition(kPark);
      brush_->runAction(eng::moveTo(0.5, brushHome_));
      break;
    case kPipe:
      // The water freezes at its present height. The next pour goes on from there, since
      // pipeAction() works out its times from the surface's current scale and position.
      waterSurface_->stopAllActions();
      pointerHand_->setOpacity(0);
      stopEffect();
      tank_[4]->setLocalZOrder(25);
      tank_[4]->stopAllActions();
      pipeWater_->stop();
      pipe_->runAction(eng::moveTo(0.5, pipeHome_));
      break;
    case kPanelDecoration:
      pointerHand_->setOpacity(0);
      // A value above 0 means the drop was refused, so the item flies back to the panel at panel
      // size and panel z-order.
      if (dragIndex_ > 0) {
        auto* d = decorations_[dragIndex_ - 1];
        d->setLocalZOrder(kZPanel);
        d->runAction(eng::moveTo(0.5, decorationHome(dragIndex_ - 1)));
        d->runAction(eng::scaleTo(0.5, 0.6f * s()));
        dragIndex_ = 0;
      }
      break;
    case kPanelFish:
      pointerHand_->setOpacity(0);
      if (dragIndex_ > 0) {
        auto* f = panelFish_[dragIndex_ - 1];
        f->setLocalZOrder(kZPanel);
        f->runAction(eng::moveTo(0.5, fishHome(dragIndex_ - 1)));
        // The fade takes no time; after the 0.5 s flight it simply sets full opacity, which makes
        // the fish pickable again.
        f->runAction(eng::sequence({eng::delay(0.5), eng::fadeTo(0, 255)}));
        dragIndex_ = 0;
      }
      break;
    case kFoodCan:
      presentingHand_->runAction(eng::moveBy(0.5, {-160, 0}));
      stopEffect();
      pointerHand_->setOpacity(0);
      // Both flags belong to a single hold of the can. Clearing them makes the next hold enter the
      // area over the tank afresh and restart the food.
      foodStarted_ = canOverTank_ = false;
      food_->stop();
      food_->setLocalZOrder(51);
      can_->setLocalZOrder(50);
      // This also ends the one-second foodAction() timer, which runs on the can. It has to come
      // before the two new actions, or they would be stopped too.
      can_->stopAllActions();
      can_->runAction(eng::rotateTo(0.5, 0));
      can_->runAction(eng::moveTo(0.5, canHome_));
      break;
    default: return;
  }
  // Picks stay blocked until touchEndedAction() runs after 0.6 s, slightly longer than the 0.5 s
  // flights home, so an item cannot be caught on its way.
  busy_ = true;
  putDown();
  scheduleOnce(&AquariumCleanView::touchEndedAction, 0.6f);
}

// --- shared pieces -------------------------------------------------------------------------------

// The finger carries nothing any more (its release, or a step that took the tool from it).
void AquariumCleanView::putDown() {
  toolInHand_ = kNothing;
  input_.carrier.drop();
}

void AquariumCleanView::showMenus(bool on) {
  for (eng::Node* n : {static_cast<eng::Node*>(doneMenu_), static_cast<eng::Node*>(level_),
                       static_cast<eng::Node*>(next_), static_cast<eng::Node*>(previous_)})
    n->setVisible(on);
}

// Every voice line stops the one before.
void AquariumCleanView::playVoice(const char* file) {
  eng::Audio::get().stop(voiceId_);
  voiceId_ = eng::Audio::get().play(file);
}

// The rubbing, pouring and feeding sounds share effectId_. Starting one without stopping the one
// before would lose the id needed to silence it.
void AquariumCleanView::stopEffect() { eng::Audio::get().stop(effectId_); }

// The waiting tool (or Done) breathes: 0.9 s and back, 0.3 s each way.
void AquariumCleanView::pulse(eng::Node* node) {
  node->runAction(forever({eng::scaleTo(0.3, 0.9f * s()), eng::scaleTo(0.3, s())}));
}

void AquariumCleanView::stepBurst(eng::Vec2 at, float delay) {
  particleAq->ResetParticle(false, at, delay, true);
}

int AquariumCleanView::checkpointsHit() const { return int(checkpoints_.flaggedCount()); }

// Members no scene calls.
void AquariumCleanView::EnableTouch() { input_.touchOn(); }
void AquariumCleanView::DisableTouch() { input_.touchOff(); }
void AquariumCleanView::EnabledKeyBack() { input_.keyOn(); }
void AquariumCleanView::DisableKeyBack() { input_.keyOff(); }
void AquariumCleanView::ShowOnShare() { showMenus(true); }
void AquariumCleanView::HideOnShare() { showMenus(false); }
void AquariumCleanView::randAppreciation() {
  eng::Audio::get().stop(voiceId_);
  eng::Audio::get().play("WOW GOOD JOB .mp3");
  voiceId_ = eng::Audio::get().play(eng::random32() % 2 == 0 ? "WOW GOOD JOB .mp3"
                                                              : "THAT'S PERFECT .mp3");
}

// --- the start and the step machine --------------------------------------------------------------

void AquariumCleanView::checkViewStart(float) {
  if (!isViewStart) return;
  // Touch and the first tool arrive together: startingVocal() after 0.7 s plus setStartTouch() 1.8
  // s later makes 2.5 s, the same delay as setNewTool().
  isViewStart = false;
  unschedule(&AquariumCleanView::checkViewStart);
  scheduleOnce(&AquariumCleanView::startingVocal, 0.7f);
  scheduleOnce(&AquariumCleanView::setNewTool, 2.5f);
}

void AquariumCleanView::startingVocal(float) {
  scheduleOnce(&AquariumCleanView::setStartTouch, 1.8f);
}

void AquariumCleanView::setStartTouch(float) {
  EnableTouch();
  EnabledKeyBack();
}

void AquariumCleanView::setNewTool(float) {
  // A presenting hand still on its way: try again next frame rather than drop the step.
  if (presentingHand_->runningActionCount() > 0) {
    scheduleOnce(&AquariumCleanView::setNewTool, 0.0f);
    return;
  }
  // The step number is raised nowhere else, so each scheduled call to this function advances the
  // game by exactly one step, retries aside.
  ++aquariumStep_;
  // All three tools are reset to their waiting places, pulse and scale included. The relative
  // moves in the switch rely on this: a tool not standing at home plus wait would stop short of or
  // beyond its home.
  brush_->stopAllActions();
  pipe_->stopAllActions();
  can_->stopAllActions();
  brush_->setScale(s());
  pipe_->setScale(s());
  can_->setScale(s());
  brush_->setPosition(brushHome_ + Vec2(kBrushWait, 0));
  pipe_->setPosition(pipeHome_ + Vec2(kPipeWait, 0));
  can_->setPosition(canHome_ + Vec2(kCanWait, 0));

  switch (aquariumStep_) {
    case 1:
      presentingHand_->runAction(eng::moveBy(0.5, {-160, 0}));
      brush_->runAction(eng::moveBy(0.5, {-kBrushWait, 0}));
      tapHand_->setOpacity(255);
      pulse(brush_);
      break;
    case 2:
      pipe_->runAction(eng::moveBy(0.5, {-kPipeWait, 0}));
      tapHand_->setOpacity(255);
      pulse(pipe_);
      break;
    case 3:
      playVoice("LET'S DECORATE IT .mp3");
      // Panel and decorations are separate children of the scene and travel separately: 280 for
      // the panel, 180 for the items.
      panel_->runAction(eng::moveBy(0.5, {-kPanelWait, 0}));
      for (auto* d : decorations_) d->runAction(eng::moveBy(0.5, {-kItemWait, 0}));
      doneItem_->runAction(eng::fadeTo(0.5, 150));
      break;
    case 4:
      playVoice("SELECT THE FISHES .mp3");
      panel_->runAction(eng::moveBy(0.5, {-kPanelWait, 0}));
      for (auto* f : panelFish_) f->runAction(eng::moveBy(0.5, {-kItemWait, 0}));
      // 150 marks the page already shown, so only the other page's item answers a press.
      pageUp_->setOpacity(150);
      pageDown_->setOpacity(255);
      for (auto* slot : slots_) slot->setOpacity(255);
      doneItem_->runAction(eng::fadeTo(0.5, 150));
      break;
    case 5:
      playVoice("LET'S PUT SOME FOOD FOR THE FISH .mp3");
      presentingHand_->runAction(eng::moveBy(0.5, {-160, 0}));
      can_->runAction(eng::moveBy(0.5, {-kCanWait, 0}));
      tapHand_->setOpacity(255);
      pulse(can_);
      break;
    // After feeding there is no further step.
    default: return;
  }
  showMenus(true);
}

void AquariumCleanView::touchEndedAction(float) {
  showMenus(true);
  busy_ = false;
  // Only steps 1, 2 and 5 have a tool that waits to be picked up; in the panel steps there is
  // nothing to pulse or point at.
  eng::Sprite* tool = aquariumStep_ == 1 ? brush_ : aquariumStep_ == 2 ? pipe_
                    : aquariumStep_ == 5 ? can_ : nullptr;
  if (!tool) return;
  tapHand_->setOpacity(255);
  pulse(tool);
}

// --- step 1: brushing the glass ------------------------------------------------------------------

void AquariumCleanView::pickBrush() {
  tapHand_->setOpacity(0);
  pointerHand_->setPosition(tank_[4]->position());
  pointerHand_->setOpacity(255);
  eng::Audio::get().play(kTapSound);
  showMenus(false);
  presentingHand_->stopAllActions();
  presentingHand_->runAction(eng::moveTo(0.5, kPresentingHand + Vec2(phoneOffset_, 0)));
  toolInHand_ = kBrush;
  brush_->stopAllActions();
  brush_->setScale(s());
  // The bubbles start at once but stay hidden until strokeBrush() finds the stamp over the glass.
  bubbles_->reset();
  bubbles_->setVisible(false);
}

void AquariumCleanView::strokeBrush(const eng::Touch& touch) {
  // The pointer hint goes away once the brush meets a square of 400 × s() whose lower left corner
  // lies 200 left of and below the hand.
  Vec2 hand = pointerHand_->position() - Vec2(200, 200);
  if (eng::Rect(hand, eng::Size(400 * s(), 400 * s())).intersects(brush_->boundingBox()))
    pointerHand_->setOpacity(0);
  brush_->setPosition(touchPoint_ + Vec2(0, 200));
  bubbles_->setPosition(touchPoint_ + Vec2(0, 40));

  // The stamp is walked from the previous touch point to the present one, so the rubbed trail
  // follows the finger's path. The offset of 200 equals the brush's own, which keeps the trail
  // under the brush.
  StampWalk walk;
  walk.order = StampWalkOrder::ForwardSkippingShortMoves;
  walk.offset = Vec2(0, 200);
  walkStamp(dirt_, stamp_, toNodeSpace(touch.location), toNodeSpace(touch.previousLocation), walk);

  eng::Rect stampBox = stamp_->boundingBox();
  bool overGlass = stampBox.intersects(tank_[3]->boundingBox());
  // The gate is reopened by setIsSFX() after 1.5 s, which keeps the sound from being restarted by
  // each small move.
  if (overGlass && !brushSound_.isClosed()) {
    pointerHand_->setOpacity(0);
    stopEffect();
    brushSound_.rub("brush.mp3");
    effectId_ = brushSound_.id();
    scheduleOnce(&AquariumCleanView::setIsSFX, 1.5f);
  }
  bubbles_->setVisible(overGlass);
  // Flags add up over strokes and over separate holds. The step ends when all squares have been
  // met, however much dirt is left between them; endBrushing() wipes the rest.
  checkpoints_.flagMeeting(stampBox);
  if (checkpoints_.allFlagged() && !brushDone_) endBrushing();   // every one of the 55
}

void AquariumCleanView::setIsSFX(float) { brushSound_.open(); }

void AquariumCleanView::endBrushing() {
  // Runs in the middle of a drag, so it does the tidying that touchEnded() would do. After
  // putDown() the release finds nothing in hand.
  bubbles_->setPosition(kPark);
  bubbles_->stop();
  playVoice("HMM GOOD 1 .mp3");
  stepBurst(kCentre);
  stopEffect();
  brushDone_ = true;
  // Empties the whole baked picture, including dirt the brush missed.
  dirt_->clear(0, 0, 0, 0);
  brush_->runAction(eng::moveTo(0.5, brushHome_ + Vec2(kBrushWait, 0)));
  stamp_->setPosition(kPark);
  putDown();
  scheduleOnce(&AquariumCleanView::setNewTool, 1.5f);
}

// --- step 2: refilling the tank ------------------------------------------------------------------

void AquariumCleanView::pickPipe() {
  tapHand_->setOpacity(0);
  pointerHand_->setPosition(dropZone_->position());
  pointerHand_->setOpacity(255);
  stopEffect();
  // The loop's id goes into effectId_, so that touchEnded() and endRefill() can stop it; the tap
  // sound is short and its id is not kept.
  effectId_ = eng::Audio::get().play("water fill in tank1.mp3", true);
  eng::Audio::get().play(kTapSound);
  showMenus(false);
  toolInHand_ = kPipe;
  pipe_->stopAllActions();
  pipe_->setScale(s());
  pipeWater_->reset();
  pipe_->setPosition(touchPoint_.x, kPipeHeight);
  pipeWater_->setPosition(touchPoint_.x - 200, 600);
}

void AquariumCleanView::dragPipe() {
  // The pipe obeys the limit while the finger may go further left: at finger x 300 the pipe stays
  // at 482 and the water falls at 282.
  float x = std::max(touchPoint_.x, kPipeLeftmost);
  pipe_->setPosition(x, kPipeHeight);
  pipeWater_->setPosition(x - 200, 600);
  if (touchPoint_.x >= kPipeOffTank) {
    waterSurface_->stopAllActions();
    tank_[4]->setLocalZOrder(25);
    tank_[4]->stopAllActions();
    return;
  }
  pointerHand_->setOpacity(0);
  tank_[4]->setLocalZOrder(46);  // in front of the pouring water
  // The timer runs on the front glass. Testing for a running action keeps one timer at a time;
  // without it, each finger move would add another and the tank would fill faster.
  if (tank_[4]->runningActionCount() == 0)
    tank_[4]->runAction(forever({eng::delay(0.1), eng::call([this] { pipeAction(); })}));
}

void AquariumCleanView::pipeAction() {
  // Called every 0.1 s and adds 1 percent, so a full tank takes 100 calls, about 10 s of pouring.
  // The level moves in whole steps from 0, which is why the test for exactly 25 is met once.
  float p = waterBar_->percentage();
  if (p == 25) playVoice("HMM FRESH WATER .mp3");
  if (p < 100) {
    if (waterSurface_->runningActionCount() == 0) {
      // First the surface grows, then it climbs, and both times shrink with what is already done.
      // With s() at 1, a scale of 0 takes 3 s and 0.5 takes 1.5 s. The climb runs at 63 points a
      // second: from y 127.35 it takes about 6 s, from y 316 just 3 s.
      float grown = waterSurface_->scaleY();
      if (grown < s())
        waterSurface_->runAction(eng::scaleTo(3 - 3 * grown, s(), s()));
      else  // once risen past the top the time is ≤ 0 and the move is instant
        waterSurface_->runAction(
            eng::moveTo((505 - waterSurface_->position().y) * 6 / 378, kWaterSurfaceTop));
    }
    waterBar_->setPercentage(p + 1);
  }
  // Reads the bar again after the increase, so the call that goes from 99 to 100 also ends the
  // step.
  if (waterBar_->percentage() >= 100 && !pipeDone_) endRefill();
}

void AquariumCleanView::endRefill() {
  playVoice("VERY GOOD .mp3");
  stopEffect();
  eng::Audio::get().play("aquarium sound1.mp3", true);  // plays until Level stops every effect
  waterBar_->setPosition(kPark);
  // The animated water gives way to the picture of a full tank: the bar is parked, the surface
  // hidden, and layers 2 and 3 appear. Layer 3 moves to 24, in front of the decorations, the fish
  // and the two new emitters at 23.
  tank_[2]->setOpacity(255);
  tank_[3]->setOpacity(255);
  tank_[3]->setLocalZOrder(24);
  auto* wave = eng::ParticleEmitter::create("waterWave.plist");
  wave->setScale(s());
  wave->setPosition(kWaterWave);
  addChild(wave, 23);
  auto* tankBubbles = eng::ParticleEmitter::create("bubbleInTank.plist");
  tankBubbles->setScale(s());
  tankBubbles->setPosition(tank_[1]->position());
  addChild(tankBubbles, 23);
  stepBurst(kCentre);
  waterSurface_->setVisible(false);
  pipeDone_ = true;
  tank_[4]->stopAllActions();
  pipe_->runAction(eng::moveTo(0.5, pipeHome_ + Vec2(kPipeWait, 0)));
  pipeWater_->stop();
  pipeWater_->setPosition(kPark);
  putDown();
  scheduleOnce(&AquariumCleanView::setNewTool, 1.5f);
}

// --- step 3: decorating --------------------------------------------------------------------------

void AquariumCleanView::pickDecoration(int i) {
  // No step is tested here, so a decoration already in the tank can still be moved while fish are
  // chosen or fed. Those on the panel are out of reach outside step 3 because they wait off to the
  // right.
  auto* d = decorations_[i];
  if (dragIndex_ != 0 || !d->boundingBox().contains(touchPoint_)) return;
  // An item still flying home has a running action and cannot be caught. Once this branch has set
  // dragIndex_, the second test below fails, so one touch never counts as both kinds of pick.
  if (d->localZOrder() > 40 && d->runningActionCount() == 0) {  // from the panel
    pointerHand_->setPosition(dropZone_->position());
    pointerHand_->setOpacity(255);
    eng::Audio::get().play(kTapSound);
    showMenus(false);
    toolInHand_ = kPanelDecoration;
    dragIndex_ = i + 1;
    d->setLocalZOrder(kZDragged);
    d->setScale(s());
    d->setPosition(touchPoint_ + Vec2(0, 40));
  }
  if (dragIndex_ == 0 && d->boundingBox().contains(touchPoint_) && d->localZOrder() < 20) {
    eng::Audio::get().play(kTapSound);  // from the tank, to another place in it
    showMenus(false);
    toolInHand_ = kTankDecoration;
    dragIndex_ = i + 1;
    d->setPosition(touchPoint_ + Vec2(0, 40));
  }
}

void AquariumCleanView::dropDecoration() {
  // Leaving dragIndex_ as it is tells touchEnded() to return the decoration to the panel.
  if (!dropZone_->boundingBox().contains(touchPoint_) || dragIndex_ == 0) return;
  auto* d = decorations_[dragIndex_ - 1];
  // The first drop lights the button. Later drops find the pulse running and add no second one.
  if (doneItem_->runningActionCount() == 0) {
    doneItem_->setOpacity(255);
    pulse(doneItem_);
  }
  // Gives z 5 to 9. This is what marks the decoration as being in the tank, so it must be set
  // before the check that all are in.
  d->setLocalZOrder(5 + wholeOf5());
  // Let go high, it lands on the back row; low, on the front row.
  float floorY = tank_[1]->position().y;
  // The drop zone's centre, y 600.55, is the dividing line. A finger at 580 gives a landing height
  // of 191.23 to 201.23, a finger at 620 one of 271.23 to 291.23.
  Vec2 landing = touchPoint_.y <= dropZone_->position().y
                     ? Vec2(touchPoint_.x, floorY - float(eng::random32() % 11))
                     : Vec2(touchPoint_.x, floorY + 70 + float(eng::random32() % 21));
  d->runAction(eng::jumpTo(1.0, landing, 10, 1));
  eng::Audio::get().play("water splash.mp3");
  auto* burst = ParticleSetup::create();
  d->addChild(burst);
  burst->ResetParticle(false, Vec2(d->contentSize().width / 2, d->contentSize().height / 2), 1.0f,
                       true);
  bool allIn = true;
  for (auto* each : decorations_) allIn = allIn && each->localZOrder() < 21;
  if (allIn && !decorationDone_) endDecorating();
  dragIndex_ = 0;
}

void AquariumCleanView::dropTankDecoration() {
  // The menus are brought back here because putDown() below makes touchEnded() return without
  // scheduling touchEndedAction().
  showMenus(true);
  // Only an item released above y 201.23 + 90 = 291.23 falls, to a height between 201.23 and
  // 291.23. Released lower, it stays where it is.
  if (dragIndex_ > 0 && touchPoint_.y > tank_[1]->position().y + 90) {
    auto* d = decorations_[dragIndex_ - 1];
    d->stopAllActions();
    float x = std::clamp(touchPoint_.x, 50.0f, 750.0f);
    d->runAction(eng::jumpTo(
        1.0, Vec2(x, tank_[1]->position().y + float(eng::random32() % 91)), 10, 1));
  }
  dragIndex_ = 0;
  putDown();
}

void AquariumCleanView::endDecorating() {
  doneItem_->setOpacity(0);
  // The pulse must go, not just the opacity: dropFish() lights the button again only if it finds
  // no action running on it.
  doneItem_->stopAllActions();
  doneItem_->setScale(s());
  playVoice("WOW THIS LOOKS SO NICE .mp3");
  stopEffect();
  decorationDone_ = true;
  panel_->runAction(eng::moveBy(0.5, {kPanelWait, 0}));
  stepBurst(kCentre);
  putDown();
  scheduleOnce(&AquariumCleanView::setNewTool, 2.0f);
}

void AquariumCleanView::panelDoneAction(eng::MenuItem*) {
  // One button serves two steps, and decorationDone_ decides which one it ends. Between them its
  // opacity is 0, so a press does nothing until a fish has been dropped.
  if (doneItem_->opacity() != 255 || input_.carrier.busy()) return;
  if (!decorationDone_) {
    eng::Audio::get().play(kButtonSound);
    for (auto* d : decorations_)
      if (d->localZOrder() > 20) d->runAction(eng::moveBy(0.5, {kItemWait, 0}));  // out with the panel
    endDecorating();
    // Cleared by hand, since on this path no drop function resets it.
    dragIndex_ = 0;
  } else if (!fishDone_) {
    eng::Audio::get().play(kButtonSound);
    endFishChoice(true);
  }
}

// --- step 4: choosing the fish -------------------------------------------------------------------

void AquariumCleanView::MenuAction(eng::MenuItem* sender) {
  // Up and back by the same amount, so the fish ends where it started.
  auto bob = [](eng::Node* fish, float dy) {
    fish->runAction(eng::ease(eng::Ease::BackOut, eng::sequence({eng::moveBy(0.1, {0, dy}),
                                                                 eng::moveBy(0.1, {0, -dy})})));
  };
  if (input_.carrier.busy()) return;   // a page press with another finger hides nothing
  if (sender->tag() == kPageUpTag && pageUp_->opacity() == 255) {
    eng::Audio::get().play(kButtonSound);
    // Turning the page only swaps opacities; the fish of both pages stay at their shared homes.
    for (int i = 0; i < 5; ++i) {
      panelFish_[i]->setOpacity(255);
      bob(panelFish_[i], 25);
      panelFish_[i + 5]->setOpacity(0);
    }
    pageUp_->setOpacity(150);
    pageUp_->runAction(eng::ease(eng::Ease::BackOut,
                                 eng::sequence({eng::scaleTo(0.1, 1.1f), eng::scaleTo(0.1, 1.0f)})));
    pageDown_->setOpacity(255);
  } else if (sender->tag() == kPageDownTag && pageDown_->opacity() == 255) {
    eng::Audio::get().play(kButtonSound);
    for (int i = 0; i < 5; ++i) {
      panelFish_[i]->setOpacity(0);
      panelFish_[i + 5]->setOpacity(255);
      bob(panelFish_[i + 5], -25);
    }
    pageUp_->setOpacity(255);
    pageDown_->setOpacity(150);
    // the next-page item stays small once pressed
    pageDown_->runAction(eng::ease(eng::Ease::BackOut,
                                   eng::sequence({eng::scaleTo(0.1, 0.8f), eng::scaleTo(0.1, 0.7f)})));
  }
}

void AquariumCleanView::pickPanelFish(int i) {
  auto* f = panelFish_[i];
  // Only while the fish are being chosen: a fish shown again after the fifth is not a sixth.
  if (!stepIsOpen(4, fishDone_) || !f->boundingBox().contains(touchPoint_) || dragIndex_ != 0 ||
      f->localZOrder() <= 40 || f->opacity() != 255)
    return;
  pointerHand_->setPosition(dropZone_->position());
  pointerHand_->setOpacity(255);
  eng::Audio::get().play(kTapSound);
  showMenus(false);
  toolInHand_ = kPanelFish;
  dragIndex_ = i + 1;
  f->setLocalZOrder(kZDragged);
  f->setScale(s());
  f->setPosition(touchPoint_ + Vec2(0, 40));
}

void AquariumCleanView::dropFish() {
  if (!dropZone_->boundingBox().contains(touchPoint_) || dragIndex_ == 0) return;
  // The count so far doubles as the index of the next slot, swimmer and size. It is read once here
  // because it is raised below.
  const int k = fishCount_;
  const int number = dragIndex_;
  auto* f = panelFish_[number - 1];
  if (k >= kSlots) return;  // every slot taken: the fish goes home

  if (doneItem_->runningActionCount() == 0) {
    doneItem_->setOpacity(255);
    pulse(doneItem_);
  }
  slots_[k]->runAction(eng::animate(eng::FrameAnimation::create({fishPicture(number)}, 0.1f)));
  slots_[k]->setScale(s());
  // Looks the same as 255 but reads as filled in the check at the end of this function.
  slots_[k]->setOpacity(254);
  f->setOpacity(0);

  auto* swimmer = eng::Sprite::create(fishPicture(number));
  swimmer->setScale(swimmerSizes_[k] * s(), swimmerSizes_[k] * s());
  swimmer->setPosition(touchPoint_);
  // Gives z 10 to 14, in front of decorations at 5 to 9.
  addChild(swimmer, 10 + wholeOf5());
  float y0 = tank_[1]->position().y, y1 = tank_[0]->position().y;
  swimmer->runAction(
      eng::jumpTo(0.5, Vec2(touchPoint_.x, y0 + (y1 - y0) * float(unit32())), 10, 1));
  swimmers_[k] = swimmer;
  // setFishActionCommon() picks up this pair 0.5 s later, when the jump is over. A single pair is
  // enough because the release blocks the next pick for 0.6 s, so no other fish can overwrite it
  // in between.
  lastFishNumber_ = number;
  swimmerIndex_ = k;
  scheduleOnce(&AquariumCleanView::setFishActionCommon, 0.5f);

  eng::Audio::get().play("fish drop in water.mp3");
  if (k == 1) playVoice("LOVELY .mp3");
  if (k == 3) playVoice("THEY ARE SO SWEET .mp3");
  auto* burst = ParticleSetup::create();
  swimmer->addChild(burst);
  burst->ResetParticle(
      false, Vec2(swimmer->contentSize().width / 2, swimmer->contentSize().height / 2), 1.0f, true);

  // The same kind of fish can be chosen again once it is back on the panel.
  f->setLocalZOrder(kZPanel);
  f->runAction(eng::moveTo(0.5, fishHome(number - 1)));
  f->runAction(eng::sequence({eng::delay(0.5), eng::fadeTo(0, 255)}));
  // Must come before endFishChoice(), which sets the same counter to 0 for the pellets.
  ++fishCount_;

  bool allFilled = true;
  for (auto* slot : slots_) allFilled = allFilled && slot->opacity() != 255;
  if (allFilled && !fishDone_) endFishChoice(false);
  dragIndex_ = 0;
}

void AquariumCleanView::endFishChoice(bool byDone) {
  doneItem_->setOpacity(0);
  doneItem_->stopAllActions();
  doneItem_->setScale(s());
  playVoice("AHA THE FISH AQUARIUM IS READY .mp3");
  stopEffect();
  // A panel fish at 254 fails the test for 255 in pickPanelFish(), though it looks unchanged while
  // the panel leaves.
  for (auto* f : panelFish_)
    if (f->opacity() == 255) f->setOpacity(254);
  fishCount_ = 0;  // from here on the pellet count
  fishDone_ = true;
  for (auto* slot : slots_) slot->runAction(eng::sequence({eng::delay(0.7), eng::place(kPark)}));
  // The 0.7 s pause leaves panel, slots and fish in view for a moment before they are placed out
  // of sight.
  for (int i = 0; i < kPanelFishCount; ++i)
    panelFish_[i]->runAction(
        eng::sequence({eng::delay(0.7), eng::place(fishHome(i) + Vec2(kItemWait, 0))}));
  stepBurst(kCentre);
  // After the button the panel slides out; after the fifth fish it vanishes in one go.
  if (byDone)
    panel_->runAction(eng::sequence(
        {eng::delay(0.7), eng::moveBy(0.5, {kPanelWait, 0}), eng::place(kPark)}));
  else
    panel_->runAction(eng::sequence({eng::delay(0.7), eng::place(kPark)}));
  putDown();
  scheduleOnce(&AquariumCleanView::setNewTool, 2.5f);
  if (byDone) dragIndex_ = 0;
}

// The first crossing: fish 2 and 8 start by swimming right, the others left.
void AquariumCleanView::setFishActionCommon(float) {
  const int j = swimmerIndex_;
  auto* swimmer = swimmers_[j];
  // Slots can be empty when the choice was ended early with the button; swimLeg() makes the same
  // test.
  if (!swimmer) return;
  float wall = (lastFishNumber_ == 2 || lastFishNumber_ == 8) ? kWallRight : kWallLeft;
  float size = swimmerSizes_[j] * s();
  // Takes 1.6 s in all, so the leg scheduled for 1.7 s finds the fish already turned at the wall.
  swimmer->runAction(eng::sequence({eng::moveTo(1.5, Vec2(wall, swimmer->position().y)),
                                    eng::scaleTo(0.1, -size, size)}));
  using Leg = void (AquariumCleanView::*)(float);
  // One method per slot gives each fish its own timer entry, so several first legs can be pending
  // together.
  static constexpr Leg kLegs[kSlots] = {
      &AquariumCleanView::setFishAction1, &AquariumCleanView::setFishAction2,
      &AquariumCleanView::setFishAction3, &AquariumCleanView::setFishAction4,
      &AquariumCleanView::setFishAction5};
  scheduleOnce(kLegs[j], 1.7f);
}

void AquariumCleanView::setFishAction1(float) { swimLeg(0); }
void AquariumCleanView::setFishAction2(float) { swimLeg(1); }
void AquariumCleanView::setFishAction3(float) { swimLeg(2); }
void AquariumCleanView::setFishAction4(float) { swimLeg(3); }
void AquariumCleanView::setFishAction5(float) { swimLeg(4); }

// One crossing to the far wall and a turn; a swimmer with a pellet waiting swims to it first,
// eats it and grows.
void AquariumCleanView::swimLeg(int j) {
  auto* swimmer = swimmers_[j];
  if (!swimmer) return;
  const float size = swimmerSizes_[j] * s();
  const bool facingRight = swimmer->scaleX() > 0;
  // The sign of scaleX is the swimming direction's memory: it flips at each wall, for example from
  // 0.7 to -0.7, while the height scale stays positive.
  const Vec2 turn = facingRight ? Vec2(-size, size) : Vec2(size, size);
  float y0 = tank_[1]->position().y, y1 = tank_[0]->position().y;
  float y = y0 + (y1 - y0) * float(unit32());
  // A crossing lasts 7 to 9 s.
  double d = 7 + 2 * double(eng::random32()) / 4294967295.0;
  // The fish heads for the wall on the other side of the tank's middle: from x 120 to 708, from x
  // 708 to 120.
  float wall = swimmer->position().x <= dropZone_->position().x ? kWallRight : kWallLeft;
  auto nextLeg = eng::call([this, j] { swimLeg(j); });

  bool hungry = false;
  // Pellets are dealt out by slot: slot 2 looks at pellets 2 and 7.
  for (int p = j; p < kPellets; p += 5) hungry = hungry || pelletFlags_[p];
  if (!hungry) {
    swimmer->runAction(eng::sequence(
        {eng::moveTo(d, Vec2(wall, y)), eng::scaleTo(0.1, turn.x, turn.y), nextLeg}));
    return;
  }
  swimmer->stopAllActions();
  const double t = d / 4;
  for (int p = j; p < kPellets; p += 5) {
    // The fish was stopped just above, so the first waiting pellet passes this test. Its swim then
    // counts as a running action, and a second pellet has to wait for the next leg.
    if (!pelletFlags_[p] || swimmer->runningActionCount() != 0 || !pellets_[p]) continue;
    pelletFlags_[p] = false;
    // Where it swims: the pellet's screen point less the phone offset (beside the pellet).
    Vec2 target = toWorldSpace(pellets_[p]->position()) - Vec2(phoneOffset_, 0);
    // From 0.7 the size goes to 0.8. The new size is stored now but shown after t, when the fish
    // reaches the pellet. With d = 8 it swims 2 s to the pellet and 6 s on to the wall.
    swimmerSizes_[j] += 0.1f;
    const float grown = swimmerSizes_[j] * s();
    swimmer->runAction(eng::sequence({eng::moveTo(t, target), eng::moveTo(3 * t, Vec2(wall, y)),
                                      eng::scaleTo(0.1, turn.x, turn.y), nextLeg}));
    swimmer->runAction(eng::sequence(
        {eng::delay(t), eng::scaleTo(0.1, facingRight ? grown : -grown, grown)}));
    if (pellets_[p]->position().y > 500) pellets_[p]->setPositionY(500);
    // The pellet stops sinking, so it stays put while the fish approaches, and disappears after t.
    pellets_[p]->stopAllActions();
    pellets_[p]->runAction(eng::sequence({eng::delay(t), eng::fadeTo(0, 0)}));
  }
}

// --- step 5: feeding -----------------------------------------------------------------------------

void AquariumCleanView::pickCan() {
  pointerHand_->setPosition(dropZone_->position());
  pointerHand_->setOpacity(255);
  tapHand_->setOpacity(0);
  eng::Audio::get().play(kTapSound);
  showMenus(false);
  presentingHand_->stopAllActions();
  presentingHand_->runAction(eng::moveTo(0.5, kPresentingHand + Vec2(phoneOffset_, 0)));
  toolInHand_ = kFoodCan;
  // Ends the pulse, which would otherwise keep changing the scale; it also leaves the can without
  // actions, as dragCan() needs to start its timer.
  can_->stopAllActions();
  can_->setScale(s());
  can_->setPosition(touchPoint_);
}

void AquariumCleanView::dragCan() {
  const Vec2 p = touchPoint_;
  if (dropZone_->boundingBox().intersects(can_->boundingBox())) pointerHand_->setOpacity(0);
  can_->setRotation(-90);  // tipped
  // Works as a latch: once the finger has entered this area, the can is held over the tank until
  // it is released, even if the finger strays.
  if (p.y > 570 && p.x > 283 && p.x < 744) canOverTank_ = true;
  if (!canOverTank_) {
    can_->setPosition(p);
    food_->setPosition(p.x - 123, p.y - 71);
    return;
  }
  // Once per hold, so further moves restart neither the emitter nor the loop.
  if (!foodStarted_) {
    foodStarted_ = true;
    food_->reset();
    stopEffect();
    effectId_ = eng::Audio::get().play("seed put in aquarium.mp3", true);
  }
  // Held over the tank.
  can_->setPosition(p);
  food_->setPosition(p.x - 123, p.y - 71);
  // The food point keeps its place beside the can at the limits too: 283 - 123 = 160 and 744 - 123
  // = 621.
  if (p.y < 680) { can_->setPositionY(680); food_->setPositionY(610); }
  if (p.x < 283) { can_->setPositionX(283); food_->setPositionX(160); }
  if (p.x > 744) { can_->setPositionX(744); food_->setPositionX(621); }
  // Over the opening, can and food go behind the front layers. The first such move starts a timer
  // that drops one pellet a second; leaving the opening changes only the z-order, and the timer
  // runs until the can's actions are stopped.
  if (dropZone_->boundingBox().contains(Vec2(p.x, p.y - 71))) {
    can_->setLocalZOrder(20);
    food_->setLocalZOrder(21);
    if (can_->runningActionCount() == 0)
      can_->runAction(forever({eng::delay(1.0), eng::call([this] { foodAction(); })}));
  } else {
    can_->setLocalZOrder(50);
    food_->setLocalZOrder(51);
  }
}

void AquariumCleanView::foodAction() {
  // fishCount_ now counts pellets and is kept when the can is let go, so a later hold continues
  // the feeding. Calls with n from 0 to 9 drop a pellet, and the eleventh call ends the step.
  const int n = fishCount_;
  if (n < 10) {
    if (n == 5 || n == 9) playVoice("GOOD 1 .mp3");
    if (n <= 8) pelletFlags_[n] = true;  // waits for swimmer slot n mod 5; the tenth is not eaten
    auto* pellet = eng::Sprite::create("AquariumClean_Fish_Food.png");
    pellet->setScale(s());
    pellet->setPosition(food_->position().x, touchPoint_.y - 71);
    eng::Audio::get().play("seed put in aquarium.mp3");
    addChild(pellet, 5 + int(eng::random32() % 6));
    float y2 = tank_[1]->position().y;
    // Sinks for 4 s to a height between 151.23 and 251.23, around layer 1's centre.
    pellet->runAction(
        eng::moveTo(4.0, Vec2(pellet->position().x, y2 - 50 + 100 * float(unit32()))));
    pellets_[n] = pellet;
    ++fishCount_;
  } else if (n == 10 && !feedingDone_) {
    endFeeding();
    // Moves the count to 11, so neither branch can run again.
    ++fishCount_;
  }
}

void AquariumCleanView::endFeeding() {
  // Needed here because pickCan() hid the menus and, after putDown(), touchEnded() returns before
  // its timer would show them.
  showMenus(true);
  stopEffect();
  feedingDone_ = true;
  food_->stop();
  food_->setPosition(kPark);
  can_->stopAllActions();
  can_->runAction(eng::moveTo(0.5, canHome_ + Vec2(200, 0)));
  putDown();
  stepBurst(kCentre + Vec2(phoneOffset_, 0), 0.1f);
  auto* complete = eng::ParticleEmitter::create("MainPhaseCompleteParticle.plist");
  complete->setPosition(kCentre);
  addChild(complete, 0);
  eng::Audio::get().play("PARTICLE.mp3");
  // No further step is scheduled; the Level button pulses instead, as the way out of the finished
  // scene.
  level_->runAction(forever({eng::scaleTo(0.3, 1.1f), eng::scaleTo(0.3, 1.0f)}));
}
