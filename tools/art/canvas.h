// Float RGBA canvases, anti-aliased shapes from signed distances, blur and
// compositing: the drawing kit every art generator paints with.
#ifndef TOOLS_ART_CANVAS_H
#define TOOLS_ART_CANVAS_H

#include <cstdint>
#include <vector>

// Straight (not premultiplied) colour, every channel 0..1.
struct Rgba
{
    float r, g, b, a;
};

struct Canvas
{
    int width;
    int height;
    std::vector<Rgba> pixels; // row after row
};

struct Point
{
    float x, y;
};

// A shape for the fillers: distance in pixels from the outline, negative inside.
struct Shape
{
    enum Kind
    {
        RoundedBox,
        Polygon,
        Disc,
        Capsule,
    } kind;
    Point a, b;                 // box corners, capsule ends, disc centre in a
    float radius;               // corner, disc or capsule radius
    std::vector<Point> corners; // polygon outline, any winding
};

Rgba rgb(int r, int g, int b, float alpha = 1.0f);
Rgba withAlpha(Rgba c, float alpha);
Rgba mix(Rgba from, Rgba to, float t);

Canvas makeCanvas(int width, int height, Rgba fill);
Rgba &at(Canvas &c, int x, int y);
Rgba at(const Canvas &c, int x, int y);

Shape roundedBox(float left, float top, float right, float bottom, float radius);
Shape polygon(std::vector<Point> corners);
// A regular polygon of the player's kind: first corner at angle (radians,
// 0 pointing right, growing clockwise on screen as y grows downward).
Shape regularPolygon(Point centre, float radius, int sides, float angle);
Shape disc(Point centre, float radius);
Shape capsule(Point from, Point to, float radius);

// Signed distance from the pixel point (x, y) to the shape's outline.
float shapeDistance(const Shape &s, float x, float y);
// How much of the pixel at column x, row y the shape covers, 0..1, grown
// outward by grow pixels (negative shrinks).
float coverage(const Shape &s, int x, int y, float grow = 0.0f);

// Lays colour over the canvas where the shape covers it.
void fillShape(Canvas &c, const Shape &s, Rgba colour, float grow = 0.0f);
// An outline of the given width centred on the shape's edge.
void strokeShape(Canvas &c, const Shape &s, Rgba colour, float width);
// Lays src over dst with the usual "over" rule.
Rgba over(Rgba src, Rgba dst);
void drawOver(Canvas &dst, const Canvas &src, int atX, int atY);

// Alpha of every pixel covered by the shape, as a layer to blur for shadows.
std::vector<float> shapeMask(int width, int height, const Shape &s);
// Separable Gaussian blur of a mask in place; sigma in pixels.
void blurMask(std::vector<float> &mask, int width, int height, float sigma);
// Paints colour through a mask, shifted by (dx, dy) whole pixels.
void fillMask(Canvas &c, const std::vector<float> &mask, Rgba colour, int dx, int dy);

// A copy of the rectangle (x, y, w, h) of the canvas.
Canvas crop(const Canvas &c, int x, int y, int w, int h);

// 8-bit channels, rounded; rgba true gives 4 bytes a pixel, else 3 (alpha dropped).
std::vector<uint8_t> toBytes(const Canvas &c, bool rgba);

#endif
