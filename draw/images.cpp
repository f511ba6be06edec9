// Images and sprite sheets: the overlay kit, converted once for fast blits.
// The conversions are the game's own, with classic SDL 1.2's arithmetic, so
// that every target holds the same pixels.
#include "draw/images.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

OverlayAssets overlayAssets;

namespace
{

constexpr int buttonCellSize = 21;   // pixels
constexpr int pointerCellSize = 96;  // pixels
constexpr Uint8 keyRed = 0;
constexpr Uint8 keyGreen = 255;
constexpr Uint8 keyBlue = 255;
constexpr uint32_t opaqueAlpha = 255;
constexpr int alphaImageBits = 32;
// The alpha format's channels: 8 bits each, alpha on top, red and blue in
// the order of the display where the display keeps them the other way round.
constexpr uint32_t highByte = 0x00FF0000;
constexpr uint32_t middleByte = 0x0000FF00;
constexpr uint32_t lowByte = 0x000000FF;
constexpr uint32_t topByte = 0xFF000000;
constexpr uint32_t low5 = 0x001F;
constexpr uint32_t high5of16 = 0xF800;
constexpr uint32_t high5of15 = 0x7C00;

// The display's format: that of SDL's video surface, which the frame shares.
// Without a video mode there is no display format to convert to.
const SDL_PixelFormat *displayFormat()
{
    const SDL_Surface *video = SDL_GetVideoSurface();

    if (!video)
    {
        SDL_SetError("no video mode to convert to");
        return nullptr;
    }
    return video->format;
}

// The 32-bit format classic SDL_DisplayFormatAlpha picks for a display, so
// that the blits from it take the same blitter as there.
PixelLayout alphaLayoutFor(const SDL_PixelFormat *display)
{
    uint32_t red = highByte;
    uint32_t blue = lowByte;
    bool reversed = false;

    if (display->BytesPerPixel == 2)
        reversed = display->Rmask == low5 && (display->Bmask == high5of16 || display->Bmask == high5of15);
    else if (display->BytesPerPixel == 3 || display->BytesPerPixel == 4)
        reversed = display->Rmask == lowByte && display->Bmask == highByte;
    if (reversed)
    {
        red = lowByte;
        blue = highByte;
    }
    return layoutOfMasks(4, red, middleByte, blue, topByte);
}

// One pixel of a decoded image as red, green, blue and alpha, taken apart as
// classic SDL's conversion blits take it: a palette entry, or the bits under
// each mask; opaque where the image has no alpha.
void colourAt(const RawImage &image, int x, int y, uint32_t rgba[4])
{
    const uint8_t *p = image.pixels + static_cast<ptrdiff_t>(y) * image.pitch + x * image.bytesPerPixel;
    uint32_t raw = readRawPixel(p, image.bytesPerPixel);
    const PixelLayout &l = image.layout;

    if (image.bytesPerPixel == 1)
    {
        const SDL_Palette *palette = l.palette;
        SDL_Color c = palette && static_cast<int>(raw) < palette->ncolors ? palette->colors[raw] : SDL_Color{};
        rgba[0] = c.r;
        rgba[1] = c.g;
        rgba[2] = c.b;
        rgba[3] = opaqueAlpha;
        return;
    }
    for (int c = redChannel; c <= blueChannel; c++)
        rgba[c] = channelOf(l, raw, c);
    rgba[alphaChannel] = l.mask[alphaChannel] ? channelOf(l, raw, alphaChannel) : opaqueAlpha;
}

// The raw pixel of a decoded colour in the display format, as classic SDL's
// conversion puts it there: cut to the channels' bits with the alpha mask
// set, or at 8 bits the nearest palette entry, through the 3-3-2 dither
// palette for an image without a palette of its own.
uint32_t displayPixel(const RawImage &image, const PixelLayout &to, const uint32_t rgba[4])
{
    if (to.bytesPerPixel != 1)
        return mapRgb(to, static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]), static_cast<uint8_t>(rgba[2]));
    if (image.bytesPerPixel == 1)
        return findColour(to.palette, static_cast<uint8_t>(rgba[0]), static_cast<uint8_t>(rgba[1]),
                          static_cast<uint8_t>(rgba[2]));
    return ditherMap(to.palette)[ditherIndex(rgba[0], rgba[1], rgba[2])];
}

