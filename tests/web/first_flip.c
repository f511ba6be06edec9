/* Preloaded into the desktop game by the browser test: the first frame the
 * game presents is written, as a binary PPM, to the file that ZORVO_FIRST_FRAME
 * names, before the present goes on as usual. That frame is gone from the window
 * long before any capture could see it. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int flips;

static Uint32 rawPixel(const Uint8 *p, int bytes)
{
    Uint32 v = 0;

    /* The host is little-endian, as everywhere the tests run. */
    memcpy(&v, p, (size_t)bytes);
    return v;
}

static void writeFrame(SDL_Surface *s, const char *path)
{
    char partial[4096];
    FILE *f;

    snprintf(partial, sizeof partial, "%s.partial", path);
    f = fopen(partial, "wb");
    if (!f || SDL_LockSurface(s) != 0)
    {
        if (f)
            fclose(f);
        return;
    }
    fprintf(f, "P6\n%d %d\n255\n", s->w, s->h);
    for (int y = 0; y < s->h; y++)
    {
        const Uint8 *row = (const Uint8 *)s->pixels + y * s->pitch;

        for (int x = 0; x < s->w; x++)
        {
            Uint8 rgb[3];
            SDL_GetRGB(rawPixel(row + x * s->format->BytesPerPixel, s->format->BytesPerPixel),
                       s->format, &rgb[0], &rgb[1], &rgb[2]);
            fwrite(rgb, 1, sizeof rgb, f);
        }
    }
    SDL_UnlockSurface(s);
    /* Renamed when complete, so that a reader never sees half a frame. */
    if (fclose(f) == 0)
        rename(partial, path);
}

/* The window's first picture, whichever call shows it: the game presents a
 * whole window with SDL_UpdateRect and later changes with SDL_UpdateRects. At
 * scale 1 the window surface is the frame, pixel for pixel. */
static void firstPresent(SDL_Surface *window)
{
    const char *path = getenv("ZORVO_FIRST_FRAME");

    if (flips++ == 0 && path)
        writeFrame(window, path);
}

int SDL_Flip(SDL_Surface *screen)
{
    static int (*realFlip)(SDL_Surface *);

    if (!realFlip)
        *(void **)&realFlip = dlsym(RTLD_NEXT, "SDL_Flip");
    firstPresent(screen);
    return realFlip(screen);
}

void SDL_UpdateRect(SDL_Surface *screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    static void (*realUpdate)(SDL_Surface *, Sint32, Sint32, Uint32, Uint32);

    if (!realUpdate)
        *(void **)&realUpdate = dlsym(RTLD_NEXT, "SDL_UpdateRect");
    firstPresent(screen);
    realUpdate(screen, x, y, w, h);
}

void SDL_UpdateRects(SDL_Surface *screen, int numrects, SDL_Rect *rects)
{
    static void (*realUpdates)(SDL_Surface *, int, SDL_Rect *);

    if (!realUpdates)
        *(void **)&realUpdates = dlsym(RTLD_NEXT, "SDL_UpdateRects");
    firstPresent(screen);
    realUpdates(screen, numrects, rects);
}
