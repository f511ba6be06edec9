// Raw pixel access shared by the level loader and the overlay's backdrop.
#include "draw/pixels.h"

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
