/*
 * Runs the pool cleaning as three stages of two tools each. init builds all the pieces at once,
 * with the later stages' icons at scale 0 and the held tools invisible. A touch on an idle icon
 * goes through takeTool, which puts one tool in hand; the end of the touch goes through
 * releaseTool, which sends it back to the panel. finishTool retires a tool and counts it, and the
 * second, fourth and sixth finish each schedule the next stage step. toolInHand, pickLock and the
 * icons' opacity together decide whether a tool can be taken.
 */
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/actions/frame_animation.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/menu.h"
#include "kit/Navigation.h"
#include "kit/ParticleCommon.h"
#include "kit/ParticleSetup.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"
#include "levels/laundry/Phase3_WashView.h"
#include "levels/park/phase_3_clean_view.h"
#include "levels/pool/pool_points.h"
#include "state/globals.h"

using eng::Vec2;
using pool::design;
using pool::panel;

// The running scene's indicator layer: init replaces it on each build, and showIndicators and
// releaseTool go straight through it, so it must be set before touches are let in.
ParticleCommon* SwimParticle = nullptr;

namespace {

// The lambda runs during static initialisation, only to register the hook. The hook clears the
// pointer so that it does not outlive the layer it pointed to when the process state is reset.
const bool registered = [] {
  eng::addProcessResetHook([] { SwimParticle = nullptr; });
  return true;
}();

using Self = Swiming_Pool_Clening_View_part_2;

// The panel, tool by tool: the icon (at its panel point, pool::kIconPoints), whether it shows
// at the build (the later stages' icons wait at scale 0), the prompt of the first take, and
// where a released or finished tool goes before it fades.
struct PanelTool {
  const char* icon;
  float rotation;
  // False builds the icon at scale 0; FirstTwoDone or SeconTwooDone gives it its size later.
  bool firstStage;
  const char* prompt;
  // A design point: sendHome scales it with design(), so it does not get the edge shift that
  // panel() gives the icons.
  Vec2 home;
};
// Row t - 1 belongs to tool number t, and toolIcons and pool::kIconPoints share this order. The
// stage steps address icons by bare index, so a reordered row would make them park or show the
// wrong tool.
constexpr PanelTool kPanel[Self::kTools] = {
    {"Clean_laundryPicker_icon.png", 0, true, "REMOVE ALL THE DIRTY CLOTHES.mp3", {95, 520}},
    {"Clean_garbagePicker_icon.png", 0, true, "THROW ALL THE TRASH IN THE DUST BIN .mp3",
     {95, 520}},
    {"Clean_3net_icon.png", -20, false, "REMOVE ALL THE LEAVES AND FLOWERS .mp3", {93, 257}},
    {"Clean_treeTrimmer_icon.png", 0, false, "TIME TO CUT THE WEEDS .mp3", {93, 257}},
    {"Clean_sponge_icon.png", 0, false, "AWW NEED TO CLEAN THE FENSE OF THE POOL .mp3",
     {93, 520}},
    {"Clean_mop.png", -10, false, "CLEAN THE AREA AROUND THE SWIMMING POOL .mp3", {85, 289}},
};

// The butterflies: each flies its eleven steps for ever. A turn is a scale change of no length.
struct Step {
  enum Kind { Turn, Wait, Fly } kind;
  // Wait reads only the seconds, and Turn ignores them, because stepOf gives its scale change a
  // fixed length of 0.
  float a, b, seconds;   // Turn: the scale (a, b) times (sx, sy); Fly: to the point (a, b)
};
struct Butterfly {
  const char* json;
  const char* atlas;
  const char* animation;
  Vec2 start;
  Vec2 scale;
  // Exactly eleven steps, because flightOf lists p[0] to p[10] by hand. A row with fewer would be
  // filled up with zeroed steps, which read as Turn to scale 0 and make the butterfly vanish.
  Step path[11];
};
// A negative x scale mirrors the picture. The first butterfly, for example, turns to -0.15 and
// flies left from 450 to 250, then turns to 0.15 and flies right to 530.
const Butterfly kButterflies[4] = {
    {"orangeBlue1.json", "orangeBlue1.atlas", "Fly", {450, 530}, {0.15f, 0.15f},
     {{Step::Turn, -0.15f, 0.18f, 0}, {Step::Wait, 0, 0, 3}, {Step::Fly, 250, 535, 15},
      {Step::Wait, 0, 0, 5}, {Step::Turn, 0.15f, 0.15f, 0}, {Step::Fly, 530, 520, 15},
      {Step::Wait, 0, 0, 4}, {Step::Wait, 0, 0, 4}, {Step::Fly, 720, 530, 20},
      {Step::Fly, 920, 530, 20}, {Step::Wait, 0, 0, 5}}},
    {"pinkBlueButterfly2png.json", "pinkBlueButterfly2png.atlas", "animation", {580, 525},
     {0.15f, 0.15f},
     {{Step::Turn, 0.15f, 0.15f, 0}, {Step::Wait, 0, 0, 3}, {Step::Fly, 790, 530, 15},
      {Step::Wait, 0, 0, 5}, {Step::Fly, 930, 530, 15}, {Step::Wait, 0, 0, 4},
      {Step::Turn, -0.15f, 0.15f, 0}, {Step::Wait, 0, 0, 4}, {Step::Fly, 400, 530, 20},
      {Step::Fly, 251, 530, 20}, {Step::Wait, 0, 0, 5}}},
    {"orange_Butterfly.json", "orange_Butterfly.atlas", "Fly", {310, 640}, {0.15f, 0.15f},
     {{Step::Turn, 0.15f, 0.15f, 0}, {Step::Wait, 0, 0, 3}, {Step::Fly, 610, 630, 15},
      {Step::Wait, 0, 0, 5}, {Step::Fly, 800, 630, 15}, {Step::Wait, 0, 0, 4},
      {Step::Turn, -0.15f, 0.15f, 0}, {Step::Wait, 0, 0, 4}, {Step::Fly, 310, 630, 20},
      {Step::Fly, 220, 530, 20}, {Step::Wait, 0, 0, 5}}},
    {"pinkBlueButterfly1png.json", "pinkBlueButterfly1png.atlas", "animation", {800, 640},
     {-0.15f, 0.15f},
     {{Step::Turn, -0.15f, 0.15f, 0}, {Step::Wait, 0, 0, 3}, {Step::Fly, 610, 630, 15},
      {Step::Wait, 0, 0, 5}, {Step::Fly, 310, 630, 15}, {Step::Wait, 0, 0, 4},
      {Step::Turn, 0.2f, 0.15f, 0}, {Step::Wait, 0, 0, 4}, {Step::Fly, 220, 630, 20},
      {Step::Fly, 950, 540, 30}, {Step::Wait, 0, 0, 5}}},
};

// A butterfly's x is shifted by I5_Width, unscaled.
Vec2 flyPoint(float x, float y) { return {x * sx() - float(I5_Width), y * sy()}; }

eng::Action* stepOf(const Step& st) {
  switch (st.kind) {
    case Step::Turn: return eng::scaleTo(0, st.a * sx(), st.b * sy());
    case Step::Wait: return eng::delay(st.seconds);
    default: return eng::moveTo(st.seconds, flyPoint(st.a, st.b));
  }
}

// A new lap starts where the last one ended, not at the start point. The first butterfly ends its
// lap at x 920, waits 5 s, turns, waits 3 s more and then flies back to 250 in 15 s.
eng::Action* flightOf(const Butterfly& b) {
  const Step* p = b.path;
  return eng::repeatForever(eng::sequence(
      {stepOf(p[0]), stepOf(p[1]), stepOf(p[2]), stepOf(p[3]), stepOf(p[4]), stepOf(p[5]),
       stepOf(p[6]), stepOf(p[7]), stepOf(p[8]), stepOf(p[9]), stepOf(p[10])}));
}

// The praise voices, by the draw's low three bits.
constexpr const char* kPraise[8] = {"AHA .mp3",     "GOOD JOB .mp3", "GREAT JOB .mp3",
                                    "PERFECT .mp3", "SUPERB .mp3",   "VERY GOOD .mp3",
                                    "THAT'S NICE .mp3", "THAT'S BEAUTIFUL.mp3"};

// Both buttons share one callback, and level_redirect tells them apart by these tags.
constexpr int kNextTag = 101, kPreviousTag = 102;

}  // namespace

