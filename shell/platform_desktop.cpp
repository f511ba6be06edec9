// The desktop target: a window of its own on SDL 1.2, scaled to suit the
// desktop or switched to fullscreen, and a loop that sleeps out the rest of
// each 16 ms slot. Its services to the game are in
// draw/platform_services_desktop.cpp.
#include "shell/platform.h"

#include <SDL.h>
#include <cstdio>

#include "draw/platform_services.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "shell/options.h"
#include "shell/window_present.h"

namespace
{

// A software surface that keeps what was presented, so that the present can
// update just the parts that changed.
constexpr Uint32 windowFlags = SDL_SWSURFACE;
constexpr Uint32 fullscreenFlags = SDL_SWSURFACE | SDL_FULLSCREEN;

// The display's size as SDL saw it before the first mode was set (later it
// reports the mode); 0 when it cannot tell.
int desktopWidth;  // pixels
int desktopHeight; // pixels
int windowScale = 1;
bool fullscreen;

// Fullscreen keeps the display's own mode, so it needs to know that mode,
// and the plain frame must fit in it.
bool fullscreenPossible()
{
    return largestFittingScale(desktopWidth, desktopHeight) >= 1;
}

// The frame the game draws into: a plain surface in the window's own pixel
// format, so that every drawn pixel value is what it would be in the window
// itself. An 8-bit display lends it its palette.
SDL_Surface *makeFrame(const SDL_Surface *window)
{
    return newSurface(frameWidth, frameHeight, window->format->BitsPerPixel, layoutOf(window->format));
}

// Opens the window or the fullscreen picture; on success the present step
// draws into it from the next present on.
SDL_Surface *setMode(bool full)
{
    SDL_Surface *window;

    if (full)
        window = SDL_SetVideoMode(desktopWidth, desktopHeight, 0, fullscreenFlags);
    else
        window = SDL_SetVideoMode(frameWidth * windowScale, frameHeight * windowScale, 0, windowFlags);
    if (!window)
        return nullptr;
    // Fullscreen holds the pointer; a window must let it go. Classic SDL
    // does so itself, sdl12-compat keeps holding it in the window.
    if (!full)
        SDL_WM_GrabInput(SDL_GRAB_OFF);
    fullscreen = full;
    // A new mode may come with a palette of its own; the frame's raw values
    // must keep meaning the same colours.
    if (screen && screen->format->palette && window->format->palette)
        SDL_SetColors(window, screen->format->palette->colors, 0, screen->format->palette->ncolors);
    return window;
}

PresentView viewFor(const SDL_Surface *window)
{
    int scale = fullscreen ? largestFittingScale(window->w, window->h) : windowScale;
    return centredView(window->w, window->h, scale);
}

void switchFullscreen()
{
    if (!fullscreen && !fullscreenPossible())
        return;
    SDL_Surface *window = setMode(!fullscreen);
    // Back to the mode we had when the other cannot be set.
    if (!window)
        window = setMode(fullscreen);
    if (!window || !startPresenting(window, viewFor(window)))
    {
        fprintf(stderr, "zorvo: cannot show the game after a display change: %s\n", SDL_GetError());
        startPresenting(nullptr, presentView);
        quitRequested = true;
    }
}

} // namespace

bool openDisplay()
{
    const SDL_VideoInfo *info = SDL_GetVideoInfo();

    if (info)
    {
        desktopWidth = info->current_w;
        desktopHeight = info->current_h;
    }
    windowScale = launchOptions.scale ? launchOptions.scale : windowScaleForDesktop(desktopWidth, desktopHeight);

    SDL_Surface *window = nullptr;
    if (launchOptions.fullscreen && fullscreenPossible())
        window = setMode(true);
    if (!window)
        window = setMode(false);
    if (window)
        screen = makeFrame(window);
    if (!window || !screen || !startPresenting(window, viewFor(window)))
    {
        // Nothing can be drawn without a window; say why in one line.
        fprintf(stderr, "zorvo: cannot open a %dx%d window: %s\n",
                frameWidth * windowScale, frameHeight * windowScale, SDL_GetError());
        return false;
    }
    return true;
}

void presentFrame()
{
    if (fullscreenToggleRequested)
    {
        fullscreenToggleRequested = false;
        switchFullscreen();
    }
    presentChanges();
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

bool windowToFramePoint(int windowX, int windowY, int *frameX, int *frameY)
{
    return windowToFrame(presentView, windowX, windowY, frameX, frameY);
}
