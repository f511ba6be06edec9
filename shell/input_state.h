// Per-pass snapshot of every key, joystick button and mouse button, and the pointer.
#ifndef SHELL_INPUT_STATE_H
#define SHELL_INPUT_STATE_H

#include <cstdint>

#include "records/shared_records.h"

// Where the pointer is kept while it lies outside the frame (over a border
// of the fullscreen picture): far enough off the frame's top-left corner
// that no button sees it and no part of the drawn pointer shows.
constexpr int32_t pointerOutside = -1000; // frame pixels

// Flipped by updateInput at each press of F11 or Alt+Enter; the display
// switches between the window and fullscreen when it finds it set, and
// clears it.
extern bool fullscreenToggleRequested;

// Drains key, joystick-button and mouse-button events from SDL's queue
// (downs before ups), turns the first pad's stick and hat motion into
// directions, and reads the pointer in frame pixels (pointerOutside while it
// is off the window); other events stay queued. Presses of F11 and Alt+Enter
// go to the display, not here. Opens the first pad once one is there.
void updateInput();

#endif
