// The shipped overlay kit and icons: layouts the game's cell tables rely on,
// and the properties that make them work on screen (ink, contrast, seams,
// the pointer's hot spot, the bar's colour key).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "draw/images.h"
#include "overlay/widgets.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "support/test_support.h"
#include "world/scene.h"

namespace
{

constexpr int cellWidth = 15;   // pixels, one glyph cell
constexpr int cellHeight = 21;  // pixels
constexpr int glyphCount = 95;
constexpr int advance = 11;     // pixels between glyphs
constexpr int inkAlpha = 128;   // a pixel at least this opaque is ink
constexpr int frameSize = 96;   // pixels, one pointer frame
constexpr int hotSpot = 48;     // pixels, the frame's centre
constexpr int barRows = 131;    // rows 131 on would show with the bars pushed off
constexpr double readableContrast = 7.0; // luminance ratio, ink to backing

std::string shipped(const std::string &relative)
{
    return std::string(ZORVO_SOURCE_DIR) + "/" + relative;
}

struct Rgba8
{
    int r, g, b, a;
};

Rgba8 rgbaAt(SDL_Surface *s, int x, int y)
{
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixelAt(s, x, y), s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

bool sameColour(Rgba8 p, Rgba8 q)
{
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double luminance(int r, int g, int b)
{
    auto linear = [](int c) {
        double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Owns a decoded image for the test's life.
struct Decoded
{
    explicit Decoded(const std::string &relative) : s(IMG_Load(shipped(relative).c_str())) {}
    ~Decoded() { SDL_FreeSurface(s); }
    SDL_Surface *s;
};

// The luminance of the font's darkest fully opaque ink.
double inkLuminance(SDL_Surface *font)
{
    double darkest = 1.0;
    for (int y = 0; y < font->h; y++)
        for (int x = 0; x < font->w; x++)
        {
            Rgba8 p = rgbaAt(font, x, y);
            if (p.a == 255)
                darkest = std::min(darkest, luminance(p.r, p.g, p.b));
        }
    return darkest;
}

} // namespace

TEST(OverlayArt, KitImagesHaveTheirLayoutAndAlpha)
{
    struct Case
    {
        const char *file;
        int width, height;
        bool alpha;
    };
    const Case cases[] = {
        {"Media/Pavilux/Font.png", 1425, 21, true},
        {"Media/Pavilux/Button.png", 189, 42, true},
        {"Media/Pavilux/Cursor.png", 4 * frameSize, frameSize, true},
        {"Media/Pavilux/TopBottomBorder.png", frameWidth, barRows, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        Decoded image(c.file);
        ASSERT_NE(image.s, nullptr) << IMG_GetError();
        EXPECT_EQ(image.s->w, c.width);
        EXPECT_EQ(image.s->h, c.height);
        if (c.alpha)
        {
            EXPECT_NE(image.s->format->Amask, 0u);
        }
    }
}

TEST(OverlayArt, EveryPrintableGlyphHasInkAndTheSpaceNone)
{
    Decoded font("Media/Pavilux/Font.png");
    ASSERT_NE(font.s, nullptr);

    for (int cell = 0; cell < glyphCount; cell++)
    {
        int ink = 0, touched = 0;
        for (int y = 0; y < cellHeight; y++)
            for (int x = 0; x < cellWidth; x++)
            {
                int a = rgbaAt(font.s, cell * cellWidth + x, y).a;
                ink += a >= inkAlpha;
                touched += a > 0;
            }
        char c = static_cast<char>(32 + cell);
        if (cell == 0)
        {
            EXPECT_EQ(touched, 0) << "the space must draw nothing";
        }
        else
        {
            EXPECT_GT(ink, 0) << "'" << c << "' has no ink";
        }
    }
}

// With an 11-pixel advance the next glyph's cell starts at this one's column
// 11: ink in columns 1 to 11 and any halo in 0 to 12 keep neighbours apart,
// each glyph at the same place in its cell.
TEST(OverlayArt, GlyphInkStaysInItsElevenPixelSlot)
{
    Decoded font("Media/Pavilux/Font.png");
    ASSERT_NE(font.s, nullptr);

    for (int cell = 1; cell < glyphCount; cell++)
    {
        int inkLeft = cellWidth, inkRight = -1, inkTop = cellHeight, inkBottom = -1;
        int anyLeft = cellWidth, anyRight = -1;
        for (int y = 0; y < cellHeight; y++)
            for (int x = 0; x < cellWidth; x++)
            {
                int a = rgbaAt(font.s, cell * cellWidth + x, y).a;
                if (a > 0)
                {
                    anyLeft = std::min(anyLeft, x);
                    anyRight = std::max(anyRight, x);
                }
                if (a >= inkAlpha)
                {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        char c = static_cast<char>(32 + cell);
        SCOPED_TRACE(std::string("glyph '") + c + "'");
        EXPECT_GE(inkLeft, 1);
        EXPECT_LE(inkRight, advance);
        EXPECT_GE(anyLeft, 0);
        EXPECT_LE(anyRight, advance + 1);
        // Clear of the cell's top and bottom rows, so lines 20 pixels apart
        // (the date above the clock) never touch.
        EXPECT_GE(inkTop, 1);
        EXPECT_LE(inkBottom, cellHeight - 2);
    }
}

TEST(OverlayArt, TextInkReadsOnTheSceneTheBarsAndBothButtonRows)
{
    Decoded font("Media/Pavilux/Font.png");
    Decoded bar("Media/Pavilux/TopBottomBorder.png");
    Decoded button("Media/Pavilux/Button.png");
    ASSERT_NE(font.s, nullptr);
    ASSERT_NE(bar.s, nullptr);
    ASSERT_NE(button.s, nullptr);
    double ink = inkLuminance(font.s);

    EXPECT_GE(contrast(ink, luminance(255, 255, 255)), readableContrast) << "on the white scene";

    // Behind the credit line (image rows 23..44) and the date and clock
    // (rows 88..128, right-aligned at 620); the date may start at 300.
    struct Band
    {
        int left, right, top, bottom;
    };
    const Band bands[] = {{20, 620, 23, 44}, {300, 620, 88, 128}};
    for (const Band &band : bands)
        for (int y = band.top; y <= band.bottom; y++)
            for (int x = band.left; x < band.right; x++)
            {
                Rgba8 p = rgbaAt(bar.s, x, y);
                ASSERT_FALSE(p.r == 0 && p.g == 255 && p.b == 255)
                    << "text at (" << x << ", " << y << ") would sit over a hole in the bar";
                ASSERT_GE(contrast(ink, luminance(p.r, p.g, p.b)), readableContrast)
                    << "bar pixel (" << x << ", " << y << ")";
            }

    // The inside fill (column 8, top 15 rows) is where the labels are drawn.
    for (int row = 0; row < 2; row++)
        for (int y = 0; y < 15; y++)
            for (int x = 0; x < 21; x++)
            {
                Rgba8 p = rgbaAt(button.s, 168 + x, 21 * row + y);
                ASSERT_EQ(p.a, 255);
                ASSERT_GE(contrast(ink, luminance(p.r, p.g, p.b)), readableContrast)
                    << "button row " << row << " fill (" << x << ", " << y << ")";
            }
}

TEST(OverlayArt, BarKeyColourIsTransparentAfterLoading)
{
    DummyVideo video(32);
    Decoded decoded("Media/Pavilux/TopBottomBorder.png");
    ASSERT_NE(decoded.s, nullptr);
    SDL_Surface *bar = loadKeyedImage(shipped("Media/Pavilux/TopBottomBorder.png").c_str());
    ASSERT_NE(bar, nullptr);
    SDL_Surface *under = makeSurface(bar->w, bar->h, 32);
    SDL_FillRect(under, nullptr, SDL_MapRGB(under->format, 200, 30, 60));
    SDL_BlitSurface(bar, nullptr, under, nullptr);

    int keyed = 0, keyedInGap = 0, keyedInBars = 0;
    for (int y = 0; y < bar->h; y++)
        for (int x = 0; x < bar->w; x++)
        {
            Rgba8 source = rgbaAt(decoded.s, x, y);
            bool key = source.r == 0 && source.g == 255 && source.b == 255;
            uint32_t shown = rgbAt(under, x, y);
            uint32_t expected = key ? 0xc81e3cu : (source.r << 16 | source.g << 8 | source.b);
            ASSERT_EQ(shown, expected) << "at (" << x << ", " << y << ")";
            keyed += key;
            keyedInGap += key && y > 60 && y < 70;
            keyedInBars += key && (y <= 60 || y >= 70);
        }
    EXPECT_GT(keyed, 0);
    // Rows 61..69 lie between the two bars and belong to neither.
    EXPECT_EQ(keyedInGap, 9 * bar->w);
    // Each bar is a solid band across the screen.
    EXPECT_EQ(keyedInBars, 0);
    SDL_FreeSurface(under);
    SDL_FreeSurface(bar);
}

// The game centres the frame on the mouse, so the pixel the mouse is on is
// the frame's (48, 48): that is the dart's tip. Nothing of the pointer (its
// one-pixel rim aside) lies above or left of it, and the tip pixel itself is
// solid.
TEST(OverlayArt, PointerTipIsTheFrameCentre)
{
    Decoded sheet("Media/Pavilux/Cursor.png");
    ASSERT_NE(sheet.s, nullptr);
    const int left = 3 * frameSize;
    int solid = 0;

    for (int y = 0; y < frameSize; y++)
        for (int x = 0; x < frameSize; x++)
        {
            int a = rgbaAt(sheet.s, left + x, y).a;
            solid += a >= inkAlpha;
            if (a >= 64)
            {
                EXPECT_TRUE(x >= hotSpot - 1 && y >= hotSpot - 1)
                    << "pointer pixel (" << x << ", " << y << ") lies before the tip";
            }
            bool border = x == 0 || y == 0 || x == frameSize - 1 || y == frameSize - 1;
            if (border)
            {
                EXPECT_EQ(a, 0) << "the frame cuts the pointer at (" << x << ", " << y << ")";
            }
        }
    EXPECT_GT(solid, 100);
    Rgba8 tip = rgbaAt(sheet.s, left + hotSpot, hotSpot);
    EXPECT_GE(tip.a, inkAlpha);
    // The body just below the tip is dark: it shows on the white scene.
    Rgba8 body = rgbaAt(sheet.s, left + hotSpot + 2, hotSpot + 8);
    EXPECT_EQ(body.a, 255);
    EXPECT_LT(luminance(body.r, body.g, body.b), 0.1);
}

// The spare frames are pointers of their own, each centred on its frame.
TEST(OverlayArt, SparePointerFramesAreCentred)
{
    Decoded sheet("Media/Pavilux/Cursor.png");
    ASSERT_NE(sheet.s, nullptr);

    for (int frame = 0; frame < 3; frame++)
    {
        double sumX = 0, sumY = 0;
        int solid = 0;
        for (int y = 0; y < frameSize; y++)
            for (int x = 0; x < frameSize; x++)
                if (rgbaAt(sheet.s, frame * frameSize + x, y).a >= inkAlpha)
                {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    solid++;
                }
        SCOPED_TRACE(frame);
        ASSERT_GT(solid, 50);
        EXPECT_NEAR(sumX / solid, hotSpot, 1.0);
        EXPECT_NEAR(sumY / solid, hotSpot, 1.0);
    }
}

// Assembled with the game's own 48 blits, each row of the sheet gives one
// button: the repeated pieces line up column for column, and no seam
// between pieces jumps more than the picture does beside it.
TEST(OverlayArt, ButtonFrameAssemblesSeamlessly)
{
    DummyVideo video(32);
    screen = video.surface;
    overlayAssets.buttonSheet = loadAlphaImage(shipped("Media/Pavilux/Button.png").c_str());
    ASSERT_NE(overlayAssets.buttonSheet, nullptr);
    fillOverlayCells();
    const int x = 100, y = 100;
    const int left = x - 21, right = x + 320, top = y - 21, bottom = y + 35;
    double insideLuminance[2];

    auto channelJump = [](uint32_t p, uint32_t q) {
        int most = 0;
        for (int shift = 0; shift <= 16; shift += 8)
            most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xff) -
                                           static_cast<int>((q >> shift) & 0xff)));
        return most;
    };
    // The step from a to b, against the steps just before and after it.
    auto smooth = [&](uint32_t before, uint32_t a, uint32_t b, uint32_t after) {
        return channelJump(a, b) <= std::max(channelJump(before, a), channelJump(b, after)) + 8;
    };

    for (uint8_t row = 0; row < 2; row++)
    {
        SCOPED_TRACE(static_cast<int>(row));
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 128, 128, 128));
        drawButtonFrame(x, y, row);

        for (int j = top; j <= bottom; j++)
            for (int i = x + 1; i < x + 300; i++)
                ASSERT_EQ(rgbAt(screen, i, j), rgbAt(screen, x, j)) << "column " << i << ", row " << j;

        for (int j = top; j <= bottom; j++)
            for (int seam : {x, x + 300})
                EXPECT_TRUE(smooth(rgbAt(screen, seam - 2, j), rgbAt(screen, seam - 1, j),
                                   rgbAt(screen, seam, j), rgbAt(screen, seam + 1, j)))
                    << "seam left of column " << seam << ", row " << j;
        for (int i = left; i <= right; i++)
            for (int seam : {y, y + 15})
                EXPECT_TRUE(smooth(rgbAt(screen, i, seam - 2), rgbAt(screen, i, seam - 1),
                                   rgbAt(screen, i, seam), rgbAt(screen, i, seam + 1)))
                    << "seam above row " << seam << ", column " << i;

        // Rounded: the frame's outer corner shows what lies beneath.
        EXPECT_EQ(rgbAt(screen, left, top), 0x808080u);
        EXPECT_EQ(rgbAt(screen, right, bottom), 0x808080u);
        // The next button is drawn 50 rows lower, over this one's last 7
        // rows: its first rows are clear, so it never cuts into this body.
        for (int j = top; j < top + 4; j++)
            for (int i = left; i <= right; i++)
                ASSERT_EQ(rgbAt(screen, i, j), 0x808080u) << "(" << i << ", " << j << ")";

        uint32_t c = rgbAt(screen, x + 150, y + 7);
        insideLuminance[row] = luminance(c >> 16, (c >> 8) & 0xff, c & 0xff);
    }
    // The highlight is visibly another colour.
    EXPECT_GT(std::fabs(insideLuminance[0] - insideLuminance[1]), 0.05);
}

TEST(OverlayArt, IconsShowThePlayersSquareOnItsCorner)
{
    for (int size : {48, 128, 256})
    {
        std::string file = "data/icons/zorvo-" + std::to_string(size) + ".png";
        SCOPED_TRACE(file);
        Decoded icon(file);
        ASSERT_NE(icon.s, nullptr);
        ASSERT_EQ(icon.s->w, size);
        ASSERT_EQ(icon.s->h, size);
        ASSERT_NE(icon.s->format->Amask, 0u);
        int c = size / 2;

        Rgba8 body = rgbaAt(icon.s, c, c);
        EXPECT_EQ(body.a, 255);
        EXPECT_TRUE(sameColour(body, {bodyGrey, bodyGrey, bodyGrey, 255}));
        // Between the grey body and the tip of each corner lies the black rim.
        int rim = static_cast<int>(size * 0.44);
        for (Rgba8 p : {rgbaAt(icon.s, c, c - rim), rgbaAt(icon.s, c - rim, c)})
        {
            EXPECT_EQ(p.a, 255);
            EXPECT_TRUE(sameColour(p, {0, 0, 0, 255}));
        }
        // Standing on a corner leaves the image's corners empty.
        EXPECT_EQ(rgbaAt(icon.s, 0, 0).a, 0);
        EXPECT_EQ(rgbaAt(icon.s, size - 1, size - 1).a, 0);
    }
    std::string svg = readFile(shipped("data/icons/zorvo.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#000000\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#afafaf\""), std::string::npos);
}
