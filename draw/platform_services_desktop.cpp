// The desktop target's services to the drawing, world and overlay code
// (draw/platform_services.h): SDL's surfaces and locks, its colour key for
// its own blits, its image decoder and its BMP writer.
#include "draw/platform_services.h"

#include <SDL.h>
#include <SDL_image.h>

#include "draw/pixels.h"

SDL_Surface *newSurface(int width, int height, int bitsPerPixel, const PixelLayout &layout)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitsPerPixel,
                                                layout.mask[redChannel], layout.mask[greenChannel],
                                                layout.mask[blueChannel], layout.mask[alphaChannel]);

    if (surface && layout.palette && surface->format->palette)
        SDL_SetColors(surface, layout.palette->colors, 0, layout.palette->ncolors);
    return surface;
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

void keepColourKeyForSdl(SDL_Surface *surface, Uint32 key)
{
    // Without run-length encoding: classic SDL would free the pixels the
    // game's own blits read once it had encoded them.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, key);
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
              decoded->pitch, decoded->format->BytesPerPixel, decoded, layoutOf(decoded->format)};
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
