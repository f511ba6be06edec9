// Loading the overlay kit: alpha and keyed images, missing files, cell tables.
#include "draw/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/png_fixture.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "support/test_support.h"

namespace
{

// Checks the loading of the overlay's pictures by writing small PNG files into a temporary folder,
// loading them and reading the results back pixel by pixel. Tests of single images describe a
// picture as a list of Rgba values, turn it into a file, then blit the loaded surface over a
// coloured ground to see which pixels cover, blend or vanish. Tests of the whole kit go through
// the shared screen and overlayAssets, so screen has to be set before loadOverlayAssets is called.
// The display depth comes from a DummyVideo, and leaving it out is how a missing video mode is
// tested.
struct Rgba
{
    Uint8 r, g, b, a;
};

// Decodes through the surface's own format, so the same check works at any depth; SDL reports
// alpha 255 for a format without an alpha channel.
Rgba rgbaAt(SDL_Surface *s, int x, int y)
{
    Rgba c;
    SDL_GetRGBA(pixelAt(s, x, y), s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The height follows from the pixel count, so the count must be a multiple of width: 8 pixels at
// width 4 give 2 rows. The empty third member is the palette, which only the indexed picture
// further down fills.
PngImage rgbaPng(const std::vector<Rgba> &pixels, int width)
{
    PngImage image{width, static_cast<int>(pixels.size()) / width, {}, {}};
    for (const Rgba &p : pixels)
        image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, p.a});
    return image;
}

// Blits image at (0, 0) by blend over a surface in its own format (alpha
// aside) filled with a colour.
SDL_Surface *blitOver(SDL_Surface *image, const Blend &blend, Uint8 r, Uint8 g, Uint8 b)
{
    const SDL_PixelFormat *f = image->format;
    // The last mask is 0, so the target has no alpha of its own and shows just the outcome of the
    // blend. The caller frees it.
    SDL_Surface *target = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, f->BitsPerPixel, f->Rmask,
                                               f->Gmask, f->Bmask, 0);
    fillRect(target, nullptr, SDL_MapRGB(target->format, r, g, b));
    SDL_Rect at = {0, 0, 0, 0};
    blitSurface(image, nullptr, target, &at, blend);
    return target;
}

// Six hex digits make a failed comparison show the colour itself, such as "c80a0a" for 200, 10,
// 10.
std::string rgbText(SDL_Surface *s, int x, int y)
{
    char text[16];
    snprintf(text, sizeof text, "%06x", rgbAt(s, x, y));
    return text;
}

} // namespace

TEST(LoadAlphaImage, KeepsEveryPixelsOwnAlpha)
{
    DummyVideo video(32);
    TempDir dir;
    const std::vector<Rgba> pixels = {{200, 10, 10, 255}, {10, 200, 10, 128}, {10, 10, 200, 0}, {0, 255, 255, 255},
                                      {255, 255, 255, 64}, {0, 0, 0, 255},    {90, 80, 70, 200}, {1, 2, 3, 1}};
    writePng(dir.file("sheet.png"), rgbaPng(pixels, 4));

    SDL_Surface *image = loadAlphaImage(dir.file("sheet.png").c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 4);
    EXPECT_EQ(image->h, 2);
    for (int i = 0; i < 8; i++)
    {
        Rgba got = rgbaAt(image, i % 4, i / 4);
        EXPECT_EQ(got.a, pixels[i].a) << "pixel " << i;
        // A fully clear pixel is held to its alpha alone; its colour can't be seen, so the test
        // leaves it open.
        if (pixels[i].a)
        {
            EXPECT_EQ((got.r << 16) | (got.g << 8) | got.b, (pixels[i].r << 16) | (pixels[i].g << 8) | pixels[i].b)
                << "pixel " << i;
        }
    }

    // Opaque pixels replace, clear ones leave the ground, the rest blend.
    SDL_Surface *over = blitOver(image, byPixelAlpha, 0, 0, 100);
    EXPECT_EQ(rgbText(over, 0, 0), "c80a0a");
    EXPECT_EQ(rgbText(over, 2, 0), "000064");
    EXPECT_EQ(rgbText(over, 3, 0), "00ffff");
    Uint8 r, g, b;
    SDL_GetRGB(pixelAt(over, 1, 0), over->format, &r, &g, &b);
    // Alpha 128 is about half: red goes from 0 towards 10 and reaches 5, green from 0 towards 200
    // reaches 100, blue from 100 towards 10 reaches 55. The margin of 2 allows for different
    // rounding in the blend.
    EXPECT_NEAR(r, 5, 2);
    EXPECT_NEAR(g, 100, 2);
    EXPECT_NEAR(b, 55, 2);
    SDL_FreeSurface(over);
    SDL_FreeSurface(image);
}

