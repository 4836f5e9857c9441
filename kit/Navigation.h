#pragma once
// The navigation buttons every level scene builds, and their moves.
//   Level "Setting_Level.png": full-screen advertisement, then a 0.1 s fade to the level screen.
//   Next / Previous "Setting_Next.png" / "Setting_Previous.png": the neighbouring level, iris 1.0 s.
//   Chain arrows "Setting_SubNext.png" / "Setting_SubPrevious.png": along a level's chain, iris 1.5 s.
// A press plays "Other button.mp3" and switches the scene's input off (the scene's business);
// a sprite button then squashes and runs the move when the squash ends (pressThen).
#include <functional>

#include "engine/core/types.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

inline constexpr const char* kLevelButtonPicture = "Setting_Level.png";
inline constexpr const char* kNextButtonPicture = "Setting_Next.png";
inline constexpr const char* kPreviousButtonPicture = "Setting_Previous.png";
inline constexpr const char* kSubNextButtonPicture = "Setting_SubNext.png";
inline constexpr const char* kSubPreviousButtonPicture = "Setting_SubPrevious.png";
inline constexpr eng::Vec2 kParkedPlace{100000, 100000};

// The Level button's move: the host app's full-screen advertisement (nothing waits for it),
// then the level screen through a 0.1 s fade.
void goToLevelScreen();
// Next / Previous and chain-arrow moves: the iris of `seconds` to `next`.
void goWithIris(eng::Scene* next, double seconds);
// Squash the button to `factor` of its scale and back, `seconds` each way, then run `move`.
// The scale is read at the call, so the button ends where it started.
void pressThen(eng::Node* button, float factorX, float factorY, float seconds,
               std::function<void()> move);
