// Bones, curves, slots, skins and the pose box of a posed skeleton.
#include <cmath>

#include "tests/skeleton/fixture.h"

using namespace skeleton_test;

namespace {

const char* kArm = R"({
  "bones": [{"name": "root", "x": 100, "y": 50},
            {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
            {"name": "hand", "parent": "arm", "x": 5},
            {"name": "wide", "parent": "root", "scaleX": 2, "scaleY": 1}],
  "animations": {
    "grow": {"bones": {"arm": {"scale": [{"time": 0, "x": 2, "y": 1}]}}},
    "turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 90}]}}},
    "lift": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0},
                                             {"time": 1, "x": 0, "y": 30}]}}}
  }
})";

}  // namespace

TEST_F(SkeletonTest, BonesReadWorldPositionLocalRotationAndScale) {
  auto n = nodeOf(kArm);
  auto* arm = n->findBone("arm");
  auto* hand = n->findBone("hand");
  auto* wide = n->findBone("wide");
  ASSERT_TRUE(arm && hand && wide);
  EXPECT_EQ(n->findBone("Arm"), nullptr);   // exact names only
  EXPECT_EQ(n->bones().size(), 4u);

  // Setup pose: the arm points up (counter-clockwise 90°), the hand 5 along it.
  EXPECT_FLOAT_EQ(arm->worldX(), 110);
  EXPECT_FLOAT_EQ(arm->worldY(), 50);
  EXPECT_FLOAT_EQ(arm->rotation(), 90);
  EXPECT_NEAR(hand->worldX(), 110, 1e-4);
  EXPECT_NEAR(hand->worldY(), 55, 1e-4);
  EXPECT_NEAR(hand->worldRotation(), 90, 1e-4);
  EXPECT_FLOAT_EQ(hand->rotation(), 0);      // local: relative to the arm
  EXPECT_FLOAT_EQ(wide->scaleX(), 2);
  EXPECT_FLOAT_EQ(wide->scaleY(), 1);

  // Scaled (2, 1) by an animation: reads (2, 1), and the hand sits twice as far out.
  n->setAnimation(0, "grow", true);
  EXPECT_FLOAT_EQ(arm->scaleX(), 2);
  EXPECT_FLOAT_EQ(arm->scaleY(), 1);
  EXPECT_NEAR(hand->worldY(), 60, 1e-4);
  EXPECT_NEAR(hand->worldScaleX(), 2, 1e-4);
  EXPECT_NEAR(hand->worldScaleY(), 1, 1e-4);

  // Rotation keys add to the setup rotation; children follow.
  n->setAnimation(1, "turn", true);
  EXPECT_FLOAT_EQ(arm->rotation(), 180);
  EXPECT_NEAR(hand->worldX(), 100, 1e-4);
  EXPECT_NEAR(hand->worldY(), 50, 1e-4);
  EXPECT_NEAR(std::fabs(hand->worldRotation()), 180, 1e-3);

  // Translation keys add to the setup position; the node's own place does not matter.
  n->clearTracks();
  n->setAnimation(0, "lift", false);
  n->setPosition(500, 500);
  n->setScale(-3, 2);
  frames(n, 30);
  EXPECT_NEAR(arm->worldY(), 65, 0.1);
  EXPECT_NEAR(arm->worldX(), 110, 1e-4);
}

namespace {

struct CurveCase {
  const char* layout;
  const char* json;
};

// The same ease from 0 to 100 over one second, in the three layouts exporters write.
const CurveCase kCurves[] = {
    {"3.x four numbers", R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
      "animations": {"ease": {"bones": {"root": {"translate": [
        {"time": 0, "x": 0, "y": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 1, "x": 100, "y": 0}]}}}}})"},
    {"3.x curve, c2, c3, c4", R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}],
      "animations": {"ease": {"bones": {"root": {"translate": [
        {"time": 0, "x": 0, "curve": 0.25, "c3": 0.75}, {"time": 1, "x": 100}]}}}}})"},
    {"4.x absolute control points", R"({"skeleton": {"spine": "4.0.64"}, "bones": [{"name": "root"}],
      "animations": {"ease": {"bones": {"root": {"translatex": [
        {"value": 0, "curve": [0.25, 0, 0.75, 100]}, {"time": 1, "value": 100}]}}}}})"},
};

}  // namespace

