// The overlay kit's images, their cell tables, and the snapshot and backdrop.
#ifndef DRAW_IMAGES_H
#define DRAW_IMAGES_H

#include <SDL.h>

#include "draw/blit.h"

constexpr int fontCellCount = 95;
constexpr int buttonRows = 2;
constexpr int buttonColumns = 9;
constexpr int pointerCellCount = 16;

struct OverlayAssets
{
    SDL_Surface *fontSheet;
    SDL_Rect fontCells[fontCellCount];
    SDL_Surface *buttonSheet;
    SDL_Rect buttonCells[buttonRows][buttonColumns];
    SDL_Surface *barImage;
    KeyRuns barRuns; // barImage's pixels drawn past its key colour, row by row
    SDL_Surface *pointerSheet;
    SDL_Rect pointerCells[pointerCellCount];
    SDL_Surface *snapshot; // the frozen game frame, display format
    SDL_Surface *backdrop; // its blurred, brightened copy
};

// Filled once by loadOverlayAssets at start-up; never freed or reloaded.
// Any image that failed to load is null.
extern OverlayAssets overlayAssets;

// Decodes path and converts it to 32 bits with per-pixel alpha, laid out as
// the display's colours are; null when the file cannot be decoded or there
// is no video mode. Blitted with byPixelAlpha (draw/blit.h).
SDL_Surface *loadAlphaImage(const char *path);
// Decodes path into the display format, alpha dropped; blitted without the
// pixels of keyColour, cyan (0, 255, 255).
SDL_Surface *loadKeyedImage(const char *path);
// Cyan's raw value in image's format: the pixels a keyed image leaves out.
Uint32 keyColour(const SDL_Surface *image);
// Needs screen; makes snapshot and backdrop, loads the kit, fills the cells.
// Without a video mode snapshot and backdrop stay null, said once on stderr,
// and every user of them skips them.
void loadOverlayAssets();
// The three cell tables; they depend on nothing but the layout.
void fillOverlayCells();

#endif