namespace pool {
Vec2 design(float x, float y) { return {x * sx(), y * sy()}; }
// The shift is taken off after the scaling, so it is not itself multiplied by sx. The panel
// picture and its icons both use this, which keeps them together at any edge shift.
Vec2 panel(float x, float y) { return {x * sx() - edgeShift(), y * sy()}; }
}  // namespace pool

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Swiming_Pool_Clening_View_part_2::scene() {
  eng::Scene* sc = eng::Scene::create();
  if (auto* layer = create()) sc->addChild(layer);
  // When create() gives null the scene comes back empty, not null.
  return sc;
}

Swiming_Pool_Clening_View_part_2* Swiming_Pool_Clening_View_part_2::create() {
  return eng::makeObject<Swiming_Pool_Clening_View_part_2>();
}

bool Swiming_Pool_Clening_View_part_2::init() {
  if (!eng::Layer::init()) return false;

  reportScreen("Swiming_Pool_Clening_View_part_2");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // Silences what the scene before left playing. It has to come before the opening voice below,
  // which it would otherwise cut off.
  eng::Audio::get().stopAll();

  SwimParticle = ParticleCommon::create();
  addChild(SwimParticle, 10);
  celebrationLayer = ParticleSetup::create();
  addChild(celebrationLayer, 10);

  // This must come first: it creates backgroundLayer, to which the butterflies, the pool and the
  // branches are added.
  addScenery();
  addButterflies();
  addPool();
  addPanel();
  addTargets();
  addDeliveries();
  addHeldTools();
  addNavigation();

  eng::Audio::get().play("TIME TO CLEAN THE SWIMMING POOL.mp3");

  if (isIphone5) {
    setScaleX(0.8f);
    // The two factors cancel (0.8 × 1.25 = 1), so the background keeps its full width while the
    // rest of the layer is squeezed.
    background->setScaleX(1.25f);
  }

  input.install(this);
  scheduleOnce(&Self::EnableTouch, 1.0f);
  scheduleOnce(&Self::EnabledKeyBack, 1.0f);
  return true;
}

