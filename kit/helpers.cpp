/*
 * Creates and places nodes, runs scale and move effects on them, and wraps sounds, skeleton slots,
 * stored counters and the loading screen. Sprites pass through one placing step that decides on
 * the design scaling; most other helpers take points as given, so the caller multiplies by sx()
 * and sy() first. Effects either return to the scale found at the call or to a fixed design scale,
 * and that choice decides which nodes they suit. Many helpers accept a null node or skeleton and
 * then do nothing.
 */
#include "kit/helpers.h"

#include <cctype>
#include <cstdio>

#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/label.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton.h"
#include "engine/storage/store.h"
#include "engine/ui/menu.h"
#include "state/globals.h"

using namespace eng;

// --- design scale ------------------------------------------------------------------------------------

namespace {
Size window() { return Director::get().windowSize(); }
// A square window counts as landscape, since the test is strict.
bool portrait() { return window().height > window().width; }
}  // namespace

// The design's long side follows the window's long side. A 1280 × 720 window gives sx 1.25, sy
// 0.9375 and s 1.09375; a 768 × 1024 window is portrait and gives 1 for all three.
float sx() { return window().width / (portrait() ? 768.0f : 1024.0f); }
float sy() { return window().height / (portrait() ? 1024.0f : 768.0f); }
float s() { return (sx() + sy()) / 2; }
float edgeShift() { return 2.9f * I5_Width; }

// --- sprites --------------------------------------------------------------------------------------

namespace {
// The point is used unchanged. Only a layer's child gets the design scale: a child of a sprite
// already inherits its parent's scale and would otherwise be scaled twice. Without a parent the
// sprite comes back unattached and unscaled.
Sprite* place(Node* parent, Sprite* sprite, Vec2 p, int z) {
  sprite->setPosition(p);
  if (parent && parent->isLayer()) sprite->setScale(sx(), sy());
  if (parent) parent->addChild(sprite, z);
  return sprite;
}
}  // namespace

Sprite* createSprite(Node* parent, const std::string& file, Vec2 p, int z) {
  return place(parent, Sprite::create(file), p, z);
}
Sprite* createSprite(Node* parent, const std::string& file, float x, float y, int z) {
  return createSprite(parent, file, Vec2(x, y), z);
}
Sprite* createSprite(Node* parent, const std::string& file, Vec2 p) {
  return createSprite(parent, file, p, 0);
}
Sprite* createSprite(Node* parent, const std::string& file, float x, float y) {
  return createSprite(parent, file, Vec2(x, y), 0);
}
Sprite* createSprite(Node* parent, Texture* texture, float x, float y, int z) {
  return place(parent, Sprite::createWithTexture(texture), Vec2(x, y), z);
}

Sprite* createBackground(Node* parent, const std::string& file, const std::string& phoneFile) {
  const bool phone = !phoneFile.empty() && isIphone5;
  Sprite* bg = Sprite::create(phone ? phoneFile : file);
  bg->setPosition(Director::get().windowCentre());
  if (!phone) bg->setScale(sx(), sy());
  if (parent) parent->addChild(bg);
  return bg;
}

// --- press effects and sounds -------------------------------------------------------------------

void ScaleInOutEffectOnce(Node* node) {
  if (!node) return;
  // The scale read here is the one the node returns to, so call this on a node at rest. The dip is
  // a fixed 0.1, not a share: 1.0 goes to 0.9, and 0.5 to 0.4.
  const float x0 = node->scaleX(), y0 = node->scaleY();
  Action* a = sequence({scaleTo(0.2, x0 - 0.1f, y0 - 0.1f), scaleTo(0.2, x0, y0)});
  a->setTag(kTagScaleEffect);
  node->runAction(a);
}

void ScaleInOutEffectOnce1(Node* node) {
  if (!node) return;
  // Ends at (sx, sy) whatever the scale was before, so a node meant to rest at another size would
  // change size for good.
  Action* a = sequence({scaleTo(0.2, 1.1f * sx(), 1.1f * sy()), scaleTo(0.2, sx(), sy())});
  a->setTag(kTagScaleEffect);
  node->runAction(a);
}

