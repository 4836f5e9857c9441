/*
 * Runs a drag-to-shelf task for four colours, with the per-colour pictures, places, voices and
 * delays read from constant tables indexed by colour number minus one. The build draws one of four
 * starting rows and flies the books in; then a touch picks a table book, each move drags it, and
 * the drop happens inside a move as soon as its box meets the colour's strip. A drop starts two
 * timers per colour: the first puts the book beyond the row's end, the second counts the drop and
 * rearranges the row. Between them the awaiting flag blocks another pick of that colour. The task
 * flags live outside the layer, and once all four are set, move and release events schedule the
 * return.
 */
#include "levels/bookroom/Book_area.h"

#include <string>

#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "engine/actions/action.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"
#include "engine/render/progress_bar.h"
#include "engine/render/sprite.h"
#include "kit/Navigation.h"
#include "kit/SceneFrame.h"
#include "kit/TaskScene.h"
#include "kit/helpers.h"
#include "levels/bookroom/book_backview.h"
#include "state/book_room_flags.h"
#include "state/globals.h"

using eng::Vec2;

namespace {

constexpr const char* kNotThatShelf = "no the book doesn't come in that shelf.mp3";
constexpr const char* kDoesNotFit = "a aw it doesn't fit there.mp3";

// Positions and sizes are design values; the code that reads a row applies sx() and sy(), so they
// must not be scaled here as well.
struct ColourRow {
  const char* tableBook;
  Vec2 builtAt;
  const char* shelfBook;
  float shelfRotation;
  bool mirrored;
  Vec2 firstFrom, firstTo;   // shelf book 0 flies in
  float firstSeconds;
  float shelfX[5];           // shelf books 1 .. 5
  float shelfY;
  eng::Rect strip;           // left, bottom, width, height
  const char* highlight;
  Vec2 highlightAt;
  Vec2 highlightScale;       // × (sx, sy)
  const char* wrongVoice;
  float flightDelay;
};

// Row c − 1 is colour c. The blue shelf's highlight is the red one's picture.
constexpr ColourRow kColour[Book_area::kColours] = {
    {"BOOK1.png", {6000, 170}, "BOOKS_BLUE.png", 10, true, {2500, 410}, {835, 410}, 1.6f,
     {802, 769, 736, 703, 670}, 410, {649, 400, 30, 2}, "red_book_indication.png", {752, 420},
     {1, 1}, kNotThatShelf, 0.2f},
    {"BOOK3.png", {7000, 174}, "BOOKS_RED.png", -10, false, {-500, 410}, {195, 410}, 1.9f,
     {227, 259, 291, 323, 355}, 410, {173, 402, 30, 2}, "red_book_indication.png", {270, 420},
     {1, 1}, kDoesNotFit, 0.3f},
    {"BOOK2.png", {8000, 188}, "BOOK_PINK.png", 10, true, {2500, 565}, {835, 575}, 2.1f,
     {801, 767, 733, 699, 665}, 575, {646, 565, 30, 2}, "pink_book_indication.png", {750, 625},
     {1.1f, 1}, kDoesNotFit, 0.3f},
    {"BOOK4.png", {9000, 184}, "BOOK_YELLOw.png", -10, false, {-500, 575}, {190, 575}, 1.3f,
     {223, 256, 289, 322, 355}, 575, {172, 567, 30, 2}, "yellow_book_indication.png", {270, 626},
     {1, 1}, kNotThatShelf, 0.3f},
};

// The row's colours left to right, per arrangement: at the start, then after a drop of blue,
// red, pink, yellow. The dropped colour goes to one end; the other three keep the start order.
constexpr int B = Book_area::kBlue, R = Book_area::kRed, P = Book_area::kPink,
              Y = Book_area::kYellow;
// First index is the starting arrangement minus 1, second the colour dropped last, with 0 for the
// start. Earlier drops do not matter: in arrangement 1 a drop of red gives B P Y R whatever was
// dropped before it.
constexpr int kRow[4][5][Book_area::kColours] = {
    {{B, R, P, Y}, {R, P, Y, B}, {B, P, Y, R}, {B, R, Y, P}, {Y, B, R, P}},
    {{Y, B, R, P}, {Y, R, P, B}, {R, Y, B, P}, {P, Y, B, R}, {B, R, P, Y}},
    {{P, Y, B, R}, {B, P, Y, R}, {R, P, Y, B}, {Y, B, R, P}, {P, B, R, Y}},
    {{R, P, Y, B}, {B, R, P, Y}, {P, Y, B, R}, {R, Y, B, P}, {Y, R, P, B}},
};
constexpr float kRowX[Book_area::kColours] = {140, 378, 619, 849};
constexpr float kRowY = 190;
constexpr float kOffRight = 1300, kOffLeft = -300;   // where a dropped book waits

constexpr Vec2 kBackArrow{45, 723};
constexpr Vec2 kBarAt{495, 723}, kStripAt{494, 718};
constexpr double kBarStep = 5;
constexpr uint32_t kPraiseModulus = 18;
constexpr int kTagGlide = 7001;   // the row's glides, so a newer one takes over

// Takes colours 1 to 4 only; kNoColour would index before the table.
const ColourRow& rowOf(int colour) { return kColour[colour - 1]; }
Vec2 design(Vec2 p) { return {p.x * sx(), p.y * sy()}; }

bool allColoursDone() {
  for (bool* f : kBookFlags)
    if (!*f) return false;
  return true;
}

// Replaces just the tagged glide, so two moves never pull one book towards different places while
// its other actions keep running.
void glide(eng::Node* book, double seconds, Vec2 to) {
  book->stopActionByTag(kTagGlide);
  eng::Action* a = eng::moveTo(seconds, to);
  a->setTag(kTagGlide);
  book->runAction(a);
}

// Builds one timer name per colour, such as "book_movement 2" for red, so that drops of two
// colours within half a second each keep their own step.
eng::TimerKey perColour(const char* step, int colour) {
  return eng::TimerKey::named(std::string(step) + " " + std::to_string(colour));
}

}  // namespace

