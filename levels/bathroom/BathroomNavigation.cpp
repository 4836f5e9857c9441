/*
 * Gives the bathroom scenes their Level, Next and Previous buttons and turns a touch on one into a
 * press followed by a change of scene. pressParkedButton finds the button, and leaveBy stops the
 * scene's input, plays the press and runs the matching move. A scene should pass the same
 * ButtonLayout to both adding and pressing, since it decides the starting scale as well as the
 * press.
 */
#include "levels/bathroom/BathroomNavigation.h"

#include "engine/actions/action.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "levels/aquarium/AquariumCleanView.h"
#include "levels/repair/Phase3.h"

void bathroomLevelMove() { goToLevelScreen(); }
void bathroomNextMove() { goWithIris(Phase3::scene(), 1.0); }
void bathroomPreviousMove() { goWithIris(AquariumCleanView::scene(), 1.0); }

namespace {

// The narrowed layouts' presses.
struct NarrowedPress {
  // Phones get separate x and y values, other devices a single one.
  eng::Vec2 phone;
  float other;
  float seconds;
};
constexpr NarrowedPress kLevelPress{{0.75f, 0.9f}, 0.8f, 0.2f};
constexpr NarrowedPress kNextPress{{0.75f, 0.9f}, 0.9f, 0.2f};
constexpr NarrowedPress kPreviousPress{{0.9f, 1.1f}, 1.1f, 0.5f};   // it swells

void leaveBy(eng::Node* scene, SceneInput& input, eng::Sprite* button, ButtonLayout layout,
             const NarrowedPress& narrowed, void (*move)()) {
  stopForPress(scene, input);
  if (layout == ButtonLayout::Squeezed) {
    pressThen(button, 0.9f, 0.9f, 0.2f, move);
    return;
  }
  // The move is the last part of the sequence, so the scene changes only after the press has
  // played.
  button->runAction(eng::sequence({narrowedPress(narrowed.phone, narrowed.other, narrowed.seconds),
                                   eng::call([move] { move(); })}));
}

}  // namespace

ParkedButtons addParkedButtons(eng::Node* scene, eng::Vec2 levelAt, ButtonLayout layout) {
  auto button = [scene, layout](const char* picture, eng::Vec2 at) {
    auto* b = eng::Sprite::create(picture);
    b->setPosition(at);
    scene->addChild(b, 50);
    // Squeezed scenes scale their whole layer, so only the narrowed layout corrects the button
    // itself.
    if (layout == ButtonLayout::Narrowed) b->setScaleX(narrowedScaleX());
    return b;
  };
  return {button(kLevelButtonPicture, levelAt), button(kNextButtonPicture, kParkedPlace),
          button(kPreviousButtonPicture, kParkedPlace)};
}

void showParkedButtons(const ParkedButtons& buttons, bool on) {
  for (eng::Sprite* b : {buttons.level, buttons.next, buttons.previous}) b->setVisible(on);
}

// touchPoint must be in the scene's own space, like the boxes. True means that leaving has begun
// and the caller should drop the touch.
bool pressParkedButton(eng::Node* scene, SceneInput& input, eng::Vec2 touchPoint,
                       const ParkedButtons& buttons, ButtonLayout layout) {
  if (buttons.level->boundingBox().contains(touchPoint)) {
    leaveBy(scene, input, buttons.level, layout, kLevelPress, &bathroomLevelMove);
    return true;
  }
  if (buttons.next->boundingBox().contains(touchPoint)) {
    leaveBy(scene, input, buttons.next, layout, kNextPress, &bathroomNextMove);
    return true;
  }
  // A Previous button still playing its press is not started again.
  if (buttons.previous->boundingBox().contains(touchPoint) &&
      buttons.previous->runningActionCount() == 0) {
    leaveBy(scene, input, buttons.previous, layout, kPreviousPress, &bathroomPreviousMove);
    return true;
  }
  return false;
}
