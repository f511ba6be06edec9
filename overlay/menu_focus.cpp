// The overlay's buttons by keyboard and pad.
#include "overlay/menu_focus.h"

#include "overlay/widgets.h"
#include "records/bindings.h"
#include "records/shared_records.h"

MenuFocus menuFocus;

namespace
{

// +1, -1 or 0: the way this pass's navigation moves the focus.
int navigation()
{
    int step = 0;

    if (actionJustPressed(FocusNext))
        step++;
    if (actionJustPressed(FocusPrevious))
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

    if (actionJustPressed(PressFocused))
        return menuFocus.button;
    return noButton;
}

bool menuButtonLit(int i, int y)
{
    if (menuFocus.drawn)
        return i == menuFocus.button;
    return buttonHovered(inputState.mouseX, inputState.mouseY, y);
}