void Swiming_Pool_Clening_View_part_2::addScenery() {
  backgroundLayer = eng::Layer::create();
  addChild(backgroundLayer);

  auto* snow = eng::ParticleEmitter::create("snow.plist");
  snow->setScale(sx(), sy());
  snow->setPosition(512, 800);
  // The huge z keeps the snow in front of the layer's other children, whose z goes no higher than
  // 100 here.
  addChild(snow, 100000000);
  auto* sky = eng::ParticleEmitter::create("SkyParticle.plist");
  sky->setScale(sx(), sy());
  sky->setPosition(design(512, 970));
  addChild(sky);

  levelButton = createSprite(this, kLevelButtonPicture, Vec2(225 - edgeShift(), 723), 100);

  background = createSprite(backgroundLayer, "poolDesign_backgrounds_ipad1.png",
                            eng::Director::get().windowCentre(), 0);
  // Both clouds drift off to the left and come in again from the right.
  auto cloud = [this](const char* picture, Vec2 at, float seconds) {
    eng::Sprite* c = createSprite(backgroundLayer, picture, design(at.x, at.y), 0);
    // The second move is so short that it acts as a jump back to the right. The first cloud starts
    // at 811 and covers 961 units in its first 30 s, but 1425 units in the same time on later
    // laps, so it drifts faster from then on.
    c->runAction(eng::repeatForever(eng::sequence(
        {eng::moveTo(seconds, design(-150, at.y)), eng::moveTo(0.0001, design(1275, at.y))})));
    return c;
  };
  cloud("poolDesign_cloud2.png", {811, 734}, 30);
  cloud("poolDesign_cloud1.png", {1275, 723}, 20)->setScale(0.8f);

  for (int n = 1; n <= 2; ++n) {
    eng::Sprite* tree = createSprite(this, getFormatedString("sw_tree%d.png", n), kParkedPlace);
    tree->setPosition(n == 1 ? design(169, 668) : design(860, 668));
  }
}

void Swiming_Pool_Clening_View_part_2::addButterflies() {
  for (const Butterfly& b : kButterflies) {
    auto* fly = eng::SkeletonNode::create(b.json, b.atlas, 1.0f);
    fly->setAnimation(1, b.animation, true);
    fly->setPosition(flyPoint(b.start.x, b.start.y));
    // This scale lasts only until the flight's first step: each path opens with a Turn, which sets
    // the scale again, this time multiplied by sx and sy.
    fly->setScale(b.scale.x, b.scale.y);
    backgroundLayer->addChild(fly);
    fly->runAction(flightOf(b));
  }
}

void Swiming_Pool_Clening_View_part_2::addPool() {
  auto piece = [this](const char* picture, Vec2 at, float scaleY) {
    eng::Sprite* p = createSprite(backgroundLayer, picture, design(at.x, at.y), 0);
    p->setScale(sx(), scaleY * sy());
    return p;
  };
  piece("poolDesign_swimming_pool-_up_water.png", {523, 314}, 1);
  // Three copies lie on one spot. Where the picture is half see-through, an eighth of what is
  // below shows through instead of half.
  for (int i = 0; i < 3; ++i) piece("poolDesign_waterFilled8.png", {534, 286}, 0.7f);
  piece("poolDesign_waterFilled8.png", {543, 323}, 1);
  piece("poolDesign_swimming-pool_up.png", {518, 316}, 1);
  eng::Sprite* ripples = createSprite(backgroundLayer, "Water 1.png", design(541, 318), 0);
  ripples->setScale(0.65f * sx(), 0.75f * sy());
  std::vector<std::string> frames;
  // Twenty frames of 0.15 s make a lap of 3 s. The sprite is built with frame 1, so the animation
  // starts without a visible change.
  for (int n = 1; n <= 20; ++n) frames.push_back(getFormatedString("Water %d.png", n));
  ripples->runAction(
      eng::repeatForever(eng::animate(eng::FrameAnimation::create(std::move(frames), 0.15f))));
}

