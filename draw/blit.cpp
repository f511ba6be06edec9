// Blits and fills at every depth, each kind with the arithmetic of the
// classic SDL 1.2 blitter that the same surfaces would get there.
#include "draw/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "draw/pixels.h"
#include "records/shared_records.h"

bool screenHeld;

namespace
{

constexpr uint32_t opaque = 255;
constexpr uint32_t half = 128;
constexpr uint32_t topByte = 0xFF000000;
constexpr uint32_t byteChannels = 0x00FFFFFF; // red, green and blue of whole bytes
constexpr uint32_t evenBits = 0x00FEFEFE;     // of the three lower channels
constexpr uint32_t oddBits = 0x00010101;
// A 16-bit pixel spread over 32 bits, green in the top half and red and blue
// in the bottom, so that one multiply blends all three channels.
constexpr uint32_t spread565 = 0x07E0F81F;
constexpr uint32_t spread555 = 0x03E07C1F;
constexpr uint32_t green565 = 0x07E0;
constexpr uint32_t green555 = 0x03E0;
// The bits that survive halving each channel of a 16-bit pixel.
constexpr uint32_t halving565 = 0xF7DE;
constexpr uint32_t halving555 = 0xFBDE;
constexpr int alphaBits16 = 5;               // 16-bit blends take alpha's top 5 bits
constexpr uint32_t wholeAlpha16 = opaque >> 3; // 31
constexpr uint32_t lowChannel = 0xFF;           // an 8-bit channel at the bottom
constexpr uint32_t fiveBits = 0x1F;
constexpr uint32_t alphaMask32 = 0xFF000000;
constexpr uint32_t greenMask32 = 0x0000FF00;
constexpr int ditherColours = 256;

uint8_t *pixelAddress(SDL_Surface *s, int x, int y)
{
    return static_cast<uint8_t *>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch +
           x * s->format->BytesPerPixel;
}

Area areaOf(const SDL_Rect &r)
{
    return {r.x, r.y, r.w, r.h};
}

bool sameColourMasks(const PixelLayout &a, const PixelLayout &b)
{
    return a.mask[redChannel] == b.mask[redChannel] && a.mask[greenChannel] == b.mask[greenChannel] &&
           a.mask[blueChannel] == b.mask[blueChannel];
}

// ALPHA_BLEND of classic SDL: in unsigned arithmetic, so a channel that moves
// down wraps, and only its low 8 bits are right.
inline uint32_t blendChannel(uint32_t s, uint32_t d, uint32_t alpha)
{
    return (((s - d) * alpha + opaque) >> 8) + d;
}

// The rows of one blit, as the kernels below walk them.
struct Rows
{
    const uint8_t *s;
    uint8_t *d;
    int sourcePitch;
    int destPitch;
    int width;
    int height;
};

// --- 32-bit pixels with the same three colour bytes on both sides. Source
// and destination never overlap, and the loops see nothing else that they
// write, so they can run in vector lanes.

void blendEachPixel(const uint32_t *__restrict s, uint32_t *__restrict d, int width)
{
    // The destination keeps its own top byte. A whole share counts as 256,
    // for which the blend gives the source's colour exactly (and a share of
    // 0 the destination's), so the loop has no branch.
    for (int x = 0; x < width; x++)
    {
        uint32_t alpha = s[x] >> 24;
        alpha += static_cast<uint32_t>(alpha == opaque);
        d[x] = blendPixel(s[x], d[x], alpha) | (d[x] & topByte);
    }
}

void blendHalf(const uint32_t *__restrict s, uint32_t *__restrict d, int width)
{
    // Classic SDL takes the plain average at half strength.
    for (int x = 0; x < width; x++)
        d[x] = ((((s[x] & evenBits) + (d[x] & evenBits)) >> 1) + (s[x] & d[x] & oddBits)) | topByte;
}

void blendWhole(const uint32_t *__restrict s, uint32_t *__restrict d, int width, uint32_t alpha)
{
    for (int x = 0; x < width; x++)
        d[x] = blendPixel(s[x], d[x], alpha) | topByte;
}

void keepUnkeyed32(const uint32_t *__restrict s, uint32_t *__restrict d, int width, uint32_t colours,
                   uint32_t key)
{
    // A choice rather than a branch, so that the loop runs in vector lanes.
    for (int x = 0; x < width; x++)
        d[x] = (s[x] & colours) != key ? s[x] : d[x];
}

// The drawn pixels of one row, as runs found once: copied as they are, the
// key colour between them never read, as classic SDL's run-length blits do.
void copyRuns(const uint8_t *s, uint8_t *d, const std::vector<KeyRun> &runs, int left, int width, int bytes)
{
    for (const KeyRun &run : runs)
    {
        int from = std::max(run.x, left);
        int to = std::min(run.x + run.length, left + width);
        if (from < to)
            memcpy(d + (from - left) * bytes, s + (from - left) * bytes, static_cast<size_t>(to - from) * bytes);
    }
}

// --- 16-bit pixels: 5-6-5 or 5-5-5, blended at 5 bits of alpha.

uint32_t spread(uint32_t pixel, uint32_t mask)
{
    return (pixel | pixel << 16) & mask;
}

uint16_t gather(uint32_t spreadPixel)
{
    return static_cast<uint16_t>(spreadPixel | spreadPixel >> 16);
}

// A 32-bit alpha pixel's colour spread like a 16-bit one, and packed.
uint32_t spreadFrom32(uint32_t s, bool six)
{
    if (six)
        return ((s & 0xFC00) << 11) + (s >> 8 & 0xF800) + (s >> 3 & fiveBits);
    return ((s & 0xF800) << 10) + (s >> 9 & 0x7C00) + (s >> 3 & fiveBits);
}

uint16_t packFrom32(uint32_t s, bool six)
{
    if (six)
        return static_cast<uint16_t>((s >> 8 & 0xF800) + (s >> 5 & 0x7E0) + (s >> 3 & fiveBits));
    return static_cast<uint16_t>((s >> 9 & 0x7C00) + (s >> 6 & 0x3E0) + (s >> 3 & fiveBits));
}

void pixelAlphaTo16(const Rows &r, bool six)
{
    const uint32_t mask = six ? spread565 : spread555;

    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        for (int x = 0; x < r.width; x++)
        {
            uint32_t source = readRawPixel(s + 4 * x, 4);
            uint32_t alpha = source >> 27;

            if (alpha == 0)
                continue;
            if (alpha == wholeAlpha16)
            {
                writeRawPixel(d + 2 * x, 2, packFrom32(source, six));
                continue;
            }
            uint32_t sp = spreadFrom32(source, six);
            uint32_t dp = spread(readRawPixel(d + 2 * x, 2), mask);
            dp += (sp - dp) * alpha >> alphaBits16;
            writeRawPixel(d + 2 * x, 2, gather(dp & mask));
        }
    }
}

