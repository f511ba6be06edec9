// The real game, started headless for the benchmarks: a 640 x 480 32-bit
// dummy window, the shipped Media/, the overlay kit, and a level to play on.
#ifndef BENCH_BENCH_GAME_H
#define BENCH_BENCH_GAME_H

#include <SDL.h>
#include <string>

#include "shell/game_main.h"
#include "world/motion.h"

constexpr int worstCaseLevel = 1; // the temporary folder's only level image
// The rate of a game that keeps its 16 ms slots. Every measured pass starts
// from it, so the motion does not depend on how fast the benchmark runs.
constexpr int gameFps = 1000 / slotMs; // whole passes per second

// Opens SDL's dummy video at 32 bits, moves into the source tree and loads
// the overlay kit as start-up does. Music is left out: its decoding thread
// would only add noise to the figures. Returns false when anything is missing.
bool startHeadlessGame();

// Loads a level and lets the player fall and settle where startGame puts it,
// at gameFps; returns the settled body, to be put back (with gameFps) before
// every timed pass.
PlayerBody settleOnLevel(int level);

// A folder whose Media/Game/level1.bmp is a checkerboard of lone solid
// pixels, far more separate spots than the level list can hold.
const std::string &worstCaseFolder();
// loadLevel of level 1 inside worstCaseFolder(), back in the source tree after.
void loadWorstCaseLevel();

// Escape goes down for the next updateInput, as a key event through SDL's queue.
void queueEscapeDown();

// A surface in the layout the game meets at each depth: a 3-3-2 palette at
// 8 bits, 5-6-5 at 16, 8-bit channels at 24 and 32.
SDL_Surface *makeDepthSurface(int bitsPerPixel);

// This thread's processor time, in seconds: on a machine shared with other
// work, a batch that loses the processor half-way is not charged for the wait.
double threadSeconds();

#endif