std::array<int, Book_area::kColours> Book_area::row(int arrangement, int afterDrop) {
  std::array<int, kColours> out{};
  for (int i = 0; i < kColours; ++i) out[size_t(i)] = kRow[arrangement - 1][afterDrop][i];
  return out;
}

Vec2 Book_area::rowPlace(int index) { return design({kRowX[index], kRowY}); }

eng::Rect Book_area::strip(int colour) {
  const eng::Rect r = rowOf(colour).strip;
  return {r.origin.x * sx(), r.origin.y * sy(), r.size.width * sx(), r.size.height * sy()};
}

// Finds the colour's slot in the row and turns it into a place. In arrangement 1 after a drop of
// red the row is B P Y R, so pink has index 1 and stands at design x 378.
Vec2 Book_area::placeIn(int afterDrop, int colour) const {
  const auto colours = row(arrangement, afterDrop);
  for (int i = 0; i < kColours; ++i)
    if (colours[size_t(i)] == colour) return rowPlace(i);
  return home_points[size_t(colour - 1)];
}

Vec2 Book_area::placeNow(int colour) const { return placeIn(last_rearranged, colour); }

// --- build ---------------------------------------------------------------------------------------

eng::Scene* Book_area::scene() { return sceneWith<Book_area>(); }

Book_area* Book_area::create() { return eng::makeObject<Book_area>(); }