void Swiming_Pool_Clening_View_part_2::addPanel() {
  createSprite(this, "poolDesign_panel2.png", panel(93, 418), 0);
  // t counts from 0 here, while tool numbers count from 1; other methods therefore index these
  // arrays with tool - 1.
  for (int t = 0; t < kTools; ++t) {
    const PanelTool& p = kPanel[t];
    const Vec2 at = pool::kIconPoints[t];
    toolIcons[t] = createSprite(this, p.icon, panel(at.x, at.y), 0);
    toolIcons[t]->setRotation(p.rotation);
    // Scale 0 hides the icon and also leaves its bounding box without area, so iconHit finds
    // nothing to touch before the icon's stage begins.
    if (!p.firstStage) toolIcons[t]->setScale(0);
  }
}

void Swiming_Pool_Clening_View_part_2::addTargets() {
  auto target = [](eng::Node* parent, std::string picture, Vec2 spot, Vec2& kept) {
    // The scaled point is kept as well as used, so showIndicators can mark the spot later without
    // scaling it again.
    kept = design(spot.x, spot.y);
    return createSprite(parent, picture, kept, 0);
  };
  // The algae pictures are numbered from 2: algae 1 shows Clean_algae_2.png.
  for (int k = 1; k <= kAlgae; ++k)
    algae[k - 1] = target(this, getFormatedString("Clean_algae_%d.png", k + 1),
                          pool::kAlgaeSpots[k - 1], algaeSpots[k - 1]);
  for (int k = 1; k <= kDirt; ++k)
    dirtPatches[k - 1] = target(this, "Clean_dirt_1.png", pool::kDirtSpots[k - 1], dirtSpots[k - 1]);
  for (int k = 1; k <= kTowels; ++k)
    towels[k - 1] = target(this, getFormatedString("Clean_dirtyTowel_%d.png", k),
                           pool::kTowelSpots[k - 1], towelSpots[k - 1]);
  for (int k = 1; k <= kLeaves; ++k)
    leaves[k - 1] = target(this, getFormatedString("Clean_leaves_%d.png", k),
                           pool::kLeafSpots[k - 1], leafSpots[k - 1]);
  for (int k = 1; k <= kTrash; ++k)
    trashItems[k - 1] = target(this, getFormatedString("Clean_trash_%d.png", k),
                               pool::kTrashSpots[k - 1], trashSpots[k - 1]);
  // The branches hang in backgroundLayer, unlike the other targets. That layer is neither moved
  // nor scaled here, so their points still agree with this layer's coordinates, in which the
  // indicators are placed.
  for (int k = 1; k <= kBranches; ++k)
    branches[k - 1] = target(backgroundLayer, getFormatedString("Clean_treeCut_%d.png", k),
                             pool::kBranchSpots[k - 1], branchSpots[k - 1]);
}

void Swiming_Pool_Clening_View_part_2::addDeliveries() {
  // The basket and the bin wait off screen to the right; each slides in while its picker carries.
  auto delivery = [this](const char* front, const char* top) {
    eng::Layer* l = eng::Layer::create();
    // The pictures stand at x 940 inside the layer, so at this offset they are at 2440, well past
    // the right edge. With the layer at x 0 they stand at 940.
    l->setPosition(1500 * sx(), 0);
    addChild(l);
    // The front at z 5 and the top at z 0 leave room for the delivered pieces at z 1, which then
    // look as if they lie inside.
    createSprite(l, front, design(940, 454), 5);
    createSprite(l, top, design(940, 454), 0);
    return l;
  };
  basketLayer = delivery("Clean_laundary_basket.png", "Clean_laundary_basket_top.png");
  // The drop marker is a child of basketLayer and travels with the basket. Its box is in that
  // layer's space, which matches this layer's only while the basket stands at x 0.
  basketTarget = createSprite(basketLayer, "Hidden_fire.png", Vec2(943 * sx() - 30, 500 * sy()), 5);
  basketTarget->setScale(2 * sx(), 2 * sy());
  // Opacity 0 hides the marker but leaves its bounding box, which is all it is there for.
  basketTarget->setOpacity(0);
  for (int k = 1; k <= kTowels; ++k) {
    // Each towel has a second sprite waiting unseen in the basket. Entry k - 1 means the same
    // towel here and in towels.
    eng::Sprite* t = createSprite(basketLayer, getFormatedString("Clean_dirtyTowel_%d.png", k),
                                  design(939, 528), 1);
    t->setOpacity(0);
    t->setScale(k == 2 || k == 3 ? 0.5f : 0.8f);
    basketTowels[k - 1] = t;
  }

  binLayer = delivery("Cleaning_trash_bin.png", "Cleaning_trash_bin_top.png");
  for (int k = 1; k <= kTrash; ++k) {
    eng::Sprite* t = createSprite(binLayer, getFormatedString("Clean_trash_%d.png", k),
                                  design(939, 528), 1);
    t->setOpacity(0);
    if (k == 2) t->setScale(0.6f);
    binTrash[k - 1] = t;
  }
  // The bin's drop zone stays where the bin stands when it is in.
  binTarget = createSprite(this, "Hidden_fire.png", design(943, 533), 5);
  binTarget->setScale(2.5f);
  binTarget->setOpacity(0);

  leavesLayer = eng::Layer::create();
  addChild(leavesLayer);
  for (int k = 1; k <= kLeaves; ++k) {
    pileLeaves[k - 1] = createSprite(leavesLayer, getFormatedString("Clean_leaves_%d.png", k),
                                     design(920, 488), 0);
    pileLeaves[k - 1]->setOpacity(0);
  }
  sweeper = createSprite(leavesLayer, "Cleaning_ply_mop.png", design(1500, 631), 0);
  // The turning point is near the upper right corner, so the swing below moves mainly the far end.
  // The swing runs all the time, even off screen, so whoever moves the sweeper need not start it.
  sweeper->setAnchorPoint({0.9f, 1.0f});
  sweeper->runAction(
      eng::repeatForever(eng::sequence({eng::rotateTo(0.2, 5), eng::rotateTo(0.2, 0)})));
}

