// Real SDL events pushed into the dummy driver's queue, as a player's keys,
// buttons, sticks and hats would queue them.
#ifndef TESTS_SHELL_PUSHED_EVENTS_H
#define TESTS_SHELL_PUSHED_EVENTS_H

#include <gtest/gtest.h>

#include <SDL.h>

// Each helper fills an SDL_Event and puts it on SDL's queue, where it waits until the code under
// test next takes events. The helpers share no state but that queue, so events arrive in the order
// of the calls, and a press stays down until a second call pushes its release.
enum class Kind
{
    Key,
    Joystick,
    Mouse
};

inline void push(Kind kind, bool down, int index)
{
    // Fields left unset stay zero, so a joystick button always comes from pad 0.
    SDL_Event event = {};

    switch (kind)
    {
    case Kind::Key:
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = static_cast<SDLKey>(index);
        break;
    case Kind::Joystick:
        event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.jbutton.button = static_cast<Uint8>(index);
        break;
    case Kind::Mouse:
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.button = static_cast<Uint8>(index);
        break;
    }
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushAxis(int pad, int axis, int value)
{
    SDL_Event event = {};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.which = static_cast<Uint8>(pad);
    event.jaxis.axis = static_cast<Uint8>(axis);
    // The cast suits -32768 to 32767.
    event.jaxis.value = static_cast<Sint16>(value);
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

inline void pushHat(int pad, int hat, Uint8 value)
{
    SDL_Event event = {};
    event.type = SDL_JOYHATMOTION;
    event.jhat.which = static_cast<Uint8>(pad);
    event.jhat.hat = static_cast<Uint8>(hat);
    event.jhat.value = value;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
}

#endif
