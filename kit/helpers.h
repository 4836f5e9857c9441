#pragma once
// Sprite and effect helpers every scene shares: the design scale factors, sprite creation with
// the design scaling, press effects, the button sound, skeleton queries, labels, buttons,
// particles, stored counters and the loading screen. They keep no state; what they create is
// handed to the node tree (the parent owns it) and returned as a plain pointer.
//
// Design scale: positions are given on the 1024 × 768 layout and multiplied by sx()/sy();
// s() = (sx + sy) / 2 keeps proportions. Read from the window size at every call; with the
// design resolution in force all three are 1.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/types.h"

namespace eng {
class Action;
class Node;
class Sprite;
class Texture;
class SkeletonNode;
class ParticleEmitter;
class Label;
class MenuItem;
class MenuImageItem;
struct SkeletonData;
}  // namespace eng

// --- design scale ------------------------------------------------------------------------------------
float sx();
float sy();
float s();
// 2.9 × I5_Width: how far edge buttons move in the phone layout.
float edgeShift();

// Action tags of the effects (nobody looks them up; kept for dumps).
constexpr int kTagScaleEffect = 5556;
constexpr int kTagTapEffect = 555;
constexpr int kTagMoveEffect = 5555;

// --- sprites --------------------------------------------------------------------------------------
// Creates the sprite at the point unchanged; scaled (sx, sy) only when the parent is a layer.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, eng::Vec2 p, int z);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int z);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, eng::Vec2 p);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y);
eng::Sprite* createSprite(eng::Node* parent, eng::Texture* texture, float x, float y, int z);
// Centred on the window: phoneFile unscaled when given and isIphone5, else file scaled (sx, sy).
eng::Sprite* createBackground(eng::Node* parent, const std::string& file,
                              const std::string& phoneFile = "");

// --- press effects and sounds -------------------------------------------------------------------
void ScaleInOutEffectOnce(eng::Node* node);    // squash to scale − 0.1 and back, 0.2 s each
void ScaleInOutEffectOnce1(eng::Node* node);   // pulse to 1.1 × (sx, sy), back to (sx, sy)
void ScaleInOutEffect(eng::Node* node, float delay);  // endless pulse to scale + 0.1 (0.5 s)
void ScaleInOutEffect(eng::Node* node);
void ScaleInOutEffect1(eng::Node* node);       // breathes 1.1 × (sx, sy) <-> (sx, sy), 0.5 s
// An endless pulse from (x, y) to factor × (x, y) and back, `seconds` each way, for the
// caller to run (a factor below 1 dips instead of swelling).
eng::Action* pulseForever(float factor, float x, float y, float seconds);
void TapEffectHelpr(eng::Node* node);
void MoveToPositionEffect(eng::Node* node, eng::Vec2 p, float delay);
void ToolBackToPositionEffect(eng::Node* tool, eng::Node* other, eng::Vec2 p, float delay);
void TapSound();                               // "Other button.mp3"
void playSFX(const std::string& file);
void PickSound();
void PopupOpenSound();
void PopupCloseSound();
void PutSound();
void ToolEntrySound();
void PlaySparkle();

namespace MyEffect {
void BouncingJelly(eng::Node* sprite, float duration, float delay);
void SmartJelly(eng::Node* sprite, float a, float b);
void SimpleJelly(eng::Node* sprite, float duration);
void ShakingJelly(eng::Node* sprite, float duration);
}  // namespace MyEffect

// --- skeletons -------------------------------------------------------------------------------------
// Duration of the first animation named exactly `name` (case-sensitive); 0 when none.
float GetAnimationDuration(eng::SkeletonNode* skeleton, const std::string& name);
// Sets the slot's alpha to 0; a missing slot does nothing (logged once).
void HideSlot(eng::SkeletonNode* skeleton, const std::string& slotName);
void ShowSlot(eng::SkeletonNode* skeleton, const std::string& slotName);
void HideSlotSubStr(eng::SkeletonNode* skeleton, const std::string& part);
void ShowSlotSubStr(eng::SkeletonNode* skeleton, const std::string& part);
bool CompareRunningAnimation(eng::SkeletonNode* skeleton, const std::string& name);
std::string GetRandomTapAnimation(eng::SkeletonNode* skeleton);
void PrintAllAnimation(eng::SkeletonNode* skeleton);
void PrintAllSlots(eng::SkeletonNode* skeleton);
void PrintAllBones(eng::SkeletonNode* skeleton);
void PrintAllBonesPosition(eng::SkeletonNode* skeleton);
eng::SkeletonNode* createSkeletonAnimation(eng::Node* parent, const std::string& jsonFile,
                                           const std::string& atlasFile, float scale,
                                           eng::Vec2 p, int z);
eng::SkeletonNode* createSkeletonAnimationWithData(eng::Node* parent,
                                                   std::shared_ptr<eng::SkeletonData> data,
                                                   float scale, eng::Vec2 p, int z);

// --- particles, labels, buttons -----------------------------------------------------------------
eng::ParticleEmitter* AddParticle(eng::Node* parent, const std::string& file, eng::Vec2 p,
                                  bool stopAtOnce, bool autoRemove, int z);
eng::Label* createLabel(eng::Node* parent, const std::string& text, const std::string& fontFile,
                        float x, float y, float size, eng::Color3B colour, int tag);
eng::Label* createLabelSystem(eng::Node* parent, const std::string& text,
                              const std::string& fontName, float x, float y, float size,
                              eng::Color3B colour, int tag);
// An image menu item scaled (sx, sy) in a new menu at (x, y), added to the parent at z 0.
eng::MenuImageItem* createButton(eng::Node* parent, const std::string& normalFile,
                                 const std::string& selectedFile,
                                 std::function<void(eng::MenuItem*)> handler, float x, float y);

// --- stored counters, geometry, text -------------------------------------------------------------
void IncrementItem(const std::string& key);
void DecrementItem(const std::string& key);
int GetValueForKey(const std::string& key);
// Whether the point (in `space`) lies in the object's box; an object of another parent is
// measured as its size centred on its position converted into `space`.
bool isObjectIntersect(eng::Vec2 p, eng::Node* object, eng::Node* space);
std::string getFormatedString(const std::string& format, int number);

// --- loading screen --------------------------------------------------------------------------------
void AddLoadingScreen(eng::Node* parent);
void RemoveLoadingScreen(eng::Node* parent);
