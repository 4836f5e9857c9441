// The shared scene kit, driven frame by frame on a bare scene: hint hand, celebration layer,
// indicator layer, sequence actions, the bone-following sprite and the sprite helpers.
#include <gtest/gtest.h>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "kit/DragDrop.h"
#include "kit/HintAnimation.h"
#include "kit/ParticleCommon.h"
#include "kit/ParticleSetup.h"
#include "kit/SequenceActions.h"
#include "kit/SkeletonSprite.h"
#include "kit/helpers.h"
#include "kit_fixture.h"

using namespace apptest;
using namespace eng;

namespace {

// T must have a static create() whose result can be added as a child. The typed pointer comes
// back, so a test can reach fields such as hand, ring or indicator directly.
template <class T>
T* addTo(Layer* parent, int z = 0) {
  T* l = T::create();
  parent->addChild(l, z);
  return l;
}

// Looks at direct children only, in the order children() gives them. Tests check the size with
// ASSERT_EQ before indexing the result, because an index into an empty vector would be undefined
// behaviour.
std::vector<ParticleEmitter*> emitters(Node* n) {
  std::vector<ParticleEmitter*> out;
  for (Node* c : n->children())
    if (auto* e = dynamic_cast<ParticleEmitter*>(c)) out.push_back(e);
  return out;
}

}  // namespace

// --- hint hand -------------------------------------------------------------------------------------

TEST(HintHand, ParkedAfterBuild) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  // The place after building, (1000000, 1000000), differs from the (10000, 100000) where HideHint
  // puts the hand, so a test can tell a hand never used from one that was hidden.
  EXPECT_EQ(hint->hand->position(), Vec2(1000000, 1000000));
  EXPECT_EQ(hint->ring->position(), Vec2(1000000, 1000000));
  EXPECT_EQ(hint->hand->opacity(), 0);
  EXPECT_FLOAT_EQ(hint->ring->scaleX(), 0.8f);
}

TEST(HintHand, OneWayGlidesRightOfThePointsAndRepeats) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  // Delay 0.5 s, from (100, 200) to (400, 200), two glides of 1 s. The hand is shifted 50 to the
  // right at both ends, so it really travels from x 150 to x 450.
  hint->OneWayHintAnimation(0.5f, 100, 200, 400, 200, 2, 1);
  EXPECT_EQ(hint->hand->position(), Vec2(150, 200));
  k.driver.advance(0.4);
  EXPECT_EQ(hint->hand->opacity(), 0) << "waits its delay";
  k.driver.advance(0.2);
  EXPECT_EQ(hint->hand->opacity(), 255);
  EXPECT_TRUE(hint->hand->isVisible());
  // The clock is now at 1.6 s: the first glide ran from 0.5 to 1.5 s, and the 0.2 s pause before
  // the second lasts until 1.7 s.
  k.driver.advance(1.0);   // at the target, hidden, back at the start, waiting 0.2 s
  EXPECT_FALSE(hint->hand->isVisible());
  EXPECT_EQ(hint->hand->position(), Vec2(150, 200));
  k.driver.advance(0.2);
  EXPECT_TRUE(hint->hand->isVisible());
  k.driver.advance(0.6);
  // At 2.4 s the second glide, begun at 1.7 s, is 0.7 s old: 150 + 300 × 0.7 = 360. The tolerance
  // of 6 is the distance covered in 0.02 s, enough for a frame of rounding.
  EXPECT_NEAR(hint->hand->position().x, 150 + 300 * 0.7f, 6);   // 0.7 s into the second glide
  // The second glide ends at 2.7 s and the clock is now at 4.4 s, so a third glide would have been
  // seen by its running action.
  k.driver.advance(2.0);
  EXPECT_EQ(hint->hand->position(), Vec2(150, 200)) << "rests at the start after the count";
  EXPECT_EQ(hint->hand->runningActionCount(), 0);
}

