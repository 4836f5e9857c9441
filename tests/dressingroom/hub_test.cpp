// The dressing room as the child finds it after each visit: what the task flags make it show,
// celebrate and say, when it listens, which place opens what (one task a hub, the last one under
// the finger), how its pictures pulse, and where its buttons lead (each press forgets the room).
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/object.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/storage/store.h"
#include "levels/dressingroom/cloth_backview.h"
#include "tests/dressingroom/dressing_room_play.h"

namespace dressing_room_test {
namespace {

using Hub = Built<cloth_backview>;

// --- what a build shows, from the flags ----------------------------------------------------------

struct RoomCase {
  // One row of the table: the state left by earlier visits and what the next build must make of
  // it. The name also becomes the test's name, so it has to be letters and digits only.
  const char* what;
  std::function<void()> flags;   // as earlier visits left them
  // The percentages the bar is sent to, one step of 25 for each finished task, so its length is
  // also the number of finished tasks.
  std::vector<float> bars;
  // Counts only tasks finished since their last celebration, so it can be smaller than the number
  // of bars.
  int sparkles;                  // "sub screen particle.mp3" at the build
  bool finished;
};

// Needs no set-up of its own: each test builds its Hub from the row's flags.
class DressingRoomStates : public testing::TestWithParam<RoomCase> {};

// Follows one build in time: the pictures and bars at once, the pulse from 0.5 s, silence up to
// 1.0 s, then the voice and, in a finished room, the celebration and the stored key.
TEST_P(DressingRoomStates, TheBuildReadsTheFlags) {
  const RoomCase& c = GetParam();
  Hub hub(c.flags);
  cloth_backview* room = hub.view;
  EXPECT_EQ(bars(hub.d), c.bars);
  EXPECT_EQ(timesPlayed(hub.d, "sub screen particle.mp3"), c.sparkles);
  EXPECT_EQ(room->hub().doneCount(), int(c.bars.size()));

  // Each finished task's picture out of sight, its tidy pictures in.
  for (eng::Sprite* spot : {room->cupboard_spot, room->bed_spot, room->mirror_spot})
    EXPECT_EQ(spot->isVisible(), spot->scale() != 0) << "shrunk and hidden together";
  // cup_sound and its three fellows stand for "this task is finished" here. The rows set only the
  // task flags, so it is the build that works these out.
  EXPECT_EQ(room->cupboard_spot->isVisible(), !cup_sound);
  EXPECT_EQ(room->closed_cupboard->isVisible(), cup_sound);
  EXPECT_EQ(room->bed_spot->isVisible(), !bed_sound);
  // The bed is the task with several tidy pictures, and all four must come and go together.
  for (eng::Sprite* tidy : {room->pink_cloth, room->made_bed, room->cady_picture, room->cady_box})
    EXPECT_EQ(tidy->isVisible(), bed_sound);
  EXPECT_EQ(room->mirror_spot->isVisible(), !mirror_sound);
  EXPECT_EQ(room->clean_mirror->isVisible(), mirror_sound);
  EXPECT_EQ(room->frame_spot->isVisible(), !frame_sound);
  EXPECT_FLOAT_EQ(room->frame_spot->scale(), 1) << "the frame place only hides";
  EXPECT_EQ(room->hung_frames->isVisible(), frame_sound);

  hub.until(0.5 + 0.1);
  EXPECT_EQ(room->cupboard_spot->runningActionCount(), 1) << "the ring from 0.5 s, finished or not";
  hub.until(0.98);
  // The sparkles are the only sounds allowed so far. Comparing the total catches a voice that
  // starts early, whichever one it is.
  EXPECT_EQ(hub.d.soundsPlayed().size(), size_t(c.sparkles)) << "nothing more before 1.0 s";
  hub.until(1.0);
  // Exactly one of the two voices is heard, chosen by whether all four tasks are finished.
  EXPECT_EQ(hub.d.played(kRoomVoice), !c.finished);
  EXPECT_EQ(hub.d.played(kFinishVoice), c.finished);
  EXPECT_EQ(hub.d.played("PARTICLE.mp3"), c.finished);
  EXPECT_EQ(hub.d.findPicture("MainPhaseCompleteParticle.plist") != nullptr, c.finished);
  // The key is written at 1.0 s along with the finish voice. A room with even one open task leaves
  // it at the default 0.
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_3"), c.finished ? 7 : 0);
  EXPECT_EQ(level3_complete, c.finished);
  EXPECT_EQ(room->level_button->runningActionCount(), c.finished ? 1 : 0);
  if (c.finished) {
    EXPECT_EQ(hub.d.findPicture("MainPhaseCompleteParticle.plist")->position(), Vec2(512, 384));
    hub.until(1.25);
    EXPECT_NEAR(room->level_button->scale(), 1.1f, 0.01f) << "the Level button swells";
  }
}

// The rows that are one flag short show that a task counts only when its whole set is done: no
// bar, no sparkle. In ThreeDoneTheCupboardCelebratedBefore three tasks give bars 25, 50 and 75,
// but the cupboard has had its sparkle, so only two are heard.
INSTANTIATE_TEST_SUITE_P(
    Hub, DressingRoomStates,
    testing::Values(
        RoomCase{"Dirty", {}, {}, 0, false},
        RoomCase{"CupboardJustDone", cupboardDone, {25}, 1, false},
        RoomCase{"ThreeDoneTheCupboardCelebratedBefore",
                 [] { cupboardDone(); cup_partical = true; bedDone(); mirrorDone(); },
                 {25, 50, 75}, 2, false},
        RoomCase{"CupboardFiveOfSix", [] { setAll(kCupboardFlags, false); touch_pink_diper = true; },
                 {}, 0, false},
        RoomCase{"BedTenAwayThingFourStillSet", [] { bedDone(); cloth4_touch_end = true; }, {}, 0, false},
        RoomCase{"MirrorNineTheOthersNever", mirrorDone, {25}, 1, false},
        RoomCase{"MirrorEightOfNine", [] { mirrorDone(); touch_dumy_mirror9 = false; }, {}, 0, false},
        RoomCase{"MirrorTenToFourteenAloneCountForNothing", [] { setAll(kMirrorSpareFlags, true); },
                 {}, 0, false},
        RoomCase{"FramesFourOfFive", [] { framesDone(); circle_touch = true; }, {}, 0, false},
        RoomCase{"AllFourJustDone", everyTaskDone, {25, 50, 75, 100}, 4, true},
        RoomCase{"AllFourCelebratedBefore", [] { everyTaskDone(); everyTaskCelebrated(); },
                 {25, 50, 75, 100}, 0, true}),
    [](const testing::TestParamInfo<RoomCase>& i) { return std::string(i.param.what); });

// Two rules that differ: a task's sparkle is remembered by its mark and not repeated, while the
// finished room's key is written on every build.
TEST(DressingRoomHub, ACelebrationShowsItsTasksSparkleOnceAndTheFinishedRoomWritesItsKeyEveryBuild) {
  Hub hub(framesDone);
  EXPECT_TRUE(hub.view->done_sparkles[cloth_backview::kFrames]->isVisible());
  for (int t : {cloth_backview::kCupboard, cloth_backview::kBed, cloth_backview::kMirror})
    EXPECT_FALSE(hub.view->done_sparkles[t]->isVisible()) << t;
  // The build itself sets the mark, and that is what silences the next one.
  EXPECT_TRUE(frame_sound && frame_partical);

  // Running the scene again keeps the flags and marks, unlike leaving by a button, which resets
  // them.
  hub.d.runScene(cloth_backview::scene());   // the next visit, nothing new
  auto* again = dynamic_cast<cloth_backview*>(hub.d.layer());
  EXPECT_FALSE(again->done_sparkles[cloth_backview::kFrames]->isVisible());

  Hub finished([] { everyTaskDone(); everyTaskCelebrated(); });
  finished.until(1.0);
  ASSERT_EQ(eng::KeyValueStore::get().getInt("Completlevel_3"), 7);
  // Overwritten so that a 7 found later can only come from the second build.
  eng::KeyValueStore::get().setInt("Completlevel_3", 0);
  finished.d.runScene(cloth_backview::scene());
  // The key is written a second into the scene, so reading it straight after the build would find
  // the 0.
  finished.d.advance(1.0);
  EXPECT_EQ(eng::KeyValueStore::get().getInt("Completlevel_3"), 7) << "written again";
}

// --- the pulse ring ------------------------------------------------------------------------------

TEST(DressingRoomHub, ThePicturesPulseCupboardMirrorFramesBedAndRoundAgainEvery4_8Seconds) {
  Hub hub(cupboardDone);   // a finished picture is pulsed too, unseen
  cloth_backview* room = hub.view;
  // `at` is written as the start of a picture's turn plus 0.2 s, the bottom of its first dip.
  struct Moment {
    double at;
    eng::Sprite* pulsing;
    Vec2 scale;   // 0.2 s into its first dip
  };
  // The turns start 1.2 s apart (0.5, 1.7, 2.9, 4.1), so the cupboard is due again at 0.5 + 4 ×
  // 1.2 = 5.3. The cupboard and the mirror dip in width, the frames and the bed in height.
  const Moment moments[] = {{0.5 + 0.2, room->cupboard_spot, {0.9f, 1}},
                            {1.7 + 0.2, room->mirror_spot, {0.95f, 1}},
                            {2.9 + 0.2, room->frame_spot, {1, 0.95f}},
                            {4.1 + 0.2, room->bed_spot, {1, 0.95f}},
                            {5.3 + 0.2, room->cupboard_spot, {0.9f, 1}}};
  for (const Moment& m : moments) {
    hub.until(m.at);
    // The other three must have no action running, so two turns can never overlap at these
    // moments.
    for (eng::Sprite* spot : {room->cupboard_spot, room->mirror_spot, room->frame_spot, room->bed_spot})
      EXPECT_EQ(spot->runningActionCount(), spot == m.pulsing ? 1 : 0) << "at " << m.at;
    EXPECT_NEAR(m.pulsing->scaleX(), m.scale.x, 0.01f) << "at " << m.at;
    EXPECT_NEAR(m.pulsing->scaleY(), m.scale.y, 0.01f) << "at " << m.at;
  }
  EXPECT_FALSE(room->cupboard_spot->isVisible()) << "its scale comes back, unseen";
}

// --- what opens ----------------------------------------------------------------------------------

struct OpenCase {
  // One touch on the hub: the flags before the build, the layer point touched and the layer class
  // expected afterwards.
  const char* what;
  std::function<void()> flags;
  Vec2 at;
  const char* opens;   // "" when the touch opens nothing
};

TEST(DressingRoomHub, APlaceOpensItsTaskOnlyWhileAllItsFlagsAreUntouched) {
  // A task opens only from a wholly untouched set of flags, so one changed flag closes it just as
  // a finished set does. The spare mirror flags are outside the rule, and a mixed task does not
  // close its neighbours.
  const OpenCase cases[] = {
      {"the cupboard's hidden area", {}, kCupboardArea, "cloth_view"},
      {"the cupboard picture beside its area", {}, kCupboardPictureOnly, ""},
      {"the bed", {}, kBedArea, "bed_cloth_view"},
      {"the gift under the cupboard", {}, kGiftArea, "bed_cloth_view"},
      {"the bed's cupboard", {}, kCadyBoxArea, "bed_cloth_view"},
      {"the untidy bed's picture outside its areas", {}, kBedPictureOnly, ""},
      {"the mirror", {}, kMirrorSpot, "mirror_cleanview"},
      {"the frame place", {}, kFrameSpot, "mirror_view"},
      {"the bed without thing 4's flag", [] { cloth4_touch_end = false; }, kBedArea, ""},
      {"the bed, one thing away", [] { cloth7_touch_end = false; }, kBedArea, ""},
      {"the cupboard, one item in", [] { touch_blue_shoes = false; }, kCupboardArea, ""},
      {"the mirror with bubbles 10 .. 14 wiped before", [] { setAll(kMirrorSpareFlags, true); },
       kMirrorSpot, "mirror_cleanview"},
      {"the mirror, one bubble wiped", [] { touch_dumy_mirror3 = true; }, kMirrorSpot, ""},
      {"the frames, one hung", [] { square2_touch = false; }, kFrameSpot, ""},
      {"a finished cupboard", cupboardDone, kCupboardArea, ""},
      {"a finished frame place, still where it was", framesDone, kFrameSpot, ""},
      {"the mirror, the bed mixed", [] { cloth2_touch_end = false; }, kMirrorSpot, "mirror_cleanview"},
      {"between the places", {}, {560, 520}, ""},
  };
  for (const OpenCase& c : cases) {
    Hub hub(c.flags);
    Finger f(hub.d);
    // Early enough for the whole tap, down and up, to be over before the hub starts to listen at
    // 1.0 s.
    hub.until(0.95);
    f.tap(c.at);
    EXPECT_EQ(hub.d.layerClass(), "cloth_backview") << c.what << ": nothing before 1.0 s";
    hub.until(1.0);
    // Clears the list so that the sound checked below belongs to the second touch.
    hub.d.clearEvents();
    // Only the finger's landing is played before the check: a place opens on the touch down and
    // does not wait for the lift.
    f.down(c.at);
    // An empty `opens` means that the hub must still be the running layer.
    EXPECT_EQ(hub.d.layerClass(), *c.opens ? c.opens : "cloth_backview") << c.what;
    EXPECT_EQ(hub.d.played("object particle.mp3"), *c.opens != 0) << c.what;
    f.up(c.at);
  }
}

// One opening per hub: the last task under the finger, in the order cupboard, bed, mirror,
// frames, and nothing from any later touch.
TEST(DressingRoomHub, ATouchOverTwoPlacesOpensOnlyTheLastOneThatMayOpen) {
  struct Case {
    const char* what;
    std::function<void()> flags;
    const char* opens;
  };
  // The touch is the same in both cases. Changing one mirror flag takes the mirror out of the
  // running, which leaves the bed as the last task that may open.
  const Case cases[] = {
      {"both untouched: the mirror, tested after the bed", {}, "mirror_cleanview"},
      {"the mirror mixed: the bed", [] { touch_dumy_mirror1 = true; }, "bed_cloth_view"},
  };
  for (const Case& c : cases) {
    Hub hub(c.flags);
    // The places do not overlap by themselves, so one of the bed's areas is moved to give the
    // single touch two hits.
    hub.view->bed_areas[1]->setPosition(kMirrorSpot);   // the gift's area over the mirror
    hub.until(1.0);
    hub.d.clearEvents();
    Finger(hub.d).down(kMirrorSpot);
    hub.d.frames(1);
    EXPECT_EQ(hub.d.layerClass(), c.opens) << c.what;
    // Each task scene reports its name when it is built, so a single entry proves that the bed's
    // scene was not built first and then replaced by the mirror's.
    EXPECT_EQ(hub.d.analytics(), std::vector<std::string>{std::string("Snugloft :: ") + c.opens})
        << c.what << ": one task scene built";
    EXPECT_EQ(timesPlayed(hub.d, "object particle.mp3"), 1) << c.what;
  }
}

TEST(DressingRoomHub, TwoPlacesTouchedInOneEventOpenOnlyTheFirstTouchsTask) {
  Hub hub;
  hub.until(1.0);
  hub.d.clearEvents();
  // Both points come in one event, so the hub gets no frame in between to change scene. They are
  // sent through squeezed() because the driver takes screen points and the hub's layer is
  // squeezed.
  hub.d.touches(0, {{0, squeezed(kBedArea)}, {1, squeezed(kMirrorSpot)}});
  hub.d.frames(1);
  // Within one touch the last place wins, but between touches the first one does: the mirror,
  // tested after the bed, must not take over from the bed here.
  EXPECT_EQ(hub.d.layerClass(), "bed_cloth_view");
  EXPECT_EQ(hub.d.analytics(), std::vector<std::string>{"Snugloft :: bed_cloth_view"});
  EXPECT_EQ(timesPlayed(hub.d, "object particle.mp3"), 1);
}

TEST(DressingRoomHub, OpeningStopsTheRoomVoiceAndShowsTheTasksOpeningSparkle) {
  Hub hub;
  hub.until(1.1);
  ASSERT_TRUE(hub.d.played(kRoomVoice));
  // Remembers which sound is the room voice while it is the only one playing, so that the later
  // check is about that voice and not the opening sound.
  const std::vector<uint32_t> before = eng::Audio::get().playing();
  ASSERT_EQ(before.size(), 1u);
  // Without this reference the hub could be gone by the time its sparkles are read.
  const eng::Retained<cloth_backview> room = hub.view;   // the task replaces it in this frame
  Finger(hub.d).down(kFrameSpot);
  ASSERT_EQ(hub.d.layerClass(), "mirror_view");
  EXPECT_FALSE(eng::Audio::get().isPlaying(before[0]));
  EXPECT_TRUE(room->opening_sparkles[cloth_backview::kFrames]->isVisible());
  EXPECT_FALSE(room->opening_sparkles[cloth_backview::kMirror]->isVisible());
}

TEST(DressingRoomHub, TheBackKeyDoesNothing) {
  Hub hub;
  // Past 1.0 s, when the hub already answers touches, so the silence is not just the early deaf
  // second.
  hub.until(1.1);
  hub.d.clearEvents();
  hub.d.backKey();
  hub.d.key(3);
  hub.d.advance(0.5);
  EXPECT_EQ(hub.d.layerClass(), "cloth_backview");
  EXPECT_TRUE(hub.d.events("sound").empty());
}

// --- the buttons ---------------------------------------------------------------------------------

TEST(DressingRoomHub, EveryButtonForgetsTheRoomBeforeItLeads) {
  const testsupport::HubButton cases[] = {
      {"Level", kHubLevel, "Setting_Level.png", "LevelScreen", "fade 0.1 LevelScreen", true},
      {"sub-previous", kHubSubPrevious, "Setting_SubPrevious.png", "book_backview", "", false},
  };
  for (const testsupport::HubButton& c : cases) {
    // Starts from a finished room with the spare mirror flags set too, so that every flag has
    // something to forget.
    Hub hub([] {
      everyTaskDone();
      setAll(kMirrorSpareFlags, true);
    });
    Finger f(hub.d);
    // By now the finish voice is playing and level3_complete is set. Both are needed for the
    // checks after the press.
    hub.until(1.05);
    ASSERT_TRUE(level3_complete);
    hub.d.clearEvents();
    f.down(c.at);
    // Checked straight after the finger lands, well before the scene changes: the next scene must
    // find the room already reset.
    EXPECT_TRUE(roomAtLoad()) << c.what << ": bubbles 10 .. 14 too";
    EXPECT_TRUE(level3_complete) << "nothing clears it";
    EXPECT_EQ(hub.d.soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << c.what;
    EXPECT_EQ(eng::Audio::get().playing().size(), 1u) << c.what << ": the finish voice stopped";
    f.up(c.at);
    // The reset has just made the mirror untouched again, so this tap would open it if the press
    // did not shut out later touches.
    f.tap(kMirrorSpot);   // a second touch during the squash
    hub.d.advance(0.05);
    EXPECT_NEAR(hub.d.findPicture(c.picture)->scale(), 0.9f, 0.04f) << c.what;
    hub.d.advance(0.5);
    testsupport::expectLedWhereItSays(hub.d, c);
    EXPECT_FALSE(hub.d.played("object particle.mp3")) << c.what << ": the mirror did not open";
  }
}

TEST(DressingRoomHub, PreviousAndNextWaitAtTheParkPlaceAndThereIsNoSubNext) {
  Hub hub;
  // Both buttons exist but are put far outside the window, where no finger can reach them. The
  // sub-next button, by contrast, is not created at all.
  for (eng::Sprite* b : {hub.view->previous_button, hub.view->next_button})
    EXPECT_EQ(b->position(), Vec2(100000, 100000));
  EXPECT_EQ(hub.d.findPicture("Setting_SubNext.png"), nullptr);
}

TEST(DressingRoomHub, LeavingForTheBookRoomAndComingBackShowsEveryTaskOpenAndCelebratesAgain) {
  Hub hub([] { mirrorDone(); setAll(kMirrorSpareFlags, true); });
  Finger f(hub.d);
  hub.until(1.0);
  f.tap(kHubSubPrevious);
  hub.d.advance(0.3);
  ASSERT_EQ(hub.d.layerClass(), "book_backview");
  hub.d.advance(1.0);
  f.tap(kBookRoomSubNext);
  hub.d.advance(0.3);
  ASSERT_EQ(hub.d.layerClass(), "cloth_backview");
  // The mirror was finished when the hub was first built, so an empty bar shows that the press on
  // sub-previous reset its flags.
  EXPECT_TRUE(bars(hub.d).empty());
  EXPECT_TRUE(dynamic_cast<cloth_backview*>(hub.d.layer())->mirror_spot->isVisible());
  // Finishes the mirror a second time. The sparkle can sound again only because leaving also
  // cleared the mark of the first celebration.
  mirrorDone();
  hub.d.clearEvents();
  hub.d.runScene(cloth_backview::scene());
  EXPECT_EQ(timesPlayed(hub.d, "sub screen particle.mp3"), 1) << "celebrated again";
}

}  // namespace
}  // namespace dressing_room_test
