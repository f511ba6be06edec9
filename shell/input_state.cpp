// Input state: turns SDL's queued button events into three-valued press states.
#include "shell/input_state.h"

#include <SDL.h>

#include "draw/platform_services.h"
#include "records/bindings.h"
#include "shell/platform.h"

bool fullscreenToggleRequested;

namespace
{

// Half an axis's travel: a stick resting near its centre, or drifting, rolls nothing.
constexpr int stickDeadZone = 16384;
constexpr int firstPad = 0;
constexpr Uint8 stickAcross = 0;
constexpr Uint8 stickDown = 1;
constexpr Uint8 firstHat = 0;
// A pad plugged in later is looked for now and then, not every pass: the
// browser only shows a pad once it has been pressed, and counting the pads
// there asks the page each time.
constexpr int passesBetweenPadLooks = 60;

SDL_Joystick *pad;
int passesToPadLook;
// The first pad's stick and hat as their latest motion events left them.
Sint16 stickX;
Sint16 stickY;
Uint8 hat;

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

// The fullscreen switch is read from the event, with the modifiers held at
// its press. Only its presses are taken out: a release then finds its entry
// already Released, so it may pass.
bool isDisplayKeyPress(const SDL_KeyboardEvent &key)
{
    return keyBound(Fullscreen, gameKeySymbol(static_cast<int>(key.keysym.sym)),
                    (key.keysym.mod & KMOD_SHIFT) != 0, (key.keysym.mod & KMOD_ALT) != 0);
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

void lookForPad()
{
    if (pad || passesToPadLook-- > 0)
        return;
    passesToPadLook = passesBetweenPadLooks;
    if (SDL_NumJoysticks() <= firstPad)
        return;
    pad = SDL_JoystickOpen(firstPad);
    if (pad)
        SDL_JoystickEventState(SDL_ENABLE);
}

// Motion of the first pad's stick and hat; other pads, axes and hats are
// taken out of the queue and let go.
void drainPadMotion()
{
    SDL_Event event;

    while (takeEvent(&event, SDL_JOYAXISMOTION))
    {
        if (event.jaxis.which != firstPad)
            continue;
        if (event.jaxis.axis == stickAcross)
            stickX = event.jaxis.value;
        else if (event.jaxis.axis == stickDown)
            stickY = event.jaxis.value;
    }
    while (takeEvent(&event, SDL_JOYHATMOTION))
    {
        if (event.jhat.which == firstPad && event.jhat.hat == firstHat)
            hat = event.jhat.value;
    }
}

// A direction pressed since the last pass is JustPressed for one pass, as
// a button is; the stick and the hat together count as one.
void updatePadDirections()
{
    const bool active[padDirectionCount] = {
        stickX < -stickDeadZone || (hat & SDL_HAT_LEFT) != 0,
        stickX > stickDeadZone || (hat & SDL_HAT_RIGHT) != 0,
        stickY < -stickDeadZone || (hat & SDL_HAT_UP) != 0,
        stickY > stickDeadZone || (hat & SDL_HAT_DOWN) != 0,
    };
    for (int i = 0; i < padDirectionCount; i++)
    {
        PressState &d = inputState.padDirections[i];
        d = !active[i] ? Released : d == Released ? JustPressed : Held;
    }
}

} // namespace

void updateInput()
{
    int x;
    int y;

    settlePresses(inputState.keys, keyCount);
    drainKeyPresses();
    drainInto(SDL_KEYUP, inputState.keys, keyCount, Released);
    lookForPad();
    updateTable(inputState.joystickButtons, joystickButtonCount,
                SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP);
    drainPadMotion();
    updatePadDirections();
    updateTable(inputState.mouseButtons, mouseButtonCount,
                SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);

    // SDL reports window pixels; the game's readers think in frame pixels.
    // SDL keeps the last position once the pointer has left the window; a
    // button lit under it then would stay lit with nothing over it.
    SDL_GetMouseState(&x, &y);
    if (!pointerInFrame() || !windowToFramePoint(x, y, &x, &y))
    {
        x = pointerOutside;
        y = pointerOutside;
    }
    inputState.mouseX = x;
    inputState.mouseY = y;
}