TEST(HintHand, TwoWayUsesThePointsUnchanged) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  // With no delay the hand shows at once. One count is a full trip, 1 s out and 1 s back, and
  // unlike the one-way hint neither end is shifted by 50.
  hint->TwoWayHintAnimation(0, 100, 100, 300, 100, 1, 1);
  EXPECT_TRUE(hint->hand->isVisible());
  k.driver.advance(1.0);
  EXPECT_NEAR(hint->hand->position().x, 300, 1);
  k.driver.advance(1.1);
  EXPECT_EQ(hint->hand->position(), Vec2(100, 100));
  EXPECT_EQ(hint->hand->opacity(), 255);
}

TEST(HintHand, HideKeepsVisibilityAndScale) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  // Hidden while the one-way glide has just hidden the hand: it stays hidden.
  hint->OneWayHintAnimation(0, 0, 0, 100, 0, 5, 1);
  // The 1 s glide has just ended and the next waits 0.2 s, so 1.05 s falls inside the pause in
  // which the hand is invisible.
  k.driver.advance(1.05);
  ASSERT_FALSE(hint->hand->isVisible());
  hint->HideHint();
  EXPECT_FALSE(hint->hand->isVisible());
  EXPECT_EQ(hint->hand->position(), Vec2(10000, 100000));
  EXPECT_EQ(hint->hand->opacity(), 0);
  // Starting a two-way glide sets visibility and opacity itself, so it works even after a hide
  // that left the hand invisible.
  hint->TwoWayHintAnimation(0, 0, 0, 100, 0, 1, 1);
  EXPECT_TRUE(hint->hand->isVisible());

  // A blink hidden before its delay leaves scale 0, and a glide does not restore it.
  hint->BlinkHint({200, 200}, 1.0f);
  k.driver.advance(0.5);
  hint->HideHint();
  hint->OneWayHintAnimation(0, 0, 0, 100, 0, 1, 1);
  k.driver.advance(1.5);
  EXPECT_FLOAT_EQ(hint->hand->scaleX(), 0);
  // Unlike the glides, a blink that gets past its delay brings the scale back to 1. Here the delay
  // is 0.2 s and the check comes at 0.3 s.
  hint->BlinkHint({200, 200}, 0.2f);
  k.driver.advance(0.3);
  EXPECT_FLOAT_EQ(hint->hand->scaleX(), 1);
  EXPECT_EQ(hint->hand->position(), Vec2(200, 200));
}

TEST(HintHand, RoundHintPulsesTheRingAboveEverything) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  hint->RoundHint({300, 300}, 0.5f);
  EXPECT_EQ(hint->ring->localZOrder(), 100000);
  EXPECT_EQ(hint->ring->position(), Vec2(300, 300));
  // The two checks at 0.3 s and 0.6 s lie on either side of the 0.5 s delay. The ring is placed
  // straight away but stays transparent until the delay is over.
  k.driver.advance(0.3);
  EXPECT_EQ(hint->ring->opacity(), 0);
  k.driver.advance(0.3);
  EXPECT_EQ(hint->ring->opacity(), 255);
  hint->HideRoundHint();
  EXPECT_EQ(hint->ring->position(), Vec2(10000, 100000));
  EXPECT_EQ(hint->ring->runningActionCount(), 0);
}

TEST(HintHand, BreathingOnAnotherNode) {
  KitScene k;
  auto* hint = addTo<HintAnimation>(k.layer);
  Sprite* button = Sprite::create("Setting_Level.png");
  k.layer->addChild(button);
  // A long move is running beforehand so that the count of 1 below proves it was replaced: had it
  // survived, the button would have two actions.
  button->runAction(moveBy(10, {100, 0}));
  hint->setScalingEffect(button);
  EXPECT_EQ(button->runningActionCount(), 1) << "other actions stopped";
  k.driver.advance(0.3);
  EXPECT_NEAR(button->scaleX(), 1.1f, 0.01f);
  // Stopped at the peak of the pulse, where the scale is 1.1, so the return to 1 must come from
  // the stop itself and not from the pulse happening to end there.
  hint->StopScalingEffect(button);
  EXPECT_EQ(button->runningActionCount(), 0);
  EXPECT_FLOAT_EQ(button->scaleX(), 1);
}

// --- celebration layer -----------------------------------------------------------------------------

