#pragma once
// The native entry points the host app calls. They may be called from any thread: each copies
// its arguments on the calling thread and queues its work onto the engine thread, where it runs
// at the start of the next frame (so the game's globals are only touched there). ScaleMyView
// decides "no scene running yet" when its work runs.
#include <string>
#include <vector>

void PauseView();
void ResumeView();
void FullAdClosedCallback(bool closed);
void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& urls);
void getMoreAppBtnImgPath(const std::vector<std::string>& paths,
                          const std::vector<std::string>& urls);
void getMoreAppExtras(const std::vector<int>& values);
void ScaleMyView(const std::string& number);
void getMountFilePath(const std::string& folder);
void isAdColonyAdAvailable();
void AdColonyVideoShown();
void saveShareCallback();

// The C library's integer reading of `text` (leading blanks, optional sign, digits), clamped to
// the 32-bit range; 0 when there are no digits.
long long readLeadingInteger(const std::string& text);

// Registers every entry point above by its name with the engine's entry-point registry (the
// script runner's `entry NAME ...`, tests). Done once per program by the native init entry.
void registerNativeEntryPoints();
