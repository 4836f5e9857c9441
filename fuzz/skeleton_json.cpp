// Fuzzes the skeleton ".json" reader: any bytes either load or are refused with a reason, and
// whatever loads can be posed, queued, cleared and boxed at any time without a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setLogQuiet(true);
  auto d = std::make_shared<eng::SkeletonData>();
  d->jsonFile = "fuzz.json";
  std::string error;
  std::vector<std::string> notes;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!eng::readSkeletonJson(text, 1, *d, error, notes)) {
    if (error.empty()) __builtin_trap();   // a refusal always says why
    return 0;
  }
  d->loaded = true;
  {
    eng::Retained<eng::SkeletonNode> n(eng::SkeletonNode::createWithData(d, true));
    int track = 0;
    for (const auto& a : n->animations()) {
      n->setAnimation(track % 3, a.name, track % 2 == 0);
      n->addAnimation(track % 3, a.name, track % 2 == 1, float(track % 4) - 1);
      for (int f = 0; f < 8; ++f) n->advance(0.37f);
      (void)n->poseBoundingBox();
      if (++track > 24) break;
    }
    for (auto* b : n->bones()) (void)(b->worldX() + b->worldRotation() + b->worldScaleY());
    for (auto* s : n->slots()) s->setAlpha(0);
    for (const auto& skin : d->skins) n->setSkin(skin.name);
    n->setScale(-1, 0.5f);
    (void)n->boundingBox();
    n->clearTracks();
    n->advance(1);
  }
  eng::AutoreleasePool::current().drain();
  return 0;
}
