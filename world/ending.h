// The journey's close: once the body has come to rest in the last screen's
// hollow and stayed there a while, the story ends in a few lines on that
// screen; they go again when the body rolls out.
#ifndef WORLD_ENDING_H
#define WORLD_ENDING_H

#include <cstdint>

struct Ending
{
    float stillSixtieths; // how long the body has lain still in the hollow, in 1/60 s of motion
    bool shown;           // the closing is on screen
};

// Zero at start; updatePlayer writes it after every step, nothing else does.
extern Ending ending;

// The hollow before the last screen's end wall: a centre at or past hollowLeft
// and at or below hollowTop lies in it.
constexpr int32_t endingLevel = 13;
constexpr float hollowLeft = 240; // world units
constexpr float hollowTop = 208;  // world units

// Where the closing is written: rows below the screen's story, one line of
// the story apart from it, in the story's own column and spacing.
constexpr int closingX = 40;        // pixels
constexpr int closingY = 110;       // pixels, the first row's top
constexpr int closingLineStep = 30; // pixels

// The closing's rows, top to bottom, null-terminated.
extern const char *const closingLines[];

bool inTheHollow(int32_t level, float x, float y);

// After a motion step of scale s (1/60 s units) that moved the body from
// (x0, y0) to where it is now: counts the time it lies still in the hollow,
// shows the closing once that reaches the delay, and hides it when the body
// leaves the hollow.
void noteEndingStep(float x0, float y0, double s);

#endif
