// Skeleton files: the stand-ins the scenes name, broken and unsupported files, the atlas
// layouts, the data cache hook and the advance before every other timer of a frame.
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>

#include <unistd.h>

#include "engine/core/clock.h"
#include "engine/scene/node.h"
#include "tests/skeleton/fixture.h"

using namespace skeleton_test;

namespace {

// Ties one skeleton and its atlas to the names that must resolve in them. An empty list means that
// kind of name is not checked for the pair, so the loops over it simply run zero times.
struct StandIn {
  const char* json;
  const char* atlas;
  std::vector<const char*> animations;
  std::vector<const char*> slots;
  std::vector<const char*> bones;
  std::vector<const char*> skins;
};

// The list is a function-local static, built on the first call and handed out by reference, so a
// caller can loop over it without a copy.
const std::vector<StandIn>& standIns() {
  static const std::vector<StandIn> list = {
      {"Girl.json", "Girl.atlas",
       {"Idle", "Idle_EB", "Down", "Down_Left", "Down_Right", "Left", "Right", "Up", "Up_Left",
        "Up_Right", "Happy", "Sad_EB", "Sad", "Thing_On_Hand_Step_1", "Thing_On_Hand_Step_2",
        "Thing_On_Hand_Step_2_Eb", "Thing_On_Hand_Step_3"},
       {"Goggle"}, {"bone11", "21"}, {"default"}},
      {"UI_Girl.json", "UI_Girl.atlas",
       {"Idle", "Laugh", "Happy", "Idle_Down", "Idle_Left", "Idle_Right", "Idle_Happy", "Idle_EB"},
       {}, {}, {}},
      {"Girl_2.json", "Girl_2.atlas", {"Idle", "Happy", "Left", "Right", "Idle_EB"},
       {"R_Hand", "L_Hand"}, {}, {}},
      {"orangeBlue1.json", "orangeBlue1.atlas", {"Fly"}, {}, {}, {}},
      {"orange_Butterfly.json", "orange_Butterfly.atlas", {"Fly"}, {}, {}, {}},
      {"pinkBlueButterfly1png.json", "pinkBlueButterfly1png.atlas", {"animation"}, {}, {}, {}},
      {"pinkBlueButterfly2png.json", "pinkBlueButterfly2png.atlas", {"animation"}, {}, {}, {}},
  };
  return list;
}

// The process id in the name keeps test processes running side by side from overwriting one
// another's files. Repeated calls are fine, since create_directories accepts a directory that is
// already there. The trailing slash lets writeFile append the file name directly.
std::string tempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("snug_skeleton_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

std::string writeFile(const std::string& name, const std::string& text) {
  std::string path = tempDir() + name;
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before a loader opens the path. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Spells out what a node without skeleton data must do: lists are empty, lookups give null, and
// calls that name an animation or a skin return false. It also moves the node, so later checks on
// the same node start from (40, 30).
void expectEmpty(eng::SkeletonNode* n) {
  EXPECT_TRUE(n->bones().empty());
  EXPECT_TRUE(n->slots().empty());
  EXPECT_TRUE(n->animations().empty());
  EXPECT_FLOAT_EQ(n->animationDuration("Idle"), 0);
  EXPECT_FALSE(n->hasAnimation("Idle"));
  EXPECT_FALSE(n->setAnimation(1, "Idle", true));
  EXPECT_FALSE(n->addAnimation(1, "Idle", true, 0));
  EXPECT_EQ(n->findBone("21"), nullptr);
  EXPECT_EQ(n->findSlot("Goggle"), nullptr);
  EXPECT_FALSE(n->setSkin("default"));
  // Clearing, moving and advancing must work with no bones at all. The pose box then has no size
  // but still sits at the node's position, hence (40, 30, 0, 0).
  n->clearTracks();
  n->setPosition(40, 30);
  frames(n, 5);
  EXPECT_EQ(n->poseBoundingBox(), eng::Rect(40, 30, 0, 0));
}

}  // namespace

TEST_F(SkeletonTest, StandInsCarryEveryNameTheScenesUse) {
  for (const StandIn& s : standIns()) {
    eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::create(s.json, s.atlas));
    EXPECT_EQ(n->resourceName(), s.json);
    ASSERT_FALSE(n->bones().empty()) << s.json;
    for (const char* a : s.animations) {
      EXPECT_TRUE(n->hasAnimation(a)) << s.json << " " << a;
      EXPECT_GT(n->animationDuration(a), 0.3f) << s.json << " " << a;
    }
    for (const char* slot : s.slots) EXPECT_NE(n->findSlot(slot), nullptr) << s.json << " " << slot;
    for (const char* b : s.bones) EXPECT_NE(n->findBone(b), nullptr) << s.json << " " << b;
    for (const char* k : s.skins) EXPECT_TRUE(n->setSkin(k)) << s.json << " " << k;
    EXPECT_GT(n->poseBoundingBox().size.height, 50) << s.json << ": something to see";
    // Every animation moves a bone (half-way through it, against the setup pose).
    auto pose = [&] {
      // Flattens three numbers per bone in the order of bones(), so two snapshots of the same node
      // can be compared index by index.
      std::vector<float> v;
      for (auto* b : n->bones()) v.insert(v.end(), {b->worldX(), b->worldY(), b->rotation()});
      return v;
    };
    for (const auto& a : n->animations()) {
      // Clearing the tracks alone lets the last pose hold, so the setup pose has to be restored as
      // well. Otherwise the previous animation's final pose would become the baseline of this one.
      n->clearTracks();
      n->setToSetupPose();
      std::vector<float> before = pose();
      n->setAnimation(0, a.name, false);
      // Thirty frames of 1/60 s per second of duration reach the middle: a 2 s animation runs 60
      // frames, which is 1 s. A cyclic animation may end where it began, so its end could show no
      // movement.
      frames(n, int(a.duration * 30));
      std::vector<float> after = pose();
      float moved = 0;
      // Absolute differences are summed so that opposite movements of two bones do not cancel out.
      for (size_t i = 0; i < before.size(); ++i) moved += std::fabs(after[i] - before[i]);
      EXPECT_GT(moved, 0.5f) << s.json << " " << a.name;
    }
  }
  // Asked after the loop, so one count covers the loading and playing of every pair in the list.
  EXPECT_EQ(logLines("skips"), 0) << "the stand-ins use only what the reader supports";
  EXPECT_EQ(logLines("missing"), 0);
}

TEST_F(SkeletonTest, DurationsAndLookupByExactName) {
  eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::create("UI_Girl.json", "UI_Girl.atlas"));
  auto list = n->animations();
  // This has to stop the test on failure, because the indexing below reaches entry 7.
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].name, "Idle");   // stored order, not sorted
  EXPECT_EQ(list[1].name, "Laugh");
  EXPECT_EQ(list[7].name, "Idle_EB");
  EXPECT_FLOAT_EQ(n->animationDuration("Idle"), 2.0f);
  EXPECT_FLOAT_EQ(n->animationDuration("Idle_EB"), 1.0f);
  // Near misses in case, stray spaces and the empty string: a lookup that trims or folds case
  // would find one of them.
  for (const char* wrong : {"idle", "IDLE", "Idle ", " Idle", "Idle_eb", ""}) {
    EXPECT_FLOAT_EQ(n->animationDuration(wrong), 0) << '"' << wrong << '"';
    EXPECT_FALSE(n->hasAnimation(wrong)) << '"' << wrong << '"';
  }
  // The duration stored in the list and the one looked up by name must agree for every animation.
  for (const auto& a : list) EXPECT_FLOAT_EQ(n->animationDuration(a.name), a.duration);
}

