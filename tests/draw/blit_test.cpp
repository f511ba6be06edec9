// The game's blits, fills, conversions and colour reads held against classic
// SDL 1.2's own, byte for byte, at every depth and channel order the game can
// meet. sdl12-compat hands these to SDL 2, which rounds otherwise; there the
// comparisons are skipped, and the window tests compare whole frames across
// the two libraries instead.
#include "draw/blit.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "draw/images.h"
#include "draw/pixels.h"
#include "draw/png_fixture.h"
#include "support/test_support.h"

namespace
{

constexpr int destW = 41, destH = 29;

// A destination layout the display may have.
struct Layout
{
    const char *name;
    int bits;
    Uint32 r, g, b;
};

const Layout layouts[] = {
    {"8-bit palette", 8, 0, 0, 0},
    {"5-5-5", 15, 0x7C00, 0x03E0, 0x001F},
    {"5-6-5", 16, 0xF800, 0x07E0, 0x001F},
    {"5-6-5 blue first", 16, 0x001F, 0x07E0, 0xF800},
    {"24-bit RGB", 24, 0xFF0000, 0x00FF00, 0x0000FF},
    {"24-bit BGR", 24, 0x0000FF, 0x00FF00, 0xFF0000},
    {"32-bit xRGB", 32, 0xFF0000, 0x00FF00, 0x0000FF},
    {"32-bit xBGR", 32, 0x0000FF, 0x00FF00, 0xFF0000},
};

// An uneven palette, so that nearest colours and the 3-3-2 map matter.
void givePalette(SDL_Surface *s)
{
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++)
    {
        colours[i].r = static_cast<Uint8>((i * 37) & 0xFF);
        colours[i].g = static_cast<Uint8>((i * 91 + 13) & 0xFF);
        colours[i].b = static_cast<Uint8>((i * 53 + 200) & 0xFF);
        colours[i].unused = 0;
    }
    colours[0] = SDL_Color{0, 0, 0, 0};
    colours[255] = SDL_Color{255, 255, 255, 0};
    SDL_SetColors(s, colours, 0, 256);
}

SDL_Surface *surfaceOf(const Layout &l, int w, int h, Uint32 amask = 0)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, l.bits, l.r, l.g, l.b, amask);
    if (l.bits == 8)
        givePalette(s);
    return s;
}

void fillRandom(SDL_Surface *s, uint32_t seed)
{
    std::mt19937 random(seed);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->pitch; x++)
            static_cast<uint8_t *>(s->pixels)[y * s->pitch + x] = static_cast<uint8_t>(random());
}

// A 32-bit alpha image whose alphas include the edges of every blitter:
// clear, whole, and either side of the 5-bit steps.
SDL_Surface *alphaImage(Uint32 rmask, Uint32 bmask, uint32_t seed)
{
    const uint32_t alphas[] = {0, 255, 7, 8, 247, 248, 254, 1, 128};
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 19, 13, 32, rmask, 0x00FF00, bmask, 0xFF000000);
    std::mt19937 random(seed);
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
        {
            uint32_t v = random();
            uint32_t a = (x + y) % 3 == 0 ? alphas[(x * 5 + y) % 9] : v >> 24;
            writeRawPixel(static_cast<uint8_t *>(s->pixels) + y * s->pitch + 4 * x, 4, (v & 0xFFFFFF) | a << 24);
        }
    return s;
}

// Two equal destinations of random pixels, both clipped to clip: one for
// SDL to draw on, one for the game.
struct Twins
{
    Twins(const Layout &l, uint32_t seed, SDL_Rect clip)
        : bySdl(surfaceOf(l, destW, destH)), ours(surfaceOf(l, destW, destH))
    {
        fillRandom(bySdl, seed);
        fillRandom(ours, seed);
        SDL_SetClipRect(bySdl, &clip);
        SDL_SetClipRect(ours, &clip);
    }
    ~Twins()
    {
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(ours);
    }
    SDL_Surface *bySdl;
    SDL_Surface *ours;
};

std::string firstDifference(SDL_Surface *ours, SDL_Surface *sdls)
{
    int bytes = ours->format->BytesPerPixel;
    for (int y = 0; y < ours->h; y++)
        for (int x = 0; x < ours->w; x++)
        {
            uint32_t a = pixelAt(ours, x, y);
            uint32_t b = pixelAt(sdls, x, y);
            if (a != b)
            {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d): %0*x, SDL %0*x", x, y, 2 * bytes, a, 2 * bytes, b);
                return text;
            }
        }
    return "";
}

