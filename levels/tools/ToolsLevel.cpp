/*
 * Builds the veil, spray bottle, burst, hint ring and buttons that the scenes of this level share,
 * and hands them back as sprites, structs of plain pointers or actions. The nodes belong to the
 * layer they are added to, so those pointers are good only as long as that layer keeps them. The
 * action makers start nothing: the caller runs the result on the node it is meant to change. Only
 * LoopedVoices keeps state between calls, holding its actions until stopAll().
 */
#include "levels/tools/ToolsLevel.h"

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/SceneInput.h"
#include "kit/SequenceActions.h"
#include "kit/helpers.h"
#include "levels/park/phase_3_clean_view.h"
#include "levels/shoe_room/shoes_backview.h"
#include "state/globals.h"

using eng::Vec2;

namespace tools {

Vec2 design(float x, float y) { return {x * sx(), y * sy()}; }

// --- the veil ------------------------------------------------------------------------------------

eng::Sprite* addVeil(eng::Node* layer) {
  eng::Sprite* veil = createSprite(layer, kVeilPicture,
                                   eng::Director::get().windowCentre(), kVeilZ);
  // Transparent rather than hidden, because veilChange works on opacity alone and never makes the
  // veil visible.
  veil->setOpacity(0);
  return veil;
}

// Run it on the veil itself, since the fades act on the node that runs them. With a wait of 1.0,
// whileOpaque runs at 1.5 s and afterwards at 2.2 s. Stopping the veil's actions inside
// whileOpaque, as the comb's hand-over does, means afterwards never runs.
eng::Action* veilChange(float wait, std::function<void()> whileOpaque,
                        std::function<void()> afterwards) {
  return eng::sequence({eng::delay(wait), eng::fadeTo(0.5, 255), eng::call(std::move(whileOpaque)),
                        eng::delay(0.2), eng::fadeTo(0.5, 0), eng::call(std::move(afterwards))});
}

// --- the spray bottle ----------------------------------------------------------------------------

SprayBottle addSprayBottle(eng::Node* layer, Vec2 at, int z) {
  SprayBottle spray;
  spray.bottle = createSprite(layer, "P3_Front.png", at, z);
  spray.back = createSprite(spray.bottle, "P3_Bottel_Back.png", Vec2(70, 320), 2);
  spray.back->setAnchorPoint({1, 1});
  spray.water = createSprite(spray.bottle, "P3_spray_water.png", Vec2(15, 360), 2);
  spray.water->setAnchorPoint({0.95f, 0.45f});
  spray.water->setRotation(20);
  spray.water->setScale(0.5f);
  const eng::Size size = spray.bottle->contentSize();
  // Shares z 2 with the back and the puff, so it has to be added last to cover them.
  spray.front = createSprite(spray.bottle, "P3_Front.png", Vec2(size.width / 2, size.height / 2), 2);
  return spray;
}

// The loops run on the children, never on the bottle: the cleaner layer lets the bottle or towel
// be taken only while the bottle has no running action.
void startSprayMotion(const SprayBottle& spray) {
  spray.back->runAction(
      eng::repeatForever(eng::sequence({eng::rotateBy(0.5, -15), eng::rotateBy(0.5, 15)})));
  // The last two steps restore the scale 0.5 and place (15, 360) set in addSprayBottle, so change
  // both together. The puff is at opacity 0 by then, which hides the jump back.
  spray.water->runAction(eng::repeatForever(eng::sequence(
      {eng::delay(0.5), eng::fadeTo(0, 255),
       eng::spawn({eng::moveTo(0.5, Vec2(-30, 380)), eng::fadeTo(0.5, 0), eng::scaleTo(0.5, 1.4f)}),
       eng::scaleTo(0, 0.5f), eng::place(Vec2(15, 360))})));
}

// --- the tool burst ------------------------------------------------------------------------------

eng::ParticleEmitter* toolBurst(eng::Node* layer, Vec2 at) {
  eng::Audio::get().play("particle 1.mp3");
  auto* burst = eng::ParticleEmitter::create("Tool_Completion_Particle.plist");
  burst->setScale(sx(), sy());
  burst->setPosition(at);
  layer->addChild(burst, 500);
  return burst;
}

// --- the hint ring -------------------------------------------------------------------------------

eng::Action* ringPulse() {
  // One round lasts 1.5 + 1.0 + 3 × (0.5 + 0.5) + 1.0 = 6.5 s. The two opposite turns cancel out,
  // so the angle does not drift from round to round.
  const float swell = 1.1f * sx();
  return eng::repeatForever(eng::sequence(
      {eng::delay(1.5),
       eng::spawn({eng::scaleTo(1.0, s()), eng::fadeTo(1.0, 255), eng::rotateBy(1.0, 360)}),
       eng::repeat(eng::sequence({eng::scaleTo(0.5, swell), eng::scaleTo(0.5, sx())}), 3),
       eng::spawn({eng::scaleTo(1.0, 1.3f * s()), eng::fadeTo(1.0, 0), eng::rotateBy(1.0, -360)}),
       eng::scaleTo(0, 0.9f * s())}));
}

// --- the buttons ---------------------------------------------------------------------------------

Buttons addButtons(eng::Node* layer, int z, ButtonLayout layout) {
  const bool narrowed = layout == ButtonLayout::Narrowed;
  auto button = [layer, z, narrowed](const char* picture, Vec2 at) {
    auto* b = eng::Sprite::create(picture);
    b->setPosition(at);
    if (narrowed) b->setScaleX(narrowedScaleX());
    layer->addChild(b, z);
    return b;
  };
  const Vec2 level = narrowed ? Vec2(45, 723) : Vec2(45 - edgeShift(), 723);
  return {button(kLevelButtonPicture, level), button(kPreviousButtonPicture, kParkedPlace),
          button(kNextButtonPicture, kParkedPlace), layout};
}

eng::Action* narrowedSquash() { return narrowedPress(Vec2(0.75f, 0.9f), 0.9f, 0.25f); }

void showButtons(const Buttons& buttons, bool on) {
  for (eng::Sprite* b : {buttons.level, buttons.previous, buttons.next}) b->setVisible(on);
}

// The boxes are in the layer's space, so p must be too. Where boxes overlap, Level wins over
// Previous, and Previous over Next.
bool pressButton(eng::Node* layer, SceneInput& input, Vec2 p, const Buttons& buttons) {
  std::function<void()> move;
  eng::Sprite* pressed = nullptr;
  if (buttons.level->boundingBox().contains(p)) {
    pressed = buttons.level;
    move = [] { goToLevelScreen(); };
  } else if (buttons.previous->boundingBox().contains(p)) {
    pressed = buttons.previous;
    move = [] { goWithIris(shoes_backview::scene(), 1.0); };
  } else if (buttons.next->boundingBox().contains(p)) {
    pressed = buttons.next;
    move = [] { goWithIris(phase_3_clean_view::createScene(), 1.0); };
  } else {
    // A miss leaves before anything is stopped, so the scene plays on and the caller can use the
    // touch.
    return false;
  }
  // Must come before the squash: it stops every step of the scene, and would otherwise stop the
  // squash together with the move that follows it.
  stopForPress(layer, input);
  if (buttons.layout == ButtonLayout::Narrowed)
    pressed->runAction(eng::sequence({narrowedSquash(), eng::call(std::move(move))}));
  else
    pressThen(pressed, 0.9f, 0.9f, 0.25f, std::move(move));
  return true;
}

// --- looped voices -------------------------------------------------------------------------------

SoundAction* LoopedVoices::make(const std::string& file, float seconds) {
  // The list's own reference keeps the voice alive after its sequence is gone, so that stopAll()
  // can still reach it.
  SoundAction* voice = SoundAction::create(file, seconds, 1);
  actions_.emplace_back(voice);
  return voice;
}

void LoopedVoices::stopAll() {
  for (auto& voice : actions_) voice->stop();
  actions_.clear();
}

}  // namespace tools
