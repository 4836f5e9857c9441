/*
 * Runs the window puzzle as a popup layer over the room: six glass pieces are dragged from a panel
 * to their places in the window. A touch on an icon marks its piece as held, moves carry that
 * piece until it meets its target, and a lift before then sends it back to the panel. The held and
 * placed marks and touch_state link the touch handlers, while a repeating check watches the placed
 * marks for the end. Both ways out call phase3_TouchOn on the room and remove the layer; a
 * completed puzzle also calls Window_RepairAction.
 */
#include "levels/repair/phase3_window_part.h"

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "kit/helpers.h"
#include "levels/repair/Phase3.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

// A row's index is the piece's number in all the piece arrays, so its pictures and places must
// stay in one row. The places are in popup_layer's space, except burst, which positions a child of
// the outer layer.
struct Piece {
  const char* icon;     // in the panel
  const char* glass;    // the moving piece and its target
  Vec2 iconAt;
  Vec2 targetAt;
  Vec2 buildAt;         // where the moving piece shows on its first pick
  Vec2 burst;
};

constexpr Piece kPieceTable[phase3_window_part::kPieces] = {
    {"window__panal_left_part01.png", "phase_3_leftpart01.png", {223, 250}, {261, 545}, {246, 184}, {357, 520}},
    {"window__panal_left_part02.png", "phase_3_leftpart02.png", {310, 247}, {375, 435}, {475, 175}, {375, 370}},
    {"window__panal_left_part03.png", "phase_3_leftpart03.png", {407, 256}, {362, 584}, {717, 178}, {260, 475}},
    {"window_panel_right_part01.png", "phase_3_window_rightpart01.png", {513, 242}, {720, 557}, {355, 175}, {719, 492}},
    {"window_panel_right_part02.png", "phase_3_window_rightpart02.png", {650, 246}, {671, 441}, {608, 178}, {667, 373}},
    {"window_panel_right_part03.png", "phase_3_window_rightpart03.png", {776, 252}, {608, 537}, {780, 177}, {607, 471}},
};

constexpr float kRide = 30;       // the held piece rides this far above the finger
constexpr float kSnapSide = 10;   // the square above-right of the target's centre

}  // namespace

phase3_window_part* phase3_window_part::create() { return eng::makeObject<phase3_window_part>(); }

bool phase3_window_part::init() {
  if (!eng::Layer::init()) return false;
  reportScreen("phase3_window_part");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  // 1 means no piece is held and an icon may be picked; 2 means one is held and further picks are
  // ignored.
  touch_state = 1;

  popup_layer = eng::Layer::create();
  addChild(popup_layer);
  popup_layer->setScale(0);
  popup_layer->runAction(eng::scaleTo(0.5, 1));

  auto add = [this](const char* file, Vec2 at, float scale, int z) {
    auto* sprite = eng::Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(scale);
    popup_layer->addChild(sprite, z);
    return sprite;
  };
  add("bg-ipad.png", {256, 192}, 5, 0);
  add("phase_3_window_popup.png", {512, 475}, 1, 0);
  // The targets wait hidden at half size and are shown at full size on placement. The snap test
  // reads targetAt from the table, not these sprites.
  for (int i = 0; i < kPieces; ++i) {
    piece_target[i] = add(kPieceTable[i].glass, kPieceTable[i].targetAt, 0.5f, 2);
    piece_target[i]->setVisible(false);
  }
  for (int i = 0; i < kPieces; ++i) {
    piece_moving[i] = add(kPieceTable[i].glass, kPieceTable[i].buildAt, 1, 2);
    piece_moving[i]->setVisible(false);
  }
  // Added after the glass but at z 0, so the pieces and icons at z 2 still draw over it.
  add("phase2_panel.png", {501, 252}, 1, 0);
  for (int i = 0; i < kPieces; ++i) piece_icon[i] = add(kPieceTable[i].icon, kPieceTable[i].iconAt, 1, 2);
  auto* close = eng::MenuImageItem::create("phase3_close.png", "phase3_close.png",
                                           [this](eng::MenuItem*) { close_Action(); });
  close->setTag(501);
  close->setScale(1);
  close_menu = eng::Menu::create({close});
  close_menu->setPosition(867, 706);
  popup_layer->addChild(close_menu);

  schedule(&phase3_window_part::puzzal_compet, 2.0f);

  input.install(this, SceneInput::Start::On);
  input.touch->setSwallowTouches(true);
  return true;
}