TEST(Celebration, LaterCallReplacesThePendingBurst) {
  KitScene k;
  auto* party = addTo<ParticleSetup>(k.layer);
  // This burst would be due at 1.0 s. The second call at 0.2 s moves the due time to 1.2 s, so
  // there is nothing at 1.15 s and exactly one burst at 1.25 s.
  party->ResetParticle(false, {100, 100}, 1.0f, true);
  k.driver.advance(0.2);
  party->ResetParticle(true, {100, 100}, 1.0f, false);
  k.driver.advance(0.95);
  EXPECT_TRUE(emitters(party).empty()) << "the wait restarted with the second call";
  k.driver.advance(0.1);
  auto bursts = emitters(party);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->resourceName(), "PhaseCompleteParticle.plist");
  EXPECT_EQ(bursts[0]->position(), Vec2(512, 384)) << "the level burst ignores the position";
  EXPECT_EQ(bursts[0]->localZOrder(), 9990);
  // The second call passed false for the sound, yet the level burst is heard: the flag governs the
  // step burst's sound. The silent step sound also shows that the first call was dropped whole.
  EXPECT_TRUE(k.driver.played("completion particle.mp3"));
  EXPECT_FALSE(k.driver.played("particleSound.mp3"));
}

TEST(Celebration, StepBurstSoundOnlyWhenAsked) {
  struct Case {
    bool withSound;
    bool heard;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    KitScene k;
    auto* party = addTo<ParticleSetup>(k.layer);
    party->ResetParticle(false, {200, 300}, 0, c.withSound);
    EXPECT_TRUE(emitters(party).empty()) << "a delay of 0 plays on the next frame";
    k.driver.frames(1);
    auto bursts = emitters(party);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->resourceName(), "eventPartical1.plist");
    EXPECT_EQ(bursts[0]->position(), Vec2(200, 300));
    EXPECT_EQ(bursts[0]->localZOrder(), 10000);
    EXPECT_EQ(k.driver.played("particleSound.mp3"), c.heard);
    // The first burst has already played, so nothing is pending to be replaced. A new call leaves
    // the emitters that are already on the layer alone and adds its own.
    party->ResetParticle(false, {10, 10}, 0, false);
    k.driver.frames(1);
    EXPECT_EQ(emitters(party).size(), 2u) << "finished bursts stay, each call makes a new one";
  }
}

// --- indicator layer --------------------------------------------------------------------------------

TEST(Indicators, ShowHideAndBursts) {
  KitScene k;
  auto* marks = addTo<ParticleCommon>(k.layer);
  ASSERT_EQ(marks->indicator.size(), 13u);
  EXPECT_EQ(marks->indicator[3]->position(), Vec2(50000, 1000));
  marks->Indication3({200, 200});
  EXPECT_EQ(marks->indicator[3]->opacity(), 255);
  EXPECT_EQ(marks->indicator[3]->position(), Vec2(200, 200));
  k.driver.advance(0.6);
  // Hiding makes the mark transparent and parks it but does not stop its pulse. Since showing
  // starts another pulse without clearing the old one, a show, hide and show leaves two running.
  marks->IndicationHide3();
  EXPECT_EQ(marks->indicator[3]->opacity(), 0);
  EXPECT_EQ(marks->indicator[3]->position(), Vec2(50000, 1000));
  EXPECT_EQ(marks->indicator[3]->runningActionCount(), 1) << "the pulse goes on off screen";
  marks->Indication3({300, 300});
  EXPECT_EQ(marks->indicator[3]->runningActionCount(), 2) << "a second pulse on top";

  // Any playing effect would serve here. Its id is kept to tell whether a burst stopped it: the
  // tool burst must leave it running and the completion burst must end it.
  uint32_t voice = Audio::get().play("WELL DONE .mp3");
  marks->particleShow(false, {100, 100});
  EXPECT_TRUE(Audio::get().isPlaying(voice)) << "a tool burst cuts nothing";
  marks->particleShow(true, {100, 100});
  EXPECT_FALSE(Audio::get().isPlaying(voice)) << "the completion burst cuts every effect";
  auto bursts = emitters(marks);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0]->resourceName(), "ToolCompleteParticle.plist");
  EXPECT_EQ(bursts[1]->resourceName(), "MainPhaseCompleteParticle.plist");
  // The completion burst ignores the (100, 100) it was given and appears at the middle of the
  // window.
  EXPECT_EQ(bursts[1]->position(), Vec2(512, 384));
}