// Blits source onto two equal destinations from every place in the table,
// once by SDL (as set up by the caller) and once by blitSurface with blend;
// pictures and clipped rectangles must agree.
void expectSameAsSdl(SDL_Surface *source, const Layout &dest, const Blend &blend, const std::string &what,
                     SDL_Surface *sdlSource = nullptr)
{
    const struct
    {
        int x, y;
        bool part;
    } places[] = {{3, 4, false}, {-5, -7, false}, {destW - 6, destH - 3, false}, {-20, 10, true},
                  {30, -2, true}, {100, 5, false}, {2, 2, true}};

    for (const auto &p : places)
    {
        // A clip rectangle short of the edges, as SDL_SetClipRect makes one.
        Twins twins(dest, 99, SDL_Rect{1, 2, destW - 4, destH - 3});
        SDL_Surface *bySdl = twins.bySdl;
        SDL_Surface *ours = twins.ours;
        SDL_Rect part = {-3, 2, 14, 40};
        SDL_Rect sdlAt = {static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 0, 0};
        SDL_Rect ourAt = sdlAt;
        SDL_Rect sdlPart = part;

        SDL_UpperBlit(sdlSource ? sdlSource : source, p.part ? &sdlPart : nullptr, bySdl, &sdlAt);
        blitSurface(source, p.part ? &part : nullptr, ours, &ourAt, blend);

        std::string where = what + " onto " + dest.name + " at " + std::to_string(p.x) + ", " + std::to_string(p.y);
        EXPECT_EQ(firstDifference(ours, bySdl), "") << where;
        EXPECT_EQ(std::vector<int>({ourAt.x, ourAt.y, ourAt.w, ourAt.h}),
                  std::vector<int>({sdlAt.x, sdlAt.y, sdlAt.w, sdlAt.h}))
            << where;
    }
}

class ClassicSdl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (onSdl12Compat())
            GTEST_SKIP() << "sdl12-compat blends through SDL 2; the game's pixels are held to classic SDL";
    }
    DummyVideo video{32};
};

} // namespace

TEST_F(ClassicSdl, PixelAlphaBlendsAsClassicSdlAtEveryDepth)
{
    for (const Layout &dest : layouts)
    {
        for (bool redHigh : {true, false})
        {
            SDL_Surface *image = alphaImage(redHigh ? 0xFF0000 : 0x0000FF, redHigh ? 0x0000FF : 0xFF0000, 5);
            ASSERT_TRUE(image->flags & SDL_SRCALPHA);
            expectSameAsSdl(image, dest, byPixelAlpha, redHigh ? "ARGB" : "ABGR");
            SDL_FreeSurface(image);
        }
    }
}

TEST_F(ClassicSdl, SurfaceAlphaBlendsAsClassicSdlAtEveryDepth)
{
    for (const Layout &dest : layouts)
    {
        for (int alpha : {0, 1, 8, 100, 127, 128, 129, 236, 254, 255})
        {
            SDL_Surface *image = surfaceOf(dest, 17, 11);
            fillRandom(image, static_cast<uint32_t>(alpha));
            SDL_SetAlpha(image, SDL_SRCALPHA, static_cast<Uint8>(alpha));
            expectSameAsSdl(image, dest, atSurfaceAlpha(static_cast<uint8_t>(alpha)),
                            "surface alpha " + std::to_string(alpha));
            SDL_FreeSurface(image);
        }
    }
}

