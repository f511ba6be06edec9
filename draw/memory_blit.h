// Blits and fills over 32-bit pixels in memory, with SDL 1.2's clipping and
// blends, for a target whose SDL cannot give the program its pixels cheaply.
// Alpha is the top byte; the other three channels may lie in any order.
#ifndef DRAW_MEMORY_BLIT_H
#define DRAW_MEMORY_BLIT_H

#include <cstdint>
#include <vector>

// A stretch of a row that a colour-keyed image draws.
struct Run
{
    int x;
    int length;
};

// How an image's pixels go onto another, as SDL 1.2 keeps it per surface.
struct Blend
{
    bool pixelAlpha;   // each pixel's own alpha: the overlay kit's images
    bool surfaceAlpha; // one alpha for the whole image: the fading snapshot
    uint8_t alpha;
    // A colour-keyed image's rows as runs of the pixels it draws; the key
    // colour between them is skipped, as SDL 1.2's run-length blits skip it.
    std::vector<std::vector<Run>> runs;
};

// A rectangle of pixels, in whole ints whatever the SDL's own rectangles use.
struct Area
{
    int x;
    int y;
    int w;
    int h;
};

// 32-bit pixels: rows of pitch bytes.
struct PixelRows
{
    uint8_t *pixels;
    int w;
    int h;
    int pitch;
};

// SDL 1.2's blend of two 32-bit pixels at alpha 0 to 255: every channel but
// the top one becomes destination + (source - destination) * alpha / 256,
// rounded down; the top byte of the result is 0.
uint32_t blendPixel(uint32_t source, uint32_t dest, uint32_t alpha);

// Clips a blit as SDL_UpperBlit does: from (the source rectangle, or all of
// a source of sourceW x sourceH when null) to the source, then to at (the
// destination place) to clip. Leaves at holding the area drawn, and returns
// the source rectangle, empty when nothing is drawn.
Area clipBlit(int sourceW, int sourceH, const Area *from, Area &at, const Area &clip);

// Copies the source rectangle from onto dest at (to.x, to.y) by blend.
void blitPixels(const PixelRows &source, const Blend &blend, const Area &from,
                const PixelRows &dest, const Area &to);

// Fills rect (all of dest when null), clipped to clip, with value.
void fillPixels(const PixelRows &dest, const Area *rect, const Area &clip, uint32_t value);

// The runs of each row of image whose pixels, masked by colours, differ
// from key.
std::vector<std::vector<Run>> keyRuns(const PixelRows &image, uint32_t colours, uint32_t key);

#endif
