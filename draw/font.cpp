// Bitmap font text from the font sheet of the overlay kit.
#include "draw/font.h"

#include <cstring>

#include "draw/blit.h"
#include "draw/images.h"
#include "draw/shared_records.h"

namespace
{

constexpr unsigned char firstPrintable = 32;
constexpr unsigned char lastPrintable = 126;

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