void ScaleInOutEffect(Node* node, float delaySeconds) {
  // A running action with this tag wins, and the call is dropped. Otherwise a second pulse would
  // read a half-swollen scale as its resting scale. The one-shot scale effects carry the same tag,
  // so they block this one too while they run.
  if (!node || node->actionByTag(kTagScaleEffect)) return;
  const float x0 = node->scaleX(), y0 = node->scaleY();
  Action* pulse = sequence({scaleTo(0.5, x0 + 0.1f, y0 + 0.1f), scaleTo(0.5, x0, y0)});
  // The delay must run only once, so the repeat wraps the pulse alone. At one second per pulse,
  // 4294967294 rounds last about 136 years.
  Action* a = sequence({delay(delaySeconds), repeat(pulse, 4294967294u)});
  a->setTag(kTagScaleEffect);
  node->runAction(a);
}

void ScaleInOutEffect(Node* node) {
  if (!node) return;
  const float x0 = node->scaleX(), y0 = node->scaleY();
  // Unlike the delayed form, this one has no check for a running pulse, so call it once per node.
  Action* a = repeatForever(sequence({scaleTo(0.5, x0 + 0.1f, y0 + 0.1f), scaleTo(0.5, x0, y0)}));
  a->setTag(kTagScaleEffect);
  node->runAction(a);
}

Action* pulseForever(float factor, float x, float y, float seconds) {
  // Both ends are absolute scales, so the pulse cannot drift, whatever scale the node starts from.
  return repeatForever(sequence({scaleTo(seconds, factor * x, factor * y), scaleTo(seconds, x, y)}));
}

void ScaleInOutEffect1(Node* node) {
  if (!node) return;
  Action* a = pulseForever(1.1f, sx(), sy(), 0.5f);
  a->setTag(kTagScaleEffect);
  node->runAction(a);
}

void TapEffectHelpr(Node* node) {
  if (!node) return;
  // The easing wraps the whole sequence, so swelling and shrinking share one time curve instead of
  // each being eased. The result is uniform, s() on both axes.
  Action* a = ease(Ease::BackOut, sequence({scaleTo(0.2, 1.1f * s()), scaleTo(0.2, s())}));
  a->setTag(kTagTapEffect);
  node->runAction(a);
}

void MoveToPositionEffect(Node* node, Vec2 p, float delaySeconds) {
  if (!node) return;
  Action* a = sequence({delay(delaySeconds), ease(Ease::BackOut, moveTo(1.0, p))});
  a->setTag(kTagMoveEffect);
  node->runAction(a);
}

void ToolBackToPositionEffect(Node* tool, Node* other, Vec2 p, float delaySeconds) {
  if (!tool) return;
  // The callback fires at least a second later, so the action holds its own reference; the other
  // node stays alive even if it leaves the tree meanwhile. A null one is allowed, and the tool
  // still moves.
  Retained<Node> keep(other);
  // The order matters: the tool glides to p, is then parked far outside the window, and only then
  // does the other node appear, so the two are not seen together at the end.
  Action* a = sequence({delay(delaySeconds), ease(Ease::SineOut, moveTo(1.0, p)),
                        place({200000, 200000}), call([keep] {
                          if (keep) keep->setVisible(true);
                        })});
  a->setTag(kTagMoveEffect);
  tool->runAction(a);
}

void TapSound() { Audio::get().play("Other button.mp3"); }
void playSFX(const std::string& file) { Audio::get().play(file); }
void PickSound() { playSFX("common pick.mp3"); }
void PopupOpenSound() { playSFX("window pop up open.mp3"); }
void PopupCloseSound() { playSFX("window pop up close.mp3"); }
void PutSound() { playSFX("put sound.mp3"); }
void ToolEntrySound() { playSFX("tool entry.mp3"); }

void PlaySparkle() {
  static const char* const kSparkles[] = {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3",
                                          "Sparkle 5.mp3"};
  // The modulus must match the length of the list above.
  playSFX(kSparkles[random32() % 4]);
}

