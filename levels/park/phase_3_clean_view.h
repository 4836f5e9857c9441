#pragma once
// The park, level 8. Twelve pieces of rubbish drop onto the grass one after another; the child
// drags each into the bin where it belongs. While a piece is held over the bins, the first bin
// it meets shows a small icon above it; a drop into the piece's own bin swallows it with a burst
// and a praise voice, any other release sends it back with a "wrong" voice. After the twelfth
// the full-screen burst plays and the Level button pulses; nothing moves on by itself.
//
// The layer is squeezed to X 0.8 about the window centre (the sky and the park picture widen back
// by 1.25); touches, boxes and the bins' rectangles are all in layer space. Only the Level button
// can be reached (Previous and Next stay parked). One finger carries one piece; a cancel is a
// release where the finger was.
#include <array>
#include <string>

#include "engine/core/types.h"
#include "engine/scene/node.h"
#include "kit/DragDrop.h"
#include "kit/SceneInput.h"

namespace eng {
class Sprite;
struct Touch;
}  // namespace eng
class HintAnimation;
class ParticleSetup;

class phase_3_clean_view : public eng::Layer {
 public:
  static constexpr int kItems = 12;
  static constexpr int kDropInTag = 8;        // every piece's drop-in; a grab stops only this
  static constexpr float kHeldLift = 70;      // a held piece rides this far above the finger
  static constexpr const char* kInstructionVocal = "oh! Park looks very dirty.mp3";
  static constexpr uint8_t kMarkFree = 255, kMarkHovered = 254;   // the closed bins' opacity

  // The landing spots in table order, entry n for piece n before the shuffle.
  static constexpr eng::Vec2 kSpots[kItems] = {
      {80, 277}, {60, 204},  {164, 143}, {233, 270}, {318, 170}, {402, 253},
      {499, 302}, {591, 225}, {644, 296}, {765, 246}, {858, 283}, {972, 254},
  };
  struct Bin {
    eng::Vec2 centre;            // the closed and the open picture
    std::array<int, 4> items;    // the pieces that belong in it
    const char* icon;            // the hover icon's picture
    eng::Vec2 iconAt;
    eng::Rect hover;             // x, y, width, height
    eng::Vec2 burst;
    eng::Vec2 placed;            // where a swallowed piece ends
  };
  static constexpr Bin kBins[3] = {
      {{498, 55}, {2, 3, 4, 11}, "cleaning_view_Dust_2.png", {495, 140}, {429, 115, 94, 52},
       {485, 225}, {475, 110}},
      {{717, 55}, {1, 5, 6, 12}, "cleaning_view_Dust_1.png", {707, 140}, {652, 115, 94, 52},
       {700, 225}, {698, 110}},
      {{933, 55}, {7, 8, 9, 10}, "cleaning_view_Dust_9.png", {942, 140}, {865, 115, 94, 52},
       {919, 125}, {910, 110}},
  };
  // A piece must meet this before any bin can be hovered.
  static constexpr eng::Rect kHoverZone{400, 5, 585, 200};
  static constexpr const char* kPraise[20] = {
      "SUPERB .mp3",    "amazing.mp3",   "awesome.mp3",     "beautiful.mp3",  "bravo.mp3",
      "excellent.mp3",  "fabulous.mp3",  "fantastic.mp3",   "genius.mp3",     "good job.mp3",
      "good.mp3",       "great.mp3",     "i love it 2.mp3", "i love it.mp3",  "intelligent.mp3",
      "lovely 2.mp3",   "nice .mp3",     "perfect.mp3",     "welldone.mp3",   "wonderful.mp3",
  };
  static constexpr const char* kWrong[7] = {
      "incorrect.mp3", "no no.mp3", "oops.mp3", "oh you newed to try again.mp3",
      "uh uyh not that one.mp3", "try again 2.mp3", "better luck next time.mp3",
  };

  static eng::Scene* createScene();
  static phase_3_clean_view* create();
  bool init() override;

  void onKeyReleased(int keyCode);
  bool onTouchesBegan(eng::Touch& touch);
  void onTouchesMoved(eng::Touch& touch);
  void onTouchesEnded(eng::Touch& touch);

  void EnableTouch(float dt = 0);
  void EnabledKeyBack(float dt = 0);
  // Timed steps and voices.
  void Start_Vocal(float dt = 0);
  void Reset_InstructionVocal(float dt = 0);
  void Reset_Vocal(float dt = 0);
  void Task_Appriciation();
  void Wrong_Appriciation();
  void close_all_dustbeen(float dt = 0);

  // The bin (0 left, 1 middle, 2 right) piece n belongs in.
  static int binOf(int n);
  // Where a piece must meet to count as dropped into bin b: 30 × 50, its lower left corner 20
  // above the centre of the closed bin's box.
  eng::Rect dropRect(int b) const;

  // Read by tests.
  eng::Sprite* item(int n) const { return dustSprites[size_t(n - 1)]; }
  eng::Vec2 spot(int n) const { return dustSpots[size_t(n - 1)]; }
  eng::Sprite* closedBin(int b) const { return closedBins[size_t(b)]; }
  eng::Sprite* openBin(int b) const { return openBins[size_t(b)]; }
  eng::Sprite* binIcon(int b) const { return binIcons[size_t(b)]; }
  eng::Sprite* level() const { return levelButton; }
  int held() const { return selectedDust; }
  int placed() const { return placedCount; }
  bool isPlaced(int n) const { return placedItems[size_t(n - 1)]; }
  bool isVocalBusy() const { return vocalBusy; }
  eng::Vec2 pickedFrom() const { return pickPosition; }
  const SceneInput& sceneInput() const { return input; }

 private:
  void addScenery();
  void shuffleSpots();
  void dropIn();
  void addBins();
  eng::Sprite* addUnscaled(const char* picture, eng::Vec2 at, int z);
  bool pressButton(eng::Vec2 p);
  void pickItem(eng::Touch& touch);
  void hoverBins(eng::Sprite* held);
  void placeItem(int n, int bin);
  void sendItemBack(int n);
  void levelDone();
  void showButtons(bool on);
  void hideIcons();
  void freeMarks();
  void playVoice(const char* file);

  SceneInput input;
  DragDrop drag{this};
  std::array<eng::Sprite*, kItems> dustSprites{};
  std::array<eng::Vec2, kItems> dustSpots{};
  std::array<bool, kItems> placedItems{};
  std::array<eng::Sprite*, 3> closedBins{};
  std::array<eng::Sprite*, 3> openBins{};
  std::array<eng::Sprite*, 3> binIcons{};
  std::array<eng::Sprite*, 4> clouds{};
  eng::Sprite* sky = nullptr;
  eng::Sprite* park = nullptr;
  eng::Sprite* levelButton = nullptr;
  eng::Sprite* previousButton = nullptr;
  eng::Sprite* nextButton = nullptr;
  int selectedDust = 0;
  int placedCount = 0;
  eng::Vec2 touchLocation;
  eng::Vec2 pickPosition;
  bool vocalBusy = false;
  uint32_t vocalSoundId = 0;
  std::string instructionVocal;
};

// The running park's hint-hand and celebration layers, set by every build.
extern HintAnimation* Ph3_hint;
extern ParticleSetup* phase_3_clean_view_parti;