// Decodes path and converts every pixel into a new surface; null when the
// file cannot be decoded or there is no display format to convert to.
SDL_Surface *loadConverted(const char *path, bool withAlpha)
{
    const SDL_PixelFormat *display = displayFormat();
    RawImage image;
    const char *why = nullptr;

    if (!display || !loadRawImage(path, &image, &why))
        return nullptr;

    const PixelLayout to = withAlpha ? alphaLayoutFor(display) : layoutOf(display);
    SDL_Surface *converted = nullptr;
    if (to.bytesPerPixel != 1 || to.palette)
        converted = newSurface(image.w, image.h, withAlpha ? alphaImageBits : display->BitsPerPixel, to);
    if (converted && lockPixels(converted))
    {
        for (int y = 0; y < image.h; y++)
        {
            uint8_t *row = static_cast<uint8_t *>(converted->pixels) + static_cast<ptrdiff_t>(y) * converted->pitch;

            for (int x = 0; x < image.w; x++)
            {
                uint32_t rgba[4];
                colourAt(image, x, y, rgba);
                uint32_t value = withAlpha ? pixelOf(to, rgba[0], rgba[1], rgba[2], rgba[3])
                                           : displayPixel(image, to, rgba);
                writeRawPixel(row + x * to.bytesPerPixel, to.bytesPerPixel, value);
            }
        }
        unlockPixels(converted);
    }
    freeRawImage(&image);
    return converted;
}

// A copy of screen in its own format, for the overlay's frozen frame.
SDL_Surface *copyOfScreen()
{
    if (!screen || !displayFormat() || !surfaceIsWalkable(screen))
        return nullptr;

    SDL_Surface *copy = newSurface(screen->w, screen->h, screen->format->BitsPerPixel, layoutOf(screen->format));
    if (copy && lockPixels(copy))
    {
        if (lockPixels(screen))
        {
            for (int y = 0; y < screen->h; y++)
            {
                memcpy(static_cast<uint8_t *>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch,
                       static_cast<const uint8_t *>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch,
                       static_cast<size_t>(screen->w) * screen->format->BytesPerPixel);
            }
            unlockPixels(screen);
        }
        unlockPixels(copy);
    }
    return copy;
}

} // namespace

SDL_Surface *loadAlphaImage(const char *path)
{
    return loadConverted(path, true);
}

SDL_Surface *loadKeyedImage(const char *path)
{
    SDL_Surface *converted = loadConverted(path, false);

    if (converted)
        keepColourKeyForSdl(converted, keyColour(converted));
    return converted;
}

Uint32 keyColour(const SDL_Surface *image)
{
    return mapRgb(layoutOf(image->format), keyRed, keyGreen, keyBlue);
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
    overlayAssets.snapshot = copyOfScreen();
    overlayAssets.backdrop = copyOfScreen();
    // The overlay runs without either (no fade, no backdrop, no screenshot);
    // say so once rather than fail later.
    if (!overlayAssets.snapshot || !overlayAssets.backdrop)
        fprintf(stderr, "zorvo: cannot make the overlay's surfaces: %s\n", SDL_GetError());

    overlayAssets.fontSheet = loadAlphaImage("Media/Pavilux/Font.png");
    overlayAssets.buttonSheet = loadAlphaImage("Media/Pavilux/Button.png");
    overlayAssets.barImage = loadKeyedImage("Media/Pavilux/TopBottomBorder.png");
    // Found once: the bars are blitted in every pass of the overlay.
    if (overlayAssets.barImage)
        overlayAssets.barRuns = findKeyRuns(overlayAssets.barImage, keyColour(overlayAssets.barImage));
    overlayAssets.pointerSheet = loadAlphaImage("Media/Pavilux/Cursor.png");
    fillOverlayCells();
}
