// What differs between the targets the game runs on: how the window is
// opened, how a finished frame reaches the display and who drives the loop.
// One source file per target implements it; CMake picks the file.
#ifndef SHELL_PLATFORM_H
#define SHELL_PLATFORM_H

#include <SDL.h>

// Opens the window and sets `screen` to the 640 x 480 frame the game draws
// into. On failure it says why in one line on stderr and returns false.
bool openDisplay();
// Puts the frame composed in this pass on the display.
void presentFrame();
// Runs passes of the loop until quitRequested is set, each in a 16 ms slot.
void runMainLoop();
// Takes the first queued event of the given type (SDL_KEYDOWN, ...) out of
// SDL's queue; false when there is none, or when SDL reports an error.
bool takeEvent(SDL_Event *event, Uint32 type);
// The same for the first queued event of any type.
bool takeAnyEvent(SDL_Event *event);
// The symbol under which the game's key table keeps a key event's symbol.
int gameKeySymbol(int platformSymbol);
// The frame pixel under a position in the window as SDL reports it, or false
// when the position lies outside the frame (on a border of the desktop's
// fullscreen picture).
bool windowToFramePoint(int windowX, int windowY, int *frameX, int *frameY);

#endif