TEST_F(SkeletonTest, MissingFilesGiveAnEmptySkeletonAndOneLogLine) {
  eng::Retained<eng::SkeletonNode> a(eng::SkeletonNode::create("Nobody.json", "Nobody.atlas"));
  // A second node for the same absent file: both builds succeed, yet the log count below stays at
  // 1, so the message is given once per file and not once per node.
  eng::Retained<eng::SkeletonNode> b(eng::SkeletonNode::create("Nobody.json", "Nobody.atlas"));
  ASSERT_TRUE(a && b);
  expectEmpty(a);
  EXPECT_EQ(a->resourceName(), "Nobody.json");
  EXPECT_EQ(logLines("missing skeleton Nobody.json"), 1);
  // Built without create(), so no file name is ever passed in; the node must behave like one whose
  // files were not found.
  eng::Retained<eng::SkeletonNode> bare(eng::makeObject<eng::SkeletonNode>());   // no files at all
  expectEmpty(bare);

  // A skeleton without its atlas still animates; its regions are drawn as boxes.
  std::string json = writeFile("NoAtlas.json", R"({"bones": [{"name": "root"}],
    "animations": {"Idle": {"bones": {"root": {"rotate": [{"time": 2, "angle": 3}]}}}}})");
  // The last key of Idle is at time 2, which is where the expected duration of 2 s comes from.
  eng::Retained<eng::SkeletonNode> c(eng::SkeletonNode::create(json, "NoAtlas.atlas"));
  EXPECT_FLOAT_EQ(c->animationDuration("Idle"), 2);
  EXPECT_EQ(logLines("missing atlas NoAtlas.atlas"), 1);
}

