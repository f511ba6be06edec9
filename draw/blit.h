// The game's own blits and fills. Every pixel the game draws goes through
// here, on every target: SDL 1.2's clipping, and classic SDL 1.2's arithmetic
// at every depth, so that a frame is the same bytes whichever SDL opens the
// window and presents it.
#ifndef DRAW_BLIT_H
#define DRAW_BLIT_H

#include <SDL.h>
#include <cstdint>
#include <vector>

// How a source's pixels go onto the destination. SDL 1.2 keeps this with the
// surface; the game says it at each blit, so the call shows what is drawn.
enum class BlendMode
{
    Copy,         // each pixel replaces the destination's (same format)
    PixelAlpha,   // by each pixel's own alpha (a 32-bit alpha image)
    SurfaceAlpha, // at one alpha for every pixel (same format)
    ColourKey,    // each pixel but those of the key colour (same format)
};

// A stretch of a row that a colour-keyed image draws.
struct KeyRun
{
    int x;
    int length;
};
// Each row's runs, top row first.
using KeyRuns = std::vector<std::vector<KeyRun>>;

struct Blend
{
    BlendMode mode;
    uint8_t alpha; // SurfaceAlpha: 0 draws nothing, 255 copies
    uint32_t key;  // ColourKey: the raw value left out, alpha bits aside
    // ColourKey: the source's runs of drawn pixels when found beforehand
    // (findKeyRuns), which spare the blit testing every pixel; null, or
    // runs of another height, and every pixel is tested.
    const KeyRuns *runs;
};

constexpr Blend plainCopy = {BlendMode::Copy, 255, 0, nullptr};
constexpr Blend byPixelAlpha = {BlendMode::PixelAlpha, 255, 0, nullptr};
inline Blend atSurfaceAlpha(uint8_t alpha) { return {BlendMode::SurfaceAlpha, alpha, 0, nullptr}; }
inline Blend withoutKey(uint32_t key, const KeyRuns *runs = nullptr) { return {BlendMode::ColourKey, 255, key, runs}; }

// The runs of each row of image whose pixels are not key (alpha bits aside):
// what a blit withoutKey draws of it, as long as its pixels stay as they are.
KeyRuns findKeyRuns(SDL_Surface *image, uint32_t key);

// A rectangle of pixels, in whole ints whatever the SDL's own rectangles use.
struct Area
{
    int x;
    int y;
    int w;
    int h;
};

// Clips a blit as SDL_UpperBlit does: from (the source rectangle, or all of
// a source of sourceW x sourceH when null) to the source, then to at (the
// destination place) to clip. Leaves at holding the area drawn, and returns
// the source rectangle, empty when nothing is drawn.
Area clipBlit(int sourceW, int sourceH, const Area *from, Area &at, const Area &clip);

// Blits part of source (all of it when null) onto dest with its top-left
// corner at at's x and y (at (0, 0) when at is null), clipped as SDL_UpperBlit
// clips, and leaves at holding the area drawn (width and height 0 when
// nothing is). A missing surface draws nothing.
void blitSurface(SDL_Surface *source, const SDL_Rect *part, SDL_Surface *dest, SDL_Rect *at,
                 const Blend &blend);

// True for a pass whose frame would come out as the one already on `screen`:
// its blits, fills and polygons onto `screen` are dropped, while the calls
// themselves, and what the callers decide around them, go on as in any pass.
// Writes to other surfaces are never held.
extern bool screenHeld;

// Fills rect (all of surface when null), clipped to surface's clip rectangle,
// with the raw value colour; rect is left clipped, as SDL_FillRect leaves it.
void fillRect(SDL_Surface *surface, SDL_Rect *rect, Uint32 colour);

// SDL 1.2's blend of two 32-bit pixels at alpha 0 to 255: every channel but
// the top one becomes destination + (source - destination) * alpha / 256,
// rounded down; the top byte of the result is 0.
uint32_t blendPixel(uint32_t source, uint32_t dest, uint32_t alpha);

// The palette entry of dest nearest to each of the 256 colours of SDL 1.2's
// 3-3-2 dither palette: how classic SDL puts a colour onto 8-bit pixels. The
// table lives until the next call with another palette.
const uint8_t *ditherMap(const SDL_Palette *dest);
// A colour's index into the 3-3-2 dither palette: three bits of red, three of
// green, two of blue, each from the top of the channel.
inline unsigned ditherIndex(unsigned r, unsigned g, unsigned b)
{
    return (r >> 5) << 5 | (g >> 5) << 2 | b >> 6;
}

#endif
