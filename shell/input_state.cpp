// Input state: turns SDL's queued button events into three-valued press states.
#include "shell/input_state.h"

#include <SDL.h>

#include "shell/platform.h"

bool fullscreenToggleRequested;

namespace
{

// Which field of the event carries the table index for a given event kind.
int eventIndex(const SDL_Event &event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return gameKeySymbol(static_cast<int>(event.key.keysym.sym));
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return event.jbutton.button;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.button;
    default:
        return -1;
    }
}

void settlePresses(PressState *table, int size)
{
    for (int i = 0; i < size; i++)
    {
        if (table[i] == JustPressed)
            table[i] = Held;
    }
}

// Key symbols and button numbers beyond the tables are dropped, never stored.
void setPress(PressState *table, int size, int index, PressState state)
{
    if (index < 0 || index >= size)
        return;
    table[index] = state;
}

// Takes every queued event of one type, one at a time, and stamps state.
// An error from SDL ends the drain like an empty queue.
void drainInto(Uint32 type, PressState *table, int size, PressState state)
{
    SDL_Event event;

    while (takeEvent(&event, type))
        setPress(table, size, eventIndex(event), state);
}

// F11 and Alt+Enter (either Enter key) switch between the window and
// fullscreen. Only their presses are taken out: a release then finds its
// entry already Released, so it may pass.
bool isDisplayKeyPress(const SDL_KeyboardEvent &key)
{
    SDLKey sym = key.keysym.sym;

    return sym == SDLK_F11 ||
           ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

// Key downs as drainInto takes them, with the display's presses set aside.
void drainKeyPresses()
{
    SDL_Event event;

    while (takeEvent(&event, SDL_KEYDOWN))
    {
        if (isDisplayKeyPress(event.key))
            fullscreenToggleRequested = !fullscreenToggleRequested;
        else
            setPress(inputState.keys, keyCount, eventIndex(event), JustPressed);
    }
}

// Downs of a kind are applied before its ups, whatever their queue order,
// so a press and release within one pass always ends Released.
void updateTable(PressState *table, int size, Uint32 downType, Uint32 upType)
{
    settlePresses(table, size);
    drainInto(downType, table, size, JustPressed);
    drainInto(upType, table, size, Released);
}

} // namespace

void updateInput()
{
    int x;
    int y;

    settlePresses(inputState.keys, keyCount);
    drainKeyPresses();
    drainInto(SDL_KEYUP, inputState.keys, keyCount, Released);
    updateTable(inputState.joystickButtons, joystickButtonCount,
                SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP);
    updateTable(inputState.mouseButtons, mouseButtonCount,
                SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);

    // SDL reports window pixels; the game's readers think in frame pixels.
    SDL_GetMouseState(&x, &y);
    if (!windowToFramePoint(x, y, &x, &y))
    {
        x = pointerOutside;
        y = pointerOutside;
    }
    inputState.mouseX = x;
    inputState.mouseY = y;
}
