/*
 * Puts the bar, its frame and particle bursts into a task scene, makes the wobble and pulse
 * actions, speaks random praise and swaps the scene for its hub. Points come in on the design
 * layout and are multiplied by sx() and sy() here, so a caller must not scale them beforehand. The
 * nodes join the parent at once, while the two actions are only returned and do nothing until the
 * caller runs them.
 */
#include "kit/TaskScene.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/SceneFrame.h"
#include "kit/SceneInput.h"
#include "kit/helpers.h"

namespace {

constexpr const char* kPraise[10] = {
    "great work.mp3", "good job.mp3",         "very weldone.mp3", "bravo.mp3",   "fantastic.mp3",
    "good work.mp3",  "very intelligent.mp3", "wonderful.mp3",    "weldone.mp3", "very good.mp3",
};

}  // namespace

void addBarFrame(eng::Node* parent, eng::Vec2 barAt) {
  addBarFrame(parent, barAt, {barAt.x, barAt.y - 5});
}

void addBarFrame(eng::Node* parent, eng::Vec2 barAt, eng::Vec2 stripAt, int z) {
  auto* strip =
      createSprite(parent, "strip.png", eng::Vec2(stripAt.x * sx(), stripAt.y * sy()), z + 1);
  // createSprite scales only under a layer; setting the scale again makes the strip right under
  // any parent.
  strip->setScale(sx(), sy());
  auto* under = createSprite(parent, "increse.png", eng::Vec2(barAt.x * sx(), barAt.y * sy()), z);
  under->setScale(1.05f * sx(), 1.05f * sy());
}

eng::ProgressBar* addTaskBar(eng::Node* parent, eng::Vec2 barAt, double percent, float scale,
                             int z) {
  auto* bar = eng::ProgressBar::create(eng::Sprite::create("progressbar_back.png"));
  if (!bar) return nullptr;
  bar->setMidpoint({0, 0});
  bar->setChangeRate({1, 0});
  bar->setPercentage(float(percent));
  bar->setPosition(barAt.x * sx(), barAt.y * sy());
  bar->setScale(scale * sx(), scale * sy());
  parent->addChild(bar, z);
  return bar;
}

void playPraise(uint32_t modulus, PraiseZero zero) {
  // The modulus must not be 0. With 15 the draw is 0 to 14, so 10 to 14, a third of the calls,
  // stay silent.
  const uint32_t r = eng::random32() % modulus;
  if (r == 0 && zero == PraiseZero::Silent) return;
  if (r < 10) eng::Audio::get().play(kPraise[r]);
}

eng::Action* jellyWobble() {
  const float k = s();
  return eng::sequence({eng::scaleTo(0.1, 1.1f * k, k), eng::scaleTo(0.1, k, 1.1f * k),
                        eng::scaleTo(0.1, 1.1f * k, k), eng::scaleTo(0.1, k, 1.1f * k),
                        eng::scaleTo(0.1, k)});
}

eng::Action* squashPulse() {
  return eng::repeatForever(
      eng::sequence({eng::scaleTo(0.2, 0.9f * sx(), sy()), eng::scaleTo(0.2, sx(), sy())}));
}

eng::ParticleEmitter* addBurst(eng::Node* parent, const char* file, eng::Vec2 at, eng::Vec2 scale,
                               Shown shown, int z) {
  auto* burst = eng::ParticleEmitter::create(file);
  burst->setPosition(at.x * sx(), at.y * sy());
  burst->setScale(scale.x * sx(), scale.y * sy());
  burst->setVisible(shown == Shown::Yes);
  parent->addChild(burst, z);
  return burst;
}

void returnNow(eng::Node* layer, SceneInput& input, eng::Scene* (*hub)()) {
  // The stop comes before hub() builds the new scene, so a sound started during that build is not
  // cut off.
  stopForPress(layer, input, PressSound::Silent);
  eng::Director::get().replaceScene(hub());
}
