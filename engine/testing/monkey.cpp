/*
 * Turns one seeded random stream into touches, keys and trips to the background for the headless
 * driver. act() rolls a gesture, which asks point() or hotSpot() where to aim; its touches go
 * through touches(), which records the fingers, counts one event and passes it on. play() repeats
 * act() up to an event count, and leaveScene() ends a run by looking for a way out. The choices
 * share one generator, so adding, removing or moving a draw changes what follows for a given seed.
 */
#include "engine/testing/monkey.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/scene/node.h"
#include "engine/testing/driver.h"

namespace eng::testing {

namespace {

constexpr int kBackKey = 6;

// The built-in gestures and their weights (out of 100).
enum class Gesture { Tap, Stroke, Carry, TwoFingers, ManyFingers, Held, Stray, Key, Away, Wait, Frame };
struct Weighted {
  Gesture gesture;
  int weight;
};
constexpr Weighted kGestures[] = {
    {Gesture::Tap, 16},       {Gesture::Stroke, 24},    {Gesture::Carry, 10},
    {Gesture::TwoFingers, 6}, {Gesture::ManyFingers, 4}, {Gesture::Held, 5},
    {Gesture::Stray, 5},      {Gesture::Key, 5},        {Gesture::Away, 3},
    {Gesture::Wait, 12},      {Gesture::Frame, 10},
};
// Must equal the sum of the weights above, since act() gives rolls of 100 and more to the added
// gestures. With a smaller sum, the rolls left over would fall through to Frame.
constexpr int kBuiltInWeight = 100;

bool shown(Node* n) {
  for (; n; n = n->parent())
    if (!n->isVisible()) return false;
  return true;
}

}  // namespace

// Judges a picture by the centre of its box: one that pokes into the window with its centre
// outside is left out, and so is one with an empty box.
std::vector<Vec2> picturesOnScreen(Driver& d) {
  const Size win = Director::get().windowSize();
  std::vector<Vec2> out;
  for (Node* n : d.findAll([](Node* n) { return !n->resourceName().empty(); })) {
    if (!shown(n)) continue;
    const Rect box = d.worldBox(n);
    if (box.size.width <= 0 || box.size.height <= 0) continue;
    const Vec2 c{box.midX(), box.midY()};
    if (c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height) out.push_back(c);
  }
  return out;
}

Monkey::Monkey(Driver& d, uint32_t seed, MonkeyAim aim) : d_(d), rng_(seed), aim_(std::move(aim)) {}

// Keeps gestureWeight_ equal to the sum of the stored weights, which act() relies on. One gesture
// of weight 25 makes rolls run from 0 to 124, so it comes up one time in five.
void Monkey::addGesture(std::function<void(Monkey&)> gesture, int weight) {
  if (weight <= 0 || !gesture) return;
  gestures_.emplace_back(std::move(gesture), weight);
  gestureWeight_ += weight;
}

// Zero gives 0 without drawing, so the generator does not move on.
uint32_t Monkey::pick(uint32_t n) { return n ? uint32_t(rng_() % n) : 0; }
bool Monkey::chance(uint32_t oneIn) { return pick(oneIn) == 0; }

void Monkey::refreshSpots() {
  Node* layer = d_.layer();
  if (layer == spotsFor_ && !aim_.spotsMove) return;
  spotsFor_ = layer;
  spots_ = aim_.hotSpots ? aim_.hotSpots(d_) : std::vector<Vec2>{};
}

Vec2 Monkey::hotSpot() {
  refreshSpots();
  if (spots_.empty()) return {float(pick(1200)) - 88, float(pick(900)) - 66};
  const Vec2 p = spots_[pick(uint32_t(spots_.size()))];
  // A jitter of 20 gives a span of 41, picks of 0 to 40 and so whole offsets from -20 to 20. A
  // negative jitter counts as none.
  const float j = std::max(aim_.jitter, 0.0f);
  const uint32_t span = uint32_t(2 * j) + 1;
  return {p.x + float(pick(span)) - j, p.y + float(pick(span)) - j};
}

// Rare spots get the first draw, so hotPercent shares out only what they leave. A rareOneIn below
// 1 is raised to 1, which sends every point to a rare spot.
Vec2 Monkey::point() {
  if (!aim_.rareSpots.empty() && chance(uint32_t(std::max(aim_.rareOneIn, 1))))
    return aim_.rareSpots[pick(uint32_t(aim_.rareSpots.size()))];
  refreshSpots();
  if (!spots_.empty() && int(pick(100)) < aim_.hotPercent) return hotSpot();
  return {float(pick(1200)) - 88, float(pick(900)) - 66};   // a little beyond the edges too
}

// --- input, counted ---------------------------------------------------------------------------

void Monkey::touched(int phase, int id, Vec2 p) {
  if (phase == 0 || phase == 1) down_[id] = p;
  else down_.erase(id);
}

void Monkey::down(Vec2 p, int id) { touches(0, {{id, p}}); }
void Monkey::move(Vec2 p, int id) { touches(1, {{id, p}}); }
void Monkey::up(Vec2 p, int id) { touches(2, {{id, p}}); }
void Monkey::cancel(Vec2 p, int id) { touches(3, {{id, p}}); }

void Monkey::tap(Vec2 p, int id) {
  down(p, id);
  up(p, id);
}

void Monkey::touches(int phase, const std::vector<std::pair<int, Vec2>>& points) {
  // A move of a finger that is not down still reaches the driver but is not recorded; otherwise
  // liftAll() would later lift a finger that never came down.
  for (const auto& [id, p] : points)
    if (phase != 1 || down_.count(id)) touched(phase, id, p);
  ++events_;
  d_.touches(phase, points);
}

void Monkey::key(int code) {
  ++events_;
  d_.key(code);
}

void Monkey::background() {
  ++events_;
  d_.background();
}

void Monkey::foreground() {
  ++events_;
  d_.foreground();
}

void Monkey::frames(int n) { d_.frames(n); }

// --- gestures ---------------------------------------------------------------------------------

void Monkey::stroke(int id) {
  Vec2 at = point();
  down(at, id);
  for (uint32_t leg = 0, legs = 1 + pick(4); leg < legs; ++leg) {
    const Vec2 to = point();
    const uint32_t steps = 1 + pick(6);
    // Steps are fractions of the whole leg, so `at` must stay at its start until the loop ends:
    // three steps from x 0 to x 30 go to 10, 20 and 30.
    for (uint32_t i = 1; i <= steps; ++i) move(at + (to - at) * (float(i) / float(steps)), id);
    at = to;
    frames(int(pick(3)));
  }
  if (chance(4)) move(at + Vec2(0.5f, 0), id);   // a move of less than a unit
  if (chance(6)) cancel(at, id);
  else up(chance(4) ? point() : at, id);
}

// Finger 0 takes what lies at a hot spot while other fingers come and go; then it moves on and
// lifts, or the system cancels it.
void Monkey::carry() {
  Vec2 at = hotSpot();
  down(at, 0);
  for (uint32_t k = 0, n = 1 + pick(4); k < n; ++k) {
    const int other = 1 + int(pick(3));
    switch (pick(4)) {
      case 0: down(point(), other); break;
      case 1: move(point(), other); break;
      case 2: up(point(), other); break;
      default: cancel(point(), other); break;
    }
    at = at + Vec2(float(pick(61)) - 30, float(pick(61)) - 30);
    move(at, 0);
  }
  const Vec2 to = point();
  for (uint32_t i = 1, steps = 1 + pick(4); i <= steps; ++i)
    move(at + (to - at) * (float(i) / float(steps)), 0);
  if (chance(5)) cancel(to, 0);
  else up(to, 0);
}

// Fingers 0 and 1 in one event, moved together, then ended together (lifted or cancelled) or
// one after the other.
void Monkey::twoFingers() {
  Vec2 a = point(), b = point();
  touches(0, {{0, a}, {1, b}});
  for (uint32_t k = 0, n = 1 + pick(4); k < n; ++k) {
    // One shift for both fingers keeps the distance between them the same.
    const Vec2 shift(float(pick(81)) - 40, float(pick(81)) - 40);
    a = a + shift;
    b = b + shift;
    touches(1, {{0, a}, {1, b}});
  }
  switch (pick(3)) {
    case 0: touches(2, {{0, a}, {1, b}}); break;
    case 1: touches(3, {{0, a}, {1, b}}); break;
    default: up(b, 1); up(a, 0); break;
  }
}

void Monkey::act() {
  // With added weights of 25, a roll of 110 becomes 10 and goes to the added gestures; a roll of
  // 30 passes Tap's 16 and lands in Stroke as 14.
  int roll = int(pick(uint32_t(kBuiltInWeight + gestureWeight_)));
  if (roll >= kBuiltInWeight) {
    roll -= kBuiltInWeight;
    for (auto& [gesture, weight] : gestures_) {
      if (roll < weight) {
        // A gesture must not call addGesture() while it runs: growing gestures_ could move the
        // function being executed.
        gesture(*this);
        noteScene();
        return;
      }
      roll -= weight;
    }
  }
  Gesture g = Gesture::Frame;
  for (const Weighted& w : kGestures) {
    if (roll < w.weight) {
      g = w.gesture;
      break;
    }
    roll -= w.weight;
  }
  switch (g) {
    case Gesture::Tap: tap(point(), int(pick(3))); break;
    case Gesture::Stroke: stroke(chance(4) ? 1 + int(pick(3)) : 0); break;
    case Gesture::Carry: carry(); break;
    case Gesture::TwoFingers: twoFingers(); break;
    case Gesture::ManyFingers: {
      std::vector<std::pair<int, Vec2>> points;
      for (int id = 0, n = 2 + int(pick(3)); id < n; ++id) points.emplace_back(id, point());
      touches(int(pick(4)), points);
      break;
    }
    case Gesture::Held: down(point(), 2 + int(pick(2))); break;   // may never come up
    case Gesture::Stray: {   // a finger the game never saw come down
      // The built-in gestures put down ids 0 to 3 only, which leaves 5 to 7 for strays.
      const int id = 5 + int(pick(3));
      switch (pick(3)) {
        case 0: move(point(), id); break;
        case 1: up(point(), id); break;
        default: cancel(point(), id); break;
      }
      break;
    }
    case Gesture::Key: key(chance(4) ? 30 + int(pick(60)) : kBackKey); break;
    case Gesture::Away:
      background();
      frames(int(pick(5)));
      if (chance(3)) background();   // twice in a row, then back
      foreground();
      break;
    case Gesture::Wait: frames(chance(4) ? 1 + int(pick(90)) : 1 + int(pick(10))); break;
    case Gesture::Frame: frames(1); break;
  }
  noteScene();
}

void Monkey::noteScene() {
  const std::string cls = d_.layerClass();
  if (!cls.empty() && std::find(scenes_.begin(), scenes_.end(), cls) == scenes_.end())
    scenes_.push_back(cls);
}

// The target counts from the monkey's creation, not from this call: after 5000 events, another
// play(5000) returns at once. Gestures run whole, so the total can end above the target.
void Monkey::play(uint64_t events, const std::function<bool()>& afterEach) {
  while (events_ < events) {
    act();
    if (afterEach && !afterEach()) return;
  }
}

void Monkey::liftAll() {
  // A copy, because up() erases from down_ and would break a loop over it.
  const std::map<int, Vec2> still = down_;
  for (const auto& [id, p] : still) up(p, id);
}

bool Monkey::leaveScene() {
  liftAll();
  foreground();
  Director& director = Director::get();
  frames(60);
  // Waits out a change already under way, for at most 600 frames (10 s), so that it is not taken
  // below for a way out that was found.
  for (int i = 0; i < 600 && (director.isTransitionRunning() || director.pendingScene()); ++i)
    frames(1);
  Node* start = d_.layer();
  auto left = [&] {
    return d_.layer() != start || director.isTransitionRunning() || director.pendingScene();
  };
  constexpr int kWait = 150;   // 2.5 s after each try: presses squash, delays and fades run
  key(kBackKey);
  frames(kWait);
  if (left()) return true;
  std::vector<Vec2> tries = picturesOnScreen(d_);
  if (aim_.hotSpots) {
    const std::vector<Vec2> hot = aim_.hotSpots(d_);
    tries.insert(tries.end(), hot.begin(), hot.end());
  }
  tries.insert(tries.end(), aim_.rareSpots.begin(), aim_.rareSpots.end());
  std::shuffle(tries.begin(), tries.end(), rng_);
  // Caps the search: 80 tries of 2 tap frames and 150 waiting frames are 12160 frames, a little
  // over 200 s of game time.
  if (tries.size() > 80) tries.resize(80);
  for (const Vec2& p : tries) {
    tap(p);
    frames(kWait);
    if (left()) return true;
  }
  return false;
}

}  // namespace eng::testing