// --- touches ------------------------------------------------------------------------------------------

int phase3_window_part::heldPiece() const {
  // At most one mark is set, because a pick needs touch_state 1 and changes it to 2; the first one
  // found is the held piece.
  for (int i = 0; i < kPieces; ++i)
    if (piece_held[i]) return i;
  return -1;
}

// The moving piece shows where it last was: its build place at the first pick, its icon's place
// after a release.
bool phase3_window_part::onTouchesBegan(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  if (touch_state != 1) return true;
  for (int i = 0; i < kPieces; ++i) {
    // A placed piece's icon is hidden but its box is still tested here, so the placed mark is what
    // stops a second pick.
    if (piece_placed[i] || !piece_icon[i]->boundingBox().contains(touch_point)) continue;
    eng::Audio::get().play("Tap Button.mp3");
    touch_state = 2;
    piece_held[i] = 1;
    input.carrier.take(touch);   // only this finger moves and lets go of the piece
    piece_moving[i]->setVisible(true);
    piece_icon[i]->setVisible(false);
    break;
  }
  return true;
}

// A piece is placed the moment its box meets its own square; the rest of that touch does nothing.
void phase3_window_part::onTouchesMoved(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  const int i = heldPiece();
  if (i < 0) return;
  eng::Sprite* moving = piece_moving[i];
  moving->setLocalZOrder(10);
  moving->setPosition(touch_point.x, touch_point.y + kRide);
  // For the first piece the square spans x 261 to 271 and y 545 to 555; a finger at (261, 515)
  // puts the piece at (261, 545), which meets it. Any overlap of the boxes is enough, so the piece
  // snaps well before it is centred.
  const Vec2 centre = kPieceTable[i].targetAt;
  if (!moving->boundingBox().intersects(eng::Rect(centre.x, centre.y, kSnapSide, kSnapSide))) return;

  eng::Audio::get().play("glass part put in window.mp3");
  place_burst = phase_tool_particl();
  place_burst->setPosition(kPieceTable[i].burst);
  piece_held[i] = 0;
  touch_state = 1;
  input.carrier.drop();
  piece_placed[i] = true;
  piece_target[i]->setVisible(true);
  piece_target[i]->setScale(1);
  piece_target[i]->runAction(eng::jumpBy(0.5, {0, 0}, 10, 1));
  moving->setScale(0);
}

// After a placement no piece is held, so the lift returns early and the placed piece's icon stays
// hidden.
void phase3_window_part::onTouchesEnded(eng::Touch& touch) {
  touch_point = toNodeSpace(touch.location);
  const int i = heldPiece();
  if (i < 0) return;
  const Vec2 home = kPieceTable[i].iconAt;
  piece_icon[i]->setPosition(home);
  piece_icon[i]->setVisible(true);
  piece_held[i] = 0;
  touch_state = 1;
  piece_moving[i]->setVisible(false);
  piece_moving[i]->setPosition(home);
}

// A cancelled touch must release the piece too, or touch_state would stay 2 and no icon could be
// picked again.
void phase3_window_part::onTouchesCancelled(eng::Touch& touch) { onTouchesEnded(touch); }

// The burst starts without a position; the caller sets it.
eng::ParticleEmitter* phase3_window_part::phase_tool_particl() {
  eng::Audio::get().play("PARTICLE.mp3");
  auto* burst = eng::ParticleEmitter::create("Tool_Completion_Particle.plist");
  burst->setScale(1);
  addChild(burst, 30);
  return burst;
}

// --- the two ends --------------------------------------------------------------------------------------

// Comes 0 to 2 s after the sixth piece; clearing piece 6's mark keeps it from firing twice.
void phase3_window_part::puzzal_compet(float) {
  for (bool in : piece_placed)
    if (!in) return;
  piece_placed[kPieces - 1] = false;
  // If the parent is not a Phase3 the cast gives null: the room calls are skipped, but the layer
  // still removes itself.
  if (auto* room = dynamic_cast<Phase3*>(parent())) {
    room->phase3_TouchOn();
    room->Window_RepairAction();
  }
  removeFromParent(true);
}

// The pieces placed are lost and the window stays broken.
void phase3_window_part::close_Action() {
  isPopupopen = false;
  if (auto* room = dynamic_cast<Phase3*>(parent())) room->phase3_TouchOn();
  TapSound();
  removeFromParent(true);
}
