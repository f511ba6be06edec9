// Raw pixel access for surfaces of 1 to 4 bytes per pixel, and colours read
// and mapped the way classic SDL 1.2 reads and maps them.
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

constexpr int redChannel = 0;
constexpr int greenChannel = 1;
constexpr int blueChannel = 2;
constexpr int alphaChannel = 3;

// Where a format keeps red, green, blue and alpha, worked out from its masks
// alone: the browser's SDL fills in no shifts or losses, and the game's
// arithmetic must not hang on how one SDL or another fills them.
struct PixelLayout
{
    int bytesPerPixel;
    uint32_t mask[4];
    int shift[4];              // bits, of the mask's lowest bit
    // Bits short of 8 (8 for a missing channel), as classic SDL keeps them:
    // in a byte, so that a wider channel's loss wraps below 0, and used as a
    // shift count modulo 32, as x86 takes it. Such a channel then reads as
    // 0, and maps to 0, as there.
    int loss[4];
    const SDL_Palette *palette; // the colours of 1-byte pixels, or null
};

PixelLayout layoutOf(const SDL_PixelFormat *format);
PixelLayout layoutOfMasks(int bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);

// A channel of pixel as classic SDL's blitters take it apart: the bits under
// the mask, moved up by the loss, with no low bits filled in.
inline uint32_t channelOf(const PixelLayout &layout, uint32_t pixel, int channel)
{
    return ((pixel & layout.mask[channel]) >> layout.shift[channel]) << (layout.loss[channel] & 31);
}

// A pixel put together from channels as classic SDL's blitters do it: each
// shifted down by its loss and up into place, in 32-bit arithmetic, so that
// bits above a channel's 8 spill as they spill there.
inline uint32_t pixelOf(const PixelLayout &layout, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (r >> (layout.loss[redChannel] & 31)) << layout.shift[redChannel] |
           (g >> (layout.loss[greenChannel] & 31)) << layout.shift[greenChannel] |
           (b >> (layout.loss[blueChannel] & 31)) << layout.shift[blueChannel] |
           (a >> (layout.loss[alphaChannel] & 31)) << layout.shift[alphaChannel];
}

// The colour of a raw pixel as classic SDL_GetRGB gives it: a palette entry,
// or each channel widened with its top bits repeated below, so that a
// channel's largest value reads as 255.
void readRgb(const PixelLayout &layout, uint32_t pixel, uint8_t rgb[3]);
// A colour's raw pixel as SDL_MapRGB maps it: the nearest palette entry, or
// the channels cut to their bits with the alpha mask set.
uint32_t mapRgb(const PixelLayout &layout, uint8_t r, uint8_t g, uint8_t b);
// The first palette entry nearest to a colour, by the sum of squared
// channel differences, as classic SDL_FindColor finds it.
uint8_t findColour(const SDL_Palette *palette, uint8_t r, uint8_t g, uint8_t b);

#endif
