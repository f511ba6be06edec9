// Slate pointers with a one-pixel paper rim and a soft shadow. The frame in
// use is a dart whose tip is the frame's centre, since the game centres the
// frame on the mouse; the others are spares in the same style, each centred.
#include "pointer_sheet.h"

#include <cstddef>

#include "palette.h"

namespace
{

constexpr float rimWidth = 1.0f;      // pixels grown around the body; the
                                      // tip moves by no more than this
constexpr float shadowSigma = 1.4f;   // pixels
constexpr float shadowAlpha = 0.35f;
constexpr int shadowDx = 1;           // pixels right
constexpr int shadowDy = 2;           // pixels down
constexpr float dartLength = 22.0f;   // pixels down the left edge from the tip
constexpr float notchX = 5.5f;        // pixels right of the tip
constexpr float notchY = 16.5f;       // pixels below the tip
constexpr float wingX = 15.5f;        // pixels right of the tip
constexpr float wingY = 16.0f;        // pixels below the tip
constexpr float ringRadius = 9.0f;    // pixels
constexpr float ringWidth = 2.5f;     // pixels
constexpr float crossArm = 12.0f;     // pixels from the centre to an arm's end
constexpr float crossGap = 4.0f;      // pixels left open around the centre
constexpr float crossHalfWidth = 1.2f; // pixels
constexpr float diamondRadius = 9.0f; // pixels
constexpr float diamondRim = 2.5f;    // pixels
constexpr float quarterTurn = 1.5707963f; // radians

struct Mark
{
    std::vector<Shape> parts; // the body, drawn in one colour
    bool outline;             // parts are drawn as outlines of this width
    float width;              // pixels, for outlines
};

// Shadow, then the paper rim, then the body, all inside one frame.
Canvas drawFrame(const Mark &mark, Rgba body)
{
    Canvas frame = makeCanvas(pointerFrame, pointerFrame, withAlpha(body, 0.0f));
    std::vector<float> silhouette(static_cast<size_t>(pointerFrame) * pointerFrame, 0.0f);

    for (const Shape &s : mark.parts)
        for (int y = 0; y < pointerFrame; y++)
            for (int x = 0; x < pointerFrame; x++)
            {
                float d = shapeDistance(s, x + 0.5f, y + 0.5f);
                if (mark.outline)
                    d = (d < 0 ? -d : d) - mark.width * 0.5f;
                float cover = 0.5f - (d - rimWidth);
                cover = cover < 0 ? 0 : (cover > 1 ? 1 : cover);
                float &m = silhouette[static_cast<size_t>(y) * pointerFrame + x];
                m = m > cover ? m : cover;
            }
    std::vector<float> shadow = silhouette;
    blurMask(shadow, pointerFrame, pointerFrame, shadowSigma);
    fillMask(frame, shadow, withAlpha(shadowColour(), shadowAlpha), shadowDx, shadowDy);
    fillMask(frame, silhouette, haloColour(), 0, 0);
    for (const Shape &s : mark.parts)
    {
        if (mark.outline)
            strokeShape(frame, s, body, mark.width);
        else
            fillShape(frame, s, body);
    }
    return frame;
}

Mark dart()
{
    float x = pointerHotSpot, y = pointerHotSpot;
    std::vector<Point> corners = {
        {x, y}, {x, y + dartLength}, {x + notchX, y + notchY}, {x + wingX, y + wingY}};
    return Mark{{polygon(corners)}, false, 0.0f};
}

Mark ring()
{
    return Mark{{disc({pointerHotSpot, pointerHotSpot}, ringRadius)}, true, ringWidth};
}

Mark cross()
{
    float c = pointerHotSpot, a = crossArm, g = crossGap;
    return Mark{{capsule({c - a, c}, {c - g, c}, crossHalfWidth),
                 capsule({c + g, c}, {c + a, c}, crossHalfWidth),
                 capsule({c, c - a}, {c, c - g}, crossHalfWidth),
                 capsule({c, c + g}, {c, c + a}, crossHalfWidth)},
                false, 0.0f};
}

Mark diamond()
{
    return Mark{{regularPolygon({pointerHotSpot, pointerHotSpot}, diamondRadius, 4, -quarterTurn)},
                true, diamondRim};
}

} // namespace

Canvas makePointerSheet()
{
    Canvas sheet = makeCanvas(pointerFrame * pointerFrames, pointerFrame, Rgba{0, 0, 0, 0});
    // Frame order: ring, cross, square on its corner, and the dart in use.
    const Mark marks[pointerFrames] = {ring(), cross(), diamond(), dart()};
    const Rgba colours[pointerFrames] = {tealLine(), inkColour(), tealLine(), inkColour()};

    for (int i = 0; i < pointerFrames; i++)
    {
        Canvas frame = drawFrame(marks[i], colours[i]);
        for (int y = 0; y < pointerFrame; y++)
            for (int x = 0; x < pointerFrame; x++)
                at(sheet, pointerFrame * i + x, y) = at(frame, x, y);
    }
    return sheet;
}
