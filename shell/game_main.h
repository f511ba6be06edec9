// Start-up, the main loop with its 16 ms pacing, and the frame clock.
#ifndef SHELL_GAME_MAIN_H
#define SHELL_GAME_MAIN_H

#include <SDL.h>
#include <cstdint>

#include "records/shared_records.h"

// One pass of the loop, at least, on every target; the floor program keeps it
// too.
constexpr int32_t slotMs = 16; // milliseconds

// Whole frames per second for a measured frame time; a frame under a
// millisecond counts as one millisecond so the figure stays finite.
int32_t fpsFromFrameMs(int32_t frameMs);
// How long to sleep after a pass that took elapsedMs, to fill a 16 ms slot.
int32_t pacingDelayMs(int32_t elapsedMs);

// Where startGame puts the player: the first screen's centre. Only the window
// tests' own build of the game moves it, to begin on a later screen; nothing
// a player can do reaches it.
struct StartPlace
{
    int32_t level;
    float x; // world units
    float y; // world units
};
extern StartPlace startPlace;

// The start-up that the game and the floor program share: the command line,
// SDL, the hidden cursor, the window and its caption. False when the program
// is to end at once (--help, a refused command line, no window), with the
// status to end with.
bool startShell(int argc, char **argv, int *status);
int gameMain(int argc, char **argv);
void startGame();
void endFrame();
// The frame clock's part of endFrame: frameMs and fps from the ticks.
void tickFrameClock();
// One pass of the loop, without the pacing sleep; returns the tick at its start.
Uint32 runPass();

#endif
