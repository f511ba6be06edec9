// The backdrop's quick paths against the plain arithmetic: every pixel read
// as classic SDL_GetRGB reads it and written as SDL_MapRGB maps it, in every
// pixel layout, and the one-sweep blur against the eight passes run one by
// one.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "draw/pixels.h"
#include "overlay/backdrop.h"
#include "support/test_support.h"

namespace
{

RgbWork workA;
RgbWork workB;
RgbWork expectedA;
RgbWork expectedB;

// Wider and taller than the work image, so that rows are longer than the
// 640 pixels read or written and the pixels beyond them show any stray write.
constexpr int surfaceWidth = 645;
constexpr int surfaceHeight = 483;

struct Layout
{
    const char *name;
    int bits;
    Uint32 r, g, b, a;
};

// The layouts SDL hands out for windows and display-format copies, and a few
// it can: both byte orders at 24 and 32 bits, an alpha channel, channels in
// the high bytes, and packed 15- and 16-bit pixels.
const Layout layouts[] = {
    {"8-bit palette", 8, 0, 0, 0, 0},
    {"15-bit 555", 15, 0x7C00, 0x03E0, 0x001F, 0},
    {"16-bit 565", 16, 0xF800, 0x07E0, 0x001F, 0},
    {"16-bit 4444", 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {"24-bit RGB", 24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"24-bit BGR", 24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {"32-bit xRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {"32-bit xBGR", 32, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {"32-bit ARGB", 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
    {"32-bit RGBx", 32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0},
    {"32-bit 2-10-10-10", 32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
};

SDL_Surface *makeLayout(const Layout &l)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, surfaceWidth, surfaceHeight, l.bits,
                                          l.r, l.g, l.b, l.a);
    if (s && l.bits == 8)
    {
        // An uneven palette: several indices may share a colour, as in real ones.
        std::mt19937 random(8);
        SDL_Color colours[256];
        for (SDL_Color &c : colours)
        {
            c.r = static_cast<Uint8>(random() % 6 * 51);
            c.g = static_cast<Uint8>(random() % 6 * 51);
            c.b = static_cast<Uint8>(random());
            c.unused = 0;
        }
        SDL_SetColors(s, colours, 0, 256);
    }
    return s;
}

void fillRandom(uint8_t *bytes, size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    for (size_t i = 0; i < size; i++)
        bytes[i] = static_cast<uint8_t>(random());
}

// Runs check on a surface of every layout whose bytes are noise from seed.
template <typename Check>
void forEveryLayout(unsigned seed, Check check)
{
    DummyVideo video(32);

    for (const Layout &l : layouts)
    {
        SCOPED_TRACE(l.name);
        SDL_Surface *s = makeLayout(l);
        ASSERT_NE(s, nullptr);
        fillRandom(static_cast<uint8_t *>(s->pixels), static_cast<size_t>(s->pitch) * s->h, seed + l.bits);
        check(s);
        SDL_FreeSurface(s);
    }
}

uint8_t *pixelAddress(SDL_Surface *s, int x, int y)
{
    return static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

// The eight passes one after the other, each visiting x, then y, then the
// channel, and the brighten afterwards, as the arithmetic is written down.
void plainPass(const RgbWork &src, RgbWork &dest, int d, int rounding)
{
    for (int x = d; x < workWidth - d; x++)
        for (int y = d; y < workHeight - d; y++)
            for (int c = 0; c < 3; c++)
            {
                int sum = src[x][y + d][c] + src[x + d][y][c] + src[x][y - d][c] + src[x - d][y][c];
                dest[x][y][c] = static_cast<uint8_t>((sum + rounding) / 4);
            }
}

void plainBlurAndBrighten(RgbWork &a, RgbWork &b)
{
    memcpy(b, a, sizeof(RgbWork));
    plainPass(a, b, 3, 0);
    plainPass(b, a, 3, 1);
    for (int i = 0; i < 3; i++)
    {
        plainPass(a, b, 1, 0);
        plainPass(b, a, 1, 0);
    }
    for (int x = 0; x < workWidth; x++)
        for (int y = 0; y < workHeight; y++)
            for (int c = 0; c < 3; c++)
                a[x][y][c] = static_cast<uint8_t>(a[x][y][c] > 205 ? 255 : a[x][y][c] + 50);
}

} // namespace

TEST(BackdropPaths, ReadGivesWhatSdlGetRgbGivesInEveryLayout)
{
    // The game reads short channels as classic SDL widens them; SDL 2 widens
    // them otherwise (its 5-bit 4 is 32, classic SDL's 33).
    if (onSdl12Compat())
        GTEST_SKIP() << "sdl12-compat's SDL_GetRGB widens short channels through SDL 2; the game reads as classic SDL";
    forEveryLayout(0, [](SDL_Surface *s) {
        memset(workA, 0, sizeof workA);

        readSurfaceRgb(s, workA);

        for (int x = 0; x < workWidth; x++)
            for (int y = 0; y < workHeight; y++)
            {
                Uint32 raw = readRawPixel(pixelAddress(s, x, y), s->format->BytesPerPixel);
                Uint8 r, g, b;
                SDL_GetRGB(raw, s->format, &r, &g, &b);
                const uint8_t *got = workA[x][y];
                ASSERT_TRUE(got[0] == r && got[1] == g && got[2] == b)
                    << "pixel (" << x << ", " << y << ") raw " << raw << ": read "
                    << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << ", SDL says "
                    << int(r) << " " << int(g) << " " << int(b);
            }
    });
}

TEST(BackdropPaths, WriteStoresWhatSdlMapRgbMapsInEveryLayout)
{
    forEveryLayout(1, [](SDL_Surface *s) {
        size_t size = static_cast<size_t>(s->pitch) * s->h;
        std::string before(static_cast<const char *>(s->pixels), size);
        fillRandom(&workA[0][0][0], sizeof workA, s->format->BitsPerPixel + 100);

        writeSurfaceRgb(workA, s);

        int bytes = s->format->BytesPerPixel;
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++)
            {
                Uint32 raw = readRawPixel(pixelAddress(s, x, y), bytes);
                if (x >= workWidth || y >= workHeight)
                {
                    Uint32 old = readRawPixel(reinterpret_cast<const uint8_t *>(before.data()) +
                                                  y * s->pitch + x * bytes, bytes);
                    ASSERT_EQ(raw, old) << "outside the work image at (" << x << ", " << y << ")";
                    continue;
                }
                const uint8_t *c = workA[x][y];
                ASSERT_EQ(raw, SDL_MapRGB(s->format, c[0], c[1], c[2]))
                    << "pixel (" << x << ", " << y << ") colour " << int(c[0]) << " " << int(c[1])
                    << " " << int(c[2]);
            }
    });
}

// Random noise reaches every sum and every rounding; a lone bright column and
// row at the edges of each pass's range and a hard step catch a pass that
// runs ahead of the one before it.
TEST(BackdropPaths, OneSweepBlurMatchesTheEightPassesInTurn)
{
    const struct
    {
        const char *name;
        void (*fill)(RgbWork &);
    } images[] = {
        {"noise", [](RgbWork &a) { fillRandom(&a[0][0][0], sizeof(RgbWork), 3); }},
        {"edge lines", [](RgbWork &a) {
             memset(a, 0, sizeof(RgbWork));
             for (int x : {0, 1, 2, 3, 4, 6, 7, 320, 633, 635, 636, 637, 638, 639})
                 memset(a[x], 255, sizeof a[x]);
             for (int y : {0, 1, 2, 3, 4, 240, 475, 476, 477, 478, 479})
                 for (int x = 0; x < workWidth; x++)
                     memset(a[x][y], 200, 3);
         }},
        {"step", [](RgbWork &a) {
             for (int x = 0; x < workWidth; x++)
                 for (int y = 0; y < workHeight; y++)
                     for (int c = 0; c < 3; c++)
                         a[x][y][c] = static_cast<uint8_t>(x < 300 ? 3 + c : 254 - c * 100);
         }},
    };

    for (const auto &image : images)
    {
        SCOPED_TRACE(image.name);
        image.fill(workA);
        memcpy(expectedA, workA, sizeof workA);
        // Whatever b held before must not matter.
        fillRandom(&workB[0][0][0], sizeof workB, 5);
        fillRandom(&expectedB[0][0][0], sizeof expectedB, 6);

        blurAndBrighten(workA, workB);
        plainBlurAndBrighten(expectedA, expectedB);

        for (int x = 0; x < workWidth; x++)
            for (int y = 0; y < workHeight; y++)
                for (int c = 0; c < 3; c++)
                    ASSERT_EQ(workA[x][y][c], expectedA[x][y][c])
                        << "x " << x << " y " << y << " channel " << c;
    }
}
