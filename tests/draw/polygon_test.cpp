// Triangle spans, polygon corners and clipping, checked pixel by pixel.
#include "draw/polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "records/shared_records.h"
#include "shell/game_main.h"
#include "support/test_support.h"
#include "world/motion.h"

namespace
{

// Triangles and polygons are drawn on cleared 8-bit surfaces, and the filled pixels are compared
// with spans worked out by hand, with other vertex orders or with a second drawing. The triangle
// tests go through fill, which makes and frees a surface per call. The PolygonScreen tests draw
// through the global screen, which the fixture creates and frees around each test. drawPolygon
// takes its side count from playerBody.sides, which the fixture does not reset, so a test must set
// it before drawing.
constexpr Uint32 ink = 1;
using Spans = std::map<int, std::pair<int, int>>; // row -> first and last column

// The filled pixels of an 8-bit surface cleared to 0, as one span per row;
// a row with a gap fails the test.
Spans spansOf(SDL_Surface *s)
{
    // Rows without ink get no entry, so an empty map means nothing was drawn. The map is sorted,
    // so begin and rbegin give the top and bottom rows.
    Spans spans;
    for (int y = 0; y < s->h; y++)
    {
        std::vector<int> columns;
        for (int x = 0; x < s->w; x++)
        {
            if (pixelAt(s, x, y) != 0)
                columns.push_back(x);
        }
        if (columns.empty())
            continue;
        // Columns were gathered left to right, so a row without gaps has last - first + 1 of them;
        // 10, 11, 13 would give 4 against 3.
        EXPECT_EQ(columns.back() - columns.front() + 1, static_cast<int>(columns.size())) << "gap in row " << y;
        spans[y] = {columns.front(), columns.back()};
    }
    return spans;
}

std::vector<uint8_t> bytesOf(SDL_Surface *s)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; y++)
    {
        // Rows are stepped by pitch but only w pixels are copied, so padding bytes never enter a
        // comparison.
        const uint8_t *row = static_cast<const uint8_t *>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    return out;
}

struct Triangle
{
    Sint16 x[3];
    Sint16 y[3];
};

// order says which vertex is passed first, second and third, so one triangle can be drawn in all
// six orders.
Spans fill(const Triangle &t, int order[3], int size = 64)
{
    SDL_Surface *s = makeSurface(size, size, 8);
    fillTriangle(s, t.x[order[0]], t.y[order[0]], t.x[order[1]], t.y[order[1]], t.x[order[2]], t.y[order[2]], ink);
    Spans spans = spansOf(s);
    SDL_FreeSurface(s);
    return spans;
}

// Points screen at a fresh 8-bit surface cleared to 0; the player's side count is set.
struct PolygonScreen : ::testing::Test
{
    void SetUp() override { screen = makeSurface(frameWidth, frameHeight, 8); }
    void TearDown() override { SDL_FreeSurface(screen); }
};

} // namespace

TEST(FillTriangle, SmallTrianglesFillTheirExactSpans)
{
    struct Case
    {
        // Spans include both ends. In the third triangle the slanted edge moves one column per
        // row, so row r runs from 0 to r.
        Triangle t;
        Spans spans;
    } cases[] = {
        {{{10, 14, 12}, {10, 10, 14}}, {{10, {10, 14}}, {11, {10, 14}}, {12, {10, 13}}, {13, {11, 13}}, {14, {11, 12}}}},
        {{{0, 4, 8}, {0, 4, 0}}, {{0, {0, 8}}, {1, {0, 8}}, {2, {1, 7}}, {3, {2, 6}}, {4, {3, 5}}}},
        {{{0, 0, 4}, {0, 4, 4}}, {{0, {0, 0}}, {1, {0, 1}}, {2, {0, 2}}, {3, {0, 3}}, {4, {0, 4}}}},
        {{{3, 0, 6}, {0, 6, 6}},
         {{0, {3, 3}}, {1, {2, 3}}, {2, {2, 4}}, {3, {1, 4}}, {4, {1, 5}}, {5, {0, 5}}, {6, {0, 6}}}},
        // Uneven steps truncate toward zero: the upper short edge reaches 9 on
        // row 3, not 8, and the lower edges stop short of vertex 3.
        {{{10, 9, 20}, {0, 3, 6}},
         {{0, {10, 10}}, {1, {9, 11}}, {2, {9, 13}}, {3, {9, 14}}, {4, {9, 16}}, {5, {12, 18}}, {6, {16, 19}}}},
    };
    int given[3] = {0, 1, 2};

    for (const Case &c : cases)
        EXPECT_EQ(fill(c.t, given), c.spans) << "triangle (" << c.t.x[0] << ", " << c.t.y[0] << ")...";
}