namespace MyEffect {
void BouncingJelly(Node* sprite, float d, float delaySeconds) {
  if (!sprite) return;
  // After the delay this takes 5d in all, since the jump counts double: d = 0.1 gives 0.5 s. The
  // jump has no offset, so the sprite lands where it started.
  sprite->runAction(sequence({delay(delaySeconds), scaleTo(d, 1.2f * sx(), 0.9f * sy()),
                              scaleTo(d, 0.85f * sx(), sy()),
                              jumpBy(2 * d, {0, 0}, 25 * sy(), 1), scaleTo(d, sx(), sy())}));
}
void SmartJelly(Node* sprite, float a, float b) {
  if (!sprite) return;
  // The second parameter times the squash, which comes first; the first one times the spring back.
  sprite->runAction(sequence({scaleTo(b, sx(), 0.4f * sy()),
                              ease(Ease::BackOut, scaleTo(a, sx(), sy()))}));
}
void SimpleJelly(Node* sprite, float d) {
  if (!sprite) return;
  const float k = s();
  // Five steps of d each, around the uniform scale s(). A sprite resting at (sx, sy) ends at a
  // slightly different shape if the two factors differ.
  sprite->runAction(sequence({scaleTo(d, 1.2f * k, k), scaleTo(d, k, 1.2f * k),
                              scaleTo(d, 1.2f * k, k), scaleTo(d, k, 1.2f * k), scaleTo(d, k)}));
}
void ShakingJelly(Node* sprite, float d) {
  if (!sprite) return;
  sprite->runAction(sequence({scaleTo(d, 1.2f * s()), scaleTo(d, sx(), 1.2f * sy()),
                              scaleTo(d, 1.2f * sx(), sy()), scaleTo(d, sx(), 1.2f * sy()),
                              scaleTo(d, s())}));
}
}  // namespace MyEffect

// --- skeletons -------------------------------------------------------------------------------------

float GetAnimationDuration(SkeletonNode* skeleton, const std::string& name) {
  if (!skeleton) return 0;
  for (const auto& a : skeleton->animations())
    if (a.name == name) return a.duration;
  return 0;
}

namespace {

// `caller` names the helper in the log line of a missing slot.
void setSlotAlpha(SkeletonNode* skeleton, const std::string& slotName, float alpha,
                  const char* caller) {
  // A null skeleton is handled like a missing slot: it is logged and nothing changes.
  SkeletonSlot* slot = skeleton ? skeleton->findSlot(slotName) : nullptr;
  if (!slot) {
    logOnce("game", std::string(caller) + ": no slot \"" + slotName + "\"");
    return;
  }
  slot->setAlpha(alpha);
}

}  // namespace

void HideSlot(SkeletonNode* skeleton, const std::string& slotName) {
  setSlotAlpha(skeleton, slotName, 0, "HideSlot");
}

void ShowSlot(SkeletonNode* skeleton, const std::string& slotName) {
  setSlotAlpha(skeleton, slotName, 1, "ShowSlot");
}

void HideSlotSubStr(SkeletonNode* skeleton, const std::string& part) {
  if (!skeleton) return;
  // The match is case-sensitive and may lie anywhere in the name: "arm" also hides "forearm". An
  // empty part matches every slot.
  for (SkeletonSlot* slot : skeleton->slots())
    if (slot->name().find(part) != std::string::npos) slot->setAlpha(0);
}

void ShowSlotSubStr(SkeletonNode* skeleton, const std::string& part) {
  if (!skeleton) return;
  // Counts all slots, not just the matching ones, so the logged number is the slot's place in the
  // skeleton's list.
  int index = 0;
  for (SkeletonSlot* slot : skeleton->slots()) {
    if (slot->name().find(part) != std::string::npos) {
      slot->setAlpha(1);
      log("game", LogPriority::Debug, "show %d", index);
    }
    ++index;
  }
}

bool CompareRunningAnimation(SkeletonNode* skeleton, const std::string& name) {
  // Looks at track 0 only; an animation playing on another track is not seen. An empty name gives
  // false, so it cannot match an entry without an animation.
  return skeleton && !name.empty() && skeleton->currentEntry(0).animation == name;
}

