// The journey's close: once the player has let the body rest in the last
// screen's hollow a while, the story's last lines arrive one by one on that
// screen, then a card with the game's name and the way out. Any roll or jump
// takes it all away at once.
#ifndef WORLD_ENDING_H
#define WORLD_ENDING_H

#include <cstdint>

#include "draw/font.h"
#include "world/level_map.h"

struct Ending
{
    // How long the body has rested in the hollow with no roll or jump input
    // down, in thousandths of 1/60 s of motion; it stops growing once the
    // card is fully in.
    int32_t restThousandths;
};

// Zero at start; updatePlayer writes it after every step, nothing else does.
extern Ending ending;

// The hollow before the last screen's end wall: a centre at or past hollowLeft
// and at or below hollowTop lies in it.
constexpr int32_t endingLevel = lastLevel;
constexpr float hollowLeft = 240; // world units
constexpr float hollowTop = 208;  // world units

// The last screen's upper room, above the roof under it, which no body can
// reach: everything the ending writes lies in it.
constexpr int upperRoomLeft = 34;   // pixels
constexpr int upperRoomRight = 576; // pixels
constexpr int upperRoomBottom = 224; // pixels

// Where the closing is written: rows below the screen's story, one line of
// the story apart from it, in the story's own column and spacing.
constexpr int closingX = 40;        // pixels
constexpr int closingY = 110;       // pixels, the first row's top
constexpr int closingLineStep = 30; // pixels
constexpr int closingMaxLines = 3;
constexpr int closingMaxLength = 46; // characters a line
static_assert(closingX >= upperRoomLeft && closingX + glyphAdvance * closingMaxLength <= upperRoomRight,
              "the closing's rows run into the upper room's walls");
static_assert(closingY + closingLineStep * (closingMaxLines - 1) + fontCellHeight <= upperRoomBottom,
              "the closing's last row reaches the roof");

// The closing's rows, top to bottom, null-terminated: 1 to closingMaxLines
// lines of at most closingMaxLength characters.
extern const char *const closingLines[];

// The card: a frame of its own in the upper room's right, beside the
// screen's one line of story and above the closing's rows.
constexpr int cardLeft = 240;  // pixels
constexpr int cardTop = 6;     // pixels
constexpr int cardWidth = 320; // pixels
constexpr int cardHeight = 96; // pixels
static_assert(cardLeft + cardWidth <= upperRoomRight && cardTop + cardHeight < closingY,
              "the card leaves the upper room or reaches the closing");

// The card's lines, top to bottom, null-terminated: the game's name (drawn
// larger), the credit and the way out.
constexpr int cardLineCount = 3;
extern const char *const cardLines[cardLineCount + 1];

// How far the closing has come: how strongly each of its lines and the card
// are drawn, from 0 (not yet there) to fullInk (draw/font.h).
struct ClosingLook
{
    int32_t lineInk[closingMaxLines]; // rows past the last line stay 0
    int32_t cardInk;
};

// The look of the closing `lines` after the body has rested restThousandths.
ClosingLook closingLookAt(const char *const *lines, int32_t restThousandths);
// The look of closingLines now: nothing off the ending's screen.
ClosingLook closingLook();

// When item k of the closing starts to arrive, in 1/60 s of rest: the lines
// first (k from 0), then the card (k the number of lines). Each waits for the
// one before to fade in and be read, longer after a longer line.
int32_t closingArrival(const char *const *lines, int item);
// The rest after which nothing changes any more: the card fully in.
int32_t closingEnd(const char *const *lines);

// The ending has begun: its first line is on its way, and the music leaves.
bool endingBegun();

bool inTheHollow(int32_t level, float x, float y);

// After a motion step of scale s (1/60 s units) that moved the body from
// (x0, y0) to where it is now: counts the rest in the hollow while no roll
// or jump input is down, and forgets it at any such input or outside the
// hollow. Before the ending begins, only a body lying still counts.
void noteEndingStep(float x0, float y0, double s);

#endif
