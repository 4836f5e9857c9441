// Node geometry as hit tests see it: the layer squeeze about the window centre and its touch
// inversion, boxes of rotated, flipped, hidden and scale-0 nodes, and z-order ties.
#include "core_fixture.h"
#include "engine/ui/menu.h"

namespace core_test {
namespace {

using namespace eng;

namespace kitchen {
class KitchenView : public Layer {};
}  // namespace kitchen

class GeometryTest : public CoreTest {};

TEST_F(GeometryTest, ASqueezedLayerScalesAboutTheWindowCentreAndTouchesInvertIt) {
  run();
  layer->setScaleX(0.8f);
  Node* button = Node::create();
  layer->addChild(button);
  struct Case {
    float layerX, screenX;
  };
  // Edge buttons sit at negative layer x: 50 − 127.6 shows at 512 + (−77.6 − 512) · 0.8.
  const Case cases[] = {{512, 512}, {0, 102.4f}, {1024, 921.6f}, {-77.6f, 40.32f}, {-65.5f, 50}};
  for (const Case& c : cases) {
    button->setPosition(c.layerX, 300);
    Vec2 screen = button->toWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(screen.x, c.screenX, 1e-3) << c.layerX;
    EXPECT_NEAR(screen.y, 300, 1e-3);
    Vec2 back = layer->toNodeSpace(screen);
    EXPECT_NEAR(back.x, c.layerX, 1e-3);
    EXPECT_NEAR(back.y, 300, 1e-3);
  }

  // A touch at the screen point of a layer point arrives there after view -> design -> layer,
  // also with a physical frame bigger than the design size.
  Director::get().setFrameSize({2048, 1536});
  Vec2 got;
  auto* l = SingleTouchListener::create();
  l->onBegan = [&](Touch& t) {
    got = layer->toNodeSpace(t.location);
    return false;
  };
  EventDispatcher::get().add(l, layer);
  touchNow(TouchPhase::Began, {40.32f, 700});
  EXPECT_NEAR(got.x, -77.6f, 1e-2);
  EXPECT_NEAR(got.y, 700, 1e-2);
  EXPECT_EQ(Director::get().viewToDesign({1024, 0}), Vec2(512, 768));
}

TEST_F(GeometryTest, BoundingBoxesFollowTransformsButIgnoreVisibilityAndOpacity) {
  struct Case {
    const char* name;
    std::function<void(Node*)> set;
    Rect box;
  };
  // A 100 × 50 picture at (200, 200), anchor centre.
  const Case cases[] = {
      {"plain", [](Node*) {}, Rect(150, 175, 100, 50)},
      {"rotated 90 clockwise", [](Node* n) { n->setRotation(90); }, Rect(175, 150, 50, 100)},
      {"rotated 450", [](Node* n) { n->setRotation(450); }, Rect(175, 150, 50, 100)},
      {"mirrored", [](Node* n) { n->setScaleX(-1); }, Rect(150, 175, 100, 50)},
      {"scaled 2, anchor lower-left",
       [](Node* n) {
         n->setScale(2);
         n->setAnchorPoint({0, 0});
       },
       Rect(200, 200, 200, 100)},
      {"hidden", [](Node* n) { n->setVisible(false); }, Rect(150, 175, 100, 50)},
      {"transparent", [](Node* n) { n->setOpacity(0); }, Rect(150, 175, 100, 50)},
      {"scale 0", [](Node* n) { n->setScale(0); }, Rect(200, 200, 0, 0)},
  };
  for (const Case& c : cases) {
    Retained<Node> n(Node::create());
    n->setContentSize({100, 50});
    n->setPosition(200, 200);
    Node* child = Node::create();
    child->setContentSize({1000, 1000});
    n->addChild(child);  // children are not part of the box
    c.set(n);
    Rect b = n->boundingBox();
    EXPECT_NEAR(b.minX(), c.box.minX(), 1e-3) << c.name;
    EXPECT_NEAR(b.minY(), c.box.minY(), 1e-3) << c.name;
    EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3) << c.name;
    EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3) << c.name;
  }

  // A scale-0 node holds no tap but its point box still meets boxes around and touching it.
  Retained<Node> marker(Node::create());
  marker->setContentSize({40, 40});
  marker->setPosition(300, 300);
  marker->setScale(0);
  Rect point = marker->boundingBox();
  EXPECT_FALSE(point.contains({300, 300}));
  EXPECT_TRUE(point.intersects(Rect(250, 250, 100, 100)));
  EXPECT_TRUE(point.intersects(Rect(300, 300, 10, 10))) << "edges included";
  EXPECT_TRUE(point.intersects(point)) << "equal points meet";
  EXPECT_FALSE(point.intersects(Rect(301, 301, 10, 10)));
}

