// The desktop target: a window of its own on SDL 1.2, and a loop that sleeps
// out the rest of each 16 ms slot. Its services to the game are in
// services_desktop.cpp.
#include "shell/platform.h"

#include <SDL.h>
#include <cstdio>

#include "shell/game_main.h"

namespace
{

constexpr int frameWidth = 640;  // pixels
constexpr int frameHeight = 480; // pixels

} // namespace

bool openDisplay()
{
    screen = SDL_SetVideoMode(frameWidth, frameHeight, 0, SDL_DOUBLEBUF);
    if (!screen)
    {
        // Nothing can be drawn without a window; say why in one line.
        fprintf(stderr, "zorvo: cannot open a %dx%d window: %s\n",
                frameWidth, frameHeight, SDL_GetError());
        return false;
    }
    return true;
}

void presentFrame()
{
    SDL_Flip(screen);
}

void runMainLoop()
{
    while (!quitRequested)
    {
        Uint32 frameStart = runPass();
        int32_t elapsed = static_cast<int32_t>(SDL_GetTicks() - frameStart);
        int32_t delay = pacingDelayMs(elapsed);

        if (delay > 0)
            SDL_Delay(static_cast<Uint32>(delay));
    }
}

bool takeEvent(SDL_Event *event, Uint32 type)
{
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_EVENTMASK(type)) > 0;
}

bool takeAnyEvent(SDL_Event *event)
{
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0;
}

int gameKeySymbol(int platformSymbol)
{
    return platformSymbol;
}