namespace {

// One malformed file: a label for failure messages, the file's whole content, and a fragment that
// the logged explanation must contain.
struct BrokenCase {
  const char* what;
  const char* text;
  const char* reason;
};

// Each entry should fail for a single cause, since the test expects its reason on exactly one log
// line. A name of the wrong type, such as the number 7, counts as no name at all.
const BrokenCase kBroken[] = {
    {"not JSON", "{\"bones\": [", "not valid JSON"},
    {"empty file", "", "not valid JSON"},
    {"a list at the top", "[1, 2, 3]", "top level"},
    {"no bones", "{\"slots\": []}", "no \"bones\""},
    {"bones not a list", "{\"bones\": {\"root\": {}}}", "not a list"},
    {"bone without a name", "{\"bones\": [{\"x\": 3}]}", "without a name"},
    {"parent after its child", "{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}",
     "unknown parent"},
    {"slot on no bone", "{\"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"q\"}]}",
     "no known bone"},
    {"numbers of the wrong type", "{\"bones\": [{\"name\": 7}]}", "without a name"},
};

}  // namespace

// The first base brings the engine reset and clean-up around each case, the second brings
// GetParam().
class BrokenFile : public SkeletonTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, LogsWhyAndGivesAnEmptySkeleton) {
  const BrokenCase& c = GetParam();
  // All cases write to the same path, and opening the stream truncates it, so nothing of the
  // previous case's text remains.
  std::string path = writeFile("broken.json", c.text);
  eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::create(path, "Girl.atlas"));
  // A broken file still yields a node and not null, so callers can go on using it as an empty
  // skeleton.
  ASSERT_TRUE(n) << c.what;
  expectEmpty(n);
  EXPECT_EQ(logLines("broken skeleton " + path), 1) << c.what;
  EXPECT_EQ(logLines(c.reason), 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Skeleton, BrokenFile, ::testing::ValuesIn(kBroken));

TEST_F(SkeletonTest, UnsupportedPartsAreSkippedAndLoggedOncePerFile) {
  // Mixes supported parts with one of each unsupported kind, so the checks show that the supported
  // ones survive beside them.
  std::string path = writeFile("fancy.json", R"({
    "skeleton": {"spine": "3.8.99"},
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "transform": "noScale"}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body"},
              {"name": "cape", "bone": "arm", "attachment": "cape"}],
    "ik": [{"name": "reach", "bones": ["arm"], "target": "root"}],
    "events": {"step": {}},
    "skins": [{"name": "default", "attachments": {
      "body": {"body": {"width": 20, "height": 40}},
      "cape": {"cape": {"type": "mesh", "uvs": [0, 0], "vertices": [0, 0]},
               "box": {"type": "boundingbox", "vertexCount": 0}}}}],
    "animations": {"Idle": {
      "bones": {"arm": {"rotate": [{"time": 0.5, "angle": 30}], "shear": [{"time": 1}]}},
      "deform": {"default": {}}, "events": [{"time": 1.5, "name": "step"}],
      "drawOrder": [{"time": 0.2}]}}
  })");
  // Two builds of one file separate parsing from logging: with no cache set the file is parsed
  // twice, but the notes appear once.
  for (int i = 0; i < 2; ++i) {
    eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::create(path, "fancy.atlas"));
    EXPECT_EQ(n->bones().size(), 2u);
    EXPECT_EQ(n->slots().size(), 2u);
    // The rotate keys end at 0.5 and shear at 1; the 1.5 comes from the event key alone.
    EXPECT_FLOAT_EQ(n->animationDuration("Idle"), 1.5f);   // skipped timelines still count
    n->setAnimation(0, "Idle", false);
    // Sixty frames are 1 s, past the rotate key at 0.5, so the arm holds its full 30 degrees.
    frames(n, 60);
    EXPECT_FLOAT_EQ(n->findBone("arm")->rotation(), 30);
    // Width 20 and height 40 are those of the body region on the root. The root is not animated,
    // so the turning arm leaves the box unchanged.
    EXPECT_NEAR(n->poseBoundingBox().size.width, 20, 1e-3);   // the mesh is not drawn
    EXPECT_NEAR(n->poseBoundingBox().size.height, 40, 1e-3);
  }
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 2);
  EXPECT_EQ(logLines("skips what it does not support"), 1);
  for (const char* what : {"mesh attachments", "boundingbox attachments", "ik constraints",
                           "events", "\"deform\" timelines", "\"drawOrder\" timelines",
                           "bone timeline \"shear\"", "transform mode \"noScale\""})
    EXPECT_EQ(logLines(what), 1) << what;
}

