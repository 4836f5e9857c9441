/*
 * Shows the player what to do with a gliding or blinking hand and a pulsing ring, and can make a
 * node pulse. Both sprites are built at opacity 0 and reused: each hint first stops the sprite's
 * running actions, then starts its own, and the hide methods stop them and park the sprite again.
 * Hand and ring are independent, so each has its own hide call.
 */
#include "kit/HintAnimation.h"

#include "engine/actions/action.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "kit/SceneFrame.h"
#include "kit/helpers.h"

using namespace eng;

HintAnimation* HintAnimation::create() { return makeObject<HintAnimation>(); }

Scene* HintAnimation::scene() { return sceneWith<HintAnimation>(); }

bool HintAnimation::init() {
  if (!Layer::init()) return false;
  hand = Sprite::create("Indication_Hand.png");
  hand->setScale(s());
  hand->setPosition(kParked);
  hand->setOpacity(0);
  addChild(hand, 0);
  ring = Sprite::create("Indication.png");
  ring->setScale(0.8f * s());
  ring->setPosition(kParked);
  ring->setOpacity(0);
  addChild(ring, 0);
  return true;
}

void HintAnimation::OneWayHintAnimation(float delaySeconds, float fromX, float fromY, float toX,
                                        float toY, int repeatCount, int moveSeconds) {
  const float dx = 50 * sx();
  const Vec2 start{fromX + dx, fromY}, target{toX + dx, toY};
  hand->stopAllActions();
  hand->setRotation(0);
  hand->setPosition(start);
  // A hint stopped during its return jump leaves the hand invisible, so it has to be shown again.
  hand->runAction(sequence({delay(delaySeconds), show()}));
  // The hand is hidden for the jump back, so only the forward move is seen. With a delay of 1, a
  // move of 2 and 3 repeats, it all takes 1 + 3 × 2.2 = 7.6 seconds.
  Action* glide = sequence({moveTo(moveSeconds, target), eng::hide(), moveTo(0, start),
                            delay(0.2), show()});
  // The cast turns a repeatCount of -1 into 4294967295 rounds, which is practically endless.
  hand->runAction(sequence({delay(delaySeconds), fadeIn(0),
                            repeat(glide, static_cast<uint32_t>(repeatCount))}));
}

void HintAnimation::TwoWayHintAnimation(float delaySeconds, float fromX, float fromY, float toX,
                                        float toY, int repeatCount, int moveSeconds) {
  const Vec2 from{fromX, fromY}, target{toX, toY};
  hand->stopAllActions();
  hand->setRotation(0);
  hand->setVisible(true);
  hand->setPosition(from);
  // One repeat is there and back: moveSeconds 1, 3 repeats and a delay of 0.5 take 6.5 seconds.
  Action* there = sequence({moveTo(moveSeconds, target), moveTo(moveSeconds, from)});
  hand->runAction(sequence({delay(delaySeconds), fadeIn(0),
                            repeat(there, static_cast<uint32_t>(repeatCount))}));
}

void HintAnimation::BlinkHint(Vec2 p, float delaySeconds) {
  // Scale 0 keeps the hand unseen during the delay, because the blink loop below starts at once.
  // Its period is 1.5 seconds, so after a delay of 2 the hand appears as its second fade-in ends.
  hand->setScale(0);
  hand->stopAllActions();
  hand->runAction(sequence({delay(delaySeconds), scaleTo(0, sx(), sy())}));
  hand->setRotation(0);
  hand->setVisible(true);
  hand->setPosition(p);
  hand->runAction(repeatForever(sequence({fadeIn(0.5), delay(0.5), fadeOut(0.3), delay(0.2)})));
}

void HintAnimation::BlinkHint(Vec2 p) {
  hand->stopAllActions();
  hand->setRotation(0);
  hand->setVisible(true);
  hand->setPosition(p);
  hand->runAction(repeatForever(sequence({fadeIn(0.5), delay(0.5), fadeOut(0.3), delay(0.2)})));
}

void HintAnimation::HideHint() {
  // Stopped first, or a running move or fade would overwrite the values set below.
  hand->stopAllActions();
  hand->setPosition(kHidden);
  hand->setOpacity(0);
}

void HintAnimation::RoundHint(Vec2 p, float delaySeconds) {
  const float fit = 0.8f * s();
  ring->setScale(fit);
  ring->stopAllActions();
  ring->setLocalZOrder(100000);
  ring->runAction(sequence({delay(delaySeconds), fadeTo(0.01, 255), scaleTo(0, fit)}));
  ring->setRotation(0);
  ring->setVisible(true);
  ring->setPosition(p);
  // The pulse runs from the start, beside the delayed fade that makes the ring visible. One round
  // takes 1.02 seconds, shrinking from 0.8 to 0.3 of s() and back.
  ring->runAction(repeatForever(
      sequence({scaleTo(0.5, 0.3f * s()), delay(0.01), scaleTo(0.5, fit), delay(0.01)})));
}

void HintAnimation::HideRoundHint() {
  ring->stopAllActions();
  ring->setPosition(kHidden);
  ring->setOpacity(0);
}

void HintAnimation::setScalingEffect(Node* node) {
  if (!node) return;
  // This ends every action on the node, not just an earlier pulse, and the node's size becomes s()
  // whatever it was.
  node->stopAllActions();
  node->setScale(s());
  node->runAction(pulseForever(1.1f, s(), s(), 0.3f));
}

void HintAnimation::StopScalingEffect(Node* node) {
  if (!node) return;
  node->stopAllActions();
  // A pulse can be stopped at any size, so the scale is set back explicitly.
  node->setScale(s());
}
