#pragma once
// The global game state: plain variables that live for the process and are never stored.
// Scenes exchange state through them (the level-screen page, the kitchen view switch, the audio
// switches). resetGlobals() puts every one back to its value at load; it is registered as a
// process-reset hook, so a simulated new process (tests, the script runner) starts fresh.
//
// A level's own task flags and completion keys live in that level's folder, not here; the task
// hubs' flags are game state too and live beside this file, one file per room.
#include <string>
#include <vector>

// --- screen class (set by the launch handler on every device) -------------------------------------
extern bool isIphone5;        // the phone layout is in force (true after launch)
extern int I5_Width;          // unit of the edge shift: edge buttons move by 2.9 × I5_Width (44)
extern bool isIphone;         // the small-phone layout; never set, read by AddLoadingScreen

// --- audio switches of the title screen ---------------------------------------------------------------
extern bool isPlayBackgroundMusic;   // true at load
extern bool isPlayVocal;             // true at load

// --- level chains ----------------------------------------------------------------------------------
extern int nextPrevCount;     // level-screen page: 0 levels 1-6, 1 levels 7-11
extern bool isDishWash;       // the kitchen opens its second view (counter and table)
extern int kitchenLevelNo;    // 1 kitchen, 2 dish washing (1 at load)
extern int bedRoomLevelNo;    // step of the bedroom chain (1 at load)
extern bool IsBedroomWindowCleaned;   // the bedroom window was wiped clean this run (false)
extern bool BVObj1, BVObj2, BVObj3, BVObj4;   // bath-tub chain marks read by the settings share
extern int which_subphase;    // sub-phase of the running level, read by the settings share

// --- the room-repair level (level 4) ---------------------------------------------------------------
extern unsigned char phase3_work_done_pro[10];  // step record: entry n (1..6) is 1 once step n is done
extern bool isPopupopen;      // a pop-up of the room is open; the room ignores its own input
// The colouring book's paint modes: the book sets them, its flood-fill layer reads them.
extern bool flood_fil;                  // the fill tool is chosen (true at load)
extern bool rand_texture_work;          // brush mode: moves paint with the brush (false)
extern bool rand_color;                 // the magic stick: every touch end draws a new colour (true)
extern int flood_fill_color_choise;     // tag of the chosen fill-palette item (0)
extern int rand_color_choise;           // tag of the chosen brush-palette item (0)
extern bool paint_work_problem_solve;   // set by the book's build; touch-downs count only then (false)

// --- settings panel (written only by SettingPanel) ------------------------------------------------
extern int musicBG;           // 1 at load
extern int musicVocal;        // 1 at load
extern int whichLevel;        // 0 at load

// --- written by the native entry points ----------------------------------------------------------
extern bool FullAdClosed;                 // false
extern bool IsScaleWithAnimation;         // false
extern float ScalePixels;                 // 100.0
extern std::vector<std::string> MoreAppImgPath;     // cross-promotion pictures
extern std::vector<std::string> MoreAppImgUrl;      // their links
extern std::vector<std::string> MoreAppBTNImgPath;  // cross-promotion button pictures
extern std::vector<std::string> MoreAppBTNImgUrl;   // their links
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;   // 3
extern int MoreInterstitialRefreshRate;   // 3
extern int MoreBTNRefreshRate;            // 3 (seconds)

// Every global above back to its value at load.
void resetGlobals();