// Both texts describe the same two pages and three regions, so a single set of checks serves for
// either layout.
TEST(SkeletonAtlas, ReadsBothLayouts) {
  const char* older = "\nhero.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\n"
                      "repeat: none\nhead\n  rotate: false\n  xy: 2, 4\n  size: 60, 70\n"
                      "  orig: 64, 72\n  offset: 1, 2\n  index: -1\narm\n  rotate: true\n"
                      "  xy: 70, 4\n  size: 20, 50\n  orig: 20, 50\n  offset: 0, 0\n  index: -1\n"
                      "\nhero2.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\n"
                      "repeat: none\nfoot\n  rotate: false\n  xy: 0, 0\n  size: 10, 10\n"
                      "  orig: 10, 10\n  offset: 0, 0\n  index: -1\n";
  // Here bounds packs xy and size, and offsets packs offset and orig: "bounds:2,4,60,70" equals xy
  // 2, 4 with size 60, 70, and "offsets:1,2,64,72" equals offset 1, 2 with orig 64, 72.
  // "rotate:90" corresponds to "rotate: true".
  const char* newer = "hero.png\nsize:256,128\nfilter:Linear,Linear\nhead\nbounds:2,4,60,70\n"
                      "offsets:1,2,64,72\narm\nbounds:70,4,20,50\nrotate:90\n\nhero2.png\n"
                      "size:64,64\nfoot\nbounds:0,0,10,10\n";
  for (const char* text : {older, newer}) {
    eng::Atlas atlas;
    std::string error;
    ASSERT_TRUE(eng::readAtlas(text, atlas, error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].file, "hero.png");
    EXPECT_EQ(atlas.pages[0].width, 256);
    EXPECT_EQ(atlas.pages[1].height, 64);
    ASSERT_EQ(atlas.regions.size(), 3u);
    const eng::AtlasRegion* head = atlas.find("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->y, 4);
    EXPECT_EQ(head->width, 60);
    EXPECT_EQ(head->height, 70);
    EXPECT_FLOAT_EQ(head->originalWidth, 64);
    EXPECT_FLOAT_EQ(head->offsetY, 2);
    EXPECT_FALSE(head->rotated);
    EXPECT_TRUE(atlas.find("arm")->rotated);
    // The page is an index into atlas.pages; foot follows the second page's header, so it gets 1.
    EXPECT_EQ(atlas.find("foot")->page, 1);
    EXPECT_EQ(atlas.find("Foot"), nullptr);
  }
  eng::Atlas atlas;
  std::string error;
  // A size field before any page name has no page to belong to, so reading must fail and fill in
  // the error text.
  EXPECT_FALSE(eng::readAtlas("size: 3,3\nhero.png\n", atlas, error));
  EXPECT_FALSE(error.empty());
}

namespace {

// The game's cache as the loader sees it: keyed by the atlas, takes what it is offered.
struct FakeCache : eng::SkeletonCache {
  // The skeleton file is not part of the key, so two skeletons offered under one atlas name share
  // one slot.
  std::map<std::string, std::shared_ptr<eng::SkeletonData>> table;
  // Set to false to play a cache that declines data; publish then returns false and leaves the
  // table as it was.
  bool takes = true;
  std::shared_ptr<eng::SkeletonData> find(const std::string& atlas) override {
    auto it = table.find(atlas);
    // Null tells the loader that nothing is cached for this atlas.
    return it == table.end() ? nullptr : it->second;
  }
  bool publish(const std::string& atlas, std::shared_ptr<eng::SkeletonData> d) override {
    if (!takes) return false;
    table[atlas] = std::move(d);
    return true;
  }
};

}  // namespace

TEST_F(SkeletonTest, CacheHookParsesEachAtlasOnce) {
  // Declared ahead of the nodes, so it outlives them: locals are destroyed in reverse order.
  FakeCache cache;
  eng::SkeletonNode::setCache(&cache);
  eng::Retained<eng::SkeletonNode> first(eng::SkeletonNode::create("Girl.json", "Girl.atlas"));
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 1);
  EXPECT_FALSE(first->ownsData());   // published: the cache owns it
  ASSERT_EQ(cache.table.count("Girl.atlas"), 1u);

  // Same atlas, even with another skeleton file or scale: the cached data, no parse.
  eng::Retained<eng::SkeletonNode> second(eng::SkeletonNode::create("Girl.json", "Girl.atlas"));
  // The atlas name alone decides the hit, so UI_Girl.json and scale 2 have no effect here. The
  // animation checked below is one from Girl.json.
  eng::Retained<eng::SkeletonNode> third(eng::SkeletonNode::create("UI_Girl.json", "Girl.atlas", 2));
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 1);
  EXPECT_EQ(second->data(), first->data());
  EXPECT_EQ(third->data(), first->data());
  EXPECT_FALSE(second->ownsData());
  EXPECT_TRUE(third->hasAnimation("Thing_On_Hand_Step_1"));

  // Nodes sharing data animate on their own.
  first->setAnimation(1, "Happy", false);
  // Tracks belong to the node and not to the shared data, so the second node's track 1 still reads
  // empty.
  EXPECT_EQ(second->currentEntry(1).animation, "");

  // A cache that refuses leaves the data with the node, and the next build parses again.
  cache.takes = false;
  eng::Retained<eng::SkeletonNode> other(eng::SkeletonNode::create("Girl_2.json", "Girl_2.atlas"));
  eng::Retained<eng::SkeletonNode> again(eng::SkeletonNode::create("Girl_2.json", "Girl_2.atlas"));
  EXPECT_TRUE(other->ownsData());
  // One parse from the first build plus one for each of the two refused builds makes 3.
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 3);

  // Without a cache every build parses.
  eng::SkeletonNode::setCache(nullptr);
  eng::Retained<eng::SkeletonNode> plain(eng::SkeletonNode::create("Girl.json", "Girl.atlas"));
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 4);
  EXPECT_TRUE(plain->ownsData());
  eng::SkeletonNode::resetCounters();
  EXPECT_EQ(eng::SkeletonNode::parseCount(), 0);
}

