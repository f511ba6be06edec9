// Backdrop: eight four-neighbour blur passes and a brighten, over byte arrays.
#include "overlay/backdrop.h"

#include <SDL.h>
#include <cstring>

#include "draw/images.h"
#include "draw/pixels.h"
#include "shell/game_main.h"

namespace
{

constexpr int brighten = 50; // added to every channel, capped at 255
constexpr int channelMax = 255;
constexpr int wideDistance = 3;
constexpr int nearDistance = 1;
constexpr int nearPairs = 3;

// Static for the whole run: 900 KiB each is too much to make per opening.
RgbWork rgbWorkA;
RgbWork rgbWorkB;

// Pixels outside [d, size - 1 - d] keep what dest held before.
void blurPass(const RgbWork &src, RgbWork &dest, int d, int rounding)
{
    for (int x = d; x < workWidth - d; x++)
    {
        for (int y = d; y < workHeight - d; y++)
        {
            for (int c = 0; c < 3; c++)
            {
                int sum = src[x][y + d][c] + src[x + d][y][c] + src[x][y - d][c] + src[x - d][y][c];
                dest[x][y][c] = static_cast<uint8_t>((sum + rounding) / 4);
            }
        }
    }
}

void readScreen(RgbWork &a)
{
    SDL_Surface *s = screen;
    int bytes = s->format->BytesPerPixel;

    if (!lockPixels(s))
        return;
    const uint8_t *pixels = static_cast<const uint8_t *>(s->pixels);
    for (int x = 0; x < workWidth; x++)
    {
        for (int y = 0; y < workHeight; y++)
        {
            uint32_t raw = readRawPixel(pixels + y * s->pitch + x * bytes, bytes);
            SDL_GetRGB(raw, s->format, &a[x][y][0], &a[x][y][1], &a[x][y][2]);
        }
    }
    unlockPixels(s);
}

void writeBackdrop(const RgbWork &a)
{
    SDL_Surface *s = overlayAssets.backdrop;
    int bytes = s->format->BytesPerPixel;

    if (!lockPixels(s))
        return;
    uint8_t *pixels = static_cast<uint8_t *>(s->pixels);
    for (int y = 0; y < workHeight; y++)
    {
        for (int x = 0; x < workWidth; x++)
        {
            Uint32 value = SDL_MapRGB(s->format, a[x][y][0], a[x][y][1], a[x][y][2]);
            writeRawPixel(pixels + y * s->pitch + x * bytes, bytes, value);
        }
    }
    unlockPixels(s);
}

bool coversWork(const SDL_Surface *s)
{
    return s && s->w >= workWidth && s->h >= workHeight;
}

} // namespace

void blurAndBrighten(RgbWork &a, RgbWork &b)
{
    memcpy(b, a, sizeof(RgbWork));
    blurPass(a, b, wideDistance, 0);
    // The only pass that rounds: it keeps the wide blur from darkening.
    blurPass(b, a, wideDistance, 1);
    for (int i = 0; i < nearPairs; i++)
    {
        blurPass(a, b, nearDistance, 0);
        blurPass(b, a, nearDistance, 0);
    }

    uint8_t *bytes = &a[0][0][0];
    for (size_t i = 0; i < sizeof(RgbWork); i++)
    {
        int v = bytes[i] + brighten;
        bytes[i] = static_cast<uint8_t>(v > channelMax ? channelMax : v);
    }
}

void buildBackdrop()
{
    // Without either surface there is nothing to read or nowhere to write.
    if (!coversWork(screen) || !coversWork(overlayAssets.backdrop))
        return;
    readScreen(rgbWorkA);
    blurAndBrighten(rgbWorkA, rgbWorkB);
    writeBackdrop(rgbWorkA);
}
