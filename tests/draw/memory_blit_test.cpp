// Blits and fills in memory, held against SDL 1.2's own blits of the same
// surfaces: the clipping, the per-pixel and per-surface blends and the colour
// key, pixel for pixel.
#include "draw/memory_blit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace
{

constexpr int destW = 40, destH = 30;
constexpr Uint32 cyan = 0x0000FFFF; // the key colour in the masks below

Area areaOf(const SDL_Rect &r)
{
    return {r.x, r.y, r.w, r.h};
}

PixelRows rowsOf(SDL_Surface *s)
{
    return {static_cast<uint8_t *>(s->pixels), s->w, s->h, s->pitch};
}

Uint32 &at(SDL_Surface *s, int x, int y)
{
    return reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(s->pixels) + y * s->pitch)[x];
}

// A picture with every kind of pixel in it; alpha is the top byte.
SDL_Surface *pattern(int w, int h, Uint32 amask, Uint32 seed)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0xFF00, 0xFF, amask);
    Uint32 v = seed;
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            v = v * 1103515245u + 12345u;
            Uint32 alpha = (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 255 : (v >> 8) & 0xFF;
            Uint32 colour = (x * 7 + y) % 6 == 0 ? cyan : (v >> 4) & 0xFFFFFF;
            at(s, x, y) = colour | (amask ? alpha << 24 : 0);
        }
    }
    return s;
}

// Classic SDL's blends are the ones the browser build copies, so there the
// two pictures agree to the bit. sdl12-compat hands the blend to SDL 2, which
// rounds a share differently (at most 2 levels a channel) and fills the unused
// top byte; there only the colours are compared, within that rounding.
int channelTolerance()
{
    return onSdl12Compat() ? 2 : 0;
}