namespace {

// Reads the girl's hand in its per-frame update, as a bone-following sprite does.
class HandReader : public eng::Node {
 public:
  // Keeps a plain pointer without retaining it, so the skeleton must live at least as long as the
  // reader; in the test both are children of one layer.
  static HandReader* create(eng::SkeletonNode* s) {
    auto* r = eng::makeObject<HandReader>();
    r->skeleton = s;
    return r;
  }
  void update(float) override {
    // Samples the bone at the moment of the call, so the stored value shows whether the skeleton
    // had already advanced in that frame.
    seen = skeleton->findBone("21")->rotation();
    ++updates;
  }
  eng::SkeletonNode* skeleton = nullptr;
  // A start value no pose here produces, so a reader that was not updated stands out.
  float seen = -999;
  int updates = 0;
};

}  // namespace

TEST_F(SkeletonTest, OnTheRunningTreeTheSkeletonAdvancesBeforeUpdates) {
  eng::testing::Driver d(eng::testing::logicOnly());
  auto* scene = eng::Scene::create();
  auto* layer = eng::Layer::create();
  scene->addChild(layer);
  // Built earlier than the girl, so its update is registered first too.
  auto* girl = eng::SkeletonNode::create("Girl.json", "Girl.atlas");
  auto* reader = HandReader::create(girl);
  // The reader goes in ahead of the girl and is scheduled first. In plain registration order it
  // would read the previous frame's pose, and the comparison below would fail.
  layer->addChild(reader);
  layer->addChild(girl);
  reader->scheduleUpdate();
  girl->setAnimation(1, "Thing_On_Hand_Step_1", false);   // 0.8 s, the hand turns 0 -> 15
  // Has no parent, so the Retained handle is what keeps it alive. It plays the same animation as
  // the girl, which makes the tree the only difference between them.
  eng::Retained<eng::SkeletonNode> offTree(eng::SkeletonNode::create("Girl.json", "Girl.atlas"));
  offTree->setAnimation(1, "Thing_On_Hand_Step_1", false);

  d.runScene(scene);
  // Twenty frames are about 0.33 s, inside the 0.8 s turn, so the hand is still moving and a
  // reading one frame old would differ.
  d.frames(20);
  ASSERT_GT(reader->updates, 0);
  EXPECT_FLOAT_EQ(reader->seen, girl->findBone("21")->rotation());   // this frame's pose
  EXPECT_GT(reader->seen, 0);
  // Carries the girl past 0.8 s: the entry ends, the track reads empty and the hand holds its
  // final 15 degrees.
  d.advance(1.0);
  EXPECT_EQ(girl->currentEntry(1).animation, "");
  EXPECT_NEAR(girl->findBone("21")->rotation(), 15, 1e-3);
  // Not on the running tree: nothing advances.
  EXPECT_EQ(offTree->currentEntry(1).animation, "Thing_On_Hand_Step_1");
  EXPECT_FLOAT_EQ(offTree->findBone("21")->rotation(), 0);
}
