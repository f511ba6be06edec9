// Two calm paper bands with a slate rule on their inner edge. The top band
// carries the story's shapes in order on its left, away from the date and
// clock; the bottom band keeps its credit line's rows plain and shows the
// square rolling along a dotted track below them, at its right.
#include "bar_image.h"

#include <cmath>

#include "palette.h"

namespace
{

constexpr int ruleRows = 2;           // pixels, slate line on the inner edge
constexpr int sheenRows = 1;          // pixels, light line just inside it
constexpr float shapeRadius = 10.0f;  // pixels, circumradius of the top row of shapes
constexpr float shapeRimWidth = 2.0f; // pixels
constexpr float shapeSpacing = 34.0f; // pixels between shape centres
constexpr float firstShapeX = 32.0f;  // pixels
constexpr float shapesCentreY = 29.0f; // pixels from the top bar's first row
constexpr int storySides[] = {4, 3, 5, 7, 8, 20}; // the player's shapes, in order
// Below the credit line's rows (23 to 44), which stay plain paper.
constexpr float trackY = 57.0f;       // pixels from the bottom bar's first row
constexpr float trackLeft = 480.0f;   // pixels
constexpr float trackRight = 606.0f;  // pixels
constexpr float dotSpacing = 8.0f;    // pixels
constexpr float dotRadius = 1.2f;     // pixels
constexpr float rollerRadius = 6.0f;   // pixels
constexpr float rollerRimWidth = 1.6f; // pixels
constexpr float rollerX = 614.0f;     // pixels
constexpr float rollerY = 52.5f;      // pixels from the bottom bar's first row
constexpr float rollerTilt = 0.3f;    // radians past standing on a corner
constexpr float quarterTurn = 1.5707963f; // radians

// Paper shading from the screen edge (t 0) to the rule (t 1).
void fillBand(Canvas &image, int top, int rows, bool ruleAtBottom)
{
    for (int i = 0; i < rows; i++)
    {
        // Distance from the inner edge, where the rule sits.
        int fromRule = ruleAtBottom ? rows - 1 - i : i;
        Rgba colour;
        if (fromRule < ruleRows)
            colour = slateLine();
        else if (fromRule < ruleRows + sheenRows)
            colour = haloColour();
        else
            colour = mix(paperLight(), paperShade(), static_cast<float>(fromRule) / rows);
        for (int x = 0; x < image.width; x++)
            at(image, x, top + i) = colour;
    }
}

// The shape's outline and grey body as the game draws the player, small.
void drawStoryShape(Canvas &image, Point centre, int sides, float angle)
{
    Shape s = regularPolygon(centre, shapeRadius, sides, angle);

    fillShape(image, s, playerGrey());
    strokeShape(image, s, inkColour(), shapeRimWidth);
}

} // namespace

Rgba barKeyColour()
{
    return rgb(0, 255, 255);
}

Canvas makeBarImage()
{
    Canvas image = makeCanvas(barWidth, barHeight, barKeyColour());

    fillBand(image, bottomBarTop, bottomBarRows, false);
    fillBand(image, topBarTop, topBarRows, true);

    int shapes = static_cast<int>(sizeof storySides / sizeof storySides[0]);
    for (int i = 0; i < shapes; i++)
    {
        Point centre{firstShapeX + shapeSpacing * i, topBarTop + shapesCentreY};
        // Each stands on a corner, as the player does at rest.
        drawStoryShape(image, centre, storySides[i], -quarterTurn);
    }

    for (float x = trackLeft; x < trackRight - rollerRadius; x += dotSpacing)
        fillShape(image, disc({x, bottomBarTop + trackY}, dotRadius), withAlpha(slateLine(), 0.6f));
    Shape roller = regularPolygon({rollerX, bottomBarTop + rollerY}, rollerRadius, 4,
                                  -quarterTurn + rollerTilt);
    fillShape(image, roller, playerGrey());
    strokeShape(image, roller, inkColour(), rollerRimWidth);
    return image;
}
