// Filled regular polygons as fans of triangles, and the triangle filler.
#ifndef DRAW_POLYGON_H
#define DRAW_POLYGON_H

#include <SDL.h>
#include <cstdint>

struct PolygonPoint
{
    int32_t x; // pixels
    int32_t y; // pixels
};

constexpr int polygonPointCapacity = 50;
// The point list holds the centre, up to sides + 1 corners and the closing copy.
constexpr int largestSideCount = polygonPointCapacity - 3;

// Fills points with the centre, the corners and the closing copy; returns the
// number of corners computed (sides or sides + 1), or 0 when sides is outside
// 1 .. largestSideCount and nothing is to be drawn.
int polygonPoints(int centreX, int centreY, float radius, float angle, int sides,
                  PolygonPoint (&points)[polygonPointCapacity]);
// A polygon of playerBody.sides corners on screen, first corner at angle.
void drawPolygon(int centreX, int centreY, float radius, float angle, Uint32 colour);
// One span per row, walked in 16.16 fixed point; vertices in any order.
void fillTriangle(SDL_Surface *surface, Sint16 x1, Sint16 y1, Sint16 x2, Sint16 y2,
                  Sint16 x3, Sint16 y3, Uint32 colour);

#endif
