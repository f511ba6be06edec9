// Images and sprite sheets: the overlay kit, converted once for fast blits.
#include "draw/images.h"

#include <SDL_image.h>
#include <cstdio>

#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "draw/shared_records.h"

OverlayAssets overlayAssets;

namespace
{

constexpr int fontCellWidth = 15;    // pixels
constexpr int fontCellHeight = 21;   // pixels
constexpr int buttonCellSize = 21;   // pixels
constexpr int pointerCellSize = 96;  // pixels
constexpr Uint8 keyRed = 0;
constexpr Uint8 keyGreen = 255;
constexpr Uint8 keyBlue = 255;

// Without a video mode there is no display format to convert to, and SDL's
// conversions would read the missing video surface.
SDL_Surface *convert(SDL_Surface *source, SDL_Surface *(*to)(SDL_Surface *))
{
    if (!source || !SDL_GetVideoSurface())
    {
        SDL_SetError("no video mode to convert to");
        return nullptr;
    }
    return to(source);
}

} // namespace

SDL_Surface *loadAlphaImage(const char *path)
{
    SDL_Surface *decoded = IMG_Load(path);

    if (!decoded)
        return nullptr;

    SDL_Surface *converted = convert(decoded, SDL_DisplayFormatAlpha);
    SDL_FreeSurface(decoded);
    return converted;
}

SDL_Surface *loadKeyedImage(const char *path)
{
    SDL_Surface *decoded = IMG_Load(path);

    if (!decoded)
        return nullptr;

    SDL_Surface *converted = convert(decoded, displayFormat);
    if (!converted)
    {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // Mapped in the converted format: the decoded one may be palettised.
    Uint32 key = SDL_MapRGB(converted->format, keyRed, keyGreen, keyBlue);
    setKeyColour(converted, key);
    SDL_FreeSurface(decoded);
    return converted;
}

void fillOverlayCells()
{
    for (int i = 0; i < fontCellCount; i++)
        overlayAssets.fontCells[i] = sdlRect(fontCellWidth * i, 0, fontCellWidth, fontCellHeight);
    for (int row = 0; row < buttonRows; row++)
    {
        for (int column = 0; column < buttonColumns; column++)
        {
            overlayAssets.buttonCells[row][column] =
                sdlRect(buttonCellSize * column, buttonCellSize * row, buttonCellSize, buttonCellSize);
        }
    }
    for (int i = 0; i < pointerCellCount; i++)
        overlayAssets.pointerCells[i] = sdlRect(pointerCellSize * i, 0, pointerCellSize, pointerCellSize);
}

void loadOverlayAssets()
{
    overlayAssets.snapshot = convert(screen, displayFormat);
    overlayAssets.backdrop = convert(screen, displayFormat);
    // The overlay runs without either (no fade, no backdrop, no screenshot);
    // say so once rather than fail later.
    if (!overlayAssets.snapshot || !overlayAssets.backdrop)
        fprintf(stderr, "zorvo: cannot make the overlay's surfaces: %s\n", SDL_GetError());

    overlayAssets.fontSheet = loadAlphaImage("Media/Pavilux/Font.png");
    overlayAssets.buttonSheet = loadAlphaImage("Media/Pavilux/Button.png");
    overlayAssets.barImage = loadKeyedImage("Media/Pavilux/TopBottomBorder.png");
    overlayAssets.pointerSheet = loadAlphaImage("Media/Pavilux/Cursor.png");
    fillOverlayCells();
}