void surfaceAlpha16(const Rows &r, uint32_t alpha, bool six)
{
    const uint32_t mask = six ? spread565 : spread555;
    const uint32_t halving = six ? halving565 : halving555;
    const uint32_t alpha5 = alpha >> 3;

    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        for (int x = 0; x < r.width; x++)
        {
            uint32_t sp = readRawPixel(s + 2 * x, 2);
            uint32_t dp = readRawPixel(d + 2 * x, 2);

            if (alpha == half)
            {
                // The plain average of each channel, as at 32 bits.
                dp = (((sp & halving) + (dp & halving)) >> 1) + (sp & dp & (~halving & 0xFFFF));
                writeRawPixel(d + 2 * x, 2, dp);
                continue;
            }
            uint32_t sw = spread(sp, mask);
            uint32_t dw = spread(dp, mask);
            dw += (sw - dw) * alpha5 >> alphaBits16;
            writeRawPixel(d + 2 * x, 2, gather(dw & mask));
        }
    }
}

// --- Any layout, a pixel at a time: what classic SDL does for the formats it
// has no special blitter for (24 bits, and layouts that differ).

// A blended pixel stored as classic SDL's blitters store it: three bytes
// channel by channel, each its low 8 bits; other sizes put together whole.
void storeBlended(const PixelLayout &to, uint8_t *d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (to.bytesPerPixel == 3)
    {
        d[to.shift[redChannel] / 8] = static_cast<uint8_t>(r);
        d[to.shift[greenChannel] / 8] = static_cast<uint8_t>(g);
        d[to.shift[blueChannel] / 8] = static_cast<uint8_t>(b);
        return;
    }
    writeRawPixel(d, to.bytesPerPixel, pixelOf(to, r, g, b, a));
}