TEST(FillTriangle, AnyVertexOrderFillsTheSamePixels)
{
    const Triangle triangles[] = {
        {{10, 14, 12}, {10, 10, 14}}, {{0, 4, 8}, {0, 4, 0}},     {{0, 0, 4}, {0, 4, 4}},
        {{3, 0, 6}, {0, 6, 6}},       {{5, 60, 33}, {2, 17, 61}}, {{-20, 40, 7}, {5, -3, 50}},
        {{1, 62, 2}, {1, 2, 62}},     {{30, 31, 32}, {0, 63, 1}}, {{10, 9, 20}, {0, 3, 6}},
    };

    for (const Triangle &t : triangles)
    {
        // next_permutation returns false after the last sorted order, so it must start from 0, 1,
        // 2 to visit the other five.
        int order[3] = {0, 1, 2};
        Spans first = fill(t, order);
        // Without this, six drawings that all came out empty would count as equal.
        EXPECT_FALSE(first.empty());
        while (std::next_permutation(order, order + 3))
            EXPECT_EQ(fill(t, order), first) << "order " << order[0] << order[1] << order[2] << " of (" << t.x[0]
                                             << ", " << t.y[0] << ")...";
    }
}

TEST(FillTriangle, ThreeVerticesOnOneRowFillNothing)
{
    // With no height there is no row difference to step an edge by. Even the line from 0 to 20 on
    // row 5 must stay blank, as must a single repeated point and a line running past the surface's
    // side.
    const Triangle flat[] = {
        {{0, 10, 20}, {5, 5, 5}}, {{20, 0, 10}, {5, 5, 5}}, {{7, 7, 7}, {7, 7, 7}}, {{-50, 100, 3}, {0, 0, 0}}};
    int order[3] = {0, 1, 2};

    for (const Triangle &t : flat)
        EXPECT_TRUE(fill(t, order).empty()) << "row " << t.y[0];
}

TEST_F(PolygonScreen, SquareOfRadius30StandsOnACorner)
{
    // Corner 0 lies to the right of the centre, so radius 30 puts the corners at (130, 100), (100,
    // 130), (70, 100) and (100, 70).
    struct Case
    {
        float radius;
        int top, bottom;
        int middleLeft, middleRight;
    } cases[] = {{30, 70, 130, 70, 130}, {24, 76, 124, 76, 124}};

    playerBody.sides = 4;
    for (const Case &c : cases)
    {
        // The larger square comes first and would otherwise still show around the smaller one.
        SDL_FillRect(screen, nullptr, 0);
        drawPolygon(100, 100, c.radius, 0, ink);
        Spans spans = spansOf(screen);

        ASSERT_FALSE(spans.empty());
        EXPECT_EQ(spans.begin()->first, c.top) << "radius " << c.radius;
        EXPECT_EQ(spans.rbegin()->first, c.bottom) << "radius " << c.radius;
        EXPECT_EQ(static_cast<int>(spans.size()), c.bottom - c.top + 1);
        EXPECT_EQ(spans[c.top], std::make_pair(100, 100)) << "radius " << c.radius;
        EXPECT_EQ(spans[100], std::make_pair(c.middleLeft, c.middleRight)) << "radius " << c.radius;
    }
    // The tips differ: the top row holds column 100 alone, while the bottom row is three pixels
    // wide.
    SDL_FillRect(screen, nullptr, 0);
    drawPolygon(100, 100, 30, 0, ink);
    EXPECT_EQ(spansOf(screen)[130], std::make_pair(99, 101));
}

TEST(PolygonPoints, FloatAccumulatorComputesOneExtraCornerForSevenAndEight)
{
    struct Case
    {
        int sides;
        int corners;
    } cases[] = {{3, 3}, {4, 4}, {5, 5}, {7, 8}, {8, 9}, {20, 20}};

    for (const Case &c : cases)
    {
        // Entry 0 is the centre, the corners follow from 1, and a copy of the first closes the
        // ring. With 8 sides the 9 corners end at entry 9 and the copy is entry 10.
        PolygonPoint points[polygonPointCapacity];
        ASSERT_EQ(polygonPoints(100, 100, 30, 0, c.sides, points), c.corners) << c.sides << " sides";

        EXPECT_EQ(points[0].x, 100);
        EXPECT_EQ(points[0].y, 100);
        EXPECT_EQ(points[c.corners + 1].x, points[1].x) << "closing copy, " << c.sides << " sides";
        EXPECT_EQ(points[c.corners + 1].y, points[1].y) << "closing copy, " << c.sides << " sides";
        for (int k = 0; k < c.corners; k++)
        {
            // Corner k lies k steps round, give or take the truncation; the
            // extra corner falls back on the first.
            double a = 2 * M_PI * k / c.sides;
            // Truncation moves a coordinate by less than 1, and the 0.001 allows for float
            // rounding. For 8 sides, k = 8 is a full turn, so the extra corner is expected near
            // (130, 100) again.
            EXPECT_NEAR(points[k + 1].x, 100 + 30 * std::cos(a), 1.001) << c.sides << " sides, corner " << k;
            EXPECT_NEAR(points[k + 1].y, 100 + 30 * std::sin(a), 1.001) << c.sides << " sides, corner " << k;
        }
    }
}

