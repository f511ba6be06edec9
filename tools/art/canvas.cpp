// The drawing kit: every shape is a signed distance, so edges come out
// anti-aliased by the distance itself and no sampling noise enters the files.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float channelMax = 255.0f;
constexpr float fullCircle = 6.2831853f; // radians
constexpr float blurReach = 3.0f;        // sigmas, where the kernel is cut

// The argument order also catches a NaN: std::max(0.0f, v) returns 0 when the comparison fails. An
// edge of zero length, whose projection is 0/0, therefore measures from its start point.
float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

float length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

// Folds the point into one quadrant about the centre and measures to the box shrunk by the radius,
// which is then subtracted to round the corners. For a 10 x 10 box at the origin with radius 2,
// the point (5, 5) gives qx = qy = -3 and a result of -5, while the corner (10, 10) gives 2.83 - 2
// = 0.83, just outside. Needs a as the top-left corner and a radius no larger than half the
// shorter side.
float boxDistance(const Shape &s, float x, float y)
{
    float cx = (s.a.x + s.b.x) * 0.5f;
    float cy = (s.a.y + s.b.y) * 0.5f;
    float qx = std::fabs(x - cx) - ((s.b.x - s.a.x) * 0.5f - s.radius);
    float qy = std::fabs(y - cy) - ((s.b.y - s.a.y) * 0.5f - s.radius);
    float outside = length(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - s.radius;
}

// Exact for any simple polygon: the nearest edge gives the distance, the
// crossings of a rightward ray give the sign.
float polygonDistance(const Shape &s, float x, float y)
{
    const std::vector<Point> &v = s.corners;
    size_t n = v.size();
    float best = 1e30f;
    bool inside = false;

    // j trails i by one and starts at the last corner, so the closing edge is included. With no
    // corners the loop never runs and the point counts as far outside.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        float ex = v[i].x - v[j].x, ey = v[i].y - v[j].y;
        float wx = x - v[j].x, wy = y - v[j].y;
        float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        best = std::min(best, length(wx - ex * t, wy - ey * t));
        // Counting one end as strictly below y and the other as not makes a corner shared by two
        // edges count once. It also skips level edges, so ey is never zero in the division.
        if ((v[i].y > y) != (v[j].y > y) &&
            x < v[j].x + (y - v[j].y) * ex / ey)
            inside = !inside;
    }
    return inside ? -best : best;
}

float capsuleDistance(const Shape &s, float x, float y)
{
    float ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
    float wx = x - s.a.x, wy = y - s.a.y;
    float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
    return length(wx - ex * t, wy - ey * t) - s.radius;
}

// Clamps before rounding, so a channel above 1 becomes 255 instead of wrapping; 0.5 becomes 128.
uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(clamp01(v) * channelMax));
}

} // namespace

Rgba rgb(int r, int g, int b, float alpha)
{
    return Rgba{r / channelMax, g / channelMax, b / channelMax, alpha};
}

// Replaces the alpha rather than scaling it, which is why the fillers pass colour.a * cover.
Rgba withAlpha(Rgba c, float alpha)
{
    c.a = alpha;
    return c;
}

// t is not clamped, so values outside 0..1 extrapolate past the two colours.
Rgba mix(Rgba from, Rgba to, float t)
{
    return Rgba{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Canvas makeCanvas(int width, int height, Rgba fill)
{
    return Canvas{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height, fill)};
}

// No bounds check: callers must clip x and y first.
Rgba &at(Canvas &c, int x, int y)
{
    return c.pixels[static_cast<size_t>(y) * c.width + x];
}

Rgba at(const Canvas &c, int x, int y)
{
    return c.pixels[static_cast<size_t>(y) * c.width + x];
}

Shape roundedBox(float left, float top, float right, float bottom, float radius)
{
    return Shape{Shape::RoundedBox, {left, top}, {right, bottom}, radius, {}};
}

Shape polygon(std::vector<Point> corners)
{
    return Shape{Shape::Polygon, {0, 0}, {0, 0}, 0, std::move(corners)};
}

// With 4 sides and an angle of minus a quarter turn, the corners come out top, right, bottom,
// left.
Shape regularPolygon(Point centre, float radius, int sides, float angle)
{
    std::vector<Point> corners;

    for (int i = 0; i < sides; i++)
    {
        float t = angle + fullCircle * i / sides;
        corners.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return polygon(std::move(corners));
}

Shape disc(Point centre, float radius)
{
    return Shape{Shape::Disc, centre, centre, radius, {}};
}

Shape capsule(Point from, Point to, float radius)
{
    return Shape{Shape::Capsule, from, to, radius, {}};
}

float shapeDistance(const Shape &s, float x, float y)
{
    switch (s.kind)
    {
    case Shape::RoundedBox:
        return boxDistance(s, x, y);
    case Shape::Polygon:
        return polygonDistance(s, x, y);
    case Shape::Disc:
        return length(x - s.a.x, y - s.a.y) - s.radius;
    case Shape::Capsule:
        return capsuleDistance(s, x, y);
    }
    return 1e30f;
}

// The edge is a ramp one pixel wide: a centre on the outline gives 0.5, half a pixel inside gives
// 1 and half a pixel outside gives 0.
float coverage(const Shape &s, int x, int y, float grow)
{
    // Pixel (x, y) spans [x, x + 1) x [y, y + 1); its centre decides.
    return clamp01(0.5f - (shapeDistance(s, x + 0.5f, y + 0.5f) - grow));
}

// Colours are straight, so each is weighted by its alpha and the sum divided by the result's
// alpha. Half-opaque over half-opaque gives alpha 0.75, with two thirds of the colour from src.
Rgba over(Rgba src, Rgba dst)
{
    float a = src.a + dst.a * (1.0f - src.a);

    // Avoids dividing by zero and keeps dst's colour under a fully transparent pixel.
    if (a <= 0.0f)
        return Rgba{dst.r, dst.g, dst.b, 0.0f};
    float keep = dst.a * (1.0f - src.a);
    return Rgba{(src.r * src.a + dst.r * keep) / a, (src.g * src.a + dst.g * keep) / a,
                (src.b * src.a + dst.b * keep) / a, a};
}

void fillShape(Canvas &c, const Shape &s, Rgba colour, float grow)
{
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            float cover = coverage(s, x, y, grow);
            if (cover > 0.0f)
                at(c, x, y) = over(withAlpha(colour, colour.a * cover), at(c, x, y));
        }
}

void strokeShape(Canvas &c, const Shape &s, Rgba colour, float width)
{
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            // Dropping the sign treats both sides of the outline alike. At width 2, a distance of
            // 0.5 is fully covered, 1 is half covered and 1.5 is clear.
            float d = std::fabs(shapeDistance(s, x + 0.5f, y + 0.5f));
            float cover = clamp01(0.5f - (d - width * 0.5f));
            if (cover > 0.0f)
                at(c, x, y) = over(withAlpha(colour, colour.a * cover), at(c, x, y));
        }
}

