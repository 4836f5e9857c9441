// Fuzzes the particle description reader and the simulation it drives: any text gives an
// emitter (the default burst when broken) that runs a second without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "engine/platform/trace.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "engine/storage/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::setLogQuiet(true);
  eng::Files::get().setDefaultSearchPaths({"/nonexistent"});
  std::string text(reinterpret_cast<const char*>(data), size);
  auto* e = new eng::ParticleEmitter();
  e->initWithText(text.empty() ? " " : text, "fuzz.plist");
  for (int i = 0; i < 60; ++i) e->advance(1.0f / 60);
  (void)e->liveParticles();
  e->reset();
  e->advance(0.5f);
  e->stop();
  e->release();
  eng::TextureCache::get().reset();
  eng::AutoreleasePool::current().drain();
  eng::Trace::get().clear();
  eng::resetLogOnce();
  return 0;
}
