#pragma once
// The room-repair level's own globals: plain variables, never stored, back to their values at
// load in every new process. The step record `phase3_work_done_pro` and `isPopupopen`, which the
// game state shares, live in state/globals.h.
class phase3_paint_view;
class HintAnimation;

extern int close_work1_done;        // 1 at load; the room sets it to 1 when it opens the book,
                                    // choosing a picture sets it to 0 (the tool buttons exist)
extern bool flod_fill_problem;      // a picture is loaded in the book: a release may fill
extern bool close_work1_done2;      // the book's tool buttons are built (the done button keeps them)
extern unsigned char all_scoll_mange_work[15];  // entries 1, 2, 3: the fill, brush, sticker palette is built
extern phase3_paint_view* paint;    // the colouring book of the running room (set by its build)
extern HintAnimation* bath_hint1;   // the open wire puzzle's hint layer (null when none is open)
