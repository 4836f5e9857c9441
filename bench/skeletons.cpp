// Twenty stand-in girls on one scene, each playing and queueing animations, advanced and posed
// every frame through the real frame loop; a second case poses the skeletons directly and reads
// their bones and pose boxes, as hit tests and bone-following sprites do.
#include <benchmark/benchmark.h>

#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/skeleton/skeleton.h"

namespace {

using namespace eng;

const char* kFiles[][2] = {{"Girl.json", "Girl.atlas"},
                           {"UI_Girl.json", "UI_Girl.atlas"},
                           {"Girl_2.json", "Girl_2.atlas"}};

// Lays the girls out ten to a row, 95 apart across and 380 between rows: girl 13 stands at (335,
// 440). The returned pointers are plain, so parent must outlive their use.
std::vector<SkeletonNode*> buildGirls(Node* parent, int count) {
  std::vector<SkeletonNode*> girls;
  for (int i = 0; i < count; ++i) {
    auto* g = SkeletonNode::create(kFiles[i % 3][0], kFiles[i % 3][1]);
    g->setPosition(float(50 + (i % 10) * 95), float(60 + (i / 10) * 380));
    // Odd-numbered girls get a negative x scale, so mirrored skeletons are measured too.
    g->setScale(i % 2 ? -0.4f : 0.4f, 0.4f);
    auto list = g->animations();
    g->setAnimation(1, "Idle", true);
    // The index picks a different animation for neighbouring girls, wrapping at the end of the
    // list, which must not be empty. The looping Idle queued next follows it.
    g->addAnimation(2, list[size_t(i) % list.size()].name, false, 0.5f);
    g->addAnimation(2, "Idle", true, 0);
    // The slot is looked up with a null check, since a skeleton may lack it.
    if (auto* s = g->findSlot("Goggle")) s->setAlpha(0);
    parent->addChild(g);
    girls.push_back(g);
  }
  return girls;
}

void BM_SkeletonFrames(benchmark::State& state) {
  setLogQuiet(true);
  Director::get().reset();
  auto* scene = Scene::create();
  auto* layer = Layer::create();
  scene->addChild(layer);
  buildGirls(layer, int(state.range(0)));
  Director::get().runWithScene(scene);
  // One frame runs untimed, so first-frame work stays out of the measurement.
  Director::get().runFrame();
  for (auto _ : state) Director::get().runFrame();
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  Director::get().reset();
}
BENCHMARK(BM_SkeletonFrames)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_SkeletonPose(benchmark::State& state) {
  setLogQuiet(true);
  Director::get().reset();
  // Holds the root, and through it the girls, for the whole benchmark, as no running scene does so
  // here.
  Retained<Node> root(Node::create());
  auto girls = buildGirls(root, int(state.range(0)));
  float sink = 0;
  for (auto _ : state) {
    for (auto* g : girls) {
      g->advance(1.0f / 60.0f);
      // The bone is used unchecked, so every file in kFiles needs one named "21". Summing into
      // sink keeps these reads from being optimised away.
      sink += g->findBone("21")->worldX() + g->poseBoundingBox().size.width;
    }
  }
  benchmark::DoNotOptimize(sink);
  // An iteration poses every girl once, so a frame here means 20 skeletons, not one.
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  Director::get().reset();
}
BENCHMARK(BM_SkeletonPose)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
