/*
 * Turns static C++ calls into JNI calls on the host app's classes, going through one of three
 * helpers: callVoid, callReturningActivity or callOnAdActivity. The helpers that receive a Java
 * object release its handle before they return. Two methods use the key-value store instead of
 * calling Java.
 */
#include "bridge/demoClass.h"

#include "bridge/settings.h"
#include "engine/platform/host.h"
#include "engine/storage/store.h"

using namespace eng;
using namespace settings;

namespace {
void callVoid(const char* classPath, const char* method, std::vector<std::string> args = {},
              const char* signature = "()V") {
  Host::get().callStatic(classPath, method, signature, args);
}

// The activity's getters return the activity object; the bridge lets go of it at once.
void callReturningActivity(const char* method) {
  // Gives "()Lcom/snugloft/game/AppActivity;", the JNI form of a method without parameters that
  // returns the activity.
  std::string signature = std::string("()L") + kActivityClass + ";";
  int object = Host::get().callStaticObject(kActivityClass, method, signature);
  if (object) Host::get().releaseObject(object);
}

// An instance call on the activity object "getAd" returns; false when anything is missing.
bool callOnAdActivity(const char* method, const char* signature, int* result = nullptr) {
  std::string getter = std::string("()L") + kActivityClass + ";";
  int object = Host::get().callStaticObject(kActivityClass, "getAd", getter);
  if (!object) return false;
  bool found = Host::get().callInstance(object, method, signature, {}, result);
  // Released whether or not the method was found; found is kept first so the result outlives the
  // handle.
  Host::get().releaseObject(object);
  return found;
}
}  // namespace

void demoClass::ShowFullScreenAd() { callVoid(kAdActivityClass, "showInterstitialAd"); }

void demoClass::Open_Share_Sheet() {
  callVoid(kBridgeClass, "SaveImageAndroidJNI", {"Image_Save.png"}, "(Ljava/lang/String;)V");
}

void demoClass::getInstance() { callVoid(kActivityClass, "getInstance"); }

void demoClass::ZorbPromotion_ShowMoreButton() { callReturningActivity("showMore"); }

void demoClass::ZorbPromotion_HideMoreButton() { callReturningActivity("hideMore"); }

void demoClass::setMultiTouchOn(bool on) {
  // The Java side has one parameterless method per state, so the flag picks the name.
  callVoid(kGLViewClass, on ? "multitouchon" : "multitouchoff");
}

void demoClass::saveToGallry(const std::string& path) {
  callVoid(kBridgeClass, "SaveImageToGallery", {path}, "(Ljava/lang/String;)V");
}

void demoClass::Show_Banner() { callOnAdActivity("adshow", "()V"); }

void demoClass::Hide_Banner() { callOnAdActivity("adhide", "()V"); }

bool demoClass::Is_Small_Ad_Loaded() {
  int answer = 0;
  // A missing activity or method reads as not loaded, as does an answer of zero or less.
  if (!callOnAdActivity("isBoxLoaded", "()I", &answer)) return false;
  return answer > 0;
}

void demoClass::Small_Ad_Succesfully_Loaded(bool loaded) {
  KeyValueStore::get().setBool("isSmallAdLoaded", loaded);
  // Flushed at once, unlike the entry points' keys, which wait for a shared flush.
  KeyValueStore::get().flush();
}

void demoClass::My_LanguageCodeIs(int code) {
  // The Java method takes a String, so code 3 travels as "3".
  callVoid(kActivityClass, "call_multilang", {std::to_string(code)}, "(Ljava/lang/String;)V");
}

void demoClass::ShowAdColonyAd() { callVoid(kVideoAdActivityClass, "showAdColonyVideoAd"); }

bool demoClass::isAdcolonyAdAvailable() {
  // The entry points isAdColonyAdAvailable and AdColonyVideoShown write this key; before either
  // has run the answer is false.
  return KeyValueStore::get().getBool("isAdColonyAdAvailable", false);
}

void demoClass::ResumeCallback() { callVoid(kBridgeClass, "resumeCallback"); }
