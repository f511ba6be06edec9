// Glyph layout and blitting, on a font sheet whose every pixel tells where it came from.
#include "draw/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "draw/font_fixture.h"
#include "draw/images.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "support/test_support.h"

namespace
{

constexpr Uint32 background = 0x000000; // no telltale glyph pixel is black

// A 640 x 480 32-bit screen and the telltale sheet with its cells.
struct FontScreen : ::testing::Test
{
    void SetUp() override
    {
        screen = makeSurface(frameWidth, frameHeight, 32);
        SDL_FillRect(screen, nullptr, background);
        overlayAssets.fontSheet = paintFontSheet(telltaleGlyph);
        fillOverlayCells();
    }
    void TearDown() override
    {
        SDL_FreeSurface(overlayAssets.fontSheet);
        SDL_FreeSurface(screen);
    }
};

// What the screen should hold at (sx, sy) after text was laid out from left
// and top, each sheet pixel a scale x scale block: the last glyph covering
// the pixel wins.
Uint32 expectedAt(int left, int top, const std::string &text, int sx, int sy, int scale = 1)
{
    for (int i = static_cast<int>(text.size()) - 1; i >= 0; i--)
    {
        int gx = sx - (left + 11 * scale * i);
        int gy = sy - top;
        if (gx >= 0 && gx < sheetCellWidth * scale && gy >= 0 && gy < sheetCellHeight * scale)
            return telltaleGlyph(glyphIndex(static_cast<unsigned char>(text[i])), gx / scale, gy / scale) & 0xffffff;
    }
    return background;
}

// Compares the whole screen with the layout; returns the first wrong pixel, if
// any. Colours are read through the screen's format: what a blit leaves in
// the unused top byte is the library's own (sdl12-compat sets it to 0xff).
std::string firstMismatch(int left, int top, const std::string &text, int scale = 1)
{
    for (int y = 0; y < frameHeight; y++)
    {
        for (int x = 0; x < frameWidth; x++)
        {
            Uint32 want = expectedAt(left, top, text, x, y, scale);
            if (rgbAt(screen, x, y) != want)
            {
                char message[96];
                snprintf(message, sizeof message, "(%d, %d) is %06x, not %06x", x, y, rgbAt(screen, x, y), want);
                return message;
            }
        }
    }
    return "";
}

} // namespace

TEST(GlyphIndex, PrintableCodesMapToTheirCellAndEverythingElseToTheBlank)
{
    struct Case
    {
        unsigned char c;
        int cell;
    } cases[] = {{' ', 0}, {'!', 1}, {'A', 33}, {'a', 65}, {'~', 94}, {'\0', 0}, {'\t', 0},
                 {31, 0},  {127, 0}, {128, 0},  {200, 0},  {255, 0}};

    for (const Case &c : cases)
        EXPECT_EQ(glyphIndex(c.c), c.cell) << "code " << int(c.c);
}

TEST(TextLeft, ModesStartCentreOrEndTheText)
{
    struct Case
    {
        int x, length, mode, left;
    } cases[] = {
        {40, 2, 1, 40},    {320, 4, 2, 298}, {320, 3, 2, 304}, {620, 2, 3, 598}, {0, 0, 2, 0},
        {-1, 3, 2, -17},   {10, 5, 3, -45},  {300, 5, 0, 0},   {300, 5, 4, 0},   {300, 5, -1, 0},
    };

    for (const Case &c : cases)
        EXPECT_EQ(textLeft(c.x, c.length, c.mode), c.left) << "x " << c.x << ", length " << c.length << ", mode " << c.mode;
}

TEST_F(FontScreen, GlyphsLandWhereTheModeSaysAndClipAtEveryEdge)
{
    struct Case
    {
        int x, y;
        std::string text;
        int mode;
        int left, top; // where the first glyph should land
    } cases[] = {
        {40, 50, "Hi", 1, 40, 50},
        {320, 100, "Exit", 2, 298, 100},
        {320, 100, "abc", 2, 304, 100},
        {620, 100, "PM", 3, 598, 100},
        {300, 100, "mode0", 0, 0, 100},
        {300, 100, "mode4", 4, 0, 100},
        {40, 200, "\tA\x80\x7f~\x01", 1, 40, 200},
        {-5, 10, "AB", 1, -5, 10},
        {-30, 10, "ABCDE", 1, -30, 10},
        {630, 200, "XYZ", 1, 630, 200},
        {300, -7, "Top", 1, 300, -7},
        {300, 470, "Bottom", 1, 300, 470},
        {-8, -12, "corner", 1, -8, -12},
        {600, 465, "corner", 1, 600, 465},
        {-100, 300, "gone", 1, -100, 300},
        {10, frameHeight, "gone", 1, 10, frameHeight},
        {10, -21, "gone", 1, 10, -21},
        {0, 300, std::string(70, 'W') + "!", 1, 0, 300},
        // Positions reach the blit as 16-bit values.
        {65536 + 40, 65536 + 50, "Hi", 1, 40, 50},
    };

    for (const Case &c : cases)
    {
        SDL_FillRect(screen, nullptr, background);
        drawText(c.x, c.y, c.text.c_str(), c.mode);
        EXPECT_EQ(firstMismatch(c.left, c.top, c.text), "") << "\"" << c.text << "\" at (" << c.x << ", " << c.y
                                                            << ") mode " << c.mode;
    }
}