TEST(LoadKeyedImage, CyanIsTransparentAndEverythingElseOpaque)
{
    // A palettised image puts cyan at index 3: a key mapped in the decoded
    // format would be 3, not cyan in the display format.
    const std::vector<uint8_t> palette = {200, 10, 10, 10, 200, 10, 0, 254, 255, 0, 255, 255, 0, 0, 0};
    struct Case
    {
        int depth;
        bool indexed;
    } cases[] = {{32, true}, {16, true}, {24, true}, {32, false}};

    for (const Case &c : cases)
    {
        // The loaded image is expected in the depth of the current video mode, so each case sets
        // its mode before loading.
        DummyVideo video(c.depth);
        TempDir dir;
        PngImage image;
        // Both pictures hold the same row of colours: red, cyan, green, nearly cyan, black. The
        // indices 0, 3, 1, 2, 4 pick them from the palette, so one set of checks serves both.
        if (c.indexed)
            image = PngImage{5, 1, palette, {0, 3, 1, 2, 4}};
        else
            // The alpha channel is dropped: a clear red pixel comes out opaque.
            image = rgbaPng({{200, 10, 10, 255}, {0, 255, 255, 255}, {10, 200, 10, 0}, {0, 254, 255, 255},
                             {0, 0, 0, 128}},
                            5);
        writePng(dir.file("bar.png"), image);

        SDL_Surface *bar = loadKeyedImage(dir.file("bar.png").c_str());
        ASSERT_NE(bar, nullptr) << c.depth << " bits";
        EXPECT_EQ(bar->format->BitsPerPixel, c.depth);
        EXPECT_TRUE(bar->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(bar->format->colorkey, SDL_MapRGB(bar->format, 0, 255, 255));
        EXPECT_EQ(keyColour(bar), SDL_MapRGB(bar->format, 0, 255, 255));

        // Magenta is none of the picture's colours, so finding it in the result means that the
        // pixel was skipped.
        SDL_Surface *over = blitOver(bar, withoutKey(keyColour(bar)), 255, 0, 255);
        SCOPED_TRACE(std::to_string(c.depth) + (c.indexed ? " bits, palettised" : " bits, RGBA"));
        EXPECT_EQ(rgbAt(over, 1, 0), 0xff00ffu) << "cyan shows the ground";
        EXPECT_EQ(rgbAt(over, 4, 0), 0x000000u);
        // Red and green are only told apart from the ground, because 200 and 10 don't survive 16
        // bits exactly; black does, and is compared in full.
        EXPECT_NE(rgbAt(over, 0, 0), 0xff00ffu);
        EXPECT_NE(rgbAt(over, 2, 0), 0xff00ffu);
        // Nearly cyan is a colour of its own where the display can tell it apart.
        if (c.depth != 16)
        {
            EXPECT_EQ(rgbAt(over, 3, 0), 0x00feffu);
        }
        SDL_FreeSurface(over);
        SDL_FreeSurface(bar);
    }
}

TEST(LoadImages, MissingOrUnreadableFilesGiveNull)
{
    DummyVideo video(32);
    TempDir dir;
    std::string png = pngBytes(rgbaPng({{1, 2, 3, 255}, {4, 5, 6, 255}}, 2));
    writeFile(dir.file("junk.png"), "this is not an image at all");
    writeFile(dir.file("empty.png"), "");
    // Half of a valid file still starts like a PNG, so decoding begins and fails partway, unlike
    // the junk file, which is refused at its start.
    writeFile(dir.file("cut.png"), png.substr(0, png.size() / 2));

    for (const char *name : {"absent.png", "junk.png", "empty.png", "cut.png", ""})
    {
        std::string path = dir.file(name);
        EXPECT_EQ(loadAlphaImage(path.c_str()), nullptr) << name;
        EXPECT_EQ(loadKeyedImage(path.c_str()), nullptr) << name;
    }
    EXPECT_EQ(loadAlphaImage(dir.path().c_str()), nullptr) << "a folder";
}

// The file itself is valid, so the null results come from the conversion to a display format,
// which SDL can't do before a video mode is set.
TEST(LoadImages, WithoutAVideoModeNothingConvertsAndNothingCrashes)
{
    TempDir dir;
    writePng(dir.file("sheet.png"), rgbaPng({{1, 2, 3, 255}}, 1));

    EXPECT_EQ(loadAlphaImage(dir.file("sheet.png").c_str()), nullptr);
    EXPECT_EQ(loadKeyedImage(dir.file("sheet.png").c_str()), nullptr);
}

TEST(OverlayCells, TablesCutTheSheetsWhateverLoaded)
{
    struct Case
    {
        const char *name;
        // A reference, because the table is built before loadOverlayAssets runs; a copy would keep
        // the rectangles as they were before the load.
        const SDL_Rect &cell;
        SDL_Rect want;
    } cases[] = {
        {"font ' '", overlayAssets.fontCells[glyphIndex(' ')], {0, 0, 15, 21}},
        {"font 'A'", overlayAssets.fontCells[glyphIndex('A')], {495, 0, 15, 21}},
        {"font '~'", overlayAssets.fontCells[glyphIndex('~')], {1410, 0, 15, 21}},
        {"button [0][0]", overlayAssets.buttonCells[0][0], {0, 0, 21, 21}},
        {"button [0][8]", overlayAssets.buttonCells[0][8], {168, 0, 21, 21}},
        {"button [1][0]", overlayAssets.buttonCells[1][0], {0, 21, 21, 21}},
        {"button [1][8]", overlayAssets.buttonCells[1][8], {168, 21, 21, 21}},
        {"pointer 0", overlayAssets.pointerCells[0], {0, 0, 96, 96}},
        {"pointer 3", overlayAssets.pointerCells[3], {288, 0, 96, 96}},
        {"pointer 15", overlayAssets.pointerCells[15], {1440, 0, 96, 96}},
    };
    DummyVideo video(32);
    TempDir dir(true); // no Media folder here
    screen = video.surface;

    testing::internal::CaptureStderr();
    loadOverlayAssets();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a missing kit is not reported";

    EXPECT_EQ(overlayAssets.fontSheet, nullptr);
    EXPECT_EQ(overlayAssets.buttonSheet, nullptr);
    EXPECT_EQ(overlayAssets.barImage, nullptr);
    EXPECT_EQ(overlayAssets.pointerSheet, nullptr);
    for (const Case &c : cases)
    {
        EXPECT_EQ(c.cell.x, c.want.x) << c.name;
        EXPECT_EQ(c.cell.y, c.want.y) << c.name;
        EXPECT_EQ(c.cell.w, c.want.w) << c.name;
        EXPECT_EQ(c.cell.h, c.want.h) << c.name;
    }
    for (int i = 0; i < fontCellCount; i++)
        EXPECT_EQ(overlayAssets.fontCells[i].x, 15 * i);
}

TEST(LoadOverlayAssets, LoadsTheKitAndCopiesTheScreen)
{
    DummyVideo video(16);
    TempDir dir(true);
    screen = video.surface;
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 255));
    // The kit is looked up by paths relative to the current folder, so the files are written by
    // the same relative paths.
    ASSERT_TRUE(std::filesystem::create_directories("Media/Pavilux"));
    // Sheet sizes are whole cells: 95 glyphs of 15 x 21 make 1425 x 21, 9 by 2 buttons of 21 x 21
    // make 189 x 42, and 4 pointers of 96 x 96 make 384 x 96.
    writePng("Media/Pavilux/Font.png", rgbaPng(std::vector<Rgba>(1425 * 21, {0, 0, 0, 128}), 1425));
    writePng("Media/Pavilux/Button.png", rgbaPng(std::vector<Rgba>(189 * 42, {9, 9, 9, 9}), 189));
    writePng("Media/Pavilux/TopBottomBorder.png", rgbaPng({{0, 255, 255, 255}, {200, 0, 0, 255}}, 2));
    writePng("Media/Pavilux/Cursor.png", rgbaPng(std::vector<Rgba>(384 * 96, {1, 1, 1, 1}), 384));

    loadOverlayAssets();

    for (SDL_Surface *s : {overlayAssets.snapshot, overlayAssets.backdrop})
    {
        ASSERT_NE(s, nullptr);
        // Each must be a surface of its own, or later drawing on the screen would change the saved
        // picture too.
        EXPECT_NE(s, screen);
        EXPECT_EQ(s->w, frameWidth);
        EXPECT_EQ(s->h, frameHeight);
        EXPECT_EQ(s->format->BitsPerPixel, 16);
        EXPECT_EQ(rgbAt(s, 320, 240), 0x0000ffu);
    }
    ASSERT_NE(overlayAssets.fontSheet, nullptr);
    EXPECT_EQ(overlayAssets.fontSheet->w, 1425);
    // A nonzero alpha mask shows that the sheet kept its alpha channel although the 16-bit screen
    // has none.
    EXPECT_NE(overlayAssets.fontSheet->format->Amask, 0u);
    ASSERT_NE(overlayAssets.buttonSheet, nullptr);
    EXPECT_NE(overlayAssets.buttonSheet->format->Amask, 0u);
    ASSERT_NE(overlayAssets.pointerSheet, nullptr);
    EXPECT_EQ(overlayAssets.pointerSheet->w, 384);
    ASSERT_NE(overlayAssets.barImage, nullptr);
    EXPECT_TRUE(overlayAssets.barImage->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(overlayAssets.barImage->format->BitsPerPixel, 16);
    EXPECT_EQ(overlayAssets.pointerCells[3].x, 288);
}

