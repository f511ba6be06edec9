// Raw pixel access shared by the level loader and the overlay's backdrop.
#include "draw/pixels.h"

#include <cstring>

uint32_t readRawPixel(const uint8_t *p, int bytesPerPixel)
{
    switch (bytesPerPixel)
    {
    case 1:
        return p[0];
    case 2:
    {
        uint16_t v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    case 3:
        return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    case 4:
    {
        uint32_t v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    default:
        return 0;
    }
}

void writeRawPixel(uint8_t *p, int bytesPerPixel, uint32_t value)
{
    switch (bytesPerPixel)
    {
    case 1:
        p[0] = static_cast<uint8_t>(value);
        break;
    case 2:
    {
        uint16_t v = static_cast<uint16_t>(value);
        memcpy(p, &v, sizeof v);
        break;
    }
    case 3:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    case 4:
        memcpy(p, &value, sizeof value);
        break;
    default:
        break;
    }
}

bool surfaceIsWalkable(const SDL_Surface *surface)
{
    if (!surface || !surface->pixels || !surface->format)
        return false;
    if (surface->w <= 0 || surface->h <= 0)
        return false;

    int bytes = surface->format->BytesPerPixel;
    int bits = surface->format->BitsPerPixel;

    if (bytes < 1 || bytes > 4)
        return false;
    // Sub-byte depths are unpacked to one byte per pixel by the decoders;
    // anything else claiming more bytes than its bits need is malformed.
    if (bits < 1 || (bits + 7) / 8 != bytes)
        return false;
    return static_cast<long>(surface->pitch) >= static_cast<long>(surface->w) * bytes;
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