std::string GetRandomTapAnimation(SkeletonNode* skeleton) {
  std::vector<std::string> taps;
  if (skeleton) {
    for (const auto& a : skeleton->animations()) {
      // Only the copy is lowered for the search. The original spelling is what gets returned,
      // because animation names are compared exactly elsewhere.
      std::string lower = a.name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (lower.find("tap") != std::string::npos) taps.push_back(a.name);
    }
  }
  // Keeps the list from being empty, which would make the modulo below divide by zero. Callers
  // must be ready for this name, which need not be an animation of the skeleton.
  if (taps.empty()) taps.push_back("NOTFOUND");
  return taps[random32() % taps.size()];
}

void PrintAllAnimation(SkeletonNode* skeleton) {
  if (!skeleton) return;
  for (const auto& a : skeleton->animations())
    log("game", LogPriority::Debug, "%s     =>,%f", a.name.c_str(), a.duration);
}

void PrintAllSlots(SkeletonNode* skeleton) {
  if (!skeleton) return;
  for (SkeletonSlot* slot : skeleton->slots()) log("game", LogPriority::Debug, "%s", slot->name().c_str());
}

void PrintAllBones(SkeletonNode* skeleton) {
  if (!skeleton) return;
  for (SkeletonBone* bone : skeleton->bones()) log("game", LogPriority::Debug, "%s", bone->name().c_str());
}

void PrintAllBonesPosition(SkeletonNode* skeleton) {
  if (!skeleton) return;
  for (SkeletonBone* bone : skeleton->bones())
    log("game", LogPriority::Debug, "X:%f,Y:%f", bone->worldX(), bone->worldY());
}

SkeletonNode* createSkeletonAnimation(Node* parent, const std::string& jsonFile,
                                      const std::string& atlasFile, float scale, Vec2 p, int z) {
  SkeletonNode* sk = SkeletonNode::create(jsonFile, atlasFile, 1);
  if (!sk) return nullptr;
  // Scale and point are taken as given, even under a layer, so the caller applies the design
  // factors.
  sk->setScale(scale);
  sk->setPosition(p);
  if (parent) parent->addChild(sk, z);
  return sk;
}

SkeletonNode* createSkeletonAnimationWithData(Node* parent, std::shared_ptr<SkeletonData> data,
                                              float scale, Vec2 p, int z) {
  SkeletonNode* sk = SkeletonNode::createWithData(std::move(data), false);
  if (!sk) return nullptr;
  // The slots are reset before the looping "Idle" starts, so those it does not touch begin from
  // the setup pose.
  sk->setSlotsToSetupPose();
  sk->setAnimation(0, "Idle", true);
  sk->setScale(scale);
  sk->setPosition(p);
  if (parent) parent->addChild(sk, z);
  return sk;
}

// --- particles, labels, buttons -----------------------------------------------------------------

ParticleEmitter* AddParticle(Node* parent, const std::string& file, Vec2 p, bool stopAtOnce,
                             bool autoRemove, int z) {
  auto* burst = ParticleEmitter::create(file);
  burst->setPosition(p);
  if (parent) parent->addChild(burst, z);
  // With autoRemove the emitter can leave the tree when it finishes, so do not keep the returned
  // pointer beyond that.
  burst->setAutoRemoveOnFinish(autoRemove);
  if (stopAtOnce) burst->stop();
  return burst;
}

namespace {
Label* addLabel(Node* parent, Label* label, float x, float y, Color3B colour, int tag) {
  // The point sits at 70 percent of the label's height: a label 100 tall reaches 70 below y and 30
  // above it.
  label->setAnchorPoint({0.5f, 0.7f});
  label->setPosition(x, y);
  label->setScale(sx(), sy());
  label->setTextColor({colour.r, colour.g, colour.b, 255});
  label->setTag(tag);
  if (parent) parent->addChild(label, 1);
  return label;
}
}  // namespace

Label* createLabel(Node* parent, const std::string& text, const std::string& fontFile, float x,
                   float y, float size, Color3B colour, int tag) {
  return addLabel(parent, Label::createTTF(text, fontFile, size), x, y, colour, tag);
}

Label* createLabelSystem(Node* parent, const std::string& text, const std::string& fontName,
                         float x, float y, float size, Color3B colour, int tag) {
  return addLabel(parent, Label::createSystem(text, fontName, size), x, y, colour, tag);
}

