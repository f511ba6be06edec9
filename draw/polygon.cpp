// Filled polygons: float-accumulated corners, 16.16 fixed-point edge walk.
#include "draw/polygon.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "draw/blit.h"
#include "records/shared_records.h"

namespace
{

// A shade under 2 pi, and compared against a float accumulator: side counts
// 7 and 8 therefore compute one corner more than they have sides.
constexpr double fullTurn = 6.283185258507729;
constexpr int fixedShift = 16;
constexpr int32_t fixedOne = 65536;
constexpr int mergedRowCapacity = 256;   // rows of one polygon merged at most
constexpr int runsPerRow = 4;            // separate runs a row holds before it is filled
constexpr Sint16 mergedColumnLimit = 16384; // pixels, either side of column 0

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

    // All four fields again each time: the fill clips the rectangle in place.
    rect.x = left;
    rect.y = static_cast<Sint16>(row);
    rect.w = static_cast<Uint16>(right - left + 1);
    rect.h = 1;
    fillRect(surface, &rect, colour);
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

// Hands each span of the triangle to spanOut(p, q, row) in the order the
// edge walk meets them.
template <typename SpanOut>
void walkTriangle(Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2, Sint16 x3, Sint16 y3,
                  SpanOut spanOut)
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
        spanOut(a.x, b.x, a.y);
    }
    else
    {
        int32_t shortStep = edgeStep(a.x, a.y, b.x, b.y);
        int32_t shortX = wrap(static_cast<int64_t>(a.x) * fixedOne);

        for (int row = a.y; row <= b.y; row++)
        {
            spanOut(column(longX), column(shortX), row);
            shortX = wrap(static_cast<int64_t>(shortX) + shortStep);
            longX = wrap(static_cast<int64_t>(longX) + longStep);
        }
    }

    if (b.y == c.y)
    {
        spanOut(b.x, c.x, b.y);
        return;
    }

    // Starts at vertex 2 on the row below it and steps after each span, so
    // this edge runs a row behind and stops one step short of vertex 3.
    int32_t lowerStep = edgeStep(b.x, b.y, c.x, c.y);
    int32_t lowerX = wrap(static_cast<int64_t>(b.x) * fixedOne);

    for (int row = b.y + 1; row <= c.y; row++)
    {
        spanOut(column(lowerX), column(longX), row);
        longX = wrap(static_cast<int64_t>(longX) + longStep);
        lowerX = wrap(static_cast<int64_t>(lowerX) + lowerStep);
    }
}

// A polygon's spans gathered row by row and filled as runs that cover the
// same columns. The spans all have one colour and a fill only sets pixels, so
// one fill of the union of a row's spans sets exactly the pixels that a fill
// of each span in turn would; a fan of twenty triangles then costs one fill
// per row instead of one per row of every triangle.
struct Run
{
    Sint16 left;
    Sint16 right;
};

struct RowRuns
{
    int top; // the row of count[0] and runs[0]
    int count[mergedRowCapacity];
    Run runs[mergedRowCapacity][runsPerRow];
};

void fillRuns(SDL_Surface *surface, RowRuns &rows, int index, Uint32 colour)
{
    for (int i = 0; i < rows.count[index]; i++)
        span(surface, rows.runs[index][i].left, rows.runs[index][i].right, rows.top + index, colour);
    rows.count[index] = 0;
}

void addSpan(SDL_Surface *surface, RowRuns &rows, Sint16 p, Sint16 q, int row, Uint32 colour)
{
    Run added = {std::min(p, q), std::max(p, q)};
    int index = row - rows.top;
    Run *runs = rows.runs[index];
    int &count = rows.count[index];

    // A run that overlaps or touches the new span joins it. Runs left apart
    // may still touch, which costs a fill but changes no pixel.
    for (int i = 0; i < count;)
    {
        if (runs[i].left <= added.right + 1 && added.left <= runs[i].right + 1)
        {
            added.left = std::min(added.left, runs[i].left);
            added.right = std::max(added.right, runs[i].right);
            runs[i] = runs[--count];
        }
        else
        {
            i++;
        }
    }
    if (count == runsPerRow)
        fillRuns(surface, rows, index, colour);
    runs[count++] = added;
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

    if (screenHeld || !polygonPoints(centreX, centreY, radius, angle, sides, points))
        return;

    Sint16 xs[polygonPointCapacity];
    Sint16 ys[polygonPointCapacity];
    for (int i = 0; i <= sides + 1; i++)
    {
        xs[i] = static_cast<Sint16>(points[i].x);
        ys[i] = static_cast<Sint16>(points[i].y);
    }

    // Merging needs every row of the polygon in the table, and columns whose
    // differences keep the edge walk and the merged widths inside 16 bits:
    // then it fills the very pixels of the triangles' own spans.
    const Sint16 left = *std::min_element(xs, xs + sides + 2);
    const Sint16 right = *std::max_element(xs, xs + sides + 2);
    const Sint16 top = *std::min_element(ys, ys + sides + 2);
    const Sint16 bottom = *std::max_element(ys, ys + sides + 2);
    const bool mergeable = left >= -mergedColumnLimit && right < mergedColumnLimit &&
                           bottom - top < mergedRowCapacity;

    // Exactly sides triangles; the last closes on the extra corner when one
    // was computed, else on the copy of the first.
    if (!mergeable)
    {
        for (int i = 1; i <= sides; i++)
            fillTriangle(screen, xs[0], ys[0], xs[i], ys[i], xs[i + 1], ys[i + 1], colour);
        return;
    }

    RowRuns rows;
    rows.top = top;
    std::fill(rows.count, rows.count + (bottom - top + 1), 0);
    for (int i = 1; i <= sides; i++)
    {
        walkTriangle(xs[0], ys[0], xs[i], ys[i], xs[i + 1], ys[i + 1],
                     [&](Sint16 p, Sint16 q, int row) { addSpan(screen, rows, p, q, row, colour); });
    }
    for (int index = 0; index <= bottom - top; index++)
        fillRuns(screen, rows, index, colour);
}

void fillTriangle(SDL_Surface *surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                  Sint16 x3, Sint16 y3, Uint32 colour)
{
    walkTriangle(x1, y1, x2, y2, x3, y3,
                 [&](Sint16 p, Sint16 q, int row) { span(surface, p, q, row, colour); });
}