void Swiming_Pool_Clening_View_part_2::addHeldTools() {
  auto tool = [this](const char* picture, Vec2 at, int z, Vec2 anchor) {
    eng::Sprite* t = createSprite(this, picture, design(at.x, at.y), z);
    // The anchor is the point that takeTool puts under the finger: the net and the trimmer, at (1,
    // 0.5), are held by the middle of their right edge.
    t->setAnchorPoint(anchor);
    t->setOpacity(0);
    return t;
  };
  // Puts an invisible marker at the tool's tip. It finds the tool through heldTool, so each call
  // must follow the line that creates that tool. The marker is a child of the layer, not of the
  // tool, so it does not follow when the tool moves.
  auto marker = [this](int tool, Vec2 scale, int z) {
    const Vec2 tip = pool::kTipOffset[tool - 1];
    eng::Sprite* m =
        createSprite(this, "Hidden_fire.png", heldTool(tool)->position() + design(tip.x, tip.y), z);
    m->setScale(scale.x * sx(), scale.y * sy());
    m->setOpacity(0);
    tipMarkers[tool - 1] = m;
  };
  const Vec2 centre{0.5f, 0.5f};
  laundryPicker = tool("Cleaning_ply_laundryPicker_open.png", {101, 578}, 12, centre);
  marker(kLaundryPicker, {2, 2}, 5);
  garbagePicker = tool("Cleaning_ply_garbagePicker_open.png", {101, 305}, 11, centre);
  marker(kGarbagePicker, {2, 2}, 5);
  net = tool("Cleaning_pnlCleaning_pnl_1net.png", {106, 611}, 0, {1.0f, 0.5f});
  marker(kNet, {4, 4}, 0);
  trimmer = tool("Clean_treeTrimmer_open_New.png", {203, 274}, 0, {1.0f, 0.5f});
  marker(kTrimmer, {4, 4}, 0);
  for (int k = 1; k <= kBranches; ++k) {
    // These are children of the trimmer, so they move with it, and their place is in the trimmer's
    // own coordinates, not in design points.
    trimmerBranches[k - 1] =
        createSprite(trimmer, getFormatedString("Clean_treeCut_%d.png", k), Vec2(40, 60), 0);
    trimmerBranches[k - 1]->setOpacity(0);
  }
  // The blade is a separate sprite whose opacity is switched apart from the trimmer's: takeTool
  // shows it and releaseTool hides it.
  trimmerUpperBlade = createSprite(trimmer, "Clean_treeTrimmer_open_up.png", Vec2(94, 70), 0);
  trimmerUpperBlade->setOpacity(0);
  sponge = tool("Cleaning_ply_clean.png", {108, 621}, 0, centre);
  sponge->setRotation(60);
  dirtySponge = tool("Cleaning_ply_sponge_dirty.png", {108, 621}, 0, centre);
  dirtySponge->setRotation(60);
  // The helper left it at opacity 0. It is hidden by visibility instead, so swapping it with the
  // clean sponge takes only the two setVisible calls seen in releaseTool.
  dirtySponge->setOpacity(255);
  dirtySponge->setVisible(false);
  marker(kSponge, {4, 5}, 0);
  mop = tool("Cleaning_ply_mop.png", {144, 403}, 0, {0.8f, 0.7f});
  // The mop rocks about its anchor (0.8, 0.7), the same point the finger holds, so the grip stays
  // still while the head sweeps.
  mop->runAction(
      eng::repeatForever(eng::sequence({eng::rotateTo(0.5, 10), eng::rotateTo(0.5, -10)})));
  marker(kMop, {5, 2}, 0);
}

