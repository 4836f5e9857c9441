/*
 * Builds and drives the pieces the laundry scenes share: navigation buttons, chain arrows, the
 * washing machine and short feedback animations. The functions keep no state between calls: new
 * sprites go onto the caller's layer, and the caller holds the returned pointers. A scene hands
 * its buttons back to pressButton with a touch point, which stops the scene, starts the button's
 * animation and leaves the screen change to that animation's end. pressChainArrow starts the
 * change at once instead.
 */
#include "levels/laundry/LaundryLevel.h"

#include <functional>

#include "engine/actions/action.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/SceneInput.h"
#include "kit/helpers.h"
#include "levels/pool/Swiming_Pool_Clening_View_part_2.h"
#include "levels/road/Phase6_roadClean.h"

using eng::Vec2;

namespace laundry {

Vec2 design(float x, float y) { return {x * sx(), y * sy()}; }

// --- the buttons ---------------------------------------------------------------------------------

Buttons addButtons(eng::Node* layer, Vec2 levelAt, float scaleX) {
  auto button = [layer, scaleX](const char* picture, Vec2 at) {
    auto* b = eng::Sprite::create(picture);
    b->setPosition(at);
    b->setScale(scaleX, 1);
    layer->addChild(b, 50);
    return b;
  };
  // A braced list is evaluated left to right, so the order here must match the fields of Buttons:
  // level, next, previous.
  return {button(kLevelButtonPicture, levelAt), button(kNextButtonPicture, kParkedPlace),
          button(kPreviousButtonPicture, kParkedPlace)};
}

void showButtons(const Buttons& buttons, bool on) {
  for (eng::Sprite* b : {buttons.level, buttons.next, buttons.previous}) b->setVisible(on);
}

eng::Action* levelSquash() {
  return eng::sequence({eng::scaleTo(0.2, 0.8f), eng::scaleTo(0.1, 1.0f)});
}
eng::Action* parkedSwell() {
  return eng::sequence({eng::scaleTo(0.5, 1.1f), eng::scaleTo(0.5, 1.0f)});
}

// Next and Previous share one parked place, so where their boxes overlap Next wins. On a miss
// nothing is stopped and false lets the scene try its own targets.
bool pressButton(eng::Node* layer, SceneInput& input, Vec2 p, const Buttons& buttons,
                 const Presses& presses) {
  eng::Sprite* pressed = nullptr;
  eng::Action* animation = nullptr;
  // Kept as a call for later: the road or pool scene is built only when the animation has ended.
  std::function<void()> move;
  if (buttons.level->boundingBox().contains(p)) {
    pressed = buttons.level;
    animation = presses.level();
    move = [] { goToLevelScreen(); };
  } else if (buttons.next->boundingBox().contains(p)) {
    pressed = buttons.next;
    animation = presses.nextOrPrevious();
    move = [] { goWithIris(Phase6_roadClean::scene(), 1.0); };
  } else if (buttons.previous->boundingBox().contains(p) &&
             buttons.previous->runningActionCount() == 0) {
    pressed = buttons.previous;
    animation = presses.nextOrPrevious();
    move = [] { goWithIris(Swiming_Pool_Clening_View_part_2::scene(), 1.0); };
  } else {
    return false;
  }
  // The stop comes before runAction, so it cannot cut the press's own animation.
  stopForPress(layer, input);
  if (pressed == buttons.level && presses.levelStopsDispatcher)
    eng::EventDispatcher::get().setEnabled(false);
  pressed->runAction(eng::sequence({animation, eng::call(std::move(move))}));
  return true;
}

void pressChainArrow(eng::Node* layer, SceneInput& input, eng::Sprite* arrow, eng::Action* squash,
                     eng::Scene* next) {
  stopForPress(layer, input);
  // The caller has already built the next scene. Drying's squash takes 0.5 + 0.5 s and so fits
  // inside the 1.5 s iris.
  arrow->runAction(squash);
  goWithIris(next, 1.5);
}

// --- the machine ---------------------------------------------------------------------------------

std::array<eng::Sprite*, 6> addMachine(eng::Node* layer, bool switchOnShown) {
  std::array<eng::Sprite*, 6> part{};
  for (int n = 1; n <= 6; ++n)
    part[n - 1] =
        createSprite(layer, getFormatedString("p3_MachinePart%d.png", n), kParkedPlace, n);
  part[1]->setLocalZOrder(11);
  part[5]->setLocalZOrder(0);
  // The open door keeps z 3, so drying's clothes, waiting at z 5, lie in front of it.
  part[2]->setVisible(false);
  part[3]->setVisible(switchOnShown);
  for (int n : {1, 2, 3, 6}) part[n - 1]->setPosition(design(300, 369));
  for (int n : {4, 5}) part[n - 1]->setPosition(design(241, 481));
  return part;
}

// --- marks and the hand --------------------------------------------------------------------------

eng::Action* tickPop(float wait, float hold) {
  // With wait 0.5 and hold 0.7 the pop lasts 0.5 + 0.6 + 0.7 = 1.8 s. Ending at scale 0 leaves the
  // sprite ready for the next pop.
  return eng::sequence({eng::delay(wait), eng::scaleTo(0.2, 1.1f * sx(), 1.1f * sy()),
                        eng::scaleTo(0.2, 0.6f * sx(), 0.6f * sy()),
                        eng::ease(eng::Ease::BackOut, eng::scaleTo(0.2, sx(), sy())),
                        eng::delay(hold), eng::scaleTo(0, 0)});
}

void crossShake(eng::Sprite* cross, Vec2 at) {
  cross->setPosition(at);
  cross->runAction(eng::sequence({eng::show(), eng::rotateTo(0.1, -15), eng::rotateTo(0.1, 15),
                                  eng::rotateTo(0.1, -15), eng::rotateTo(0.1, 15),
                                  eng::rotateTo(0.1, -15), eng::rotateTo(0.1, 15), eng::hide()}));
  // Runs beside the shake: the growth ends at 0.5 s, before the cross hides at 0.6 s.
  cross->runAction(eng::ease(eng::Ease::BackOut, eng::scaleTo(0.5, sx(), sy())));
}

eng::Sprite* addPointerHand(eng::Node* layer, Vec2 from, Vec2 to, int z) {
  eng::Sprite* hand = createSprite(layer, "Indication_Hand.png", from, z);
  hand->setRotation(270);
  hand->setVisible(false);
  // Both points are absolute and used as given, so the caller scales them first and the 1.6 s loop
  // does not drift.
  hand->runAction(
      eng::repeatForever(eng::sequence({eng::moveTo(0.8, to), eng::moveTo(0.8, from)})));
  return hand;
}

}  // namespace laundry
