// Glyph layout and blitting, on a font sheet whose every pixel tells where it came from.
#include "draw/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "draw/font_fixture.h"
#include "draw/images.h"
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
        screen = makeSurface(640, 480, 32);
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
// and top: the last glyph covering the pixel wins.
Uint32 expectedAt(int left, int top, const std::string &text, int sx, int sy)
{
    for (int i = static_cast<int>(text.size()) - 1; i >= 0; i--)
    {
        int gx = sx - (left + 11 * i);
        int gy = sy - top;
        if (gx >= 0 && gx < sheetCellWidth && gy >= 0 && gy < sheetCellHeight)
            return telltaleGlyph(glyphIndex(static_cast<unsigned char>(text[i])), gx, gy) & 0xffffff;
    }
    return background;
}

// Compares the whole screen with the layout; returns the first wrong pixel, if
// any. Colours are read through the screen's format: what a blit leaves in
// the unused top byte is the library's own (sdl12-compat sets it to 0xff).
std::string firstMismatch(int left, int top, const std::string &text)
{
    for (int y = 0; y < 480; y++)
    {
        for (int x = 0; x < 640; x++)
        {
            Uint32 want = expectedAt(left, top, text, x, y);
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
        {10, 480, "gone", 1, 10, 480},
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
