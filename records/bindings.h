// Every action the player can take, bound to its keys and pad inputs in one
// table: the motion, the overlay, the mute and the display read it, and so do
// --help and the page's list of controls. Constant; nothing writes it.
#ifndef RECORDS_BINDINGS_H
#define RECORDS_BINDINGS_H

#include <string>

#include "records/shared_records.h"

enum Action
{
    RollLeft,
    RollRight,
    Jump,
    Pause,         // open or close the overlay
    FocusNext,     // in the overlay: the next button
    FocusPrevious, // in the overlay: the previous button
    PressFocused,  // in the overlay: press the chosen button
    Mute,          // music and sounds off or on
    Fullscreen,    // switch between the window and fullscreen
    actionCount
};

// What else must be held for a key to count.
enum KeyModifier
{
    AnyModifier,
    WithoutShift,
    WithShift,
    WithAlt
};

struct KeyBinding
{
    int key; // an index into InputState's keys
    KeyModifier modifier;
};

constexpr int maxBoundKeys = 3;
constexpr int maxBoundButtons = 5;
constexpr int noPadDirection = -1;

struct Binding
{
    const char *meaning; // as --help and the page say it
    KeyBinding keys[maxBoundKeys];
    int keyCount;
    int padButtons[maxBoundButtons]; // indices into InputState's joystickButtons
    int padButtonCount;
    int padDirection; // a PadDirection, or noPadDirection
};

extern const Binding bindings[actionCount];

// Down in this pass by any of the action's keys, buttons or pad direction.
bool actionDown(Action action);
// Just pressed in this pass by any of them.
bool actionJustPressed(Action action);

// Whether a key, pressed with shift or alt held or not, is one of the
// action's keys.
bool keyBound(Action action, int key, bool shiftHeld, bool altHeld);

// The action's keys as the player reads them ("Left arrow or A"), and its pad
// inputs ("stick or hat left, or button 2"); empty when it has none.
std::string actionKeyNames(Action action);
std::string actionPadNames(Action action);

#endif
