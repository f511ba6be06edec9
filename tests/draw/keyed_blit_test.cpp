// A colour-keyed image is blitted as runs; the picture must be the one a
// blit that tests every pixel against the key gives.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <random>
#include <string>

#include "draw/images.h"
#include "support/test_support.h"

namespace
{

const std::string barPath = std::string(ZORVO_SOURCE_DIR) + "/Media/Pavilux/TopBottomBorder.png";

// The colour of every pixel, as the screen shows it.
std::string pictureOf(SDL_Surface *s)
{
    std::string rgb;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
        {
            uint32_t c = rgbAt(s, x, y);
            rgb.append({static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)});
        }
    return rgb;
}

} // namespace

// The shipped bar image at every display depth, over noise, at the places the
// overlay puts it while sliding, clipped at the top, at the bottom and at the
// sides.
TEST(KeyedBlit, RunsShowTheSamePictureAsAPixelByPixelKey)
{
    const int places[][2] = {{0, -70}, {0, -131}, {0, -9}, {0, 0}, {0, 419}, {0, 470},
                             {-7, 100}, {5, 200}, {0, 480}};

    for (int depth : {8, 16, 24, 32})
    {
        SCOPED_TRACE(std::to_string(depth) + " bits");
        DummyVideo video(depth);
        SDL_Surface *runs = loadKeyedImage(barPath.c_str());
        SDL_Surface *decoded = IMG_Load(barPath.c_str());
        ASSERT_TRUE(runs && decoded);
        SDL_Surface *plain = SDL_DisplayFormat(decoded);
        ASSERT_NE(plain, nullptr);
        SDL_SetColorKey(plain, SDL_SRCCOLORKEY, runs->format->colorkey);

        SDL_Surface *withRuns = SDL_DisplayFormat(video.surface);
        SDL_Surface *withTests = SDL_DisplayFormat(video.surface);
        ASSERT_TRUE(withRuns && withTests);
        std::mt19937 random(depth);
        size_t bytes = static_cast<size_t>(withRuns->pitch) * withRuns->h;

        for (const auto &place : places)
        {
            SCOPED_TRACE("at (" + std::to_string(place[0]) + ", " + std::to_string(place[1]) + ")");
            for (size_t i = 0; i < bytes; i++)
                static_cast<uint8_t *>(withRuns->pixels)[i] = static_cast<uint8_t>(random());
            memcpy(withTests->pixels, withRuns->pixels, bytes);
            SDL_Rect a = {static_cast<Sint16>(place[0]), static_cast<Sint16>(place[1]), 0, 0};
            SDL_Rect b = a;

            SDL_UpperBlit(runs, nullptr, withRuns, &a);
            SDL_UpperBlit(plain, nullptr, withTests, &b);

            ASSERT_TRUE(pictureOf(withRuns) == pictureOf(withTests));
        }
        SDL_FreeSurface(withRuns);
        SDL_FreeSurface(withTests);
        SDL_FreeSurface(plain);
        SDL_FreeSurface(decoded);
        SDL_FreeSurface(runs);
    }
}

// Classic SDL encodes the runs at the first blit to the screen's own format
// and marks the surface so; sdl12-compat hands the key to SDL 2 and keeps no
// such mark, so there only the picture above can be checked.
TEST(KeyedBlit, ClassicSdlEncodesTheBarAsRunsAtItsFirstBlit)
{
    if (onSdl12Compat())
        GTEST_SKIP() << "sdl12-compat shows no run-length mark in a surface's flags";
    for (int depth : {8, 16, 24, 32})
    {
        DummyVideo video(depth);
        SDL_Surface *runs = loadKeyedImage(barPath.c_str());
        ASSERT_NE(runs, nullptr);
        SDL_UpperBlit(runs, nullptr, video.surface, nullptr);
        EXPECT_TRUE(runs->flags & SDL_RLEACCEL) << depth << " bits";
        SDL_FreeSurface(runs);
    }
}