bool Book_area::init() {
  reportScreen("Book_area");
  demoClass::ZorbPromotion_ShowHomeScreenPopup(false);
  demoClass::ZorbPromotion_HideMoreButton();
  if (!eng::Layer::init()) return false;

  createSprite(this, "bg.png", eng::Director::get().windowCentre());
  auto* stand = eng::Sprite::create("book_stand.png");
  stand->setPosition(535, 384);
  addChild(stand, 0);
  auto* table = eng::Sprite::create("TABLE.png");
  table->setAnchorPoint({0.5f, 0});
  table->setPosition(512, 0);
  table->setScaleX(isIphone5 ? 1.25f : 1.0f);
  addChild(table, 0);

  // Must come before the table books are made, because their fly-in ends at the home points it
  // fills.
  random_no();

  // The books start at x 6000 to 9000, far off the right side, and all take 1.7 s, so they reach
  // their homes together.
  for (int c = kBlue; c <= kYellow; ++c) {
    eng::Sprite* book = eng::Sprite::create(rowOf(c).tableBook);
    book->setPosition(design(rowOf(c).builtAt));
    book->setScale(s());
    addChild(book, 0);
    const Vec2 home = home_points[size_t(c - 1)];
    book->runAction(eng::ease(eng::Ease::ExponentialInOut, eng::moveTo(1.7, home)));
    table_book[size_t(c - 1)] = book;
  }

  for (int c : {kYellow, kRed, kPink, kBlue}) {
    const ColourRow& k = rowOf(c);
    auto& books = shelf[size_t(c - 1)];
    // The reference to the pointer matters: the new sprite is stored straight into the shelf
    // array.
    for (eng::Sprite*& book : books) {
      book = eng::Sprite::create(k.shelfBook);
      book->setRotation(k.shelfRotation);
      book->setFlippedX(k.mirrored);
      addChild(book, 0);
    }
    books[0]->setPosition(design(k.firstFrom));
    books[0]->runAction(
        eng::ease(eng::Ease::SineIn, eng::moveTo(k.firstSeconds, design(k.firstTo))));
    // Books 1 to 5 wait hidden at their final places, and the n-th drop of the colour reveals book
    // n.
    for (int i = 1; i < kShelfBooks; ++i) {
      books[size_t(i)]->setPosition(design({k.shelfX[i - 1], k.shelfY}));
      books[size_t(i)]->setVisible(false);
    }
  }

  back_button = createSprite(this, kSubPreviousButtonPicture, design(kBackArrow));
  addBarFrame(this, kBarAt, kStripAt);

  for (int c : {kYellow, kPink, kRed, kBlue}) {
    const ColourRow& k = rowOf(c);
    eng::Sprite* glow = createSprite(this, k.highlight, design(k.highlightAt));
    glow->setScale(k.highlightScale.x * sx(), k.highlightScale.y * sy());
    glow->setVisible(false);
    shelf_highlight[size_t(c - 1)] = glow;
  }

  stars = addBurst(this, "silverStars.plist", {510, 270});
  // The drop burst is built shown but off the stage; a drop moves it to the shelf and then away
  // again instead of toggling its visibility.
  drop_burst = addBurst(this, "try_start.plist", {2800, 619}, {1, 1}, Shown::Yes, 100);

  scheduleOnce(&Book_area::sound_start, 1.0f);

  input.install(this);
  scheduleOnce(&Book_area::EnableTouch, 1.0f);
  scheduleOnce(&Book_area::EnabledKeyBack, 1.0f);
  return true;
}

void Book_area::random_no() {
  // The two low bits give 0 to 3, so the arrangement is 1 to 4, as row() expects.
  arrangement = int(eng::random32() & 3) + 1;
  // Column 0 holds the starting order, so these are the places before any drop.
  for (int c = kBlue; c <= kYellow; ++c) home_points[size_t(c - 1)] = placeIn(0, c);
}

// --- listeners -----------------------------------------------------------------------------------

void Book_area::EnableTouch(float) { input.touchOn(); }
void Book_area::EnabledKeyBack(float) { input.keyOn(); }
void Book_area::DisableTouch() { input.touchOff(); }
void Book_area::DisableKeyBack() { input.keyOff(); }

// --- touches -------------------------------------------------------------------------------------

bool Book_area::onTouchesBegan(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  if (!input.carrier.busy()) {   // the finger carrying a book rules; another can only go back
    for (int c = kBlue; c <= kYellow; ++c) {
      const size_t i = size_t(c - 1);
      if (colour_held[i] != 0 || awaiting_rearrangement[i]) continue;
      if (!table_book[i]->boundingBox().contains(p)) continue;
      pickBook(c);
      input.carrier.take(touch);
      return true;
    }
  }
  // Reached by a second finger during a drag, or by a first one that hit no available book. Only
  // the box is tested, so the arrow still answers while pickBook() has it hidden.
  if (back_button->boundingBox().contains(p)) {
    pressBack();
    return false;   // its moves and release reach nobody
  }
  return true;
}

void Book_area::pickBook(int colour) {
  const size_t i = size_t(colour - 1);
  back_button->setVisible(false);
  colour_held[i] = 1;
  // The endless wobble changes the book until a drop or release stops all its actions; both then
  // have to set the scale again.
  table_book[i]->runAction(eng::repeatForever(jellyWobble()));
  eng::Audio::get().play("book touch tap.mp3");
  stopVoices();
  eng::Sprite* glow = shelf_highlight[i];
  glow->setVisible(true);
  // An earlier blink may have been stopped half faded, so the opacity is reset before the new one
  // starts.
  glow->setOpacity(255);
  glow->runAction(eng::repeatForever(eng::sequence({eng::fadeOut(0.5), eng::fadeIn(0.5)})));
}