// --- sequence actions ---------------------------------------------------------------------------

TEST(SequenceActions, SoundLastsTheActionAndTheSequenceGoesOn) {
  KitScene k;
  Sprite* node = Sprite::create("Setting_Level.png");
  k.layer->addChild(node);
  bool after = false;
  // The sound action starts after the 0.5 s delay and holds the sequence for 2 s, so the call
  // after it is due at 2.5 s. The checks at 2.45 s and 2.55 s lie on either side of that.
  auto* voice = SoundAction::create("main screen.mp3", 2.0f, 1);
  node->runAction(sequence({delay(0.5), voice, call([&] { after = true; })}));
  k.driver.advance(0.45);
  // An id of 0 means the sound has not started yet, so the id must be read again after the delay.
  EXPECT_EQ(voice->getID(), 0u);
  k.driver.advance(0.1);
  uint32_t id = voice->getID();
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(Audio::get().isPlaying(id));
  k.driver.advance(1.9);
  EXPECT_TRUE(Audio::get().isPlaying(id));
  EXPECT_FALSE(after);
  k.driver.advance(0.1);
  EXPECT_FALSE(Audio::get().isPlaying(id)) << "stopped at its 2 s";
  EXPECT_TRUE(after);
}

TEST(SequenceActions, StopAllActionsKeepsTheSoundPlaying) {
  KitScene k;
  Sprite* node = Sprite::create("Setting_Level.png");
  k.layer->addChild(node);
  auto* voice = SoundAction::create("main screen.mp3", 5.0f, 1);
  node->runAction(sequence({voice, delay(1)}));
  k.driver.frames(2);
  // The id is read while the sequence still holds the action. After stopAllActions the test goes
  // by the id alone and does not touch the voice pointer.
  uint32_t id = voice->getID();
  node->stopAllActions();
  // The sound was to end at 5 s, but it is the running action that ends it. With the action gone
  // nobody does, so it still plays after 6 s; code that stops a node must stop such a sound
  // separately.
  k.driver.advance(6);
  EXPECT_TRUE(Audio::get().isPlaying(id));
}

TEST(SequenceActions, ImageChangeSwapsAfterItsDelayUnlessTheTargetIsStopped) {
  struct Case {
    const char* what;
    bool stopAllOnTarget;
    bool stopSequence;
    const char* picture;
  };
  // The wait for the swap runs on the target apart from the sequence that began it. Stopping the
  // sequence by its tag therefore leaves the swap pending, while stopping everything on the target
  // cancels it.
  const Case cases[] = {
      {"runs through", false, false, "Setting_Next.png"},
      {"sequence stopped", false, true, "Setting_Next.png"},
      {"target stopped", true, false, "Setting_Level.png"},
  };
  for (const Case& c : cases) {
    KitScene k;
    Sprite* node = Sprite::create("Setting_Level.png");
    k.layer->addChild(node);
    Action* seq = node->runAction(sequence({ImageChangeAction::create("Setting_Next.png", 1.0f)}));
    seq->setTag(7);
    // The stop comes at 0.5 s, halfway through the 1 s wait, and the picture is read at 1.3 s,
    // when a swap that was not cancelled has happened.
    k.driver.advance(0.5);
    if (c.stopSequence) node->stopActionByTag(7);
    if (c.stopAllOnTarget) node->stopAllActions();
    k.driver.advance(0.8);
    EXPECT_EQ(node->pictureName(), c.picture) << c.what;
  }
}

TEST(SequenceActions, LaterZorderWins) {
  KitScene k;
  Sprite* node = Sprite::create("Setting_Level.png");
  k.layer->addChild(node, 3);
  // The second value is smaller than the first, so ending at 7 shows that the last change counts
  // and not the highest order.
  uint32_t a = 40, b = 7;
  node->runAction(sequence({ZorderChangeAction::create(a), delay(0.1), ZorderChangeAction::create(b)}));
  k.driver.advance(0.05);
  EXPECT_EQ(node->localZOrder(), 40);
  k.driver.advance(0.2);
  EXPECT_EQ(node->localZOrder(), 7);
}

