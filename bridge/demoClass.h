#pragma once
// Calls into the host app (advertisements, share sheet, cross-promotion button, multi-touch,
// the title screen's back key). Fire-and-forget: nothing waits, nothing is returned, and a
// method the host app lacks is skipped silently. Engine thread only.
#include <string>

class demoClass {
 public:
  static void ShowFullScreenAd();
  static void Open_Share_Sheet();
  // Hands the back key of the title screen to the host app (not a singleton getter).
  static void getInstance();
  static void ZorbPromotion_ShowMoreButton();
  static void ZorbPromotion_HideMoreButton();
  static void setMultiTouchOn(bool on);
  static void ZorbPromotion_ShowHomeScreenPopup(bool) {}
  static void LoadZorbPromotion() {}
  static void Initialize_AdmobBanner() {}

  // Members no scene calls.
  static void saveToGallry(const std::string& path);
  static void Show_Banner();
  static void Hide_Banner();
  static bool Is_Small_Ad_Loaded();
  static void Small_Ad_Succesfully_Loaded(bool loaded);
  static void My_LanguageCodeIs(int code);
  static void ShowAdColonyAd();
  static bool isAdcolonyAdAvailable();
  static void ResumeCallback();
  static std::string addPath() { return {}; }
  static void Photo_Save() {}
  static void StartAnimation() {}
  static void StopAnimation() {}
  static void ConfigureAdColony() {}
  static void Show_Small_Ad() {}
  static void Hide_Small_Ad() {}
  static void ScaleMyView_Global() {}
  static bool isAdVisible() { return false; }
  static bool isValidForAdColonyAd() { return false; }
  static bool isGameAvailable(const std::string&) { return false; }
  static bool CheckInternetConnection() { return false; }
};
