// Per-pass snapshot of every key, joystick button and mouse button, and the pointer.
#ifndef SHELL_INPUT_STATE_H
#define SHELL_INPUT_STATE_H

#include "draw/shared_records.h"

// Drains key, joystick-button and mouse-button events from SDL's queue
// (downs before ups) and reads the pointer; other events stay queued.
void updateInput();

#endif
