#pragma once
// Playing the bathroom chain the way a child does: touches at layer points and whole frames of
// time. The bath tub and the basin are squeezed to X 0.8 about the window centre, so their layer
// points go to the screen through squeezed(); the toilet and the floor are not squeezed.
//
// The places come from the scenes' tables and the stand-in sizes of assets/standins/bathroom.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/types.h"
#include "engine/platform/trace.h"
#include "engine/testing/driver.h"

namespace bathroom_test {

using eng::Vec2;
using eng::testing::squeezed;

// --- the bath tub (layer points) ------------------------------------------------------------------
inline constexpr Vec2 kTubBottle{130, 182};
inline constexpr Vec2 kTubDropFinger{722, 224};     // the bottle (40 above) over the drop mark
inline constexpr Vec2 kTubSpongePick{744, 218};
inline constexpr Vec2 kShowerGrip{20, 134};          // the shower head at (28, 134), anchor 0.8
inline constexpr Vec2 kTubWaterOffset{200, 70};
inline constexpr Vec2 kBasinWaterOffset{280, 100};
inline constexpr Vec2 kSubNextSqueezed{980 + 127.6f, 630};
inline constexpr Vec2 kSubPreviousSqueezed{50 - 127.6f, 630};
inline constexpr Vec2 kLevelSqueezed{50 - 127.6f, 720};

inline constexpr Vec2 kTubPoints[88] = {
    {209, 734}, {178, 716}, {144, 693}, {123, 661}, {116, 625}, {109, 587}, {107, 546}, {100, 507},
    {94, 467},  {84, 433},  {78, 388},  {69, 349},  {63, 312},  {55, 274},  {53, 237},  {61, 197},
    {83, 162},  {119, 138}, {166, 120}, {213, 117}, {252, 133}, {283, 160}, {305, 193}, {317, 236},
    {320, 280}, {327, 318}, {333, 358}, {333, 399}, {337, 439}, {336, 478}, {343, 521}, {350, 561},
    {354, 602}, {350, 645}, {327, 682}, {300, 711}, {271, 686}, {214, 693}, {183, 671}, {181, 673},
    {158, 639}, {154, 595}, {150, 550}, {145, 507}, {141, 462}, {131, 421}, {120, 372}, {113, 324},
    {102, 270}, {103, 216}, {136, 182}, {187, 158}, {237, 178}, {266, 221}, {276, 271}, {277, 320},
    {282, 366}, {285, 410}, {287, 461}, {293, 512}, {298, 562}, {302, 608}, {290, 648}, {232, 650},
    {207, 607}, {206, 555}, {194, 504}, {188, 457}, {186, 412}, {172, 366}, {164, 317}, {250, 596},
    {255, 546}, {242, 498}, {235, 443}, {231, 392}, {211, 338}, {238, 304}, {149, 276}, {154, 230},
    {198, 280}, {229, 243}, {196, 201}, {191, 244}, {256, 726}, {245, 353}, {199, 638}, {262, 625},
};

// --- the wash basin (layer points) ----------------------------------------------------------------
inline constexpr Vec2 kBasinSponge{130, 182};
inline constexpr Vec2 kBasinPoints[76] = {
    {435, 672}, {481, 669}, {527, 669}, {570, 670}, {613, 669}, {660, 669}, {705, 667}, {751, 667},
    {414, 641}, {402, 601}, {391, 562}, {383, 526}, {378, 487}, {384, 448}, {403, 415}, {434, 389},
    {473, 374}, {516, 358}, {566, 352}, {612, 350}, {666, 355}, {714, 368}, {754, 389}, {784, 412},
    {807, 445}, {814, 486}, {809, 527}, {798, 566}, {788, 602}, {772, 637}, {457, 635}, {510, 635},
    {559, 634}, {605, 635}, {651, 626}, {697, 625}, {737, 620}, {450, 592}, {502, 589}, {549, 592},
    {549, 591}, {600, 593}, {656, 583}, {704, 572}, {750, 570}, {447, 551}, {424, 514}, {429, 474},
    {453, 434}, {498, 405}, {554, 390}, {622, 389}, {675, 397}, {724, 425}, {761, 468}, {757, 522},
    {495, 532}, {549, 549}, {599, 554}, {656, 534}, {707, 519}, {706, 475}, {679, 439}, {633, 425},
    {578, 425}, {518, 439}, {478, 467}, {466, 507}, {519, 496}, {564, 509}, {614, 514}, {662, 493},
    {640, 464}, {599, 486}, {603, 457}, {540, 472},
};

// --- the toilet (screen = layer points) ----------------------------------------------------------
inline constexpr Vec2 kToiletBottle{411, 379};
inline constexpr Vec2 kToiletBrush{350, 290};
inline constexpr Vec2 kPourOffset{100, 10};
inline constexpr Vec2 kBrushOffset{120, 100};
inline constexpr Vec2 kToiletSubNext{980, 630};
inline constexpr Vec2 kToiletSubPrevious{50, 630};
inline constexpr Vec2 kFixedLevel{50, 720};
inline constexpr Vec2 kPourPoints[17] = {
    {680, 499}, {642, 479}, {608, 448}, {596, 386}, {609, 329}, {631, 284},
    {662, 260}, {700, 246}, {734, 248}, {766, 270}, {792, 309}, {814, 354},
    {818, 410}, {805, 460}, {780, 486}, {749, 500}, {716, 506},
};
inline constexpr Vec2 kBrushPoints[42] = {
    {708, 572}, {658, 571}, {607, 547}, {565, 512}, {538, 453}, {542, 383},
    {557, 313}, {592, 251}, {635, 211}, {689, 192}, {743, 193}, {791, 218},
    {828, 258}, {854, 312}, {880, 373}, {875, 440}, {860, 493}, {823, 536},
    {775, 563}, {645, 499}, {597, 461}, {596, 391}, {609, 322}, {643, 264},
    {708, 242}, {767, 264}, {809, 318}, {831, 390}, {820, 458}, {776, 496},
    {712, 507}, {683, 455}, {644, 421}, {647, 353}, {679, 303}, {731, 306},
    {776, 344}, {783, 412}, {739, 446}, {701, 394}, {746, 380}, {700, 336},
};

// --- the floor (screen = layer points) -----------------------------------------------------------
inline constexpr Vec2 kMop{651, 258};
inline constexpr Vec2 kWipeOffset{-20, -45};
inline constexpr Vec2 kFloorPoints[47] = {
    {423, 438}, {493, 423}, {583, 418}, {656, 408}, {362, 380}, {437, 378},
    {528, 375}, {605, 378}, {699, 376}, {350, 330}, {443, 326}, {544, 328},
    {613, 323}, {671, 324}, {762, 325}, {850, 313}, {857, 252}, {765, 254},
    {675, 256}, {575, 262}, {477, 261}, {391, 267}, {317, 163}, {399, 165},
    {480, 167}, {600, 164}, {704, 160}, {789, 160}, {897, 157}, {897, 83},
    {790, 73},  {686, 80},  {587, 82},  {498, 90},  {399, 85},  {299, 86},
    {217, 89},  {131, 89},  {126, 32},  {196, 32},  {298, 80},  {393, 36},
    {485, 80},  {585, 25},  {707, 80},  {811, 80},  {926, 21},
};

// The level screen's third icon (layer point of the squeezed level screen).
inline constexpr Vec2 kLevel3Icon{176, 215};

// A finger over a scene's layer: squeezes the points when the layer is squeezed.
class Finger {
 public:
  Finger(eng::testing::Driver& d, bool squeezedLayer) : d_(d), squeezed_(squeezedLayer) {}
  Vec2 screen(Vec2 layerPoint) const { return squeezed_ ? squeezed(layerPoint) : layerPoint; }
  void down(Vec2 p) { d_.down(screen(p)); d_.frames(1); }
  void move(Vec2 p) { d_.move(screen(p)); d_.frames(1); }
  void up(Vec2 p) { d_.up(screen(p)); d_.frames(1); }
  void tap(Vec2 p) { d_.tap(screen(p)); }
  // One move event per point, one frame each.
  void moveThrough(const std::vector<Vec2>& points) {
    for (Vec2 p : points) move(p);
  }