void Book_area::onTouchesMoved(eng::Touch& touch) {
  const Vec2 p = toNodeSpace(touch.location);
  for (int c = kBlue; c <= kYellow; ++c)
    if (colour_held[size_t(c - 1)] == 1) dragBook(c, p);
  // Runs after the drag, so the move that makes the twentieth drop already sees all four flags and
  // asks for the return.
  checkDone(1.0);
}

void Book_area::dragBook(int colour, Vec2 p) {
  eng::Sprite* book = table_book[size_t(colour - 1)];
  book->setLocalZOrder(1);
  book->setPosition(p);
  const eng::Rect box = book->boundingBox();
  // The own strip is tested first, so a box that meets it and another colour's strip at once
  // counts as a drop and no wrong-shelf voice plays.
  if (box.intersects(strip(colour))) {
    dropBook(colour);
    return;
  }
  if (!wrong_voice_armed) return;
  for (int other = kBlue; other <= kYellow; ++other)
    if (other != colour && box.intersects(strip(other))) {
      sayWrongShelf(colour);
      return;
    }
}

// k is the number of this colour's drops already counted, 0 to 4. The third drop of red has k = 2
// and reveals shelf book 3 at design x 291. The count itself rises later, in book_movement().
void Book_area::dropBook(int colour) {
  const size_t i = size_t(colour - 1);
  const int k = colour_count[i];
  if (k > 4) {   // cannot happen while a waiting book refuses the pick
    if (!overflow_logged)
      eng::log("game", eng::LogPriority::Warn, "Book_area: colour %d dropped past its shelf",
               colour);
    overflow_logged = true;
    return;
  }
  eng::Audio::get().play("object particle.mp3");
  eng::Sprite* shown = shelf[i][size_t(k + 1)];
  shown->setVisible(true);
  shown->runAction(eng::jumpBy(0.3, {0, 0}, 10 * sy(), 1));
  const Vec2 at = shown->position();
  // Cancels the move-away left from the previous drop; otherwise a second drop within 0.3 s would
  // lose its burst early.
  drop_burst->stopAllActions();
  drop_burst->setPosition(at);
  // After 0.3 s the burst is parked far out on the side of its shelf: right for blue and pink,
  // left for red and yellow.
  drop_burst->runAction(eng::sequence(
      {eng::delay(0.3), eng::place({at.x > 512 * sx() ? 3500.0f : -3500.0f, at.y})}));

  eng::Sprite* book = table_book[i];
  // Hides the book while it jumps off the row; book_movement() makes it opaque again.
  book->setOpacity(0);
  // The fifth drop finishes the colour. Opacity alone would not keep the book away, since
  // book_movement() restores it, so the book is also made invisible and scaled to 0.
  if (k == 4) {
    book->setScale(0);
    book->setVisible(false);
    *kBookFlags[i] = true;
  }
  scheduleOnce(perColour("book_outscreen", colour),
               [this, colour](float) { book_outscreen(colour); }, rowOf(colour).flightDelay);
  awaiting_rearrangement[i] = true;   // its own rearrangement, whatever other drops come between
  scheduleOnce(perColour("book_movement", colour),
               [this, colour](float) { book_movement(colour); }, 0.5f);

  // Clearing the held mark and the carrier ends the drag while the finger is still down, so its
  // later moves no longer pull the book and another book can be picked.
  colour_held[i] = 0;
  input.carrier.drop();
  wrong_voice_armed = true;
  // Must precede funProgress_1(), which computes the bar from this count.
  ++placed_count;
  funProgress_1();

  eng::Audio::get().play("book put tap.mp3");
  // Cuts the instruction and wrong-shelf voices before the praise starts, so they do not talk over
  // it.
  stopVoices();
  random_sound();

  hideHighlight(colour);
  book->stopAllActions();
  if (k < 4) book->setScale(s());   // the wobble stopped part-way
}

void Book_area::sayWrongShelf(int colour) {
  const char* voice = rowOf(colour).wrongVoice;
  // Compares pointers, not text. This works because the table rows hold these very constants; a
  // row with its own copy of the string could end up under the other id.
  uint32_t& id = voice == kNotThatShelf ? wrong_voice_id_1 : wrong_voice_id_2;
  id = eng::Audio::get().play(voice);
  wrong_voice_armed = false;
  // The new id is stored first and then passed as the exception, so the voice just started
  // survives while the others stop.
  stopVoices(id);
}