void pixelAlphaAny(const Rows &r, const PixelLayout &from, const PixelLayout &to)
{
    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        for (int x = 0; x < r.width; x++, s += from.bytesPerPixel, d += to.bytesPerPixel)
        {
            uint32_t source = readRawPixel(s, from.bytesPerPixel);
            uint32_t a = channelOf(from, source, alphaChannel);

            if (a == 0)
                continue;
            uint32_t dest = readRawPixel(d, to.bytesPerPixel);
            uint32_t dr = blendChannel(channelOf(from, source, redChannel), channelOf(to, dest, redChannel), a);
            uint32_t dg =
                blendChannel(channelOf(from, source, greenChannel), channelOf(to, dest, greenChannel), a);
            uint32_t db = blendChannel(channelOf(from, source, blueChannel), channelOf(to, dest, blueChannel), a);
            uint32_t da = channelOf(to, dest, alphaChannel);
            storeBlended(to, d, dr, dg, db, da);
        }
    }
}

void surfaceAlphaAny(const Rows &r, const PixelLayout &from, const PixelLayout &to, uint32_t alpha)
{
    const uint32_t da = to.mask[alphaChannel] ? opaque : 0;

    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        for (int x = 0; x < r.width; x++, s += from.bytesPerPixel, d += to.bytesPerPixel)
        {
            uint32_t source = readRawPixel(s, from.bytesPerPixel);
            uint32_t dest = readRawPixel(d, to.bytesPerPixel);
            uint32_t dr = blendChannel(channelOf(from, source, redChannel), channelOf(to, dest, redChannel), alpha);
            uint32_t dg =
                blendChannel(channelOf(from, source, greenChannel), channelOf(to, dest, greenChannel), alpha);
            uint32_t db =
                blendChannel(channelOf(from, source, blueChannel), channelOf(to, dest, blueChannel), alpha);

            storeBlended(to, d, dr, dg, db, da);
        }
    }
}

// Onto 8-bit pixels: the destination's palette colour blended, then put back
// through the 3-3-2 dither palette. Classic SDL does this for every pixel,
// clear ones too, so even those may move to another palette entry.
void pixelAlphaTo8(const Rows &r, const PixelLayout &from, const SDL_Palette *palette)
{
    const uint8_t *map = ditherMap(palette);

    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        for (int x = 0; x < r.width; x++, s += from.bytesPerPixel)
        {
            uint32_t source = readRawPixel(s, from.bytesPerPixel);
            uint32_t a = channelOf(from, source, alphaChannel);
            SDL_Color c = d[x] < palette->ncolors ? palette->colors[d[x]] : SDL_Color{};
            uint32_t dr = blendChannel(channelOf(from, source, redChannel), c.r, a) & lowChannel;
            uint32_t dg = blendChannel(channelOf(from, source, greenChannel), c.g, a) & lowChannel;
            uint32_t db = blendChannel(channelOf(from, source, blueChannel), c.b, a) & lowChannel;

            d[x] = map[ditherIndex(dr, dg, db)];
        }
    }
}

void copyRows(const Rows &r, int bytesPerPixel)
{
    for (int y = 0; y < r.height; y++)
    {
        memcpy(r.d + static_cast<ptrdiff_t>(y) * r.destPitch, r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch,
               static_cast<size_t>(r.width) * bytesPerPixel);
    }
}

void keepUnkeyed(const Rows &r, const PixelLayout &layout, uint32_t key)
{
    // Classic SDL compares the colour bits only; a pixel's alpha bits aside.
    const uint32_t colours = ~layout.mask[alphaChannel];
    const int bytes = layout.bytesPerPixel;

    key &= colours;
    for (int y = 0; y < r.height; y++)
    {
        const uint8_t *s = r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch;
        uint8_t *d = r.d + static_cast<ptrdiff_t>(y) * r.destPitch;

        if (bytes == 4)
        {
            uint32_t *dest = reinterpret_cast<uint32_t *>(d);
            keepUnkeyed32(reinterpret_cast<const uint32_t *>(s), dest, r.width, colours, key);
            continue;
        }
        for (int x = 0; x < r.width; x++)
        {
            uint32_t pixel = readRawPixel(s + x * bytes, bytes);
            if ((pixel & colours) != key)
                writeRawPixel(d + x * bytes, bytes, pixel);
        }
    }
}

void blendRows32(const Rows &r, void (*row)(const uint32_t *, uint32_t *, int))
{
    for (int y = 0; y < r.height; y++)
    {
        row(reinterpret_cast<const uint32_t *>(r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch),
            reinterpret_cast<uint32_t *>(r.d + static_cast<ptrdiff_t>(y) * r.destPitch), r.width);
    }
}