void Swiming_Pool_Clening_View_part_2::addNavigation() {
  auto redirect = [this](eng::MenuItem* sender) { level_redirect(sender); };
  nextButton = eng::MenuImageItem::create(kNextButtonPicture, kNextButtonPicture, redirect);
  nextButton->setScale(s());
  nextButton->setTag(kNextTag);
  nextButton->setPosition(kParkedPlace);
  previousButton =
      eng::MenuImageItem::create(kPreviousButtonPicture, kPreviousButtonPicture, redirect);
  previousButton->setTag(kPreviousTag);
  previousButton->setPosition(kParkedPlace);
  navigationMenu = eng::Menu::create({nextButton, previousButton});
  // With the menu at the origin, button positions read as layer coordinates. takeTool moves the
  // whole menu to kParkedPlace, which takes both buttons away in one step, and the release paths
  // set it back to (0, 0).
  navigationMenu->setPosition(0, 0);
  addChild(navigationMenu, 10);
}

// For kSponge this is the clean sponge even while dirtySponge is the one shown, so code that moves
// the sponge has to move the dirty one separately.
eng::Sprite* Swiming_Pool_Clening_View_part_2::heldTool(int tool) const {
  switch (tool) {
    case kLaundryPicker: return laundryPicker;
    case kGarbagePicker: return garbagePicker;
    case kNet: return net;
    case kTrimmer: return trimmer;
    case kSponge: return sponge;
    case kMop: return mop;
    default: return nullptr;
  }
}

// --- listeners and navigation --------------------------------------------------------------------

void Swiming_Pool_Clening_View_part_2::EnableTouch(float) { input.touchOn(); }
void Swiming_Pool_Clening_View_part_2::EnabledKeyBack(float) { input.keyOn(); }

// The back key leaves like the Level button, without its sound and squash.
void Swiming_Pool_Clening_View_part_2::onKeyReleased(int keyCode) {
  if (keyCode != 6) return;
  stopForPress(this, input, PressSound::Silent);
  goToLevelScreen();
}

void Swiming_Pool_Clening_View_part_2::level_redirect(eng::MenuItem* sender) {
  stopForPress(this, input);
  // The squash takes 0.4 s in all and the scene change comes at 0.5 s, so the animation can finish
  // first.
  sender->runAction(eng::sequence({eng::scaleTo(0.2, 0.9f), eng::scaleTo(0.2, 1.0f)}));
  if (sender->tag() == kNextTag) scheduleOnce(&Self::NextScene, 0.5f);
  else scheduleOnce(&Self::PreviousScene, 0.5f);
}

void Swiming_Pool_Clening_View_part_2::NextScene(float) {
  goWithIris(Phase3_WashView::scene(), 1.0);
}
void Swiming_Pool_Clening_View_part_2::PreviousScene(float) {
  goWithIris(phase_3_clean_view::createScene(), 1.0);
}

// --- touches -------------------------------------------------------------------------------------

bool Swiming_Pool_Clening_View_part_2::onTouchesBegan(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  // Shown or hidden, the Level button leaves, whatever a tool is doing.
  if (levelButton->boundingBox().contains(touchLocation)) {
    stopForPress(this, input);
    levelButton->runAction(eng::sequence(
        {eng::scaleTo(0, 0.9f), eng::scaleTo(0, 1.0f), eng::call([] { goToLevelScreen(); })}));
    return false;
  }
  // The three guards cover different moments: the carrier has a finger, toolInHand means a tool is
  // in use, and pickLock holds until 0.2 s after the release, when MultiTooltouchManage clears it.
  if (input.carrier.busy() || toolInHand || pickLock) return true;
  // The finger is claimed only when a tool was really taken, so a touch on empty ground does not
  // block the next one.
  if (takeTool()) input.carrier.take(touch);
  return true;
}