 private:
  eng::testing::Driver& d_;
  bool squeezed_;
};

// The finger places whose move events put a stamp on each point: the stamp stands at the
// finger plus the tool's offset, and the finger stays inside the window (layer x ≥ −120 in a
// squeezed layer).
inline std::vector<Vec2> fingersFor(const Vec2* points, size_t n, Vec2 offset, float minX = -1e9f) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < n; ++i) out.push_back({std::max(points[i].x - offset.x, minX), points[i].y - offset.y});
  return out;
}

// --- each chore played from the moment its scene is built (or its last chore ended) ----------------

// Bath tub: waits for the bottle, drags it onto the sponge in the girl's hand.
inline void playTubGel(eng::testing::Driver& d) {
  Finger f(d, true);
  d.advance(2.5);
  f.down(kTubBottle);
  for (int i = 1; i <= 12; ++i) f.move(kTubBottle + (kTubDropFinger - kTubBottle) * (i / 12.0f));
  f.up(kTubDropFinger);
}
// Bath tub: waits for the sponge to be ready, takes it and scrubs all 88 points.
inline void playTubSponge(eng::testing::Driver& d) {
  Finger f(d, true);
  d.advance(2.3);
  f.down(kTubSpongePick);
  std::vector<Vec2> path(std::begin(kTubPoints), std::end(kTubPoints));
  path.push_back(kTubPoints[0]);  // the last point is tested on the move that leaves it
  f.moveThrough(path);
  f.up(path.back());
}
// Bath tub: waits for the shower, rinses all 88 points.
inline void playTubShower(eng::testing::Driver& d) {
  Finger f(d, true);
  d.advance(1.0);
  f.down(kShowerGrip);
  auto fingers = fingersFor(kTubPoints, 88, kTubWaterOffset, -120);
  fingers.push_back(fingers.front());
  f.moveThrough(fingers);
  f.up(fingers.back());
}
inline void playBasinSponge(eng::testing::Driver& d) {
  Finger f(d, true);
  d.advance(2.0);
  f.down(kBasinSponge);
  std::vector<Vec2> path(std::begin(kBasinPoints), std::end(kBasinPoints));
  path.push_back(kBasinPoints[0]);
  f.moveThrough(path);
  f.up(path.back());
}
inline void playBasinShower(eng::testing::Driver& d) {
  Finger f(d, true);
  d.advance(1.0);
  f.down(kShowerGrip);
  auto fingers = fingersFor(kBasinPoints, 76, kBasinWaterOffset);
  fingers.push_back(fingers.front());
  f.moveThrough(fingers);
  f.up(fingers.back());
}
inline void playToiletPour(eng::testing::Driver& d) {
  Finger f(d, false);
  d.advance(2.2);
  f.down(kToiletBottle);
  f.moveThrough(fingersFor(kPourPoints, 17, kPourOffset));
  f.up(kToiletBottle);
}
inline void playToiletBrush(eng::testing::Driver& d) {
  Finger f(d, false);
  d.advance(2.2);
  f.down(kToiletBrush);
  f.moveThrough(fingersFor(kBrushPoints, 42, kBrushOffset));
  f.up(kToiletBrush);
}
// Floor: waits for the mop and wipes the first `points` dirt points, one per move.
inline void playFloorWipe(eng::testing::Driver& d, size_t points) {
  Finger f(d, false);
  d.advance(2.1);
  f.down(kMop);
  f.moveThrough(fingersFor(kFloorPoints, points, kWipeOffset));
}

// Events of one kind as "time detail" strings, for readable failures.
inline std::vector<std::string> timeline(const eng::testing::Driver& d, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& e : d.events(kind)) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f ", e.time);
    out.push_back(t + e.details);
  }
  return out;
}

inline bool playedSince(const eng::testing::Driver& d, const std::string& file, double since) {
  for (const auto& e : d.events("sound"))
    if (e.time >= since - 1e-9 && e.fields.size() >= 3 && e.fields[0] == "play" && e.fields[2] == file)
      return true;
  return false;
}

}  // namespace bathroom_test
