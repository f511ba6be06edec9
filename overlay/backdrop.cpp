// Backdrop: eight four-neighbour blur passes and a brighten, over byte arrays.
#include "overlay/backdrop.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "draw/images.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

namespace
{

constexpr int brighten = 50; // added to every channel, capped at 255
constexpr int channelMax = 255;
constexpr int wideDistance = 3; // pixels
constexpr int nearDistance = 1; // pixels
constexpr int channels = 3;
constexpr ptrdiff_t columnBytes = workHeight * channels;
constexpr int passCount = 8;
constexpr int vectorBlock = 16; // bytes, one SSE2 register
// Columns converted side by side, so that the surface is read and written a
// few pixels of a row at a time and the work image a few columns at a time.
constexpr int tileColumns = 16; // pixels
static_assert(workWidth % tileColumns == 0, "tiles cover the work image exactly");

// Static for the whole run: 900 KiB each is too much to make per opening.
RgbWork rgbWorkA;
RgbWork rgbWorkB;

template <unsigned Rounding>
void average(uint8_t *__restrict out, const uint8_t *__restrict below,
             const uint8_t *__restrict right, const uint8_t *__restrict above,
             const uint8_t *__restrict left, ptrdiff_t n)
{
    for (ptrdiff_t i = 0; i < n; i++)
    {
        unsigned sum = below[i] + right[i] + above[i] + left[i];
        out[i] = static_cast<uint8_t>(static_cast<uint16_t>(sum + Rounding) / 4);
    }
}

// Column x of one pass, rows d .. 479 - d; the column's other rows keep what
// dest held. A column's pixels lie one after another, three bytes each, so
// y +- d is 3d bytes away and x +- d one column of 1,440 bytes per unit of d.
// Distance and rounding are constants of each instance: the run's length is
// then known, GCC's cheapest vectoriser (the one -O2 uses) takes its whole
// blocks, and the sum (at most 4 x 255 + 1) is worked on in 16-bit lanes.
template <int D, unsigned Rounding>
void blurColumn(const RgbWork &src, RgbWork &dest, int x)
{
    constexpr ptrdiff_t down = D * channels;
    constexpr ptrdiff_t across = D * columnBytes;
    constexpr ptrdiff_t length = (workHeight - 2 * D) * channels;
    constexpr ptrdiff_t whole = length / vectorBlock * vectorBlock;
    const uint8_t *centre = &src[0][0][0] + x * columnBytes + down;
    uint8_t *out = &dest[0][0][0] + x * columnBytes + down;

    average<Rounding>(out, centre + down, centre + across, centre - down, centre - across, whole);
    average<Rounding>(out + whole, centre + whole + down, centre + whole + across,
                      centre + whole - down, centre + whole - across, length - whole);
}

struct BlurPass
{
    const RgbWork *src;
    RgbWork *dest;
    int d; // sample distance, pixels
    void (*column)(const RgbWork &, RgbWork &, int);
};

void brightenColumn(RgbWork &a, int x)
{
    uint8_t *bytes = &a[x][0][0];

    for (ptrdiff_t i = 0; i < columnBytes; i++)
    {
        int v = bytes[i] + brighten;
        bytes[i] = static_cast<uint8_t>(v > channelMax ? channelMax : v);
    }
}

// A format without a palette whose red, green and blue each fill one whole
// byte loses nothing: a channel reads as (pixel >> shift) & 255, and a colour
// maps to the three shifted channels with the alpha mask set, exactly as
// readRgb and mapRgb compute them, a pixel at a time.
bool hasByteChannels(const PixelLayout &l)
{
    const uint32_t byteMask = 0xFF;

    return !l.palette && (l.bytesPerPixel == 3 || l.bytesPerPixel == 4) &&
           l.mask[redChannel] == byteMask << l.shift[redChannel] &&
           l.mask[greenChannel] == byteMask << l.shift[greenChannel] &&
           l.mask[blueChannel] == byteMask << l.shift[blueChannel];
}

template <int Bytes>
void readByteChannels(const SDL_Surface *s, const PixelLayout &l, RgbWork &a)
{
    const uint8_t *pixels = static_cast<const uint8_t *>(s->pixels);

    for (int left = 0; left < workWidth; left += tileColumns)
    {
        for (int y = 0; y < workHeight; y++)
        {
            const uint8_t *p = pixels + y * s->pitch + left * Bytes;

            for (int x = left; x < left + tileColumns; x++, p += Bytes)
            {
                uint32_t raw = readRawPixel(p, Bytes);

                a[x][y][0] = static_cast<uint8_t>(raw >> l.shift[redChannel]);
                a[x][y][1] = static_cast<uint8_t>(raw >> l.shift[greenChannel]);
                a[x][y][2] = static_cast<uint8_t>(raw >> l.shift[blueChannel]);
            }
        }
    }
}

template <int Bytes>
void writeByteChannels(const RgbWork &a, const PixelLayout &l, SDL_Surface *s)
{
    uint8_t *pixels = static_cast<uint8_t *>(s->pixels);

    for (int left = 0; left < workWidth; left += tileColumns)
    {
        for (int y = 0; y < workHeight; y++)
        {
            uint8_t *p = pixels + y * s->pitch + left * Bytes;

            for (int x = left; x < left + tileColumns; x++, p += Bytes)
            {
                uint32_t value = static_cast<uint32_t>(a[x][y][0]) << l.shift[redChannel] |
                                 static_cast<uint32_t>(a[x][y][1]) << l.shift[greenChannel] |
                                 static_cast<uint32_t>(a[x][y][2]) << l.shift[blueChannel] |
                                 l.mask[alphaChannel];
                writeRawPixel(p, Bytes, value);
            }
        }
    }
}

void readEachPixel(const SDL_Surface *s, const PixelLayout &l, RgbWork &a)
{
    int bytes = l.bytesPerPixel;
    const uint8_t *pixels = static_cast<const uint8_t *>(s->pixels);

    for (int left = 0; left < workWidth; left += tileColumns)
    {
        for (int y = 0; y < workHeight; y++)
        {
            for (int x = left; x < left + tileColumns; x++)
                readRgb(l, readRawPixel(pixels + y * s->pitch + x * bytes, bytes), a[x][y]);
        }
    }
}

void writeEachPixel(const RgbWork &a, const PixelLayout &l, SDL_Surface *s)
{
    int bytes = l.bytesPerPixel;
    uint8_t *pixels = static_cast<uint8_t *>(s->pixels);

    for (int left = 0; left < workWidth; left += tileColumns)
    {
        for (int y = 0; y < workHeight; y++)
        {
            for (int x = left; x < left + tileColumns; x++)
            {
                uint32_t value = mapRgb(l, a[x][y][0], a[x][y][1], a[x][y][2]);
                writeRawPixel(pixels + y * s->pitch + x * bytes, bytes, value);
            }
        }
    }
}

bool coversWork(const SDL_Surface *s)
{
    return s && s->w >= workWidth && s->h >= workHeight;
}

} // namespace

