// The sponge and shower piece the bath tub and the wash basin share, through the two scenes:
// one table of what differs between them (the sounds, where the tools go, the offsets of the
// held shower, its jet and its water, the rub sound a release leaves, the end of the rinse).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "levels/bathroom/BathRoom_Object1.h"
#include "levels/bathroom/BathRoom_Object2.h"
#include "levels/bathroom/ScrubAndRinse.h"
#include "tests/bathroom/scene_fixture.h"

namespace bathroom_test {
namespace {

// Either scene, built and brought to its sponge step.
struct WashScene {
  eng::testing::Driver* d = nullptr;
  const ScrubAndRinse* wash = nullptr;
  std::function<void()> playSponge;   // the whole scrub
};

struct Differs {
  const char* scene;
  std::function<void(std::function<void(WashScene&)>)> run;   // builds the scene, hands it over
  Vec2 spongeGrip;
  const Vec2* points;
  size_t pointCount;
  const char* pickSound;
  bool releasedSpongeVanishes;   // the tub's goes back to the girl; the basin's onto the stand
  Vec2 releasedSpongeAt;
  bool releaseStopsTheRub;
  Vec2 headFromFinger;
  Vec2 jetAtPick;
  Vec2 jetFromFinger;
  Vec2 waterOffset;
  bool rinseStopsEverySound;
};

template <class Scene>
void withScene(void (*toSponge)(eng::testing::Driver&), void (*playSponge)(eng::testing::Driver&),
               const std::function<void(WashScene&)>& body) {
  Built<Scene> built;
  if (toSponge) toSponge(built.d);
  WashScene w{&built.d, &built.view->washSteps(), [&built, playSponge] { playSponge(built.d); }};
  body(w);
}

const Differs kScenes[] = {
    {"bath tub",
     [](std::function<void(WashScene&)> body) {
       withScene<BathRoom_Object1>(&playTubGel, &playTubSponge, body);
     },
     kTubSpongePick, kTubPoints, 88, "Tap Button.mp3", true, {749, 185}, true, {-70, -50},
     {50, 130}, {50, 130}, kTubWaterOffset, false},
    {"wash basin",
     [](std::function<void(WashScene&)> body) {
       withScene<BathRoom_Object2>(nullptr, &playBasinSponge, body);
     },
     kBasinSponge, kBasinPoints, 76, "Other button.mp3", false, {130, 182}, false, {0, 0},
     {120, 180}, {130, 230}, kBasinWaterOffset, true},
};

bool stoppedSince(const eng::testing::Driver& d, uint32_t id, double since) {
  for (const auto& e : d.events("sound"))
    if (e.time >= since - 1e-9 && e.fields.size() == 2 && e.fields[0] == "stop" &&
        e.fields[1] == std::to_string(id))
      return true;
  return false;
}

TEST(ScrubAndRinse, WhatTheTubAndTheBasinDoEachTheirOwnWay) {
  for (const Differs& c : kScenes) {
    SCOPED_TRACE(c.scene);
    c.run([&c](WashScene& w) {
      eng::testing::Driver& d = *w.d;
      const ScrubAndRinse::Nodes& n = w.wash->nodes();
      Finger f(d, true);

      // The sponge: taken with its sound, one rub, then let go.
      d.advance(2.3);
      d.clearEvents();
      f.down(c.spongeGrip);
      ASSERT_TRUE(w.wash->spongeHeld());
      EXPECT_EQ(d.soundsPlayed().front(), c.pickSound);
      f.move(c.points[12]);
      f.move(c.points[12] + Vec2(3, 0));
      ASSERT_TRUE(d.played("sponge rub.mp3"));
      uint32_t rub = 0;
      for (uint32_t id : eng::Audio::get().playing())
        if (eng::Audio::get().fileOf(id) == "sponge rub.mp3") rub = id;
      const double released = d.time();
      f.up(c.points[12] + Vec2(3, 0));
      EXPECT_EQ(stoppedSince(d, rub, released), c.releaseStopsTheRub);
      d.advance(0.75);
      EXPECT_EQ(n.sponge->position(), c.releasedSpongeVanishes ? Vec2(100000, 100000)
                                                              : c.releasedSpongeAt);
      EXPECT_EQ(n.sponge->opacity(), c.releasedSpongeVanishes ? 0 : 255);

      // The scrub, then the shower: its head, its jet and its water from the finger.
      d.advance(1.0);
      w.playSponge();
      d.advance(1.0);
      f.down(kShowerGrip);
      ASSERT_TRUE(w.wash->showerHeld());
      const Vec2 pick = kShowerGrip;
      EXPECT_NEAR(n.jet->position().x, pick.x + c.jetAtPick.x, 1e-3);
      EXPECT_NEAR(n.jet->position().y, pick.y + c.jetAtPick.y, 1e-3);
      const Vec2 finger{300, 400};
      f.move(finger);
      EXPECT_NEAR(n.shower->position().x, finger.x + c.headFromFinger.x, 1e-3);
      EXPECT_NEAR(n.shower->position().y, finger.y + c.headFromFinger.y, 1e-3);
      EXPECT_NEAR(n.jet->position().x, finger.x + c.jetFromFinger.x, 1e-3);
      EXPECT_NEAR(n.jet->position().y, finger.y + c.jetFromFinger.y, 1e-3);
      f.move(finger + Vec2(2, 0));   // the walk's last stamp: one unit back from the finger
      EXPECT_NEAR(n.waterStamp->position().x, finger.x + 1 + c.waterOffset.x, 1e-3);
      EXPECT_NEAR(n.waterStamp->position().y, finger.y + c.waterOffset.y, 1e-3);
      // Past x 434 the head waits there while the jet hangs at 534.
      f.move({520, 300});
      EXPECT_NEAR(n.shower->position().x, 434, 1e-3);
      EXPECT_NEAR(n.jet->position().x, 534, 1e-3);
      EXPECT_NEAR(n.jet->position().y, 300 + c.jetFromFinger.y, 1e-3);

      // The rinse's end: the loop stops, and in the basin every other sound with it.
      d.clearEvents();
      auto fingers = fingersFor(c.points, c.pointCount, c.waterOffset, -120);
      fingers.push_back(fingers.front());
      f.moveThrough(fingers);
      ASSERT_FALSE(w.wash->showerHeld());
      bool stopAll = false;
      for (const auto& e : d.events("sound")) stopAll = stopAll || e.fields.at(0) == "stopall";
      EXPECT_EQ(stopAll, c.rinseStopsEverySound);
      EXPECT_FALSE(eng::Audio::get().isPlaying(w.wash->showerSound()));
    });
  }
}

}  // namespace
}  // namespace bathroom_test
