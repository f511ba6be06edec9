// The table of bindings, and the tests and names that read it.
#include "records/bindings.h"

// Pad buttons follow SDL 1.2's joystick numbers. Button 0 is the bottom face
// button of the common pads; 12 to 15 are the browser's d-pad. Start is 7 on
// an Xbox-style pad on both SDL libraries and 9 on a pad in the browser's
// standard mapping; under sdl12-compat's controller layout Start is 6, which
// rolls right, so there pause falls on the left stick's click (7) and the
// left shoulder (9).
const Binding bindings[actionCount] = {
    {"roll left", {{keyLeft, AnyModifier}, {keyA, AnyModifier}}, 2, {2}, 1, PadLeft},
    {"roll right", {{keyRight, AnyModifier}, {keyD, AnyModifier}}, 2, {6}, 1, PadRight},
    {"jump", {{keySpace, AnyModifier}}, 1, {0, 12, 13, 14, 15}, 5, noPadDirection},
    {"open or close the pause overlay", {{keyEscape, AnyModifier}}, 1, {7, 9}, 2, noPadDirection},
    {"in the overlay: the next button", {{keyDown, AnyModifier}, {keyTab, WithoutShift}}, 2, {}, 0, PadDown},
    {"in the overlay: the previous button", {{keyUp, AnyModifier}, {keyTab, WithShift}}, 2, {}, 0, PadUp},
    {"in the overlay: press the chosen button",
     {{keyReturn, AnyModifier}, {keyKeypadEnter, AnyModifier}, {keySpace, AnyModifier}}, 3, {0}, 1,
     noPadDirection},
    {"music and sounds off or on", {{keyM, AnyModifier}}, 1, {}, 0, noPadDirection},
    {"switch between the window and fullscreen",
     {{keyF11, AnyModifier}, {keyReturn, WithAlt}, {keyKeypadEnter, WithAlt}}, 3, {}, 0, noPadDirection},
};

namespace
{

struct KeyName
{
    int key;
    const char *name; // null: the key before it in a binding names it too
};

const KeyName keyNames[] = {
    {keyLeft, "Left arrow"}, {keyRight, "Right arrow"}, {keyUp, "Up"},       {keyDown, "Down"},
    {keyA, "A"},             {keyD, "D"},               {keySpace, "Space"}, {keyEscape, "Escape"},
    {keyTab, "Tab"},         {keyReturn, "Enter"},      {keyM, "M"},         {keyF11, "F11"},
    {keyKeypadEnter, nullptr},
};

const char *const padDirectionNames[padDirectionCount] = {"left", "right", "up", "down"};

const char *keyName(int key)
{
    for (const KeyName &k : keyNames)
    {
        if (k.key == key)
            return k.name;
    }
    return nullptr;
}

bool modifierMet(KeyModifier modifier, bool shiftHeld, bool altHeld)
{
    switch (modifier)
    {
    case WithoutShift:
        return !shiftHeld;
    case WithShift:
        return shiftHeld;
    case WithAlt:
        return altHeld;
    case AnyModifier:
        break;
    }
    return true;
}

bool eitherDown(int left, int right)
{
    return isDown(inputState.keys[left]) || isDown(inputState.keys[right]);
}

// Any of the action's inputs in a state the test accepts.
bool anyInput(Action action, bool (*test)(PressState))
{
    const Binding &b = bindings[action];
    bool shiftHeld = eitherDown(keyLeftShift, keyRightShift);
    bool altHeld = eitherDown(keyLeftAlt, keyRightAlt);

    for (int i = 0; i < b.keyCount; i++)
    {
        if (test(inputState.keys[b.keys[i].key]) && modifierMet(b.keys[i].modifier, shiftHeld, altHeld))
            return true;
    }
    for (int i = 0; i < b.padButtonCount; i++)
    {
        if (test(inputState.joystickButtons[b.padButtons[i]]))
            return true;
    }
    return b.padDirection != noPadDirection && test(inputState.padDirections[b.padDirection]);
}

// "a", "a or b", "a, b or c".
std::string joined(const std::string *words, int count)
{
    std::string text;

    for (int i = 0; i < count; i++)
    {
        if (i > 0)
            text += i == count - 1 ? " or " : ", ";
        text += words[i];
    }
    return text;
}

} // namespace

bool actionDown(Action action)
{
    return anyInput(action, isDown);
}

bool actionJustPressed(Action action)
{
    return anyInput(action, isJustPressed);
}

bool keyBound(Action action, int key, bool shiftHeld, bool altHeld)
{
    const Binding &b = bindings[action];

    for (int i = 0; i < b.keyCount; i++)
    {
        if (b.keys[i].key == key && modifierMet(b.keys[i].modifier, shiftHeld, altHeld))
            return true;
    }
    return false;
}

std::string actionKeyNames(Action action)
{
    const Binding &b = bindings[action];
    std::string words[maxBoundKeys];
    int count = 0;

    for (int i = 0; i < b.keyCount; i++)
    {
        const char *name = keyName(b.keys[i].key);
        if (!name)
            continue;
        const char *prefix = b.keys[i].modifier == WithShift ? "Shift+" : b.keys[i].modifier == WithAlt ? "Alt+" : "";
        words[count++] = std::string(prefix) + name;
    }
    return joined(words, count);
}

std::string actionPadNames(Action action)
{
    const Binding &b = bindings[action];
    std::string words[2];
    int count = 0;

    if (b.padDirection != noPadDirection)
        words[count++] = std::string("stick or hat ") + padDirectionNames[b.padDirection];
    if (b.padButtonCount > 0)
    {
        std::string numbers[maxBoundButtons];
        for (int i = 0; i < b.padButtonCount; i++)
            numbers[i] = std::to_string(b.padButtons[i]);
        words[count++] = (b.padButtonCount == 1 ? "button " : "buttons ") + joined(numbers, b.padButtonCount);
    }
    // "or" already joins the buttons.
    return count == 2 ? words[0] + ", " + words[1] : words[0];
}