void readSurfaceRgb(SDL_Surface *s, RgbWork &a)
{
    const PixelLayout l = layoutOf(s->format);

    if (!lockPixels(s))
        return;
    if (hasByteChannels(l) && l.bytesPerPixel == 4)
        readByteChannels<4>(s, l, a);
    else if (hasByteChannels(l))
        readByteChannels<3>(s, l, a);
    else
        readEachPixel(s, l, a);
    unlockPixels(s);
}

void writeSurfaceRgb(const RgbWork &a, SDL_Surface *s)
{
    const PixelLayout l = layoutOf(s->format);

    if (!lockPixels(s))
        return;
    if (hasByteChannels(l) && l.bytesPerPixel == 4)
        writeByteChannels<4>(a, l, s);
    else if (hasByteChannels(l))
        writeByteChannels<3>(a, l, s);
    else
        writeEachPixel(a, l, s);
    unlockPixels(s);
}

// The copy, the eight passes and the brighten run as one sweep from left to
// right, each pass a few columns behind the one before, so that the columns
// being worked on stay in the processor's cache instead of eight trips through
// two 900 KiB images. The result is the same as running them one after the
// other: a pass only reads columns that the pass before has finished, and
// only overwrites columns that the pass before will not read again.
void blurAndBrighten(RgbWork &a, RgbWork &b)
{
    const BlurPass passes[passCount] = {
        {&a, &b, wideDistance, blurColumn<wideDistance, 0>},
        // The only pass that rounds: it keeps the wide blur from darkening.
        {&b, &a, wideDistance, blurColumn<wideDistance, 1>},
        {&a, &b, nearDistance, blurColumn<nearDistance, 0>},
        {&b, &a, nearDistance, blurColumn<nearDistance, 0>},
        {&a, &b, nearDistance, blurColumn<nearDistance, 0>},
        {&b, &a, nearDistance, blurColumn<nearDistance, 0>},
        {&a, &b, nearDistance, blurColumn<nearDistance, 0>},
        {&b, &a, nearDistance, blurColumn<nearDistance, 0>},
    };
    // Pass k reaches d columns either side; the one after it must stay that
    // far behind for what it reads, and as far as pass k reaches for what it
    // overwrites.
    int behind[passCount] = {0};
    for (int k = 1; k < passCount; k++)
        behind[k] = behind[k - 1] + std::max(passes[k - 1].d, passes[k].d);

    const int last = behind[passCount - 1];
    for (int step = 0; step < workWidth + last; step++)
    {
        // b starts as a copy of a: the columns and rows no pass writes keep it.
        if (step < workWidth)
            memcpy(b[step], a[step], sizeof b[step]);
        for (int k = 0; k < passCount; k++)
        {
            int x = step - behind[k];

            if (x >= passes[k].d && x < workWidth - passes[k].d)
                passes[k].column(*passes[k].src, *passes[k].dest, x);
        }
        // Nothing reads a column of a again once the last pass has written it.
        if (step >= last)
            brightenColumn(a, step - last);
    }
}

void buildBackdrop()
{
    // Without either surface there is nothing to read or nowhere to write.
    if (!coversWork(screen) || !coversWork(overlayAssets.backdrop))
        return;
    readSurfaceRgb(screen, rgbWorkA);
    blurAndBrighten(rgbWorkA, rgbWorkB);
    writeSurfaceRgb(rgbWorkA, overlayAssets.backdrop);
}