TEST_F(ClassicSdl, ColourKeyAndPlainCopyAsClassicSdlAtEveryDepth)
{
    for (const Layout &dest : layouts)
    {
        SDL_Surface *image = surfaceOf(dest, 17, 11);
        fillRandom(image, 7);
        Uint32 key = pixelAt(image, 4, 4);
        // The key colour in a few more places, a whole row of it among them.
        for (int x = 0; x < image->w; x++)
            writeRawPixel(static_cast<uint8_t *>(image->pixels) + 6 * image->pitch + x * image->format->BytesPerPixel,
                          image->format->BytesPerPixel, key);
        expectSameAsSdl(image, dest, plainCopy, "plain copy");
        // Held to the run-length blit, which copies the pixels it draws as
        // they are (classic SDL's other keyed blit clears a 32-bit pixel's
        // unused top byte); SDL's copy of the image, since the encoding
        // takes its pixels away.
        SDL_Surface *runs = SDL_ConvertSurface(image, image->format, SDL_SWSURFACE);
        SDL_SetColorKey(runs, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
        expectSameAsSdl(image, dest, withoutKey(key), "key", runs);
        const KeyRuns found = findKeyRuns(image, key);
        expectSameAsSdl(image, dest, withoutKey(key, &found), "key as runs", runs);
        SDL_FreeSurface(runs);
        SDL_FreeSurface(image);
    }
}

TEST_F(ClassicSdl, FillsAsClassicSdlAtEveryDepth)
{
    const SDL_Rect rects[] = {{3, 4, 10, 5}, {-5, -5, 12, 9}, {35, 25, 20, 20}, {0, 0, 0, 0}, {50, 2, 3, 3}};
    for (const Layout &dest : layouts)
    {
        // Colours of alike bytes take a fill of their own.
        for (Uint32 colour : {0x123456u, 0xFFFFFFFFu, 0u, 0x7F7F7F7Fu, 0xFF7F7F7Fu, 0x00FF00FFu})
        {
            for (int k = -1; k < 5; k++)
            {
                Twins twins(dest, 3, SDL_Rect{2, 1, destW - 5, destH - 2});
                SDL_Surface *bySdl = twins.bySdl;
                SDL_Surface *ours = twins.ours;
                SDL_Rect sdlRect = k < 0 ? SDL_Rect{} : rects[k];
                SDL_Rect ourRect = sdlRect;

                SDL_FillRect(bySdl, k < 0 ? nullptr : &sdlRect, colour);
                fillRect(ours, k < 0 ? nullptr : &ourRect, colour);
                EXPECT_EQ(firstDifference(ours, bySdl), "")
                    << dest.name << ", rectangle " << k << ", colour " << std::hex << colour;
                EXPECT_EQ(std::vector<int>({ourRect.x, ourRect.y, ourRect.w, ourRect.h}),
                          std::vector<int>({sdlRect.x, sdlRect.y, sdlRect.w, sdlRect.h}))
                    << dest.name << ", rectangle " << k;
            }
        }
    }
}

// Every raw value of every 16-bit layout, and every entry of a palette, read
// as SDL_GetRGB reads it and mapped back as SDL_MapRGB maps it.
TEST_F(ClassicSdl, ColoursReadAndMapAsClassicSdl)
{
    for (const Layout &l : layouts)
    {
        SDL_Surface *s = surfaceOf(l, 1, 1);
        PixelLayout ours = layoutOf(s->format);
        uint32_t values = l.bits <= 16 ? 1u << l.bits : 1u << 16;
        int wrong = 0;
        for (uint32_t v = 0; v < values; v++)
        {
            uint32_t raw = l.bits <= 16 ? v : v * 2654435761u & ((l.bits == 24) ? 0xFFFFFF : 0xFFFFFFFF);
            Uint8 r, g, b;
            uint8_t rgb[3];
            SDL_GetRGB(raw, s->format, &r, &g, &b);
            readRgb(ours, raw, rgb);
            wrong += rgb[0] != r || rgb[1] != g || rgb[2] != b;
            wrong += mapRgb(ours, rgb[0], rgb[1], rgb[2]) != SDL_MapRGB(s->format, r, g, b);
            wrong += mapRgb(ours, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 3), static_cast<uint8_t>(v >> 7)) !=
                     SDL_MapRGB(s->format, static_cast<Uint8>(v), static_cast<Uint8>(v >> 3), static_cast<Uint8>(v >> 7));
        }
        EXPECT_EQ(wrong, 0) << l.name;
        SDL_FreeSurface(s);
    }
}

