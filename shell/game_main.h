// Start-up, the main loop with its 16 ms pacing, and the frame clock.
#ifndef SHELL_GAME_MAIN_H
#define SHELL_GAME_MAIN_H

#include <SDL.h>
#include <cstdint>
#include <ctime>

struct FrameClock
{
    int32_t previousTicks; // ms, SDL_GetTicks at the previous endFrame
    int32_t frameMs;       // ms between the last two endFrame calls
    int32_t fps;           // 1000 / frameMs, truncated
};

// The window's surface; set once by gameMain, never freed. Tests may point it
// at a surface of their own.
extern SDL_Surface *screen;
// Zero at start; only endFrame writes it.
extern FrameClock frameClock;
// False at start; set by a window close or the overlay's Exit, never cleared.
extern bool quitRequested;
// Refreshed by endFrame in each pass the overlay is visible; stale otherwise.
extern struct tm frameLocalTime;

// Whole frames per second for a measured frame time; a frame under a
// millisecond counts as one millisecond so the figure stays finite.
int32_t fpsFromFrameMs(int32_t frameMs);
// How long to sleep after a pass that took elapsedMs, to fill a 16 ms slot.
int32_t pacingDelayMs(int32_t elapsedMs);

int gameMain(int argc, char **argv);
void startGame();
void endFrame();
// One pass of the loop, without the pacing sleep; returns the tick at its start.
Uint32 runPass();

#endif