// --- bone-following sprite -------------------------------------------------------------------------

TEST(BoneSprite, FollowsTheBoneOnlyOnceAttached) {
  KitScene k;
  SkeletonNode* girl = SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  k.layer->addChild(girl);
  girl->setAnimation(0, "Idle", true);
  SkeletonSprite* towel = SkeletonSprite::create("Setting_Level.png", girl);
  ASSERT_NE(towel, nullptr);
  EXPECT_EQ(towel->parent(), girl);
  // The sprite is already a child of the skeleton here, but without AttachBone its position is its
  // own: three frames leave (5, 6) untouched.
  towel->setPosition(5, 6);
  k.driver.frames(3);
  EXPECT_EQ(towel->position(), Vec2(5, 6)) << "no bone yet";

  towel->AttachBone("bone11", 10, -4);
  k.driver.frames(2);
  SkeletonBone* bone = girl->findBone("bone11");
  ASSERT_NE(bone, nullptr);
  // The offset is added to the bone's place unrotated, and the angle is taken with its sign
  // reversed. The sprite is the skeleton's child, so both positions are measured in the skeleton's
  // space.
  EXPECT_NEAR(towel->position().x, bone->worldX() + 10, 1e-3);
  EXPECT_NEAR(towel->position().y, bone->worldY() - 4, 1e-3);
  EXPECT_NEAR(towel->rotation(), -bone->rotation(), 1e-3);
  EXPECT_NEAR(towel->scaleX(), bone->scaleY(), 1e-4) << "scales are crossed";
  EXPECT_NEAR(towel->scaleY(), bone->scaleX(), 1e-4);

  // After this the frames no longer write the position, so the scene can move the sprite itself.
  // Without the switch the next frame would put it back on the bone.
  towel->CanUpdatePosition(false);
  towel->setPosition(-50, -50);
  k.driver.frames(2);
  EXPECT_EQ(towel->position(), Vec2(-50, -50));
}

TEST(BoneSprite, MissingBoneOrPicture) {
  KitScene k;
  SkeletonNode* girl = SkeletonNode::create("Girl.json", "Girl.atlas", 1);
  k.layer->addChild(girl);
  // A missing picture gives a null result, which callers must check before using the sprite. A
  // missing bone is milder: the sprite exists and simply never follows.
  EXPECT_EQ(SkeletonSprite::create("no such picture.png", girl), nullptr);
  SkeletonSprite* towel = SkeletonSprite::create("Setting_Level.png", girl);
  towel->setPosition(7, 8);
  towel->AttachBone("no such bone", 1, 1);
  k.driver.frames(3);
  EXPECT_EQ(towel->position(), Vec2(7, 8)) << "stays where it was put";
}

// --- sprite and effect helpers ---------------------------------------------------------------------

TEST(Helpers, CreateSpriteScalesOnlyOnALayer) {
  KitScene k;
  Sprite* onLayer = createSprite(k.layer, "Setting_Level.png", Vec2(10, 20), 4);
  Node* plain = Node::create();
  k.layer->addChild(plain);
  Sprite* onNode = createSprite(plain, "Setting_Level.png", 30, 40, 2);
  Sprite* byDefault = createSprite(k.layer, "Setting_Level.png", Vec2(1, 2));
  EXPECT_EQ(onLayer->position(), Vec2(10, 20));
  EXPECT_EQ(onLayer->localZOrder(), 4);
  EXPECT_EQ(onNode->parent(), plain);
  EXPECT_EQ(onNode->localZOrder(), 2);
  EXPECT_EQ(byDefault->localZOrder(), 0);
  // The scale by sx() depends on the parent being a layer. The same picture added to a plain node
  // keeps scale 1, and callers with such a parent must scale it themselves if they need to.
  EXPECT_FLOAT_EQ(onNode->scaleX(), 1);
  EXPECT_FLOAT_EQ(onLayer->scaleX(), sx());
}

