// Blits and fills over 32-bit pixels in memory.
#include "draw/memory_blit.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint32_t alphaMask = 0xFF000000;
constexpr uint32_t opaque = 255;
constexpr uint32_t half = 128;
constexpr uint32_t evenBits = 0x00FEFEFE; // of the three lower channels
constexpr uint32_t oddBits = 0x00010101;

uint32_t *row(const PixelRows &image, int y)
{
    return reinterpret_cast<uint32_t *>(image.pixels + static_cast<size_t>(y) * image.pitch);
}

} // namespace

uint32_t blendPixel(uint32_t source, uint32_t dest, uint32_t alpha)
{
    // Two channels at once, eight bits apart, as SDL 1.2 does it.
    constexpr uint32_t outer = 0x00FF00FF;
    constexpr uint32_t middle = 0x0000FF00;
    uint32_t s1 = source & outer;
    uint32_t d1 = dest & outer;

    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & outer;
    uint32_t s2 = source & middle;
    uint32_t d2 = dest & middle;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & middle;
    return d1 | d2;
}

Area clipBlit(int sourceW, int sourceH, const Area *from, Area &at, const Area &clip)
{
    Area r = from ? *from : Area{0, 0, sourceW, sourceH};

    if (r.x < 0)
    {
        r.w += r.x;
        at.x -= r.x;
        r.x = 0;
    }
    if (r.y < 0)
    {
        r.h += r.y;
        at.y -= r.y;
        r.y = 0;
    }
    r.w = std::min(r.w, sourceW - r.x);
    r.h = std::min(r.h, sourceH - r.y);

    int cut = clip.x - at.x;
    if (cut > 0)
    {
        r.w -= cut;
        r.x += cut;
        at.x += cut;
    }
    cut = clip.y - at.y;
    if (cut > 0)
    {
        r.h -= cut;
        r.y += cut;
        at.y += cut;
    }
    r.w = std::min(r.w, clip.x + clip.w - at.x);
    r.h = std::min(r.h, clip.y + clip.h - at.y);

    if (r.w <= 0 || r.h <= 0)
        r.w = r.h = 0;
    at.w = r.w;
    at.h = r.h;
    return r;
}

namespace
{

// One row of each kind of blit; source and destination never overlap, and
// the loops see nothing else that they write, so they can run in vector lanes.
void copyRuns(const uint32_t *__restrict s, uint32_t *__restrict d, const std::vector<Run> &runs,
              int left, int width)
{
    for (const Run &run : runs)
    {
        int from = std::max(run.x, left);
        int to = std::min(run.x + run.length, left + width);
        if (from < to)
            memcpy(d + (from - left), s + (from - left), static_cast<size_t>(to - from) * 4);
    }
}

void blendEachPixel(const uint32_t *__restrict s, uint32_t *__restrict d, int width)
{
    // The destination keeps its own top byte. A whole share counts as 256,
    // for which the blend gives the source's colour exactly (and a share of
    // 0 the destination's), so the loop has no branch and runs in vector
    // lanes.
    for (int x = 0; x < width; x++)
    {
        uint32_t alpha = s[x] >> 24;
        alpha += static_cast<uint32_t>(alpha == opaque);
        d[x] = blendPixel(s[x], d[x], alpha) | (d[x] & alphaMask);
    }
}

void blendHalf(const uint32_t *__restrict s, uint32_t *__restrict d, int width)
{
    // SDL 1.2 takes the plain average at half strength.
    for (int x = 0; x < width; x++)
        d[x] = ((((s[x] & evenBits) + (d[x] & evenBits)) >> 1) + (s[x] & d[x] & oddBits)) | alphaMask;
}

void blendWhole(const uint32_t *__restrict s, uint32_t *__restrict d, int width, uint32_t alpha)
{
    for (int x = 0; x < width; x++)
        d[x] = blendPixel(s[x], d[x], alpha) | alphaMask;
}

} // namespace

void blitPixels(const PixelRows &source, const Blend &blend, const Area &from,
                const PixelRows &dest, const Area &to)
{
    const bool keyed = !blend.runs.empty();
    const bool surfaceAlpha = blend.surfaceAlpha && blend.alpha != opaque;
    const uint32_t alpha = blend.alpha;

    for (int y = 0; y < from.h; y++)
    {
        const uint32_t *s = row(source, from.y + y) + from.x;
        uint32_t *d = row(dest, to.y + y) + to.x;

        if (keyed)
            copyRuns(s, d, blend.runs[from.y + y], from.x, from.w);
        else if (blend.pixelAlpha)
            blendEachPixel(s, d, from.w);
        else if (surfaceAlpha && alpha == half)
            blendHalf(s, d, from.w);
        else if (surfaceAlpha)
            blendWhole(s, d, from.w, alpha);
        else
            memcpy(d, s, static_cast<size_t>(from.w) * 4);
    }
}

void fillPixels(const PixelRows &dest, const Area *rect, const Area &clip, uint32_t value)
{
    Area r = rect ? *rect : Area{0, 0, dest.w, dest.h};
    int left = std::max(r.x, clip.x);
    int top = std::max(r.y, clip.y);
    int right = std::min(r.x + r.w, clip.x + clip.w);
    int bottom = std::min(r.y + r.h, clip.y + clip.h);

    // A colour whose four bytes are alike, as white is, fills byte by byte:
    // one bulk fill of memory a row.
    const uint32_t low = value & 0xFF;
    const bool bytesAlike = value == low * 0x01010101u;

    for (int y = top; y < bottom && left < right; y++)
    {
        if (bytesAlike)
            memset(row(dest, y) + left, static_cast<int>(low), static_cast<size_t>(right - left) * 4);
        else
            std::fill(row(dest, y) + left, row(dest, y) + right, value);
    }
}

std::vector<std::vector<Run>> keyRuns(const PixelRows &image, uint32_t colours, uint32_t key)
{
    std::vector<std::vector<Run>> runs(image.h);

    for (int y = 0; y < image.h; y++)
    {
        const uint32_t *pixels = row(image, y);
        auto drawn = [&](int x) { return (pixels[x] & colours) != (key & colours); };

        for (int x = 0; x < image.w;)
        {
            int start = x;
            while (x < image.w && drawn(x))
                x++;
            if (x > start)
                runs[y].push_back({start, x - start});
            while (x < image.w && !drawn(x))
                x++;
        }
    }
    return runs;
}
