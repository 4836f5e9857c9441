#pragma once
// Stand-in pictures: what a picture looks like when no real file exists but the catalogue
// (assets/standins/*.tsv, docs/standins.md) lists it.
//
// A catalogue row gives the picture's size, optionally its colour and its kind. A row without a
// kind takes the one its name suggests (standInKindOf). paintStandIn turns a row into straight
// RGBA pixels of exactly the row's size; it depends on the name and the row only, so the same row
// always paints the same pixels, whenever and however often it is asked.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

// What a stand-in is drawn as. The catalogue names them in lower case ("kind:vessel").
enum class StandInKind {
  Object,      // anything else: a rounded box
  Background,  // a whole room or screen
  Furniture,   // tables, tubs, basins, windows, shelves
  Vessel,      // plates, bowls, jugs, pans, spoons
  Tool,        // sponges, brushes, towels, mops, showers, bottles, pipes
  Hand,        // an open hand, or a pointing one for hints
  Fish,
  Button,      // a round button with its symbol (play, next, previous, level, share, sound…)
  Card,        // a level icon: a card with its number
  Banner,      // a title
  Panel,       // a side panel or board
  Decoration,  // small things of the scenery (gifts, plants, toys)
  Shadow,      // a soft dark ellipse
  Dirt,        // translucent stains inside the object they lie on
  Foam,        // bubbles
  Water,       // translucent blue with a wave
  Glass,       // a pane or a tank wall: translucent with a shine
  Drop,        // a drop of water or gel
  Ring,        // an indicator ring
  Food,        // pellets and seeds
  Plain,       // a flat box of the row's colour: stamps, hit boxes and markers never shown
};

// One catalogue row, as read.
struct StandInRow {
  int width = 0, height = 0;
  Color4B colour;
  bool hasColour = false;
  StandInKind kind = StandInKind::Object;
  bool hasKind = false;     // given by the row; otherwise standInKindOf guesses from the name
  std::string look;         // the row's kind word when it names a thing ("kind:sponge")
  std::vector<Rect> clear;  // left transparent: picture units, y up from the bottom left
};

// A kind's own word ("tool"), or a word that tells one ("sponge" is a tool): false for neither.
bool standInKindFromWord(const std::string& word, StandInKind& out);
const char* standInKindWord(StandInKind kind);
// The row's kind, or the one the name suggests ("…_dust" is dirt, "…fish…" a fish).
StandInKind standInKindOf(const std::string& name, const StandInRow& row);

// Straight RGBA8, top row first, row.width × row.height pixels: a rounded shape of the kind in
// the row's colour with a soft darker outline (buttons carry their symbol, level cards their
// number, hands a pointing finger; dirt is translucent stains and foam bubbles, both only inside
// the object they lie on), one short caption in a corner where it fits, and the row's clear
// regions left transparent.
std::vector<uint8_t> paintStandIn(const std::string& name, const StandInRow& row);

// The caption: the file name without its scene prefix and extension ("DishWashV_right-hand.png"
// is "right hand"); a room shows its scene ("PH1_ToiletView_ipad.png" is "PH1 ToiletView").
std::string standInCaption(const std::string& name, StandInKind kind);

// Debugging: every stand-in shows its whole file name across its middle instead, as far as it
// fits (set before the pictures are made; the texture cache keeps what it made). On from the
// start with SNUG_FULL_NAMES=1; `snugloft --full-names` sets it.
void setFullStandInNames(bool on);
bool fullStandInNames();

}  // namespace eng
