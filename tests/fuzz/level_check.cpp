// The fuzz targets' oracle: rectangles against the pixels they came from.
#include "level_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "world/level_map.h"

namespace
{

// Compares the rectangles in the global levelGeometry with the pixels of the image they were built
// from, and aborts at the first broken rule after printing it. The check must run while the
// surface is alive and before levelGeometry changes again. It tests the count, then each
// rectangle's shape, order and pixels while marking them in a grid, and last looks for solid
// pixels left unmarked. A slot of -1 means that no single rectangle is to blame.
[[noreturn]] void fail(const char *what, int slot)
{
    fprintf(stderr, "level check: %s (rectangle %d of %d)\n", what, slot, levelGeometry.count);
    abort();
}

// A pixel is solid when any of its bytes is not 0, whatever their order.
bool pixelIsSolid(const SDL_Surface *image, int x, int y)
{
    const uint8_t *p = static_cast<const uint8_t *>(image->pixels) +
                       static_cast<size_t>(y) * image->pitch +
                       static_cast<size_t>(x) * image->format->BytesPerPixel;
    for (int b = 0; b < image->format->BytesPerPixel; b++)
    {
        if (p[b])
            return true;
    }
    return false;
}

bool isWhole(float v)
{
    // The cast to long drops any fraction, so 2.5 comes back as 2 and differs.
    return static_cast<float>(static_cast<long>(v)) == v;
}

} // namespace

void checkLevelAgainstSurface(const SDL_Surface *image, bool built)
{
    // The count bounds the walk over the slots below, so it is checked before any slot is read.
    if (levelGeometry.count < 0 || levelGeometry.count > levelRectLimit)
        fail("count out of range", -1);
    if (!built)
    {
        if (levelGeometry.count != 0)
            fail("a rejected image left walls", -1);
        // Returning here keeps a rejected image unread, so it may be null.
        return;
    }

    const int width = image->w;
    const int height = image->h;
    std::vector<uint8_t> taken(static_cast<size_t>(width) * height, 0);
    float lastX = -1;
    float lastY = -1;

    for (int slot = 0; slot < levelGeometry.count; slot++)
    {
        const LevelRect *r = levelGeometry.rects[slot];
        if (!r)
            fail("empty slot", slot);
        if (!isWhole(r->x) || !isWhole(r->y) || !isWhole(r->w) || !isWhole(r->h))
            fail("fractional field", slot);
        // The run is w - 1 pixels wide: the extra unit is not a pixel.
        if (r->x < 0 || r->y < 0 || r->w < 2 || r->h < 1 ||
            r->x + r->w - 1 > width || r->y + r->h > height)
            fail("outside the image", slot);
        // Starts must rise by row, then by column, and a repeated start fails too. The -1 start
        // values let a first rectangle at (0, 0) through.
        if (r->y < lastY || (r->y == lastY && r->x <= lastX))
            fail("out of scan order", slot);
        lastX = r->x;
        lastY = r->y;

        int x0 = static_cast<int>(r->x);
        int y0 = static_cast<int>(r->y);
        // At x 2, a w of 6 covers the 5 columns 2 to 6.
        int run = static_cast<int>(r->w) - 1;
        for (int y = y0; y < y0 + static_cast<int>(r->h); y++)
        {
            for (int x = x0; x < x0 + run; x++)
            {
                uint8_t &cell = taken[static_cast<size_t>(y) * width + x];
                if (cell)
                    fail("pixel taken twice", slot);
                if (!pixelIsSolid(image, x, y))
                    fail("empty pixel taken", slot);
                cell = 1;
            }
        }
    }

    // A full list may have ended before the image did, so leftover solid pixels prove nothing.
    if (levelGeometry.count == levelRectLimit)
        return;
    for (int y = 0; y < height; y++)
    {
        for (int x = 0; x < width; x++)
        {
            if (pixelIsSolid(image, x, y) && !taken[static_cast<size_t>(y) * width + x])
                fail("solid pixel left out", -1);
        }
    }
}