TEST_F(FontScreen, HiDrawsCells40And73ElevenPixelsApart)
{
    drawText(40, 50, "Hi", 1);

    EXPECT_EQ(rgbAt(screen, 40, 50), telltaleGlyph(40, 0, 0) & 0xffffff);
    EXPECT_EQ(rgbAt(screen, 50, 70), telltaleGlyph(40, 10, 20) & 0xffffff);
    // The second cell covers the last four columns of the first.
    EXPECT_EQ(rgbAt(screen, 51, 50), telltaleGlyph(73, 0, 0) & 0xffffff);
    EXPECT_EQ(rgbAt(screen, 65, 70), telltaleGlyph(73, 14, 20) & 0xffffff);
    EXPECT_EQ(rgbAt(screen, 66, 50), background);
    EXPECT_EQ(rgbAt(screen, 39, 50), background);
}

TEST_F(FontScreen, EmptyTextDrawsNothingInAnyMode)
{
    for (int mode : {0, 1, 2, 3, 4})
    {
        drawText(320, 240, "", mode);
        EXPECT_EQ(firstMismatch(0, 0, ""), "") << "mode " << mode;
    }
}

TEST_F(FontScreen, MissingFontSheetDrawsNothing)
{
    SDL_FreeSurface(overlayAssets.fontSheet);
    overlayAssets.fontSheet = nullptr;

    drawText(40, 50, "Still here", 1);
    EXPECT_EQ(firstMismatch(0, 0, ""), "");
}

TEST_F(FontScreen, DrawGlyphsLaysOutOnTheSurfaceItIsGiven)
{
    SDL_Surface *other = makeSurface(100, 40, 32);
    SDL_FillRect(other, nullptr, background);

    drawGlyphs(other, -3, 2, "ok");
    EXPECT_EQ(rgbAt(other, 0, 2), telltaleGlyph(glyphIndex('o'), 3, 0) & 0xffffff);
    EXPECT_EQ(rgbAt(other, 8, 22), telltaleGlyph(glyphIndex('k'), 0, 20) & 0xffffff);
    EXPECT_EQ(firstMismatch(0, 0, ""), "") << "screen untouched";
    SDL_FreeSurface(other);
}

namespace
{

// A sheet of the given channel masks (8 bits each) whose every cell holds
// colours and alphas that change from pixel to pixel, many of them partial.
SDL_Surface *partialSheet(Uint32 r, Uint32 g, Uint32 b, Uint32 a)
{
    SDL_Surface *sheet = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, sheetCells * sheetCellWidth,
                                              sheetCellHeight, 32, r, g, b, a);
    for (int y = 0; y < sheet->h; y++)
    {
        for (int x = 0; x < sheet->w; x++)
        {
            Uint8 alpha = static_cast<Uint8>(x * 37 + y * 11);
            Uint32 v = SDL_MapRGBA(sheet->format, static_cast<Uint8>(x * 5), static_cast<Uint8>(y * 9),
                                   static_cast<Uint8>(x + y), alpha);
            writeRawPixel(static_cast<uint8_t *>(sheet->pixels) + y * sheet->pitch + x * 4, 4, v);
        }
    }
    return sheet;
}

std::string bytesOf(SDL_Surface *s)
{
    std::string bytes;
    for (int y = 0; y < s->h; y++)
        bytes.append(static_cast<const char *>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * s->format->BytesPerPixel);
    return bytes;
}

// Black ink in the top-left corner of every cell: opaque, half, and none.
Uint32 threeAlphas(int, int x, int y)
{
    const Uint32 alphas[] = {0xff, 0x80, 0x00};
    return y == 0 && x < 3 ? alphas[x] << 24 : 0x00ffffffu;
}

} // namespace