bool samePixel(Uint32 a, Uint32 b, int tolerance)
{
    if (tolerance == 0)
        return a == b;
    for (int shift : {0, 8, 16})
    {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

std::string firstDifference(SDL_Surface *a, SDL_Surface *b)
{
    const int tolerance = channelTolerance();

    for (int y = 0; y < a->h; y++)
    {
        for (int x = 0; x < a->w; x++)
        {
            if (!samePixel(at(a, x, y), at(b, x, y), tolerance))
            {
                char text[128];
                snprintf(text, sizeof text, "(%d, %d): %08x, SDL %08x (within %d a channel)", x, y,
                         at(a, x, y), at(b, x, y), tolerance);
                return text;
            }
        }
    }
    return "";
}

// Blits source onto two equal destinations, once by SDL and once in memory,
// from every place in the table; both pictures and rectangles must agree.
void expectSameAsSdl(SDL_Surface *source, const Blend &blend, const char *what)
{
    const struct
    {
        int x, y;
        bool part;
    } places[] = {{3, 4, false}, {-5, -7, false}, {destW - 6, destH - 3, false}, {-20, 10, true},
                  {30, -2, true}, {100, 5, false}, {2, 2, true}};

    for (const auto &p : places)
    {
        SDL_Surface *bySdl = pattern(destW, destH, 0, 99);
        SDL_Surface *inMemory = pattern(destW, destH, 0, 99);
        // A clip rectangle short of the edges, as SDL_SetClipRect makes one.
        SDL_Rect clip = {1, 2, destW - 4, destH - 3};
        SDL_SetClipRect(bySdl, &clip);
        SDL_Rect part = {-3, 2, 14, 40};
        const SDL_Rect *from = p.part ? &part : nullptr;

        SDL_Rect sdlAt = {static_cast<Sint16>(p.x), static_cast<Sint16>(p.y), 0, 0};
        SDL_Rect sdlFrom = part;
        SDL_UpperBlit(source, p.part ? &sdlFrom : nullptr, bySdl, &sdlAt);

        Area ourAt = {p.x, p.y, 0, 0};
        Area ourPart = areaOf(part);
        Area ourFrom = clipBlit(source->w, source->h, from ? &ourPart : nullptr, ourAt, areaOf(clip));
        if (ourFrom.w > 0)
            blitPixels(rowsOf(source), blend, ourFrom, rowsOf(inMemory), ourAt);

        std::string where = std::string(what) + " at " + std::to_string(p.x) + ", " + std::to_string(p.y);
        EXPECT_EQ(firstDifference(inMemory, bySdl), "") << where;
        if (ourFrom.w > 0)
        {
            EXPECT_EQ(std::vector<int>({ourAt.x, ourAt.y, ourAt.w, ourAt.h}),
                      std::vector<int>({sdlAt.x, sdlAt.y, sdlAt.w, sdlAt.h})) << where;
        }
        SDL_FreeSurface(bySdl);
        SDL_FreeSurface(inMemory);
    }
}

} // namespace

TEST(MemoryBlit, PixelAlphaAsSdl)
{
    DummyVideo video(32);
    SDL_Surface *image = pattern(17, 11, 0xFF000000, 5);
    expectSameAsSdl(image, Blend{true, false, 255, {}}, "per-pixel alpha");
    SDL_FreeSurface(image);
}

TEST(MemoryBlit, SurfaceAlphaAsSdl)
{
    DummyVideo video(32);
    for (int alpha : {0, 1, 100, 127, 128, 129, 236, 254, 255})
    {
        SDL_Surface *image = pattern(17, 11, 0, 7);
        SDL_SetAlpha(image, SDL_SRCALPHA, static_cast<Uint8>(alpha));
        expectSameAsSdl(image, Blend{false, true, static_cast<uint8_t>(alpha), {}},
                        ("surface alpha " + std::to_string(alpha)).c_str());
        SDL_FreeSurface(image);
    }
}

TEST(MemoryBlit, ColourKeyAndPlainCopyAsSdl)
{
    DummyVideo video(32);
    SDL_Surface *keyed = pattern(17, 11, 0, 9);
    SDL_SetColorKey(keyed, SDL_SRCCOLORKEY, cyan);
    expectSameAsSdl(keyed, Blend{false, false, 255, keyRuns(rowsOf(keyed), 0xFFFFFF, cyan)}, "colour key");
    SDL_FreeSurface(keyed);

    SDL_Surface *plain = pattern(17, 11, 0, 11);
    expectSameAsSdl(plain, Blend{false, false, 255, {}}, "plain copy");
    SDL_FreeSurface(plain);
}

TEST(MemoryBlit, KeyRunsCoverExactlyThePixelsDrawn)
{
    DummyVideo video(32);
    SDL_Surface *s = pattern(5, 2, 0, 1);
    const Uint32 row0[] = {cyan, 1, 2, cyan, 3};
    const Uint32 row1[] = {cyan, cyan, cyan, cyan, cyan};
    for (int x = 0; x < 5; x++)
    {
        at(s, x, 0) = row0[x] | 0xAB000000; // the top byte is not compared
        at(s, x, 1) = row1[x];
    }
    auto runs = keyRuns(rowsOf(s), 0xFFFFFF, cyan);
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(std::vector<int>({runs[0][0].x, runs[0][0].length, runs[0][1].x, runs[0][1].length}),
              std::vector<int>({1, 2, 4, 1}));
    EXPECT_TRUE(runs[1].empty());
    SDL_FreeSurface(s);
}

TEST(MemoryBlit, FillAsSdl)
{
    DummyVideo video(32);
    const SDL_Rect rects[] = {{3, 4, 10, 5}, {-5, -5, 12, 9}, {35, 25, 20, 20}, {0, 0, 0, 0}, {50, 2, 3, 3}};
    // Colours of four alike bytes take a fill of their own.
    for (Uint32 colour : {0x123456u, 0xFFFFFFFFu, 0u, 0x7F7F7F7Fu, 0xFF7F7F7Fu})
    {
        for (int k = -1; k < 5; k++)
        {
            SDL_Surface *bySdl = pattern(destW, destH, 0, 3);
            SDL_Surface *inMemory = pattern(destW, destH, 0, 3);
            SDL_Rect clip = {2, 1, destW - 5, destH - 2};
            SDL_SetClipRect(bySdl, &clip);
            SDL_Rect r = k < 0 ? SDL_Rect{} : rects[k];

            SDL_FillRect(bySdl, k < 0 ? nullptr : &r, colour);
            Area area = areaOf(rects[k < 0 ? 0 : k]);
            fillPixels(rowsOf(inMemory), k < 0 ? nullptr : &area, areaOf(clip), colour);
            EXPECT_EQ(firstDifference(inMemory, bySdl), "") << "rectangle " << k << ", colour " << std::hex << colour;
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(inMemory);
        }
    }
}

TEST(MemoryBlit, BlendPixelMovesEachChannelByItsShare)
{
    // destination + (source - destination) * alpha / 256, rounded down.
    EXPECT_EQ(blendPixel(0x00FF00FF, 0x00000000, 128), 0x007F007Fu);
    EXPECT_EQ(blendPixel(0x00000000, 0x00FFFFFF, 128), 0x007F7F7Fu);
    EXPECT_EQ(blendPixel(0x00102030, 0x00102030, 77), 0x00102030u);
    EXPECT_EQ(blendPixel(0x00FFFFFF, 0x00000000, 0), 0u);
}
