#pragma once
// A child with no plan: random gestures from a seed over whatever scene runs, through the
// headless driver. The script runner's `--monkey` and every suite's random-input run use it.
//
//   eng::testing::Monkey child(driver, seed, aim);
//   child.play(5000, [&] { return checkWhatMustHold(); });   // gestures until 5000 events
//   EXPECT_TRUE(child.leaveScene());
//
// A gesture is one of: a tap; a stroke along a few legs (now and then with a last move of less
// than a unit), lifted where it ends, lifted elsewhere or cancelled; a tool carried by finger 0 while other fingers come down, move, lift
// or are cancelled; two fingers in one event, moved together and ended together or one after
// the other; several fingers in one event in any phase; a finger that comes down and may never
// come up; a move, lift or cancel of a finger that is not down; the back key or another key;
// the app sent to the background and back; a wait. Now and then, a gesture the suite knows
// (addGesture). Points go to the aim's hot spots (jittered) more often than chance, now and
// then to its rare spots (buttons that leave the scene), else anywhere, a little beyond the
// screen's edges too.
//
// Every input is one event and runs one frame (the driver's rule); events() counts them.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {
class Node;
}

namespace eng::testing {

class Driver;

// The centres of the pictures on screen in the running scene (visible nodes with a picture,
// a plist or a skeleton, inside the window): where a child's eye goes when nobody says where.
std::vector<Vec2> picturesOnScreen(Driver& d);

struct MonkeyAim {
  // Screen points worth touching more often than chance in the layer now running; asked again
  // when the running layer changes.
  std::function<std::vector<Vec2>(Driver&)> hotSpots = picturesOnScreen;
  int hotPercent = 50;              // of the points, how many go to a hot spot (when there are some)
  float jitter = 20;                // ± around a hot spot, screen points
  bool spotsMove = false;           // hot spots asked again for every point (a driven truck)
  std::vector<Vec2> rareSpots;      // buttons that lead away: aimed at now and then
  int rareOneIn = 150;
};

class Monkey {
 public:
  Monkey(Driver& d, uint32_t seed, MonkeyAim aim = {});

  // A gesture of the suite's own (a tool taken where it goes): it sends its events through
  // this monkey (down, move…), and is chosen with `weight` against the built-in gestures' 100.
  void addGesture(std::function<void(Monkey&)> gesture, int weight);

  void act();                       // one gesture, with the frames between its events
  // Gestures until `events` events are sent; `afterEach` runs after every gesture and may stop
  // the play by returning false.
  void play(uint64_t events, const std::function<bool()>& afterEach = {});
  void liftAll();                   // every finger still down comes up where it is
  // The end of a run: fingers lifted, the app in the foreground, then the back key and a tap on
  // each hot and rare spot in turn until another scene comes; false if none does.
  bool leaveScene();

  // Input through the monkey, so the events are counted and the fingers known.
  void down(Vec2 p, int id = 0);
  void move(Vec2 p, int id = 0);
  void up(Vec2 p, int id = 0);
  void cancel(Vec2 p, int id = 0);
  void tap(Vec2 p, int id = 0);
  void touches(int phase, const std::vector<std::pair<int, Vec2>>& points);
  void key(int code);
  void background();
  void foreground();
  void frames(int n);

  Vec2 point();                     // where the next finger goes
  Vec2 hotSpot();                   // one of the hot spots, jittered (a point() if none)
  uint32_t pick(uint32_t n);        // in [0, n)
  bool chance(uint32_t oneIn);

  uint64_t events() const { return events_; }
  // The layers' classes the run has seen, in the order first seen.
  const std::vector<std::string>& scenes() const { return scenes_; }
  Driver& driver() { return d_; }

 private:
  void refreshSpots();
  void noteScene();
  void stroke(int id);
  void carry();
  void twoFingers();
  void touched(int phase, int id, Vec2 p);

  Driver& d_;
  std::mt19937 rng_;
  MonkeyAim aim_;
  std::vector<std::pair<std::function<void(Monkey&)>, int>> gestures_;
  int gestureWeight_ = 0;
  Node* spotsFor_ = nullptr;
  std::vector<Vec2> spots_;
  std::map<int, Vec2> down_;        // fingers down, where they are
  uint64_t events_ = 0;
  std::vector<std::string> scenes_;
};

}  // namespace eng::testing