// Searches the tools in a fixed order and takes the first that the finger meets. It returns false
// before changing anything when there is none.
bool Swiming_Pool_Clening_View_part_2::takeTool() {
  auto iconHit = [this](int tool) {
    eng::Sprite* i = toolIcons[tool - 1];
    // The icon's opacity doubles as its state: only kIconIdle can be taken, while kIconInHand and
    // kIconFinished refuse. Changing an icon's opacity for looks alone would therefore change
    // whether its tool can be picked.
    return i->opacity() == kIconIdle && i->boundingBox().contains(touchLocation);
  };
  int tool = kNone;
  bool fromBranch = false;
  for (int t : {kLaundryPicker, kGarbagePicker, kNet, kTrimmer, kSponge, kMop}) {
    // While this flag is set the trimmer is picked up from where it stands, and its panel icon is
    // not tested at all.
    if (t == kTrimmer && trimmerAtBranch) {
      if (!trimmer->boundingBox().contains(touchLocation)) continue;
      fromBranch = true;
    } else if (!iconHit(t)) {
      continue;
    }
    tool = t;
    break;
  }
  if (tool == kNone) return false;

  levelButton->setVisible(false);
  navigationMenu->setPosition(kParkedPlace);
  pickLock = true;
  eng::Audio::get().play("Tap Button.mp3");
  selectedTool = tool;
  toolInHand = true;
  toolIcons[tool - 1]->setOpacity(kIconInHand);
  eng::Sprite* held = heldTool(tool);
  held->setOpacity(255);
  const bool picker = tool == kLaundryPicker || tool == kGarbagePicker;
  // The pickers hang from the finger by a fixed offset; the other tools are held by their anchor
  // point.
  held->setPosition(picker ? touchLocation - design(pool::kPickerGrip.x, pool::kPickerGrip.y)
                           : touchLocation);
  if (tool == kTrimmer) trimmerUpperBlade->setOpacity(255);
  showIndicators(tool);

  // The prompt plays once per tool and silences everything first, including the tap sound just
  // started. Later takes, and picking the trimmer up again at a branch, play only the tap.
  if (!fromBranch && !promptPlayed[tool - 1]) {
    promptPlayed[tool - 1] = true;
    eng::Audio::get().stopAll();
    eng::Audio::get().play(kPanel[tool - 1].prompt);
  }
  // The loops start after the stopAll above, which would end them. They are paused at once, so
  // they stay silent but ready to resume until onTouchesEnded stops them.
  if (tool == kSponge) {
    scrubSoundId = eng::Audio::get().play("scrubber.mp3", true);
    eng::Audio::get().pause(scrubSoundId);
  } else if (tool == kMop) {
    mopSoundId = eng::Audio::get().play("mop sweep.mp3", true);
    eng::Audio::get().pause(mopSoundId);
  }
  return true;
}

void Swiming_Pool_Clening_View_part_2::showIndicators(int tool) {
  // Spot k, counted from 0, gets indicator firstIndicator + k, so the first towel has 1 and the
  // first piece of trash 6. releaseTool hides them by fixed ranges such as 1 to 4 and 6 to 10, so
  // a change in numbering or in the number of targets must be made there too.
  auto showAll = [](const auto& spots, int firstIndicator) {
    for (size_t k = 0; k < spots.size(); ++k) SwimParticle->show(firstIndicator + int(k), spots[k]);
  };
  switch (tool) {
    case kLaundryPicker: showAll(towelSpots, 1); break;
    case kGarbagePicker: showAll(trashSpots, 6); break;
    case kNet: showAll(leafSpots, 1); break;
    case kTrimmer: showAll(branchSpots, 5); break;
    case kSponge: showAll(algaeSpots, 2); break;
    case kMop: showAll(dirtSpots, 5); break;
    default: break;
  }
}

void Swiming_Pool_Clening_View_part_2::onTouchesEnded(eng::Touch& touch) {
  touchLocation = toNodeSpace(touch.location);
  if (toolInHand) releaseTool();
  // Also after a net or trimmer hit or a finish has taken the tool from the finger.
  if (pickLock) scheduleOnce(&Self::MultiTooltouchManage, 0.2f);
  // Both loops are stopped whichever tool it was, because releaseTool has already cleared
  // selectedTool by now.
  eng::Audio::get().stop(scrubSoundId);
  eng::Audio::get().stop(mopSoundId);
}

void Swiming_Pool_Clening_View_part_2::releaseTool() {
  // Copied first, because selectedTool is cleared below while the rest of the method still needs
  // the number.
  const int tool = selectedTool;
  levelButton->setVisible(true);
  navigationMenu->setPosition(0, 0);
  selectedTool = kNone;
  toolInHand = false;
  sendHome(tool, 0.1f, kIconIdle);
  auto hideIndicators = [](int first, int last) {
    for (int i = first; i <= last; ++i) SwimParticle->hide(i);
  };
  switch (tool) {
    case kLaundryPicker:
      towelDropLock = false;
      laundryPicker->setPicture("Cleaning_ply_laundryPicker_open.png");
      // The marker does not follow the picker home, so it is moved out of the scene by itself,
      // where it can meet no target.
      tipMarkers[tool - 1]->setPosition(kParkedPlace);
      hideIndicators(1, 4);
      // A towel let go before it reached the basket is not lost: the basket slides out and the
      // towel's own sprite shows again. carriedTowel counts from 1 and is read only while
      // carryingTowel is true.
      if (carryingTowel) {
        basketLayer->runAction(eng::moveTo(0.1, {1500, 0}));
        carryingTowel = false;
        towels[carriedTowel - 1]->setOpacity(255);
      }
      break;
    case kGarbagePicker:
      garbagePicker->setPicture("Cleaning_ply_garbagePicker_open.png");
      tipMarkers[tool - 1]->setPosition(kParkedPlace);
      hideIndicators(6, 10);
      // The trash goes back in the same way. binTarget is not part of binLayer, so it stays in
      // place after the bin has left.
      if (carryingTrash) {
        binLayer->runAction(eng::moveTo(0.1, {1500, 0}));
        carryingTrash = false;
        trashItems[carriedTrash - 1]->setOpacity(255);
      }
      break;
    case kNet: hideIndicators(1, 3); break;
    case kTrimmer:
      // From here on the trimmer is taken from its panel icon again.
      trimmerAtBranch = false;
      trimmerUpperBlade->setOpacity(0);
      hideIndicators(5, 8);
      break;
    case kSponge:
      sponge->setVisible(true);
      dirtySponge->setVisible(false);
      hideIndicators(2, 4);
      break;
    case kMop: hideIndicators(5, 7); break;
    default: break;
  }
}