MenuImageItem* createButton(Node* parent, const std::string& normalFile,
                            const std::string& selectedFile,
                            std::function<void(MenuItem*)> handler, float x, float y) {
  auto* item = MenuImageItem::create(normalFile, selectedFile, std::move(handler));
  item->setScale(sx(), sy());
  auto* menu = Menu::create({item});
  // The position goes to the menu, not to the returned item. To move the button across the screen,
  // move the item's parent.
  menu->setPosition(x, y);
  if (parent) parent->addChild(menu, 0);
  return item;
}

// --- stored counters, geometry, text -------------------------------------------------------------

void IncrementItem(const std::string& key) {
  auto& kv = KeyValueStore::get();
  // A missing key counts as 0, so the first call stores 1. The flush makes each step durable at
  // once.
  kv.setInt(key, kv.getInt(key, 0) + 1);
  kv.flush();
}

void DecrementItem(const std::string& key) {
  auto& kv = KeyValueStore::get();
  // There is no floor at 0: a missing key becomes -1.
  kv.setInt(key, kv.getInt(key, 0) - 1);
  kv.flush();
}

int GetValueForKey(const std::string& key) { return KeyValueStore::get().getInt(key, 0); }

bool isObjectIntersect(Vec2 p, Node* object, Node* space) {
  if (!object) return false;
  // With no space given, the point must be in the coordinates of the object's parent, as the
  // bounding box is.
  if (!space || object->parent() == space) return object->boundingBox().contains(p);
  Vec2 centre = space->toNodeSpace(object->parent() ? object->parent()->toWorldSpace(object->position())
                                                    : object->position());
  Size size = object->contentSize();
  // Built from the unscaled content size: 100 × 60 centred on (300, 200) covers x 250 to 350 and y
  // 170 to 230, whatever the object's scale.
  Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
  return box.contains(p);
}

// The number fills the first "%d" (or "%i"); "%%" is a percent sign; any other conversion is
// kept as text, so a format from data can never read arguments that are not there.
std::string getFormatedString(const std::string& format, int number) {
  std::string out;
  // "Level %d of %d, 50%%" with 3 gives "Level 3 of %d, 50%": the second "%d" finds this already
  // set and is copied as text.
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char c = format[i + 1];
      if (c == '%') {
        out += '%';
        // Steps over the second percent sign, so "%%d" comes out as "%d" and does not take the
        // number.
        ++i;
        continue;
      }
      if ((c == 'd' || c == 'i') && !filled) {
        out += std::to_string(number);
        filled = true;
        ++i;
        continue;
      }
    }
    // Also reached by a lone percent sign at the end of the format, which is kept.
    out += format[i];
  }
  return out;
}

// --- loading screen --------------------------------------------------------------------------------

void AddLoadingScreen(Node* parent) {
  if (!parent) return;
  Sprite* bg = createBackground(parent, "Loading_Bgipad.png");
  // Far above ordinary nodes, yet below the spinner and title at 564646566, so those stay visible
  // on the picture.
  bg->setLocalZOrder(455564566);
  bg->setTag(7777);
  // No phone picture was passed, so the background already has (sx, sy); only its width is
  // stretched further, to fill the wider screens.
  if (isIphone) bg->setScaleX(1.15f * sx());
  else if (isIphone5) bg->setScaleX(1.3f * sx());
  Size w = Director::get().windowSize();
  Sprite* spinner = Sprite::create("Loading_Loading.png");
  spinner->setPosition(w.width / 2, 200);
  parent->addChild(spinner, 564646566, 7778);
  // 20 degrees every 0.1 s makes a full turn in 1.8 s.
  spinner->runAction(repeatForever(sequence({rotateBy(0.1, 20), delay(0)})));
  Sprite* title = Sprite::create("Main_MultiTitle_13.png");
  title->setPosition(w.width / 2, 550);
  parent->addChild(title, 564646566, 7779);
}

void RemoveLoadingScreen(Node* parent) {
  if (!parent) return;
  // These tags must stay the same as in AddLoadingScreen. Each is looked up first, so calling this
  // with no loading screen present does nothing.
  for (int tag : {7777, 7778, 7779})
    if (parent->childByTag(tag)) parent->removeChildByTag(tag);
}