class Curves : public SkeletonTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(Curves, EaseInAndOutSymmetrically) {
  auto n = nodeOf(GetParam().json);
  auto* root = n->findBone("root");
  ASSERT_TRUE(n->setAnimation(0, "ease", false));
  EXPECT_FLOAT_EQ(root->worldX(), 0);
  frames(n, 15);
  EXPECT_GT(root->worldX(), 5) << GetParam().layout;
  EXPECT_LT(root->worldX(), 20) << GetParam().layout;   // slower than linear at first
  frames(n, 15);
  EXPECT_NEAR(root->worldX(), 50, 0.2) << GetParam().layout;
  frames(n, 30);
  EXPECT_FLOAT_EQ(root->worldX(), 100);
  EXPECT_FLOAT_EQ(root->worldY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skeleton, Curves, ::testing::ValuesIn(kCurves));

TEST_F(SkeletonTest, SteppedKeysHoldUntilTheNextKey) {
  auto n = nodeOf(R"({"bones": [{"name": "root"}], "animations": {"step": {"bones": {"root": {
    "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 40}]}}}}})");
  auto* root = n->findBone("root");
  n->setAnimation(0, "step", true);
  frames(n, 59);
  EXPECT_FLOAT_EQ(root->rotation(), 0);
  n->setAnimation(0, "step", false);
  frames(n, 60);
  EXPECT_FLOAT_EQ(root->rotation(), 40);
}

TEST_F(SkeletonTest, SlotAlphaSurvivesAnimationsThatDoNotKeyIt) {
  auto n = nodeOf(kBoxSkeleton);
  auto* box = n->findSlot("box");
  auto* tint = n->findSlot("tint");
  ASSERT_TRUE(box && tint);
  EXPECT_EQ(n->findSlot("Box"), nullptr);
  EXPECT_NEAR(tint->colour().a, 128 / 255.f, 1e-6);   // setup colour from the file
  box->setAlpha(0);
  for (const char* a : {"A", "B", "L", "K", "Z"}) {
    n->setAnimation(0, a, false);
    n->addAnimation(1, a, true, 0.2f);
    frames(n, 40);
  }
  n->clearTrack(1);
  n->clearTracks();
  frames(n, 10);
  EXPECT_FLOAT_EQ(box->colour().a, 0);

  // A timeline that keys the slot's colour wins over the alpha set before.
  tint->setAlpha(0);
  n->setAnimation(0, "K", false);
  frames(n, 90);
  EXPECT_FLOAT_EQ(tint->colour().a, 1);
  EXPECT_FLOAT_EQ(tint->colour().g, 0);
  n->setSlotsToSetupPose();
  EXPECT_FLOAT_EQ(box->colour().a, 1);
}

// The girl's goggles (kitchen, bath tub, drying scene) and the level-screen girl's hands are
// hidden once at the build and must stay hidden through every animation the scenes play.
TEST_F(SkeletonTest, HiddenGirlSlotsStayHiddenThroughEveryAnimation) {
  struct Hidden { const char* json; const char* atlas; std::vector<const char*> slots; };
  for (const Hidden& h : {Hidden{"Girl.json", "Girl.atlas", {"Goggle"}},
                          Hidden{"Girl_2.json", "Girl_2.atlas", {"R_Hand", "L_Hand"}},
                          Hidden{"UI_Girl.json", "UI_Girl.atlas", {"Goggle"}}}) {
    eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::create(h.json, h.atlas));
    for (const char* s : h.slots) {
      ASSERT_NE(n->findSlot(s), nullptr) << h.json << " " << s;
      n->findSlot(s)->setAlpha(0);
    }
    for (const auto& a : n->animations()) {
      n->clearTracks();
      n->setAnimation(1, a.name, false);
      n->addAnimation(1, "Idle", true, 0);
      n->addAnimation(2, a.name, false, 1);
      frames(n, 150);
    }
    for (const char* s : h.slots) EXPECT_FLOAT_EQ(n->findSlot(s)->colour().a, 0) << h.json << " " << s;
  }
}

TEST_F(SkeletonTest, SkinsAndAttachmentKeysChangeWhatIsShown) {
  auto n = nodeOf(kBoxSkeleton);
  EXPECT_EQ(n->skin(), "");
  EXPECT_FLOAT_EQ(n->poseBoundingBox().size.height, 50);
  ASSERT_TRUE(n->setSkin("tall"));
  EXPECT_EQ(n->skin(), "tall");
  EXPECT_FLOAT_EQ(n->poseBoundingBox().size.height, 100);   // "dot" still from "default"
  EXPECT_FALSE(n->setSkin("Tall"));
  EXPECT_EQ(n->skin(), "tall");
  ASSERT_TRUE(n->setSkin("default"));

  n->setAnimation(0, "Hide", false);
  EXPECT_EQ(n->findSlot("box")->attachment(), "");
  EXPECT_EQ(n->poseBoundingBox(), eng::Rect(45, 20, 10, 10));   // only the dot
  frames(n, 30);
  EXPECT_EQ(n->findSlot("box")->attachment(), "box");
}

namespace {

struct BoxCase {
  const char* what;
  float sx, sy, rotation;
  eng::Rect expected;
};

// The fixture's pose box is (0, 0, 100, 50) in node space; the node stands at (200, 100).
const BoxCase kBoxes[] = {
    {"plain", 1, 1, 0, {200, 100, 100, 50}},
    {"mirrored", -1, 1, 0, {100, 100, 100, 50}},
    {"mirrored and scaled", -0.5f, 2, 0, {150, 100, 50, 100}},
    {"upside down", 1, -1, 0, {200, 50, 100, 50}},
    {"turned 90° clockwise", 1, 1, 90, {200, 0, 50, 100}},
    {"scale 0", 0, 0, 0, {200, 100, 0, 0}},
};

}  // namespace

class PoseBox : public SkeletonTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(PoseBox, IsThePoseUnderTheNodeTransform) {
  const BoxCase& c = GetParam();
  auto n = nodeOf(kBoxSkeleton);
  n->setPosition(200, 100);
  n->setScale(c.sx, c.sy);
  n->setRotation(c.rotation);
  eng::Rect box = n->poseBoundingBox();
  EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3) << c.what;
  EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3) << c.what;
  EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.what;
  EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.what;
  // Hit tests use the node's box: the same rectangle through the base class.
  const eng::Node* asNode = n.get();
  EXPECT_EQ(asNode->boundingBox(), box) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Skeleton, PoseBox, ::testing::ValuesIn(kBoxes));

TEST_F(SkeletonTest, PoseBoxFollowsTheAnimation) {
  auto n = nodeOf(kBoxSkeleton);
  n->setAnimation(0, "L", false);   // slides 10 to the right over a second
  frames(n, 60);
  EXPECT_NEAR(n->poseBoundingBox().minX(), 10, 1e-3);
}
