// The backdrop: eight blur passes and a brighten, read from and written to any depth.
#include <gtest/gtest.h>

#include <cstring>

#include "overlay/backdrop.h"
#include "overlay_fixture.h"
#include "records/shared_records.h"

namespace
{

RgbWork workA;
RgbWork workB;

uint8_t brightened(uint8_t v)
{
    return static_cast<uint8_t>(v > 205 ? 255 : v + 50);
}

// Points `screen` and `backdrop` at two fresh surfaces of one depth.
struct DepthPair
{
    explicit DepthPair(int bitsPerPixel)
    {
        screen = makeSurface(frameWidth, frameHeight, bitsPerPixel);
        overlayAssets.backdrop = makeSurface(frameWidth, frameHeight, bitsPerPixel);
    }
    ~DepthPair()
    {
        SDL_FreeSurface(screen);
        SDL_FreeSurface(overlayAssets.backdrop);
        screen = nullptr;
        overlayAssets.backdrop = nullptr;
    }
};

// What the backdrop must hold for a uniform patch of colour c: the colour the
// format really keeps, brightened, mapped back into the format.
uint32_t brightenedInFormat(SDL_PixelFormat *format, uint8_t r, uint8_t g, uint8_t b)
{
    Uint8 kr, kg, kb;
    SDL_GetRGB(SDL_MapRGB(format, r, g, b), format, &kr, &kg, &kb);
    return SDL_MapRGB(format, brightened(kr), brightened(kg), brightened(kb));
}

} // namespace

