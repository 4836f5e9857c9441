/*
 * Defines the game state that scenes share and the function that returns all of it to its load
 * values. Every value stands twice, once in the initialiser and once in resetGlobals(), so the two
 * must be changed together or a simulated new process would start differently from a real one. The
 * function is also registered as a process-reset hook during static initialisation.
 */
#include "state/globals.h"

#include <algorithm>
#include <iterator>

#include "engine/core/application.h"

bool isIphone5 = false;
int I5_Width = 0;
bool isIphone = false;
bool isPlayBackgroundMusic = true;
bool isPlayVocal = true;
int nextPrevCount = 0;
bool isDishWash = false;
int kitchenLevelNo = 1;
int bedRoomLevelNo = 1;
bool IsBedroomWindowCleaned = false;
bool BVObj1 = false, BVObj2 = false, BVObj3 = false, BVObj4 = false;
int which_subphase = 0;
// The empty braces set all ten entries to zero, meaning no step is done.
unsigned char phase3_work_done_pro[10] = {};
bool isPopupopen = false;
bool flood_fil = true;
bool rand_texture_work = false;
bool rand_color = true;
int flood_fill_color_choise = 0;
int rand_color_choise = 0;
bool paint_work_problem_solve = false;
int musicBG = 1;
int musicVocal = 1;
int whichLevel = 0;
bool FullAdClosed = false;
bool IsScaleWithAnimation = false;
float ScalePixels = 100.0f;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;

void resetGlobals() {
  isIphone5 = false;
  I5_Width = 0;
  isIphone = false;
  isPlayBackgroundMusic = true;
  isPlayVocal = true;
  nextPrevCount = 0;
  isDishWash = false;
  kitchenLevelNo = 1;
  bedRoomLevelNo = 1;
  IsBedroomWindowCleaned = false;
  BVObj1 = BVObj2 = BVObj3 = BVObj4 = false;
  which_subphase = 0;
  // The bounds come from the array itself, so the fill still covers all of it if its size changes.
  std::fill(std::begin(phase3_work_done_pro), std::end(phase3_work_done_pro), 0);
  isPopupopen = false;
  flood_fil = true;
  rand_texture_work = false;
  rand_color = true;
  flood_fill_color_choise = 0;
  rand_color_choise = 0;
  paint_work_problem_solve = false;
  musicBG = 1;
  musicVocal = 1;
  whichLevel = 0;
  FullAdClosed = false;
  IsScaleWithAnimation = false;
  ScalePixels = 100.0f;
  // The lists have no initialiser above, so their load value is empty, which clear() restores.
  MoreAppImgPath.clear();
  MoreAppImgUrl.clear();
  MoreAppBTNImgPath.clear();
  MoreAppBTNImgUrl.clear();
  MoreAppExtras.clear();
  MoreInterstitialDisplayRate = 3;
  MoreInterstitialRefreshRate = 3;
  MoreBTNRefreshRate = 3;
}

namespace {
// This file defines globals every scene uses, so the linker always keeps it and the hook is
// registered before main().
const bool registered = [] {
  eng::addProcessResetHook(&resetGlobals);
  return true;
}();
}  // namespace
