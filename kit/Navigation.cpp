/*
 * Carries out the moves behind the navigation buttons: a fade to the level screen, an iris to a
 * given scene, and a press animation.
 */
#include "kit/Navigation.h"

#include "app/LevelScreen.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/scene/transition.h"
#include "kit/RoundFadeTransition.h"

using namespace eng;

void goToLevelScreen() {
  demoClass::ShowFullScreenAd();
  Director::get().replaceScene(FadeTransition::create(0.1, LevelScreen::scene()));
}

void goWithIris(Scene* next, double seconds) { replaceWithIris(next, seconds); }

void pressThen(Node* button, float factorX, float factorY, float seconds,
               std::function<void()> move) {
  if (!button) return;
  const float x0 = button->scaleX(), y0 = button->scaleY();
  // The move is the last step of the sequence, so stopping the button's actions earlier cancels
  // it.
  button->runAction(sequence({scaleTo(seconds, x0 * factorX, y0 * factorY),
                              scaleTo(seconds, x0, y0), call(std::move(move))}));
}
