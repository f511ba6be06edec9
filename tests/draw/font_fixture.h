// Font sheets made in memory, so every glyph pixel is known to the test.
#ifndef TESTS_DRAW_FONT_FIXTURE_H
#define TESTS_DRAW_FONT_FIXTURE_H

#include <SDL.h>

#include "draw/pixels.h"

constexpr int sheetCells = 95;
constexpr int sheetCellWidth = 15;  // pixels
constexpr int sheetCellHeight = 21; // pixels

// A 32-bit sheet with per-pixel alpha whose cell c has the ARGB value
// paint(c, x, y) at (x, y) of the cell; the masks match makeSurface's 32-bit
// surfaces, so opaque pixels blit exactly.
inline SDL_Surface *paintFontSheet(Uint32 (*paint)(int cell, int x, int y))
{
    SDL_Surface *sheet = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, sheetCells * sheetCellWidth,
                                              sheetCellHeight, 32, 0xff0000, 0x00ff00, 0x0000ff,
                                              0xff000000);
    SDL_LockSurface(sheet);
    for (int y = 0; y < sheet->h; y++)
    {
        for (int x = 0; x < sheet->w; x++)
        {
            uint8_t *p = static_cast<uint8_t *>(sheet->pixels) + y * sheet->pitch + x * 4;
            writeRawPixel(p, 4, paint(x / sheetCellWidth, x % sheetCellWidth, y));
        }
    }
    SDL_UnlockSurface(sheet);
    return sheet;
}

// Every pixel of every cell opaque and different: the colour tells which cell
// and which pixel of it landed where.
inline Uint32 telltaleGlyph(int cell, int x, int y)
{
    return 0xff000000u | static_cast<Uint32>(cell * 2 + 1) << 16 | static_cast<Uint32>(x * 16 + 8) << 8 |
           static_cast<Uint32>(y * 12 + 4);
}

// Opaque black strokes on a transparent ground, differing from cell to cell:
// black maps exactly at every depth.
inline Uint32 inkGlyph(int cell, int x, int y)
{
    return (x * 3 + y * 5 + cell) % 4 == 0 ? 0xff000000u : 0x00ffffffu;
}

#endif