// Twelve lone pixels of 255 in channel 0, far enough apart not to meet: one
// inside, and one on each side in the outer ring, in the band that only the
// distance-1 passes reach, and on the first or last line of the distance-3
// passes. The values were worked out pass by pass apart from the game's code.
TEST(Backdrop, LonePixelsSpreadAsThePassRangesSay)
{
    const struct
    {
        int x, y;
        // At the pixel, then 3 left, 3 right, 3 up, 3 down, 1 left, 1 right,
        // 1 up, 1 down; -1 where that lies off the image.
        int around[9];
    } lone[] = {
        {320, 240, {55, 50, 50, 50, 50, 50, 50, 50, 50}},
        {2, 100, {71, -1, 56, 50, 50, 50, 53, 51, 51}},
        {637, 300, {71, 56, -1, 50, 50, 53, 50, 51, 51}},
        {200, 477, {71, 50, 50, 56, -1, 51, 51, 53, 50}},
        {400, 2, {71, 50, 50, -1, 56, 51, 51, 50, 53}},
        {0, 400, {255, -1, 63, 50, 50, -1, 133, 50, 50}},
        {639, 40, {255, 63, -1, 50, 50, 133, -1, 50, 50}},
        {100, 479, {255, 50, 50, 63, -1, 50, 50, 133, -1}},
        {3, 200, {53, 50, 50, 50, 50, 50, 50, 50, 50}},
        {636, 150, {53, 50, 50, 50, 50, 50, 50, 50, 50}},
        {500, 476, {53, 50, 50, 50, 50, 50, 50, 50, 50}},
        {300, 3, {53, 50, 50, 50, 50, 50, 50, 50, 50}},
    };
    const int offsets[9][2] = {{0, 0}, {-3, 0}, {3, 0}, {0, -3}, {0, 3},
                               {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Sum of channel 0 over the whole result: a stray value anywhere shows.
    const long channelSum = 15362575;

    memset(workA, 0, sizeof workA);
    for (int x = 0; x < frameWidth; x++)
        for (int y = 0; y < frameHeight; y++)
            workA[x][y][2] = 100;
    for (const auto &p : lone)
        workA[p.x][p.y][0] = 255;
    // Scratch may hold anything on entry.
    memset(workB, 0xAA, sizeof workB);

    blurAndBrighten(workA, workB);

    for (const auto &p : lone)
    {
        for (int i = 0; i < 9; i++)
        {
            int x = p.x + offsets[i][0];
            int y = p.y + offsets[i][1];
            if (p.around[i] < 0)
                continue;
            EXPECT_EQ(workA[x][y][0], p.around[i]) << "at " << x << ", " << y;
        }
    }
    long sum = 0;
    int otherChannelsWrong = 0;
    for (int x = 0; x < frameWidth; x++)
    {
        for (int y = 0; y < frameHeight; y++)
        {
            sum += workA[x][y][0];
            otherChannelsWrong += workA[x][y][1] != 50 || workA[x][y][2] != 150;
        }
    }
    EXPECT_EQ(sum, channelSum);
    EXPECT_EQ(otherChannelsWrong, 0);
}

TEST(Backdrop, UniformScreenGivesThatColourPlusFiftyCapped)
{
    const struct
    {
        uint8_t r, g, b;
        uint32_t expected;
    } cases[] = {
        {20, 40, 60, rgb(70, 90, 110)},
        {0, 0, 0, rgb(50, 50, 50)},
        {204, 205, 206, rgb(254, 255, 255)},
        {255, 255, 255, rgb(255, 255, 255)},
        {3, 1, 2, rgb(53, 51, 52)}, // four equal samples: pass 2's rounding adds nothing
    };
    DepthPair surfaces(32);

    for (const auto &c : cases)
    {
        fillAll(screen, c.r, c.g, c.b);
        buildBackdrop();
        int wrong = 0;
        for (int y = 0; y < frameHeight; y++)
            for (int x = 0; x < frameWidth; x++)
                wrong += rgbAt(overlayAssets.backdrop, x, y) != c.expected;
        EXPECT_EQ(wrong, 0) << "colour " << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
    }
}

TEST(Backdrop, OuterRingKeepsTheScreenColoursBrightened)
{
    DepthPair surfaces(32);
    // Every ring pixel different, some channels past 205.
    for (int y = 0; y < frameHeight; y++)
        for (int x = 0; x < frameWidth; x++)
            putRgb(screen, x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                   static_cast<uint8_t>(x * 7 + y * 3));

    buildBackdrop();

    int checked = 0;
    for (int y = 0; y < frameHeight; y++)
    {
        for (int x = 0; x < frameWidth; x++)
        {
            if (x != 0 && x != 639 && y != 0 && y != 479)
                continue;
            uint32_t c = rgbAt(screen, x, y);
            uint32_t expected = rgb(brightened(c >> 16), brightened((c >> 8) & 0xff), brightened(c & 0xff));
            EXPECT_EQ(rgbAt(overlayAssets.backdrop, x, y), expected) << "at " << x << ", " << y;
            checked++;
        }
    }
    EXPECT_EQ(checked, 2 * frameWidth + 2 * (frameHeight - 2));
}

TEST(Backdrop, EveryDepthIsReadAndWritten)
{
    // A field and a square; the checked points lie where the blur cannot reach
    // across the square's edge, so each holds its patch's colour brightened.
    const SDL_Rect square = {100, 100, 100, 100};
    const struct
    {
        int x, y;
        bool inSquare;
    } points[] = {{0, 0, false}, {639, 479, false}, {50, 300, false}, {400, 50, false},
                  {150, 150, true}, {130, 170, true}};
    const uint8_t field[3] = {20, 40, 60};
    const uint8_t inside[3] = {240, 170, 10};

    SDL_Surface *deepest = nullptr;
    for (int bits : {8, 16, 24, 32})
    {
        DepthPair surfaces(bits);
        fillAll(screen, field[0], field[1], field[2]);
        fillRgb(screen, square, inside[0], inside[1], inside[2]);

        buildBackdrop();

        SDL_PixelFormat *format = overlayAssets.backdrop->format;
        for (const auto &p : points)
        {
            const uint8_t *c = p.inSquare ? inside : field;
            EXPECT_EQ(pixelAt(overlayAssets.backdrop, p.x, p.y), brightenedInFormat(format, c[0], c[1], c[2]))
                << bits << " bits at " << p.x << ", " << p.y;
        }
        // 24 and 32 bits hold every colour: the whole backdrops agree.
        if (bits == 24)
        {
            deepest = makeSurface(frameWidth, frameHeight, 32);
            SDL_BlitSurface(overlayAssets.backdrop, nullptr, deepest, nullptr);
        }
        if (bits == 32)
        {
            int differing = 0;
            for (int y = 0; y < frameHeight; y++)
                for (int x = 0; x < frameWidth; x++)
                    differing += rgbAt(deepest, x, y) != rgbAt(overlayAssets.backdrop, x, y);
            EXPECT_EQ(differing, 0);
        }
    }
    SDL_FreeSurface(deepest);
}

TEST(Backdrop, ThreeBytePixelsAreLeastSignificantByteFirst)
{
    DepthPair surfaces(24);
    fillAll(screen, 20, 40, 60);
    const uint8_t *in = static_cast<const uint8_t *>(screen->pixels) + 7 * screen->pitch + 5 * 3;
    // SDL itself lays the value 0x14283c down as 3c 28 14.
    ASSERT_EQ(in[0], 60);
    ASSERT_EQ(in[2], 20);

    buildBackdrop();

    for (int y : {0, 240, 479})
    {
        for (int x : {0, 321, 639})
        {
            const uint8_t *out = static_cast<const uint8_t *>(overlayAssets.backdrop->pixels) +
                                 y * overlayAssets.backdrop->pitch + x * 3;
            EXPECT_EQ(out[0], 110) << x << ", " << y;
            EXPECT_EQ(out[1], 90) << x << ", " << y;
            EXPECT_EQ(out[2], 70) << x << ", " << y;
        }
    }
}

TEST(Backdrop, SmallerSurfacesAreLeftAlone)
{
    // A screen or backdrop smaller than the work images cannot be walked
    // 640 x 480; nothing is read or written then.
    screen = makeSurface(320, 240, 32);
    overlayAssets.backdrop = makeSurface(frameWidth, frameHeight, 32);
    fillAll(screen, 1, 2, 3);
    fillAll(overlayAssets.backdrop, 9, 9, 9);

    buildBackdrop();

    EXPECT_EQ(rgbAt(overlayAssets.backdrop, 0, 0), rgb(9, 9, 9));
    EXPECT_EQ(rgbAt(overlayAssets.backdrop, 639, 479), rgb(9, 9, 9));
    SDL_FreeSurface(screen);
    SDL_FreeSurface(overlayAssets.backdrop);
    screen = nullptr;
    overlayAssets.backdrop = nullptr;
}