TEST(LoadOverlayAssets, SurfacesThatCannotBeMadeStayNullAndAreReportedOnce)
{
    // Without a video mode there is no display format for snapshot and backdrop.
    TempDir dir(true);
    // This screen is a plain surface in memory, so there is something to copy from even though SDL
    // has no display to convert for.
    screen = makeSurface(frameWidth, frameHeight, 32);
    SDL_FillRect(screen, nullptr, 0x123456);

    testing::internal::CaptureStderr();
    loadOverlayAssets();
    std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(overlayAssets.snapshot, nullptr);
    EXPECT_EQ(overlayAssets.backdrop, nullptr);
    // Two surfaces fail, yet a single line is expected on stderr.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(overlayAssets.fontCells[94].x, 1410) << "cells are filled all the same";
    drawText(40, 50, "No font, no crash", 1);
    // The ground colour is still there where the first glyph would start, so drawing without a
    // font sheet left it alone.
    EXPECT_EQ(pixelAt(screen, 40, 50), 0x123456u);

    // Keeps the surface so it can still be freed once screen is null; the second load then covers
    // having no screen at all.
    SDL_Surface *game = screen;
    screen = nullptr;
    loadOverlayAssets();
    EXPECT_EQ(overlayAssets.snapshot, nullptr);
    EXPECT_EQ(overlayAssets.backdrop, nullptr);
    SDL_FreeSurface(game);
}
