// The overlay's buttons by keyboard and pad.
#include "overlay/menu_focus.h"

#include "records/shared_records.h"
#include "overlay/widgets.h"

MenuFocus menuFocus;

namespace
{

const int nextKeys[] = {keyDown};
const int previousKeys[] = {keyUp};
const int pressKeys[] = {keyReturn, keyKeypadEnter, keySpace};
constexpr int tabKey = keyTab;
const int shiftKeys[] = {keyLeftShift, keyRightShift};
constexpr int padPressButton = 0; // the bottom face button of the common pads

template <int N>
bool anyJustPressed(const int (&keys)[N])
{
    for (int key : keys)
    {
        if (isJustPressed(inputState.keys[key]))
            return true;
    }
    return false;
}

template <int N>
bool anyDown(const int (&keys)[N])
{
    for (int key : keys)
    {
        if (isDown(inputState.keys[key]))
            return true;
    }
    return false;
}

// +1, -1 or 0: the way this pass's navigation moves the focus.
int navigation()
{
    bool tab = isJustPressed(inputState.keys[tabKey]);
    bool shifted = anyDown(shiftKeys);
    int step = 0;

    if (anyJustPressed(nextKeys) || (tab && !shifted) || isJustPressed(inputState.padDirections[PadDown]))
        step++;
    if (anyJustPressed(previousKeys) || (tab && shifted) || isJustPressed(inputState.padDirections[PadUp]))
        step--;
    return step;
}

} // namespace

void resetMenuFocus()
{
    menuFocus.button = 0;
    menuFocus.drawn = false;
    menuFocus.mouseX = inputState.mouseX;
    menuFocus.mouseY = inputState.mouseY;
}

int updateMenuFocus(const int *buttonYs)
{
    int step = navigation();
    if (step != 0)
    {
        menuFocus.button = (menuFocus.button + step + menuButtonCount) % menuButtonCount;
        menuFocus.drawn = true;
    }

    // Only a pointer that moves takes the focus: one resting over a button
    // would otherwise pull it back after every key.
    bool moved = inputState.mouseX != menuFocus.mouseX || inputState.mouseY != menuFocus.mouseY;
    menuFocus.mouseX = inputState.mouseX;
    menuFocus.mouseY = inputState.mouseY;
    for (int i = 0; moved && i < menuButtonCount; i++)
    {
        if (buttonHovered(inputState.mouseX, inputState.mouseY, buttonYs[i]))
            menuFocus.button = i;
    }

    if (anyJustPressed(pressKeys) || isJustPressed(inputState.joystickButtons[padPressButton]))
        return menuFocus.button;
    return noButton;
}

bool menuButtonLit(int i, int y)
{
    if (menuFocus.drawn)
        return i == menuFocus.button;
    return buttonHovered(inputState.mouseX, inputState.mouseY, y);
}