// The overlay kit as shipped, and small images of every kind SDL_image
// decodes, converted by the game and by SDL_DisplayFormat and
// SDL_DisplayFormatAlpha at every depth of the dummy display.
TEST(Conversions, ImagesConvertAsClassicSdlAtEveryDisplayDepth)
{
    if (onSdl12Compat())
        GTEST_SKIP() << "sdl12-compat converts through SDL 2; the game's pixels are held to classic SDL";
    TempDir dir;
    writePng(dir.file("palette.png"), PngImage{5, 2, {200, 10, 10, 10, 200, 10, 0, 254, 255, 0, 255, 255, 0, 0, 0},
                                               {0, 3, 1, 2, 4, 4, 2, 1, 3, 0}});
    PngImage rgba{4, 3, {}, {}};
    for (int i = 0; i < 12; i++)
        rgba.pixels.insert(rgba.pixels.end(), {static_cast<uint8_t>(i * 23), static_cast<uint8_t>(255 - i * 7),
                                               static_cast<uint8_t>(i * 61), static_cast<uint8_t>(i * 22)});
    writePng(dir.file("rgba.png"), rgba);
    const std::string kit = std::string(ZORVO_SOURCE_DIR) + "/Media/Pavilux/";
    const std::string files[] = {dir.file("palette.png"), dir.file("rgba.png"), kit + "Font.png", kit + "Button.png",
                                 kit + "Cursor.png", kit + "TopBottomBorder.png"};

    // Not 15 bits: classic SDL's dummy display writes past its own frame there.
    for (int depth : {8, 16, 24, 32})
    {
        DummyVideo video(depth);
        if (depth == 8)
            givePalette(video.surface);
        for (const std::string &file : files)
        {
            SCOPED_TRACE(file + " at " + std::to_string(depth) + " bits");
            SDL_Surface *decoded = IMG_Load(file.c_str());
            ASSERT_NE(decoded, nullptr);
            SDL_Surface *sdlKeyed = SDL_DisplayFormat(decoded);
            SDL_Surface *sdlAlpha = SDL_DisplayFormatAlpha(decoded);
            SDL_Surface *keyed = loadKeyedImage(file.c_str());
            SDL_Surface *alpha = loadAlphaImage(file.c_str());
            ASSERT_TRUE(sdlKeyed && sdlAlpha && keyed && alpha);

            EXPECT_EQ(firstDifference(keyed, sdlKeyed), "") << "display format";
            EXPECT_EQ(firstDifference(alpha, sdlAlpha), "") << "alpha format";
            EXPECT_EQ(std::vector<Uint32>({alpha->format->Rmask, alpha->format->Bmask, alpha->format->Amask}),
                      std::vector<Uint32>({sdlAlpha->format->Rmask, sdlAlpha->format->Bmask, sdlAlpha->format->Amask}));
            for (SDL_Surface *s : {decoded, sdlKeyed, sdlAlpha, keyed, alpha})
                SDL_FreeSurface(s);
        }
    }
}

TEST(Blit, KeyedImagesLeaveOutCyanWhateverTheDepth)
{
    // Cyan, nearly cyan, and red, drawn over magenta by the game's own blit.
    TempDir dir;
    writePng(dir.file("bar.png"), PngImage{3, 1, {0, 255, 255, 0, 254, 255, 200, 0, 0}, {0, 1, 2}});
    for (int depth : {8, 16, 24, 32})
    {
        DummyVideo video(depth);
        SDL_Surface *bar = loadKeyedImage(dir.file("bar.png").c_str());
        ASSERT_NE(bar, nullptr) << depth;
        SDL_Surface *under = SDL_DisplayFormat(video.surface);
        Uint32 magenta = SDL_MapRGB(under->format, 255, 0, 255);
        fillRect(under, nullptr, magenta);
        SDL_Rect at = {0, 0, 0, 0};
        blitSurface(bar, nullptr, under, &at, withoutKey(keyColour(bar)));
        EXPECT_EQ(pixelAt(under, 0, 0), magenta) << depth << " bits";
        EXPECT_NE(pixelAt(under, 2, 0), magenta) << depth << " bits";
        SDL_FreeSurface(under);
        SDL_FreeSurface(bar);
    }
}

TEST(Blit, BlendPixelMovesEachChannelByItsShare)
{
    // destination + (source - destination) * alpha / 256, rounded down.
    EXPECT_EQ(blendPixel(0x00FF00FF, 0x00000000, 128), 0x007F007Fu);
    EXPECT_EQ(blendPixel(0x00000000, 0x00FFFFFF, 128), 0x007F7F7Fu);
    EXPECT_EQ(blendPixel(0x00102030, 0x00102030, 77), 0x00102030u);
    EXPECT_EQ(blendPixel(0x00FFFFFF, 0x00000000, 0), 0u);
}

TEST(Blit, MissingSurfacesDrawNothingAndEmptyClipsLeaveNoArea)
{
    SDL_Surface *dest = makeSurface(8, 8, 32);
    fillRect(dest, nullptr, 0x112233);
    SDL_Rect at = {3, 3, 0, 0};
    blitSurface(nullptr, nullptr, dest, &at, plainCopy);
    EXPECT_EQ(pixelAt(dest, 3, 3), 0x112233u);
    SDL_Rect off = {20, 20, 5, 5};
    fillRect(dest, &off, 0);
    EXPECT_EQ(std::vector<int>({off.w, off.h}), std::vector<int>({0, 0}));
    SDL_FreeSurface(dest);
}