void Swiming_Pool_Clening_View_part_2::sendHome(int tool, float seconds, uint8_t iconOpacity) {
  const Vec2 home = design(kPanel[tool - 1].home.x, kPanel[tool - 1].home.y);
  heldTool(tool)->runAction(eng::sequence({eng::moveTo(seconds, home), eng::fadeTo(0.01, 0)}));
  toolIcons[tool - 1]->runAction(
      eng::sequence({eng::delay(seconds), eng::fadeTo(0.01, iconOpacity)}));
}

void Swiming_Pool_Clening_View_part_2::MultiTooltouchManage(float) { pickLock = false; }

// --- stages --------------------------------------------------------------------------------------

// The tool leaves the finger (a hit of the net or the trimmer, or a finished tool): the buttons
// come back, and the finger's release only unlocks the next take.
void Swiming_Pool_Clening_View_part_2::toolLeavesHand() {
  selectedTool = kNone;
  toolInHand = false;
  levelButton->setVisible(true);
  navigationMenu->setPosition(0, 0);
  // Frees the carrier but leaves pickLock set, so no other tool can be taken until a touch ends
  // and 0.2 s have passed.
  input.carrier.drop();
}

void Swiming_Pool_Clening_View_part_2::finishTool(int tool, float seconds) {
  levelButton->setVisible(true);
  navigationMenu->setPosition(0, 0);
  sendHome(tool, seconds, kIconFinished);
  // One count runs through all stages: the first picker makes it 1 and nothing happens, the second
  // makes it 2 and schedules FirstTwoDone. The order within a pair is free, and later icons stay
  // at scale 0 until the pair before is finished, so the totals 2, 4 and 6 mark the stage ends.
  ++finishedTools;
  const bool stageOne = tool == kLaundryPicker || tool == kGarbagePicker;
  const bool stageTwo = tool == kNet || tool == kTrimmer;
  if (stageOne && finishedTools == 2) scheduleOnce(&Self::FirstTwoDone, 1.0f);
  if (stageTwo && finishedTools == 4) scheduleOnce(&Self::SeconTwooDone, tool == kNet ? 2.0f : 1.0f);
  if (!stageOne && !stageTwo && finishedTools == 6) scheduleOnce(&Self::ComplateLevel, 0.5f);
}

void Swiming_Pool_Clening_View_part_2::FirstTwoDone(float) {
  toolIcons[0]->setPosition(kParkedPlace);
  toolIcons[1]->setPosition(kParkedPlace);
  // Restoring the scale gives the icons a box again, and this is what opens the second stage to
  // touches.
  toolIcons[2]->setScale(sx(), sy());
  toolIcons[3]->setScale(sx(), sy());
}

void Swiming_Pool_Clening_View_part_2::SeconTwooDone(float) {
  // The trimmer itself is parked along with its icon. If trimmerAtBranch were still set, takeTool
  // would test the trimmer's box before the sponge and the mop and could pick it up again.
  trimmer->setPosition(kParkedPlace);
  toolIcons[2]->setPosition(kParkedPlace);
  toolIcons[3]->setPosition(kParkedPlace);
  toolIcons[4]->setScale(sx(), sy());
  toolIcons[5]->setScale(sx(), sy());
}

// The level burst first: it stops every sound, so the voice comes after it.
void Swiming_Pool_Clening_View_part_2::ComplateLevel(float) {
  // No scene change is scheduled here; the scene stays until a button or the back key is used.
  levelButton->runAction(pulseForever(0.9f, s(), s(), 0.2f));
  SwimParticle->particleShow(true, design(512, 384));
  eng::Audio::get().play("LOOK EVERYTHING IS CLEAN NOW .mp3");
}

void Swiming_Pool_Clening_View_part_2::AllApriciation() {
  eng::Audio::get().stopAll();
  // The mask keeps the low three bits, 0 to 7, which fits the eight voices exactly: a draw of 29
  // gives 5, VERY GOOD. A table of another size needs a different way to choose.
  eng::Audio::get().play(kPraise[eng::random32() & 7]);
}
