// Overlay widgets drawn from the button sheet, the font and the pointer sheet.
#include "overlay/widgets.h"

#include <SDL.h>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/images.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

namespace
{

constexpr int cellSize = 21;       // pixels, one button sheet cell
constexpr int insideWidth = 300;   // pixels
constexpr int insideHeight = 15;   // pixels
constexpr int edgeRepeats = 14;    // 14 x 21 = 294 of the 300 inside columns
constexpr int edgeRest = 6;        // pixels, the last columns of the inside
constexpr int hoverLeft = 156;     // pixels, exclusive
constexpr int hoverRight = 483;    // pixels, exclusive
constexpr int hoverHalfHeight = 21; // pixels, exclusive
constexpr int frameX = 170;        // pixels
constexpr int frameRise = 7;       // pixels above the centre line
constexpr int labelCentre = 320;   // pixels
constexpr int labelRise = 10;      // pixels above the centre line
constexpr int centredText = 2;     // drawText alignment
constexpr int pointerCell = 3;
constexpr int pointerHotSpot = 48; // pixels, the frame's centre
constexpr int leftButton = 1;

bool pointerStarted;

// Source rectangles outside the cell table are built here, from a column's
// cell, narrowed or shortened.
SDL_Rect piece(int column, int row, int w, int h)
{
    SDL_Rect r = overlayAssets.buttonCells[row][column];

    r.w = static_cast<Uint16>(w);
    r.h = static_cast<Uint16>(h);
    return r;
}

void blitAt(SDL_Surface *sheet, SDL_Rect source, int x, int y)
{
    SDL_Rect dest;

    dest.x = static_cast<Sint16>(x);
    dest.y = static_cast<Sint16>(y);
    dest.w = 0;
    dest.h = 0;
    blitSurface(sheet, &source, screen, &dest, byPixelAlpha);
}

// A run of whole cells across the inside, then its 6-column end.
void blitRun(SDL_Surface *sheet, SDL_Rect whole, SDL_Rect end, int x, int y)
{
    for (int i = 0; i < edgeRepeats; i++)
        blitAt(sheet, whole, x + cellSize * i, y);
    blitAt(sheet, end, x + cellSize * edgeRepeats, y);
}

} // namespace

bool buttonHovered(int mouseX, int mouseY, int y)
{
    return mouseX > hoverLeft && mouseX < hoverRight &&
           mouseY > y - hoverHalfHeight && mouseY < y + hoverHalfHeight;
}

void drawButtonFrame(int x, int y, uint8_t row)
{
    SDL_Surface *sheet = overlayAssets.buttonSheet;
    const SDL_Rect *cells = overlayAssets.buttonCells[row & 1];
    int right = x + insideWidth;
    int bottom = y + insideHeight;

    blitAt(sheet, cells[0], x - cellSize, y - cellSize);
    blitAt(sheet, cells[1], x - cellSize, bottom);
    blitAt(sheet, cells[2], right, y - cellSize);
    blitAt(sheet, cells[3], right, bottom);
    blitRun(sheet, cells[4], piece(4, row & 1, edgeRest, cellSize), x, bottom);
    blitAt(sheet, piece(5, row & 1, cellSize, insideHeight), right, y);
    blitRun(sheet, cells[6], piece(6, row & 1, edgeRest, cellSize), x, y - cellSize);
    blitAt(sheet, piece(7, row & 1, cellSize, insideHeight), x - cellSize, y);
    blitRun(sheet, piece(8, row & 1, cellSize, insideHeight),
            piece(8, row & 1, edgeRest, insideHeight), x, y);
}

bool menuButton(int y, const char *label)
{
    return menuButton(y, label, buttonHovered(inputState.mouseX, inputState.mouseY, y));
}

bool menuButton(int y, const char *label, bool lit)
{
    bool hovered = buttonHovered(inputState.mouseX, inputState.mouseY, y);
    bool clicked = hovered && isJustPressed(inputState.mouseButtons[leftButton]);

    drawButtonFrame(frameX, y - frameRise, lit ? 1 : 0);
    drawText(labelCentre, y - labelRise, label, centredText);
    return clicked;
}

bool pointerShows()
{
    return pointerStarted && pointerInFrame();
}

void drawPointer()
{
    // The first frame has no pointer: the mouse position is not known yet.
    if (pointerShows())
    {
        blitAt(overlayAssets.pointerSheet, overlayAssets.pointerCells[pointerCell],
               inputState.mouseX - pointerHotSpot, inputState.mouseY - pointerHotSpot);
    }
    pointerStarted = true;
}