void byPixelAlphaRows(const Rows &r, const PixelLayout &from, const PixelLayout &to)
{
    if (from.bytesPerPixel != 4)
        return;
    switch (to.bytesPerPixel)
    {
    case 1:
        if (to.palette)
            pixelAlphaTo8(r, from, to.palette);
        return;
    case 2:
        // Classic SDL's 16-bit alpha blitters take an 8-8-8-8 source whose
        // blue (or red) lies where the destination's does.
        if (from.mask[alphaChannel] == alphaMask32 && from.mask[greenChannel] == greenMask32 &&
            ((from.mask[redChannel] == lowChannel && to.mask[redChannel] == fiveBits) ||
             (from.mask[blueChannel] == lowChannel && to.mask[blueChannel] == fiveBits)))
        {
            if (to.mask[greenChannel] == green565 || to.mask[greenChannel] == green555)
            {
                pixelAlphaTo16(r, to.mask[greenChannel] == green565);
                return;
            }
        }
        break;
    case 4:
        if (sameColourMasks(from, to) && from.mask[alphaChannel] == alphaMask32)
        {
            blendRows32(r, blendEachPixel);
            return;
        }
        break;
    default:
        break;
    }
    pixelAlphaAny(r, from, to);
}

void atSurfaceAlphaRows(const Rows &r, const PixelLayout &from, const PixelLayout &to, uint32_t alpha)
{
    // Nothing of 8-bit pixels is blended: classic SDL has no blitter for it.
    if (from.bytesPerPixel == 1 || to.bytesPerPixel == 1)
        return;
    bool same = from.bytesPerPixel == to.bytesPerPixel && sameColourMasks(from, to);
    if (same && to.bytesPerPixel == 4 &&
        (from.mask[redChannel] | from.mask[greenChannel] | from.mask[blueChannel]) == byteChannels)
    {
        if (alpha == half)
        {
            blendRows32(r, blendHalf);
            return;
        }
        for (int y = 0; y < r.height; y++)
        {
            blendWhole(reinterpret_cast<const uint32_t *>(r.s + static_cast<ptrdiff_t>(y) * r.sourcePitch),
                       reinterpret_cast<uint32_t *>(r.d + static_cast<ptrdiff_t>(y) * r.destPitch), r.width,
                       alpha);
        }
        return;
    }
    if (same && to.bytesPerPixel == 2 &&
        (to.mask[greenChannel] == green565 || to.mask[greenChannel] == green555))
    {
        surfaceAlpha16(r, alpha, to.mask[greenChannel] == green565);
        return;
    }
    // The general blitter alone draws nothing at alpha 0; the ones above
    // still rewrite every pixel (a 32-bit one with its top byte set).
    if (alpha != 0)
        surfaceAlphaAny(r, from, to, alpha);
}

} // namespace

