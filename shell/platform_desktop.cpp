// The desktop target: a window of its own on SDL 1.2, a loop that sleeps out
// the rest of each 16 ms slot, and SDL's own image, pixel and BMP services.
#include "shell/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>

#include "draw/pixels.h"
#include "draw/platform_services.h"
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

bool lockPixels(SDL_Surface *surface)
{
    if (SDL_MUSTLOCK(surface))
        return SDL_LockSurface(surface) == 0;
    return true;
}

void unlockPixels(SDL_Surface *surface)
{
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

SDL_Surface *displayFormat(SDL_Surface *surface)
{
    return SDL_DisplayFormat(surface);
}

void setKeyColour(SDL_Surface *surface, Uint32 key)
{
    // Run-length encoded on its first blit to the screen: the bars are mostly
    // key colour, and the runs skip it instead of testing every pixel. A
    // blit of runs copies the same pixels as one that tests each of them.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
}

bool pointerInFrame()
{
    return (SDL_GetAppState() & SDL_APPMOUSEFOCUS) != 0;
}

bool loadRawImage(const char *path, RawImage *image, const char **why)
{
    SDL_Surface *decoded = IMG_Load(path);

    *why = nullptr;
    if (!decoded)
    {
        *why = IMG_GetError();
        return false;
    }
    if (!surfaceIsWalkable(decoded) || !lockPixels(decoded))
    {
        SDL_FreeSurface(decoded);
        return false;
    }
    *image = {static_cast<const uint8_t *>(decoded->pixels), decoded->w, decoded->h,
              decoded->pitch, decoded->format->BytesPerPixel, decoded};
    return true;
}

void freeRawImage(RawImage *image)
{
    SDL_Surface *decoded = static_cast<SDL_Surface *>(image->owner);

    unlockPixels(decoded);
    SDL_FreeSurface(decoded);
}

bool writeBmpFile(SDL_Surface *surface, FILE *file)
{
    // The stream leaves the file open so that a failed flush or close, as on
    // a full disk, is seen too; SDL's own result only covers the writes.
    SDL_RWops *stream = SDL_RWFromFP(file, 0);

    if (!stream)
        return false;
    // SDL 1.2 reports failure through a stale error message otherwise.
    SDL_ClearError();
    bool written = SDL_SaveBMP_RW(surface, stream, 0) == 0;
    SDL_RWclose(stream);
    return written;
}

void offerSavedFile(const char *name)
{
    (void)name;
}
