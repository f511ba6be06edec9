// Raw pixel access shared by the level loader, the blits and the backdrop.
#include "draw/pixels.h"

namespace
{

constexpr int channelBits = 8;
constexpr int byteValues = 256;
constexpr int shiftCounts = 31; // x86 counts a 32-bit shift modulo 32

// Single instructions: every blit works out both layouts, and a glyph is
// only 315 pixels.
int lowestBit(uint32_t mask)
{
    // The builtin's result is undefined for 0, so a missing channel is given shift 0 here.
    return mask ? __builtin_ctz(mask) : 0;
}

int bitCount(uint32_t mask)
{
    return __builtin_popcount(mask);
}

} // namespace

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
    // Rows may be padded, so a longer pitch passes; a negative one fails, since the width is
    // positive by now.
    return static_cast<long>(surface->pitch) >= static_cast<long>(surface->w) * bytes;
}

PixelLayout layoutOfMasks(int bytesPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
{
    PixelLayout layout = {bytesPerPixel, {red, green, blue, alpha}, {}, {}, nullptr};

    for (int c = 0; c < 4; c++)
    {
        layout.shift[c] = lowestBit(layout.mask[c]);
        // Five bits under 0xF800 give (8 - 5 + 256) % 256 = 3, and an empty mask gives 8. Adding
        // 256 keeps the dividend positive for a wider channel: ten bits give 254, not -2.
        layout.loss[c] = (channelBits - bitCount(layout.mask[c]) + byteValues) % byteValues;
    }
    return layout;
}

PixelLayout layoutOf(const SDL_PixelFormat *format)
{
    PixelLayout layout = layoutOfMasks(format->BytesPerPixel, format->Rmask, format->Gmask, format->Bmask,
                                       format->Amask);

    // readRgb and mapRgb choose the palette path by this pointer alone, so it stays null for
    // deeper formats.
    if (format->BytesPerPixel == 1)
        layout.palette = format->palette;
    return layout;
}

void readRgb(const PixelLayout &layout, uint32_t pixel, uint8_t rgb[3])
{
    if (layout.palette)
    {
        const SDL_Palette *p = layout.palette;
        // An index past the palette's end reads as black instead of reaching beyond the array.
        SDL_Color c = pixel < static_cast<uint32_t>(p->ncolors) ? p->colors[pixel] : SDL_Color{};

        rgb[0] = c.r;
        rgb[1] = c.g;
        rgb[2] = c.b;
        return;
    }
    for (int c = redChannel; c <= blueChannel; c++)
    {
        int loss = layout.loss[c];
        uint32_t v = (pixel & layout.mask[c]) >> layout.shift[c];

        // With five bits, loss is 3: v = 31 gives 248 + (31 >> 2) = 255, and v = 16 gives 128 + 4
        // = 132.
        rgb[c] = static_cast<uint8_t>((v << (loss & shiftCounts)) + (v >> ((channelBits - 2 * loss) & shiftCounts)));
    }
}

uint8_t findColour(const SDL_Palette *palette, uint8_t r, uint8_t g, uint8_t b)
{
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so entry 0 is always taken
    // first; an empty palette returns 0.
    unsigned smallest = ~0u;
    uint8_t found = 0;

    for (int i = 0; i < palette->ncolors; i++)
    {
        int dr = palette->colors[i].r - r;
        int dg = palette->colors[i].g - g;
        int db = palette->colors[i].b - b;
        unsigned distance = static_cast<unsigned>(dr * dr + dg * dg + db * db);

        // Strictly less, so the lowest index wins a tie.
        if (distance < smallest)
        {
            found = static_cast<uint8_t>(i);
            if (distance == 0)
                break;
            smallest = distance;
        }
    }
    return found;
}

uint32_t mapRgb(const PixelLayout &layout, uint8_t r, uint8_t g, uint8_t b)
{
    if (layout.palette)
        return findColour(layout.palette, r, g, b);
    // Alpha goes in as 0 because the whole mask is set afterwards; without an alpha channel that
    // adds nothing. In a 5-6-5 layout with red on top, (0, 255, 255) becomes 0x07FF.
    return pixelOf(layout, r, g, b, 0) | layout.mask[alphaChannel];
}