TEST(Helpers, SquashReturnsToTheScaleOfTheCall) {
  KitScene k;
  Sprite* b = createSprite(k.layer, "Setting_Level.png", Vec2(100, 100));
  b->setScale(0.7f, 0.5f);
  ScaleInOutEffectOnce(b);
  k.driver.advance(0.2);
  // The squash takes 0.1 off each axis instead of a share of it: 0.7 becomes 0.6 and 0.5 becomes
  // 0.4. By 0.45 s the starting scale is back.
  EXPECT_NEAR(b->scaleX(), 0.6f, 0.01f);
  EXPECT_NEAR(b->scaleY(), 0.4f, 0.01f);
  k.driver.advance(0.25);
  EXPECT_NEAR(b->scaleX(), 0.7f, 1e-4);

  // A second squash in the middle of the first reads the partly squashed scale and ends there.
  b->setScale(1);
  ScaleInOutEffectOnce(b);
  k.driver.advance(0.1);
  const float mid = b->scaleX();
  ScaleInOutEffectOnce(b);
  k.driver.advance(1.0);
  EXPECT_NEAR(b->scaleX(), mid, 1e-4);

  b->setScale(0.3f);
  // This variant ends at sx() whatever the scale was at the call, so the start at 0.3 is not
  // restored. That makes it immune to the drift of repeated squashes.
  ScaleInOutEffectOnce1(b);
  k.driver.advance(0.5);
  EXPECT_NEAR(b->scaleX(), sx(), 1e-4);
}

TEST(Helpers, SkeletonQueries) {
  KitScene k;
  SkeletonNode* girl = SkeletonNode::create("UI_Girl.json", "UI_Girl.atlas", 1);
  k.layer->addChild(girl);
  EXPECT_GT(GetAnimationDuration(girl, "Laugh"), 0);
  // A name that is not found gives a duration of 0, so a wait built on a misspelt name would pass
  // at once instead of failing.
  EXPECT_EQ(GetAnimationDuration(girl, "laugh"), 0) << "names are case-sensitive";
  EXPECT_EQ(GetAnimationDuration(girl, "Dance"), 0);
  HideSlot(girl, "R_Hand");
  EXPECT_EQ(girl->findSlot("R_Hand")->colour().a, 0);
  // An unknown slot is tolerated and noted in the log. The second call with the same name checks
  // that the note is not repeated, as a call made every frame would otherwise flood the log.
  HideSlot(girl, "no such slot");   // harmless
  HideSlot(girl, "no such slot");
  int notes = 0;
  for (const auto& e : k.driver.events("log"))
    if (e.details.find("no such slot") != std::string::npos) ++notes;
  EXPECT_EQ(notes, 1) << "logged once";
}

TEST(Helpers, StoredCountersAndFormats) {
  KitScene k;
  IncrementItem("Stars");
  IncrementItem("Stars");
  DecrementItem("Stars");
  // Two up and one down gives 1, counting from 0. A key that was never stored also reads as 0, so
  // a missing counter cannot be told from one at zero.
  EXPECT_EQ(GetValueForKey("Stars"), 1);
  EXPECT_EQ(GetValueForKey("Absent"), 0);
  EXPECT_EQ(getFormatedString("LS_Level%d.png", 7), "LS_Level7.png");
  // The first %d becomes 5 and the doubled percent sign becomes a single one, while %s and the
  // second %d stay as text. It takes one number only, so it cannot stand in for printf.
  EXPECT_EQ(getFormatedString("%s %d%% %d", 5), "%s 5% %d") << "only the first number is filled";
}

// --- drag and drop ----------------------------------------------------------------------------

