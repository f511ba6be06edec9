// Per-pass snapshot of every key, joystick button and mouse button, and the pointer.
#ifndef SHELL_INPUT_STATE_H
#define SHELL_INPUT_STATE_H

#include <cstdint>

enum PressState : int32_t
{
    Released = 0,
    Held = 1,
    JustPressed = 2
};

constexpr int keyCount = 500;
constexpr int joystickButtonCount = 20;
constexpr int mouseButtonCount = 10;

struct InputState
{
    PressState keys[keyCount];
    PressState joystickButtons[joystickButtonCount];
    PressState mouseButtons[mouseButtonCount];
    int32_t mouseX;
    int32_t mouseY;
};

// Zero at start; only updateInput writes it, once per pass.
extern InputState inputState;

// Drains key, joystick-button and mouse-button events from SDL's queue
// (downs before ups) and reads the pointer; other events stay queued.
void updateInput();

inline bool isDown(PressState s) { return s != Released; }
inline bool isJustPressed(PressState s) { return s == JustPressed; }

#endif