uint32_t blendPixel(uint32_t source, uint32_t dest, uint32_t alpha)
{
    // Two channels at once, eight bits apart, as classic SDL does it.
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

void blitSurface(SDL_Surface *source, const SDL_Rect *part, SDL_Surface *dest, SDL_Rect *at, const Blend &blend)
{
    if (!source || !dest || !source->pixels || !dest->pixels || (screenHeld && dest == screen))
        return;

    Area to = at ? Area{at->x, at->y, 0, 0} : Area{0, 0, 0, 0};
    Area wanted = part ? areaOf(*part) : Area{};
    Area from = clipBlit(source->w, source->h, part ? &wanted : nullptr, to, areaOf(dest->clip_rect));
    if (at)
        *at = sdlRect(to.x, to.y, to.w, to.h);
    if (from.w <= 0)
        return;

    const PixelLayout sourceLayout = layoutOf(source->format);
    const PixelLayout destLayout = layoutOf(dest->format);
    const Rows rows = {pixelAddress(source, from.x, from.y), pixelAddress(dest, to.x, to.y), source->pitch,
                       dest->pitch, from.w, from.h};
    const bool sameDepth = sourceLayout.bytesPerPixel == destLayout.bytesPerPixel;

    switch (blend.mode)
    {
    case BlendMode::Copy:
        if (sameDepth)
            copyRows(rows, destLayout.bytesPerPixel);
        break;
    case BlendMode::ColourKey:
        if (!sameDepth)
            break;
        if (blend.runs && static_cast<int>(blend.runs->size()) == source->h)
        {
            for (int y = 0; y < rows.height; y++)
            {
                copyRuns(rows.s + static_cast<ptrdiff_t>(y) * rows.sourcePitch,
                         rows.d + static_cast<ptrdiff_t>(y) * rows.destPitch, (*blend.runs)[from.y + y], from.x,
                         from.w, destLayout.bytesPerPixel);
            }
        }
        else
        {
            keepUnkeyed(rows, destLayout, blend.key);
        }
        break;
    case BlendMode::SurfaceAlpha:
        if (blend.alpha == opaque && sameDepth)
            copyRows(rows, destLayout.bytesPerPixel);
        else if (blend.alpha != opaque)
            atSurfaceAlphaRows(rows, sourceLayout, destLayout, blend.alpha);
        break;
    case BlendMode::PixelAlpha:
        byPixelAlphaRows(rows, sourceLayout, destLayout);
        break;
    }
}

void fillRect(SDL_Surface *surface, SDL_Rect *rect, Uint32 colour)
{
    if (!surface || !surface->pixels || (screenHeld && surface == screen))
        return;

    const SDL_Rect &clip = surface->clip_rect;
    SDL_Rect whole = clip;
    if (rect)
    {
        // The intersection with the clip rectangle, kept in rect as SDL_FillRect keeps it.
        int left = std::max<int>(rect->x, clip.x);
        int right = std::min<int>(rect->x + rect->w, clip.x + clip.w);
        int top = std::max<int>(rect->y, clip.y);
        int bottom = std::min<int>(rect->y + rect->h, clip.y + clip.h);
        *rect = sdlRect(left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0);
        whole = *rect;
    }
    if (whole.w == 0 || whole.h == 0)
        return;

    const int bytes = surface->format->BytesPerPixel;
    // A colour whose bytes are all alike, as white and black are at every
    // depth, fills byte by byte: one bulk fill of memory a row.
    const uint32_t low = colour & lowChannel;
    const bool bytesAlike = bytes == 1 || (colour & (0xFFFFFFFFu >> (32 - 8 * bytes))) ==
                                              (low * 0x01010101u & (0xFFFFFFFFu >> (32 - 8 * bytes)));

    for (int y = whole.y; y < whole.y + whole.h; y++)
    {
        uint8_t *row = pixelAddress(surface, whole.x, y);

        if (bytesAlike)
            memset(row, static_cast<int>(low), static_cast<size_t>(whole.w) * bytes);
        else if (bytes == 4)
            std::fill(reinterpret_cast<uint32_t *>(row), reinterpret_cast<uint32_t *>(row) + whole.w, colour);
        else
            for (int x = 0; x < whole.w; x++)
                writeRawPixel(row + x * bytes, bytes, colour);
    }
}

KeyRuns findKeyRuns(SDL_Surface *image, uint32_t key)
{
    KeyRuns runs;
    if (!image || !image->pixels)
        return runs;

    const PixelLayout layout = layoutOf(image->format);
    const uint32_t colours = ~layout.mask[alphaChannel];
    const int bytes = layout.bytesPerPixel;
    key &= colours;
    runs.resize(image->h);
    for (int y = 0; y < image->h; y++)
    {
        const uint8_t *row = pixelAddress(image, 0, y);
        auto drawn = [&](int x) { return (readRawPixel(row + x * bytes, bytes) & colours) != key; };

        for (int x = 0; x < image->w;)
        {
            int start = x;
            while (x < image->w && drawn(x))
                x++;
            if (x > start)
                runs[y].push_back({start, x - start});
            while (x < image->w && !drawn(x))
                x++;
        }
    }
    return runs;
}

const uint8_t *ditherMap(const SDL_Palette *dest)
{
    static SDL_Color mappedColours[ditherColours];
    static int mappedCount = -1;
    static uint8_t map[ditherColours];
    int count = std::min(dest->ncolors, ditherColours);

    if (count == mappedCount && memcmp(mappedColours, dest->colors, sizeof(SDL_Color) * count) == 0)
        return map;
    for (int i = 0; i < ditherColours; i++)
    {
        // Each field widened to 8 bits with its top bits repeated below.
        unsigned r = i & 0xE0;
        r |= r >> 3 | r >> 6;
        unsigned g = (i << 3) & 0xE0;
        g |= g >> 3 | g >> 6;
        unsigned b = i & 0x3;
        b |= b << 2;
        b |= b << 4;
        map[i] = findColour(dest, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
    memcpy(mappedColours, dest->colors, sizeof(SDL_Color) * count);
    mappedCount = count;
    return map;
}