void drawOver(Canvas &dst, const Canvas &src, int atX, int atY)
{
    for (int y = 0; y < src.height; y++)
        for (int x = 0; x < src.width; x++)
        {
            int tx = atX + x, ty = atY + y;
            if (tx >= 0 && ty >= 0 && tx < dst.width && ty < dst.height)
                at(dst, tx, ty) = over(at(src, x, y), at(dst, tx, ty));
        }
}

std::vector<float> shapeMask(int width, int height, const Shape &s)
{
    std::vector<float> mask(static_cast<size_t>(width) * height);

    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            mask[static_cast<size_t>(y) * width + x] = coverage(s, x, y);
    return mask;
}

void blurMask(std::vector<float> &mask, int width, int height, float sigma)
{
    // A sigma of 1.6 reaches 5 pixels each way, so 11 weights. Sigma must be above zero because it
    // divides in the exponent.
    int reach = static_cast<int>(std::ceil(sigma * blurReach));
    std::vector<float> kernel(2 * reach + 1);
    float sum = 0.0f;

    for (int i = -reach; i <= reach; i++)
        sum += kernel[i + reach] = std::exp(-(i * i) / (2.0f * sigma * sigma));
    // Scaling the weights to sum to 1 keeps the inside of a large filled area at full strength
    // despite the cut tails.
    for (float &k : kernel)
        k /= sum;

    // The row pass needs its own buffer, since neighbours still read the unblurred values; the
    // column pass reads only this buffer and can write back into mask.
    std::vector<float> pass(mask.size());
    // Rows, then columns; outside the mask counts as empty.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            float v = 0.0f;
            for (int i = -reach; i <= reach; i++)
                if (x + i >= 0 && x + i < width)
                    v += kernel[i + reach] * mask[static_cast<size_t>(y) * width + x + i];
            pass[static_cast<size_t>(y) * width + x] = v;
        }
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            float v = 0.0f;
            for (int i = -reach; i <= reach; i++)
                if (y + i >= 0 && y + i < height)
                    v += kernel[i + reach] * pass[static_cast<size_t>(y + i) * width + x];
            mask[static_cast<size_t>(y) * width + x] = v;
        }
}

// The mask must have the canvas's own size, because it is indexed with c.width.
void fillMask(Canvas &c, const std::vector<float> &mask, Rgba colour, int dx, int dy)
{
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++)
        {
            // Looks back by the shift: with dy = 2, canvas row 10 takes mask row 8, and rows 0 and
            // 1 stay unpainted.
            int sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= c.width || sy >= c.height)
                continue;
            float cover = mask[static_cast<size_t>(sy) * c.width + sx];
            if (cover > 0.0f)
                at(c, x, y) = over(withAlpha(colour, colour.a * cover), at(c, x, y));
        }
}

// The rectangle must lie wholly inside the canvas, as nothing is clipped here.
Canvas crop(const Canvas &c, int x, int y, int w, int h)
{
    Canvas out = makeCanvas(w, h, Rgba{0, 0, 0, 0});

    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            at(out, i, j) = at(c, x + i, y + j);
    return out;
}

// Without rgba the alpha is dropped, not blended, so a transparent pixel comes out in its stored
// colour.
std::vector<uint8_t> toBytes(const Canvas &c, bool rgba)
{
    std::vector<uint8_t> bytes;

    bytes.reserve(c.pixels.size() * (rgba ? 4 : 3));
    for (const Rgba &p : c.pixels)
    {
        bytes.push_back(toByte(p.r));
        bytes.push_back(toByte(p.g));
        bytes.push_back(toByte(p.b));
        if (rgba)
            bytes.push_back(toByte(p.a));
    }
    return bytes;
}