TEST(PolygonPoints, EveryCountThatFitsTheListComputesSidesOrOneMore)
{
    for (int sides = 1; sides <= largestSideCount; sides++)
    {
        PolygonPoint points[polygonPointCapacity];
        int corners = polygonPoints(320, 240, 30, 0.3f, sides, points);

        EXPECT_TRUE(corners == sides || corners == sides + 1) << sides << " sides gave " << corners;
        // The 2 are the centre and the closing copy; 48 corners, for example, take 50 entries.
        EXPECT_LE(corners + 2, polygonPointCapacity);
    }
}

TEST_F(PolygonScreen, SideCountsOutsideOneTo47DrawNothing)
{
    const int refused[] = {0, -1, -100, 48, 49, 1000};

    for (int sides : refused)
    {
        PolygonPoint points[polygonPointCapacity];
        EXPECT_EQ(polygonPoints(320, 240, 30, 0, sides, points), 0) << sides << " sides";

        // The screen is not cleared between counts, because each refused one must leave it blank.
        playerBody.sides = sides;
        drawPolygon(320, 240, 30, 0, ink);
        EXPECT_TRUE(spansOf(screen).empty()) << sides << " sides";
    }
    // The largest accepted count must still draw. Its first corner is at 320 + 30 = 350; the left
    // end gets a column of play around 290, since an odd count has no corner straight opposite the
    // first.
    playerBody.sides = largestSideCount;
    drawPolygon(320, 240, 30, 0, ink);
    Spans spans = spansOf(screen);
    ASSERT_EQ(spans.count(240), 1u);
    EXPECT_LE(spans[240].first, 291);
    EXPECT_EQ(spans[240].second, 350);
}

TEST_F(PolygonScreen, OffScreenPolygonDrawsExactlyItsVisiblePart)
{
    // The same polygon drawn whole on a larger surface, 100 pixels in, is the reference.
    constexpr int margin = 100;
    struct Case
    {
        int x, y, sides;
        float angle;
    } cases[] = {{-10, 20, 4, 0.3f}, {630, -15, 5, 1.0f}, {15, 470, 20, 2.0f}, {700, 520, 3, 0.1f},
                 {-15, -15, 8, 0.7f}, {320, 500, 7, 0}};

    // The margin keeps polygons that leave the screen whole here: centre -15 with radius 30
    // reaches -45, which lands on column 55.
    SDL_Surface *whole = makeSurface(frameWidth + 2 * margin, frameHeight + 2 * margin, 8);
    for (const Case &c : cases)
    {
        playerBody.sides = c.sides;
        SDL_FillRect(screen, nullptr, 0);
        drawPolygon(c.x, c.y, 30, c.angle, ink);

        SDL_FillRect(whole, nullptr, 0);
        // drawPolygon has no surface argument, so screen is swapped for the reference drawing. It
        // must be put back before the comparison, and so that TearDown frees the fixture's
        // surface.
        SDL_Surface *game = screen;
        screen = whole;
        drawPolygon(c.x + margin, c.y + margin, 30, c.angle, ink);
        screen = game;

        int filled = 0;
        for (int y = 0; y < frameHeight; y++)
        {
            for (int x = 0; x < frameWidth; x++)
            {
                ASSERT_EQ(pixelAt(screen, x, y), pixelAt(whole, x + margin, y + margin))
                    << "(" << x << ", " << y << ") for centre (" << c.x << ", " << c.y << ")";
                filled += pixelAt(screen, x, y) != 0;
            }
        }
        // Two blank results would match, so every polygon but one must show some ink. The one
        // centred at (700, 520) reaches no further left than 670 and must show none.
        EXPECT_EQ(filled > 0, c.x != 700) << "centre (" << c.x << ", " << c.y << ")";
    }
    SDL_FreeSurface(whole);
}

TEST_F(PolygonScreen, VerticesReachTheFillerAsTheirLow16Bits)
{
    playerBody.sides = 5;
    drawPolygon(100, 100, 30, 0.4f, ink);
    std::vector<uint8_t> near = bytesOf(screen);

    SDL_FillRect(screen, nullptr, 0);
    // 65636 and -65436 both have 100 as their low 16 bits, so this must repeat the first drawing
    // byte for byte.
    drawPolygon(100 + 65536, 100 - 65536, 30, 0.4f, ink);
    EXPECT_EQ(bytesOf(screen), near);
}