TEST(DragDrop, PickFollowDropAndReturnHome) {
  KitScene k;
  Sprite* red = createSprite(k.layer, "Setting_Level.png", Vec2(100, 100), 1);
  Sprite* blue = createSprite(k.layer, "Setting_Level.png", Vec2(140, 100), 2);   // overlaps red
  DragDrop drag(k.layer);
  drag.add(red, 1);
  drag.add(blue, 2);

  struct Case {
    const char* what;
    PickOrder order;
    // Asked with the id given to add(). A refusal passes the search on to the next piece under the
    // finger, and an empty function allows every piece.
    std::function<bool(int)> canPick;
    int picked;
  };
  const Case cases[] = {
      {"first added wins", PickOrder::AsAdded, {}, 1},
      {"topmost wins", PickOrder::Topmost, {}, 2},
      {"last added wins", PickOrder::LastAdded, {}, 2},
      {"last added the scene allows", PickOrder::LastAdded, [](int id) { return id != 2; }, 1},
      {"the scene's rule refuses red", PickOrder::AsAdded, [](int id) { return id != 1; }, 2},
      {"nothing pickable", PickOrder::AsAdded, [](int) { return false; }, -1},
  };
  // The point (120, 100) lies midway between the two centres and inside both boxes, so the order
  // and the rule alone decide. The picks follow one another with no drop between, so a held piece
  // does not block a new pick.
  for (const Case& c : cases) EXPECT_EQ(drag.pick({120, 100}, c.canPick, c.order), c.picked) << c.what;

  // The finger takes the piece 10 left of and 10 below its centre. The default grip keeps that
  // offset, so a finger at (300, 290) puts the centre at (310, 300).
  ASSERT_EQ(drag.pick({90, 90}), 1);
  drag.follow({300, 290});
  EXPECT_EQ(red->position(), Vec2(310, 300)) << "keeps the grab offset";
  // The target spans x 350 to 450. The piece's centre at 310 is outside it while its right edge
  // reaches in, which is why the two tests disagree.
  EXPECT_TRUE(drag.dropsOn(Rect(350, 250, 100, 100), DropTest::BoxMeetsBox));
  EXPECT_FALSE(drag.dropsOn(Rect(350, 250, 100, 100), DropTest::CentreInside));
  drag.returnHome(0.5);
  // The piece is let go as soon as the return starts, not when the 0.5 s glide ends, so held()
  // cannot be used to tell whether it has arrived.
  EXPECT_EQ(drag.held(), -1);
  k.driver.advance(0.55);
  EXPECT_EQ(red->position(), Vec2(100, 100));

  red->setVisible(false);
  EXPECT_EQ(drag.pick({100, 100}, {}, PickOrder::AsAdded, Grip::Centre), 2) << "hidden pieces stay";
  drag.follow({500, 500});
  EXPECT_EQ(blue->position(), Vec2(500, 500)) << "centred on the finger";
}

// A piece caught while it drops in: the pick stops the drop (its own tag) and nothing else, so
// the squash the scene starts at the pick runs on; by default a pick stops everything.
TEST(DragDrop, PickCanStopOnlyTheActionsOfOneTag) {
  constexpr int kDropIn = 77;
  for (bool onlyTagged : {true, false}) {
    KitScene k;
    Sprite* piece = createSprite(k.layer, "Setting_Level.png", Vec2(100, 400), 1);
    Action* dropIn = moveTo(1.0, {100, 100});
    dropIn->setTag(kDropIn);
    piece->runAction(dropIn);
    DragDrop drag(k.layer);
    drag.add(piece, 1);
    if (onlyTagged) drag.stopOnPickOnly(kDropIn);
    k.driver.advance(0.5);
    // The squash does not carry the drop's tag, so it stands for whatever else the scene may be
    // running on the piece when it is caught.
    ScaleInOutEffectOnce(piece);
    k.driver.frames(1);
    ASSERT_EQ(drag.pick(piece->position()), 1);
    EXPECT_EQ(piece->actionByTag(kDropIn), nullptr);
    EXPECT_EQ(piece->runningActionCount(), onlyTagged ? 1 : 0) << "the squash";
    const Vec2 caught = piece->position();
    // Only about 0.5 s of the drop was left, so 0.6 s would have brought the piece to (100, 100)
    // had the pick not stopped it.
    k.driver.advance(0.6);
    EXPECT_EQ(piece->position(), caught) << "no longer drops";
    if (onlyTagged) {
      EXPECT_FLOAT_EQ(piece->scaleX(), 1.0f) << "the squash ended";
    } else {
      // The pick stops actions without undoing them, so a squash cut off partway leaves the piece
      // at its reduced scale. A scene that relies on the default must restore the scale itself.
      EXPECT_LT(piece->scaleX(), 1.0f) << "the squash was cut short";
    }
  }
}
