// The headless frame: a scene of 500 nodes, each with a running action loop and a repeating
// timer, advanced frame by frame. The baseline for the simulation speed of the later levels.
#include <benchmark/benchmark.h>

#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/scene/node.h"

namespace {

using namespace eng;

class BusyLayer : public Layer {};

void buildScene(int nodes, int* calls) {
  auto* scene = Scene::create();
  auto* layer = new BusyLayer();
  layer->init();
  layer->autorelease();
  scene->addChild(layer);
  for (int i = 0; i < nodes; ++i) {
    Node* n = Node::create();
    n->setContentSize({64, 64});
    n->setPosition(float(i % 32) * 32, float(i / 32) * 48);
    layer->addChild(n, i % 7);
    n->runAction(repeatForever(sequence({moveBy(0.4, {30, 0}), rotateBy(0.2, 45),
                                         ease(Ease::BackOut, moveBy(0.4, {-30, 0})),
                                         fadeTo(0.3, 150), fadeTo(0.3, 255)})));
    n->runAction(repeat(sequence({scaleTo(0.5, 1.2f), scaleTo(0.5, 1.0f)}), 1000000));
    n->schedule(TimerKey::named("tick"), [calls](float) { ++*calls; }, 0.1f + 0.001f * float(i % 10));
  }
  Director::get().runWithScene(scene);
}

void BM_HeadlessFrame(benchmark::State& state) {
  setLogQuiet(true);
  Director::get().reset();
  int calls = 0;
  buildScene(int(state.range(0)), &calls);
  Director::get().runFrame();
  for (auto _ : state) Director::get().runFrame();
  state.counters["frames_per_second"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["timer_calls"] = calls;
  Director::get().reset();
}
BENCHMARK(BM_HeadlessFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
