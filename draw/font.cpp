// Bitmap font text from the font sheet of the overlay kit.
#include "draw/font.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "draw/blit.h"
#include "draw/images.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

namespace
{

constexpr unsigned char firstPrintable = 32;
constexpr unsigned char lastPrintable = 126;

// One glyph at a time is made over from its cell here, faded and grown, and
// blitted as the sheet's cells are. Kept for the run; made again only for a
// sheet of another layout (tests swap sheets) or a larger glyph.
SDL_Surface *glyphScratch;

bool sameLayout(const PixelLayout &a, const PixelLayout &b)
{
    return a.bytesPerPixel == b.bytesPerPixel && memcmp(a.mask, b.mask, sizeof a.mask) == 0;
}

SDL_Surface *scratchFor(SDL_Surface *sheet, int w, int h)
{
    const PixelLayout layout = layoutOf(sheet->format);

    if (glyphScratch && (glyphScratch->w < w || glyphScratch->h < h || !sameLayout(layoutOf(glyphScratch->format), layout)))
    {
        SDL_FreeSurface(glyphScratch);
        glyphScratch = nullptr;
    }
    if (!glyphScratch)
        glyphScratch = newSurface(w, h, sheet->format->BitsPerPixel, layout);
    return glyphScratch;
}

// Copies the w x h pixels of sheet at (x, y) into glyph's top-left corner,
// each as a scale x scale block, with alpha a becoming a * ink / fullInk,
// rounded; the colour bits stay as they are.
void makeGlyph(SDL_Surface *sheet, int x, int y, int w, int h, SDL_Surface *glyph, int scale, uint32_t ink)
{
    const PixelLayout layout = layoutOf(sheet->format);
    const int bytes = layout.bytesPerPixel;
    const uint32_t alphaMask = layout.mask[alphaChannel];
    const int alphaShift = layout.shift[alphaChannel];

    for (int gy = 0; gy < h * scale; gy++)
    {
        const uint8_t *from = static_cast<const uint8_t *>(sheet->pixels) +
                              static_cast<ptrdiff_t>(y + gy / scale) * sheet->pitch + x * bytes;
        uint8_t *to = static_cast<uint8_t *>(glyph->pixels) + static_cast<ptrdiff_t>(gy) * glyph->pitch;

        for (int gx = 0; gx < w * scale; gx++)
        {
            uint32_t p = readRawPixel(from + gx / scale * bytes, bytes);
            uint32_t a = (p & alphaMask) >> alphaShift;

            a = (a * ink + fullInk / 2) / fullInk;
            writeRawPixel(to + gx * bytes, bytes, (p & ~alphaMask) | ((a << alphaShift) & alphaMask));
        }
    }
}

} // namespace

int glyphIndex(unsigned char c)
{
    if (c < firstPrintable || c > lastPrintable)
        return 0;
    return c - firstPrintable;
}

int textLeft(int x, int length, int mode)
{
    switch (mode)
    {
    case 1:
        return x;
    case 2:
        return x - (glyphAdvance * length) / 2;
    case 3:
        return x - glyphAdvance * length;
    default:
        return 0;
    }
}

void drawGlyphs(SDL_Surface *surface, int left, int y, const char *text)
{
    for (int i = 0; text[i]; i++)
    {
        SDL_Rect *cell = &overlayAssets.fontCells[glyphIndex(static_cast<unsigned char>(text[i]))];
        SDL_Rect dest;

        // Set afresh each time: the blit clips dest in place.
        dest.x = static_cast<Sint16>(left + glyphAdvance * i);
        dest.y = static_cast<Sint16>(y);
        dest.w = 0;
        dest.h = 0;
        blitSurface(overlayAssets.fontSheet, cell, surface, &dest, byPixelAlpha);
    }
}

void drawText(int x, int y, const char *text, int mode)
{
    int length = static_cast<int>(strlen(text));

    drawGlyphs(screen, textLeft(x, length, mode), y, text);
}

void drawFadedGlyphs(SDL_Surface *surface, int left, int y, const char *text, int scale, int ink)
{
    SDL_Surface *sheet = overlayAssets.fontSheet;

    if (ink <= 0 || scale < 1 || scale > largestGlyphScale || !sheet || !sheet->pixels)
        return;
    ink = std::min(ink, fullInk);
    for (int i = 0; text[i]; i++)
    {
        const SDL_Rect &cell = overlayAssets.fontCells[glyphIndex(static_cast<unsigned char>(text[i]))];
        // A sheet cut short (a damaged image) gives what of the cell it has,
        // as a blit of the cell would.
        int w = std::min<int>(cell.w, sheet->w - cell.x);
        int h = std::min<int>(cell.h, sheet->h - cell.y);
        if (w <= 0 || h <= 0)
            continue;
        SDL_Surface *glyph = scratchFor(sheet, cell.w * scale, cell.h * scale);
        if (!glyph)
            return;
        makeGlyph(sheet, cell.x, cell.y, w, h, glyph, scale, static_cast<uint32_t>(ink));

        SDL_Rect part = sdlRect(0, 0, w * scale, h * scale);
        SDL_Rect dest = sdlRect(left + glyphAdvance * scale * i, y, 0, 0);
        blitSurface(glyph, &part, surface, &dest, byPixelAlpha);
    }
}

void drawFadedText(int x, int y, const char *text, int mode, int scale, int ink)
{
    int length = static_cast<int>(strlen(text));

    // A glyph of scale s takes the room of s glyphs.
    drawFadedGlyphs(screen, textLeft(x, length * scale, mode), y, text, scale, ink);
}