// Scale 0 collapses every kind of node onto its position, also those that scale about an anchor
// they ignore for position (layers and menus), so a shrunk menu or layer meets boxes there.
TEST_F(GeometryTest, AScaleZeroBoxIsThePointAtThePositionForEveryKindOfNode) {
  struct Case {
    const char* name;
    Node* node;
  };
  Node* pivoted = Node::create();
  pivoted->setContentSize({100, 50});
  pivoted->setAnchorPoint({0.2f, 0.7f});
  const Case cases[] = {
      {"node, anchor off centre", pivoted},
      {"layer", Layer::create()},
      {"menu", Menu::create({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Retained<Node> n(c.node);
    n->setPosition(200, 120);
    n->setScale(0);
    Rect b = n->boundingBox();
    EXPECT_EQ(b.origin, Vec2(200, 120));
    EXPECT_EQ(b.size, (Size{0, 0}));
    EXPECT_TRUE(b.intersects(Rect(190, 110, 10, 10)));
    n->setScale(0.5f);   // scaled but not collapsed: the box shrinks about the anchor as before
    EXPECT_GT(n->boundingBox().size.width, 0);
  }
}

// Rotation is in degrees, clockwise positive with y up: R(θ) takes (x, y) to
// (x cos θ + y sin θ, −x sin θ + y cos θ), so a point to the right of the pivot goes down first.
TEST_F(GeometryTest, PositiveRotationTurnsClockwise) {
  struct Case {
    float degrees;
    Vec2 tip;   // where a point 100 to the right of the pivot lands
  };
  const Case cases[] = {{90, {500, 300}},  {-90, {500, 500}}, {180, {400, 400}},
                        {30, {500 + 86.6025f, 350}}, {450, {500, 300}}};
  for (const Case& c : cases) {
    Retained<Node> arm(Node::create());
    arm->setPosition(500, 400);
    arm->setRotation(c.degrees);
    Vec2 w = arm->toWorldSpace({100, 0});
    EXPECT_NEAR(w.x, c.tip.x, 1e-3) << c.degrees;
    EXPECT_NEAR(w.y, c.tip.y, 1e-3) << c.degrees;
  }
}

TEST_F(GeometryTest, EqualZDrawsInArrivalOrderAndEverySetMovesTheNodeLast) {
  Retained<Node> parent(Node::create());
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* back = Node::create();
  parent->addChild(a, 35);
  parent->addChild(b, 35);
  parent->addChild(c, 35);
  parent->addChild(back, -1);
  using V = std::vector<Node*>;
  EXPECT_EQ(parent->childrenInDrawOrder(), (V{back, a, b, c}));
  a->setLocalZOrder(35);  // same value: the re-grabbed sticker goes on top
  EXPECT_EQ(parent->childrenInDrawOrder(), (V{back, b, c, a}));
  c->setLocalZOrder(-400);
  EXPECT_EQ(parent->childrenInDrawOrder(), (V{c, back, b, a}));
  b->setLocalZOrder(1000000000);
  EXPECT_EQ(parent->childrenInDrawOrder(), (V{c, back, a, b}));
  EXPECT_EQ(parent->children(), (V{a, b, c, back})) << "arrival order is kept apart";
}

TEST_F(GeometryTest, ChildrenInheritTheWholeTransformMirroringIncluded) {
  Retained<Node> fish(Node::create());
  fish->setContentSize({100, 100});
  fish->setPosition(500, 400);
  fish->setScaleX(-1);
  Node* fin = Node::create();
  fin->setPosition(90, 50);  // near the right edge of the fish's own content
  fish->addChild(fin);
  Vec2 w = fin->toWorldSpace({0, 0});
  EXPECT_NEAR(w.x, 460, 1e-3);
  EXPECT_NEAR(w.y, 400, 1e-3);
  EXPECT_NEAR(fin->toNodeSpace(w).x, 0, 1e-3);
}

// A hand tested in the space of a sprite that rides a bone shrunk to nothing: a collapsed node has
// no inside, so no tap lands in its own rectangle (it does not swallow every point at its origin).
TEST_F(GeometryTest, NoPointLandsInsideANodeCollapsedToScaleZero) {
  Retained<Node> bone(Node::create());
  bone->setContentSize({100, 100});
  bone->setPosition(500, 400);
  Node* towel = Node::create();
  towel->setContentSize({80, 60});
  bone->addChild(towel);
  const Rect own(0, 0, 80, 60);
  for (Node* collapsed : {bone.get(), towel}) {
    bone->setScale(1);
    towel->setScale(1);
    collapsed->setScale(0);
    for (Vec2 p : {Vec2(500, 400), Vec2(460, 370), Vec2(0, 0)}) {
      EXPECT_FALSE(own.contains(towel->toNodeSpace(p))) << p.x << ", " << p.y;
    }
  }
  bone->setScale(1);
  towel->setScale(1);
  EXPECT_TRUE(own.contains(towel->toNodeSpace({460, 370}))) << "unscaled, the towel is hit";
}

TEST_F(GeometryTest, ClassNamesDropNamespacesAndOpacityCascadesOnlyWhereAsked) {
  auto* v = new kitchen::KitchenView();
  v->init();
  Retained<Node> keep(v);
  v->release();
  EXPECT_EQ(v->className(), "KitchenView");
  EXPECT_TRUE(v->isLayer());

  Node* child = Node::create();
  v->addChild(child);
  v->setOpacity(0);
  EXPECT_EQ(child->displayedOpacity(), 255) << "no cascade by default";
  v->setCascadeOpacity(true);
  v->setOpacity(128);
  child->setOpacity(254);
  EXPECT_EQ(child->displayedOpacity(), 127);
  EXPECT_EQ(child->opacity(), 254) << "getters return the node's own value";
}

}  // namespace
}  // namespace core_test
