// Filled polygons: float-accumulated corners, 16.16 fixed-point edge walk.
#include "draw/polygon.h"

#include <cmath>
#include <utility>

#include "shell/game_main.h"
#include "world/motion.h"

namespace
{

// A shade under 2 pi, and compared against a float accumulator: side counts
// 7 and 8 therefore compute one corner more than they have sides.
constexpr double fullTurn = 6.283185258507729;
constexpr int fixedShift = 16;
constexpr int32_t fixedOne = 65536;

// 32-bit two's-complement arithmetic, without the undefined overflow of int.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

int32_t edgeStep(Sint16 fromX, Sint16 fromY, Sint16 toX, Sint16 toY)
{
    return wrap(static_cast<int64_t>(toX - fromX) * fixedOne) / (toY - fromY);
}

Sint16 column(int32_t position)
{
    return static_cast<Sint16>(position >> fixedShift);
}

void span(SDL_Surface *surface, Sint16 p, Sint16 q, int row, Uint32 colour)
{
    SDL_Rect rect;
    Sint16 left = p < q ? p : q;
    Sint16 right = p < q ? q : p;

    // All four fields again each time: SDL_FillRect clips the rectangle in place.
    rect.x = left;
    rect.y = static_cast<Sint16>(row);
    rect.w = static_cast<Uint16>(right - left + 1);
    rect.h = 1;
    SDL_FillRect(surface, &rect, colour);
}

// A value rounded to single precision for certain. GCC 12 at -O2 vectorises
// the side-by-side x and y corner arithmetic and folds the double -> float ->
// double round trip away, which moves corners by a pixel; the volatile store
// keeps the rounding.
float roundToFloat(double v)
{
    volatile float stored = static_cast<float>(v);
    return stored;
}

struct Vertex
{
    Sint16 x;
    Sint16 y;
};

void orderByRow(Vertex &a, Vertex &b)
{
    if (a.y > b.y)
        std::swap(a, b);
}

} // namespace

int polygonPoints(int centreX, int centreY, float radius, float angle, int sides,
                  PolygonPoint (&points)[polygonPointCapacity])
{
    if (sides < 1 || sides > largestSideCount)
        return 0;

    double step = fullTurn / sides;
    float accumulator = 0;
    int corners = 0;

    points[0] = {centreX, centreY};
    do
    {
        float direction = static_cast<float>(static_cast<double>(accumulator) + angle);
        float c = roundToFloat(std::cos(static_cast<double>(direction)));
        float s = roundToFloat(std::sin(static_cast<double>(direction)));

        corners++;
        points[corners].x = centreX + static_cast<int32_t>(static_cast<double>(c) * radius);
        points[corners].y = centreY + static_cast<int32_t>(static_cast<double>(s) * radius);
        accumulator = static_cast<float>(accumulator + step);
    } while (accumulator <= fullTurn && corners < sides + 1);

    points[corners + 1] = points[1];
    return corners;
}

void drawPolygon(int centreX, int centreY, float radius, float angle, Uint32 colour)
{
    PolygonPoint points[polygonPointCapacity];
    int sides = playerBody.sides;

    if (!polygonPoints(centreX, centreY, radius, angle, sides, points))
        return;

    // Exactly sides triangles; the last closes on the extra corner when one
    // was computed, else on the copy of the first.
    for (int i = 1; i <= sides; i++)
    {
        fillTriangle(screen, static_cast<Sint16>(points[0].x), static_cast<Sint16>(points[0].y),
                     static_cast<Sint16>(points[i].x), static_cast<Sint16>(points[i].y),
                     static_cast<Sint16>(points[i + 1].x), static_cast<Sint16>(points[i + 1].y),
                     colour);
    }
}

void fillTriangle(SDL_Surface *surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                  Sint16 x3, Sint16 y3, Uint32 colour)
{
    Vertex a = {x1, y1};
    Vertex b = {x2, y2};
    Vertex c = {x3, y3};

    // Only strictly greater rows swap, so vertices on one row keep their order.
    orderByRow(a, b);
    orderByRow(b, c);
    orderByRow(a, b);

    if (a.y == c.y)
        return;

    int32_t longStep = edgeStep(a.x, a.y, c.x, c.y);
    int32_t longX = wrap(static_cast<int64_t>(a.x) * fixedOne);

    if (a.y == b.y)
    {
        span(surface, a.x, b.x, a.y, colour);
    }
    else
    {
        int32_t shortStep = edgeStep(a.x, a.y, b.x, b.y);
        int32_t shortX = wrap(static_cast<int64_t>(a.x) * fixedOne);

        for (int row = a.y; row <= b.y; row++)
        {
            span(surface, column(longX), column(shortX), row, colour);
            shortX = wrap(static_cast<int64_t>(shortX) + shortStep);
            longX = wrap(static_cast<int64_t>(longX) + longStep);
        }
    }

    if (b.y == c.y)
    {
        span(surface, b.x, c.x, b.y, colour);
        return;
    }

    // Starts at vertex 2 on the row below it and steps after each span, so
    // this edge runs a row behind and stops one step short of vertex 3.
    int32_t lowerStep = edgeStep(b.x, b.y, c.x, c.y);
    int32_t lowerX = wrap(static_cast<int64_t>(b.x) * fixedOne);

    for (int row = b.y + 1; row <= c.y; row++)
    {
        span(surface, column(lowerX), column(longX), row, colour);
        longX = wrap(static_cast<int64_t>(longX) + longStep);
        lowerX = wrap(static_cast<int64_t>(lowerX) + lowerStep);
    }
}