// At full ink and size the faded path draws what drawGlyphs draws, byte for
// byte, for sheets of either channel order onto every depth; at no ink it
// draws nothing.
TEST(FadedGlyphs, AtFullInkTheyAreDrawGlyphsAndAtNoneNothing)
{
    const struct
    {
        const char *order;
        Uint32 r, g, b, a;
    } sheets[] = {{"ARGB", 0xff0000, 0x00ff00, 0x0000ff, 0xff000000},
                  {"RGBA", 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff}};
    const char *text = "Fade in, glyph by glyph";

    for (const auto &sheet : sheets)
    {
        overlayAssets.fontSheet = partialSheet(sheet.r, sheet.g, sheet.b, sheet.a);
        fillOverlayCells();
        for (int depth : {32, 24, 16, 8})
        {
            SDL_Surface *plain = makeSurface(300, 40, depth);
            SDL_Surface *faded = makeSurface(300, 40, depth);
            SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 255, 255, 255));
            SDL_FillRect(faded, nullptr, SDL_MapRGB(faded->format, 255, 255, 255));
            std::string paper = bytesOf(faded);

            drawGlyphs(plain, -4, 9, text);
            drawFadedGlyphs(faded, -4, 9, text, 1, fullInk);
            EXPECT_TRUE(bytesOf(faded) == bytesOf(plain)) << sheet.order << " onto " << depth << " bits";
            EXPECT_FALSE(bytesOf(faded) == paper) << sheet.order << " onto " << depth << " bits";

            SDL_FillRect(faded, nullptr, SDL_MapRGB(faded->format, 255, 255, 255));
            drawFadedGlyphs(faded, -4, 9, text, 1, 0);
            drawFadedGlyphs(faded, -4, 9, text, 2, 0);
            EXPECT_TRUE(bytesOf(faded) == paper) << sheet.order << " onto " << depth << " bits at no ink";
            SDL_FreeSurface(plain);
            SDL_FreeSurface(faded);
        }
        SDL_FreeSurface(overlayAssets.fontSheet);
        overlayAssets.fontSheet = nullptr;
    }
}

// A glyph pixel's alpha a is taken as a x ink / 255, rounded, and blended
// over the paper as every glyph is: white + (black - white) x a / 256, down.
TEST(FadedGlyphs, InkScalesEachPixelsOwnAlpha)
{
    SDL_Surface *paper = makeSurface(20, 4, 32);
    overlayAssets.fontSheet = paintFontSheet(threeAlphas);
    fillOverlayCells();
    const struct
    {
        int ink;
        Uint8 opaque, half; // the paper's grey under each pixel
    } cases[] = {{255, 0, 127}, {300, 0, 127}, {128, 127, 191}, {64, 191, 223}, {1, 254, 254}, {0, 255, 255},
                 {-5, 255, 255}};

    for (const auto &c : cases)
    {
        SDL_FillRect(paper, nullptr, 0xffffff);
        drawFadedGlyphs(paper, 2, 1, "A", 1, c.ink);
        EXPECT_EQ(rgbAt(paper, 2, 1), 0x010101u * c.opaque) << "ink " << c.ink;
        EXPECT_EQ(rgbAt(paper, 3, 1), 0x010101u * c.half) << "ink " << c.ink;
        EXPECT_EQ(rgbAt(paper, 4, 1), 0xffffffu) << "ink " << c.ink << ": a clear pixel stays clear";
        EXPECT_EQ(rgbAt(paper, 2, 2), 0xffffffu) << "ink " << c.ink;
    }
    SDL_FreeSurface(paper);
    SDL_FreeSurface(overlayAssets.fontSheet);
    overlayAssets.fontSheet = nullptr;
}

// Each sheet pixel becomes a scale x scale block and the advance grows with
// it; the blocks clip at the screen's edges as single glyphs do.
TEST_F(FontScreen, ScaledGlyphsGrowIntoBlocksAndAdvanceAsManyGlyphs)
{
    const struct
    {
        int x, y;
        const char *text;
        int mode, scale;
        int left, top; // where the first glyph should land
    } cases[] = {
        {40, 50, "Hi", 1, 2, 40, 50},
        {400, 12, "Zorvo", 2, 2, 345, 12},
        {620, 100, "PM", 3, 3, 554, 100},
        {-7, -5, "cut", 1, 2, -7, -5},
        {600, 460, "edge", 1, 3, 600, 460},
        {40, 50, "one", 1, 1, 40, 50},
    };

    for (const auto &c : cases)
    {
        SDL_FillRect(screen, nullptr, background);
        drawFadedText(c.x, c.y, c.text, c.mode, c.scale, fullInk);
        EXPECT_EQ(firstMismatch(c.left, c.top, c.text, c.scale), "")
            << "\"" << c.text << "\" at (" << c.x << ", " << c.y << ") mode " << c.mode << " scale " << c.scale;
    }
    SDL_FillRect(screen, nullptr, background);
    drawFadedText(40, 50, "none", 1, largestGlyphScale + 1, fullInk);
    drawFadedText(40, 50, "none", 1, 0, fullInk);
    EXPECT_EQ(firstMismatch(0, 0, ""), "") << "a scale out of range draws nothing";
}
