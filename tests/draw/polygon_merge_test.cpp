// drawPolygon fills each row of a polygon as merged runs; it must set exactly
// the pixels that filling its fan triangle by triangle sets.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "draw/polygon.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "support/test_support.h"
#include "world/motion.h"

namespace
{

// The plain fan: one fillTriangle per side, centre, corner i, corner i + 1.
void drawFanByTriangles(int centreX, int centreY, float radius, float angle, Uint32 colour)
{
    PolygonPoint points[polygonPointCapacity];
    int sides = playerBody.sides;

    if (!polygonPoints(centreX, centreY, radius, angle, sides, points))
        return;
    for (int i = 1; i <= sides; i++)
    {
        fillTriangle(screen, static_cast<Sint16>(points[0].x), static_cast<Sint16>(points[0].y),
                     static_cast<Sint16>(points[i].x), static_cast<Sint16>(points[i].y),
                     static_cast<Sint16>(points[i + 1].x), static_cast<Sint16>(points[i + 1].y),
                     colour);
    }
}

std::string firstDifference(SDL_Surface *a, SDL_Surface *b)
{
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (pixelAt(a, x, y) != pixelAt(b, x, y))
                return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "none";
}

} // namespace

// Every side count the point list holds, radii from under a pixel to more
// rows than are merged at once, centres on, at the edge of and off the
// screen, near the ends of the 16-bit range where the corners wrap, and a
// clip rectangle; each drawn over noise at random angles.
TEST(PolygonMerge, FillsExactlyThePixelsOfItsTriangles)
{
    const float radii[] = {0.4f, 1, 2.5f, 24, 30, 61, 127.5f, 128.4f, 300};
    const int centres[][2] = {{320, 240}, {3, 4}, {-25, 470}, {639, 0}, {700, 200},
                              {32760, 240}, {-16370, 100}, {16370, -30}, {100, 32767}};
    const SDL_Rect clips[] = {{0, 0, frameWidth, frameHeight}, {100, 90, 200, 150}};
    // Enough that every side count meets every radius or centre once or more.
    const int drawsPerSideCount = 18;

    SDL_Surface *merged = makeSurface(frameWidth, frameHeight, 32);
    SDL_Surface *plain = makeSurface(frameWidth, frameHeight, 32);
    SDL_Surface *noise = makeSurface(frameWidth, frameHeight, 32);
    ASSERT_TRUE(merged && plain && noise);
    std::mt19937 random(33);
    for (int y = 0; y < frameHeight; y++)
        for (int x = 0; x < frameWidth; x++)
            static_cast<Uint32 *>(noise->pixels)[y * noise->pitch / 4 + x] = random();
    size_t bytes = static_cast<size_t>(noise->pitch) * noise->h;
    std::uniform_real_distribution<float> turn(-7, 7);

    for (int sides = 1; sides <= largestSideCount; sides++)
        for (int draw = 0; draw < drawsPerSideCount; draw++)
        {
            float radius = radii[(sides + draw) % std::size(radii)];
            const int *centre = centres[(3 * sides + draw) % std::size(centres)];
            SDL_Rect clip = clips[draw % std::size(clips)];
            float angle = turn(random);
            Uint32 colour = random();

            playerBody.sides = sides;
            memcpy(plain->pixels, noise->pixels, bytes);
            memcpy(merged->pixels, noise->pixels, bytes);
            SDL_SetClipRect(plain, &clip);
            SDL_SetClipRect(merged, &clip);
            screen = plain;
            drawFanByTriangles(centre[0], centre[1], radius, angle, colour);
            screen = merged;
            drawPolygon(centre[0], centre[1], radius, angle, colour);

            ASSERT_EQ(memcmp(plain->pixels, merged->pixels, bytes), 0)
                << sides << " sides, radius " << radius << ", centre (" << centre[0] << ", "
                << centre[1] << "), angle " << angle << ", clip " << clip.w << " x " << clip.h
                << ": " << firstDifference(plain, merged);
        }
    screen = nullptr;
    SDL_FreeSurface(merged);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(noise);
}
