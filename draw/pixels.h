// Raw pixel access for surfaces of 1 to 4 bytes per pixel.
#ifndef DRAW_PIXELS_H
#define DRAW_PIXELS_H

#include <SDL.h>
#include <cstdint>
#include <cstring>

// Reads the raw value at p: 1 byte, 16 or 32 bits in host order, or 3 bytes
// least significant first; any other size reads as 0. Inline, so that a loop
// over one depth reduces it to a plain load.
inline uint32_t readRawPixel(const uint8_t *p, int bytesPerPixel)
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

// Stores value at p the same way; any other size stores nothing.
inline void writeRawPixel(uint8_t *p, int bytesPerPixel, uint32_t value)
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

// True when a surface's pixel memory can be walked safely: pixels present,
// positive size, 1 to 4 bytes per pixel matching its bits, and rows at
// least as long as their pixels.
bool surfaceIsWalkable(const SDL_Surface *surface);

// Locks a surface for direct access where the target's SDL requires it;
// returns false when the lock fails and the pixels must not be touched. Each
// target's services unit in shell/ implements the pair.
bool lockPixels(SDL_Surface *surface);
void unlockPixels(SDL_Surface *surface);

// A rectangle as SDL takes it: 16-bit signed x and y, 16-bit unsigned width
// and height, each the low bits of the int given.
inline SDL_Rect sdlRect(int x, int y, int w, int h)
{
    SDL_Rect r;

    r.x = static_cast<Sint16>(x);
    r.y = static_cast<Sint16>(y);
    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

#endif