// The opening voice and the two wrong-shelf voices; the colour hint goes on.
void Book_area::stopVoices(uint32_t except) {
  // With the default exception of 0, voices that have not played yet, whose id is still 0, are
  // skipped too.
  for (uint32_t id : {start_voice_id, wrong_voice_id_1, wrong_voice_id_2})
    if (id != except) eng::Audio::get().stop(id);
}

void Book_area::hideHighlight(int colour) {
  eng::Sprite* glow = shelf_highlight[size_t(colour - 1)];
  glow->stopAllActions();
  glow->setVisible(false);
}

void Book_area::onTouchesEnded(eng::Touch&) {
  // A drop leaves the arrow hidden, so it returns here when the finger lifts, whether or not a
  // book is still held.
  back_button->setVisible(true);
  for (int c = kBlue; c <= kYellow; ++c)
    if (colour_held[size_t(c - 1)] == 1) releaseBook(c);
  checkDone(2.0);
}

void Book_area::releaseBook(int colour) {
  const size_t i = size_t(colour - 1);
  colour_held[i] = 0;
  eng::Sprite* book = table_book[i];
  // Has to come before glide(), which would otherwise be stopped along with the wobble.
  book->stopAllActions();
  book->setScale(s());
  wrong_voice_armed = true;
  hideHighlight(colour);
  glide(book, 0.3, placeNow(colour));
}

// At the end of every move event (return 1 s later) and release (2 s later) once all are done.
void Book_area::checkDone(double returnAfter) {
  // The fifth drop of the last colour sets the flag during the move, so the return is first due 1
  // s later; lifting the finger then asks again with 2 s.
  if (!allColoursDone()) return;
  eng::Audio::get().play("main screen particle.mp3");
  scheduleOnce(&Book_area::scene_replace, float(returnAfter));
  stars->setVisible(true);
}

// --- leaving -------------------------------------------------------------------------------------

void Book_area::pressBack() {
  stopForPress(this, input);   // sound_start and color_match no longer come
  // The wobble and the timer below are started after stopForPress(), which would stop them too.
  back_button->runAction(jellyWobble());
  scheduleOnce(&Book_area::scene_replace, 0.5f);
  for (bool* f : kBookFlags) *f = false;   // even once all four are set
}

void Book_area::onKeyReleased(int) {
  // With three colours done the key throws away all progress; with four done the flags stay set
  // for the book room.
  if (!allColoursDone())
    for (bool* f : kBookFlags) *f = false;
  returnNow(this, input, &book_backview::scene);
}

void Book_area::scene_replace(float) { eng::Director::get().replaceScene(book_backview::scene()); }

// --- timed steps ---------------------------------------------------------------------------------

void Book_area::sound_start(float) {
  start_voice_id = eng::Audio::get().play("let's put the books in the correct shelf.mp3");
  // Comes 6 s after the build in total, and a pick or drop in the meantime does not cancel it.
  scheduleOnce(&Book_area::color_match, 5.0f);
}

void Book_area::color_match(float) {
  hint_voice_id = eng::Audio::get().play("look at the color and place it.mp3");
}

void Book_area::book_outscreen(int colour) {
  eng::Sprite* book = table_book[size_t(colour - 1)];
  book->stopActionByTag(kTagGlide);
  // Asks for the row after this colour's own drop, because last_rearranged still names an older
  // one here. In arrangement 1 red goes to index 3, x 849, so it waits at 1300; yellow goes to
  // index 0, x 140, so it waits at -300.
  const bool rightEnd = placeIn(colour, colour).x > rowPlace(1).x;
  book->setPosition(design({rightEnd ? kOffRight : kOffLeft, kRowY}));
}

void Book_area::book_movement(int colour) {
  const size_t i = size_t(colour - 1);
  awaiting_rearrangement[i] = false;
  // Counted only now, together with lifting the pick block, so the next drop of this colour sees
  // the new count.
  ++colour_count[i];
  table_book[i]->setOpacity(255);
  // Must be set before the loop, since placeNow() reads it to choose the new row.
  last_rearranged = colour;
  for (int c = kBlue; c <= kYellow; ++c)   // a finished colour glides along, unseen
    glide(table_book[size_t(c - 1)], 0.5, placeNow(c));
}

void Book_area::funProgress_1(int) {
  // Each drop adds 5, so the first gives 5 and the twentieth 100. The stored bar is kept when no
  // new one is returned.
  if (auto* bar = addTaskBar(this, kBarAt, placed_count * kBarStep, 1)) progress_bar = bar;
}

void Book_area::random_sound() { playPraise(kPraiseModulus); }
