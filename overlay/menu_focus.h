// Which of the overlay's buttons the keyboard or a pad works. The arrows,
// Tab and the pad move it, the mouse moving over a button takes it there,
// and it is drawn only once the player has navigated, so that a mouse
// player's overlay looks as it always has.
#ifndef OVERLAY_MENU_FOCUS_H
#define OVERLAY_MENU_FOCUS_H

#include <cstdint>

constexpr int menuButtonCount = 3; // "Resume game", "Exit", "Save BMP screenshot"
constexpr int noButton = -1;

struct MenuFocus
{
    int32_t button;         // 0 to menuButtonCount - 1, from the top
    bool drawn;             // a navigation key or pad direction was used since the overlay opened
    int32_t mouseX, mouseY; // frame pixels: the pointer when last looked at, to see it move
};

// Reset by resetMenuFocus each time the overlay opens; updateMenuFocus moves it.
extern MenuFocus menuFocus;

// On "Resume game", not drawn.
void resetMenuFocus();

// Reads this pass's navigation while the overlay is open, for buttons whose
// centre lines are buttonYs (menuButtonCount of them). Returns the button
// that Enter, Space or the pad's bottom button pressed, or noButton.
int updateMenuFocus(const int *buttonYs);

// Whether button i shows its highlighted look: the focus once the player
// has navigated, else the mouse hovering over it.
bool menuButtonLit(int i, int y);

#endif
