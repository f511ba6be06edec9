// Scene drawing: every frame repaints the whole world; nothing is cached.
#include "world/scene.h"

#include <SDL.h>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/pixels.h"
#include "draw/polygon.h"
#include "draw/shared_records.h"
#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/narrative.h"

namespace
{

constexpr double pixelsPerUnit = 2;
constexpr int storyX = 40;        // pixels
constexpr int storyY = 50;        // pixels, first line's top
constexpr int storyLineStep = 30; // pixels
constexpr int hintY = 110;        // pixels: the first screen's third line
constexpr float outerRadius = 30; // pixels
constexpr float innerRadius = 24; // pixels
constexpr Uint8 bodyGrey = 175;
// Walls are filled with the raw pixel 0, not a mapped colour: black in the
// game's formats, and the same value the level images use for empty. A frame
// whose format keeps an alpha channel (the browser's canvas) reads its top
// byte as opacity, so there the alpha mask is added to keep the wall solid.
constexpr Uint32 wallPixel = 0;

} // namespace

int worldToScreen(float v)
{
    return static_cast<int>(v * pixelsPerUnit);
}

SceneLook sceneLook()
{
    SceneLook look{};
    int cx = worldToScreen(playerBody.x);
    int cy = worldToScreen(playerBody.y);
    float angle = -playerBody.angle;

    look.level = levelGeometry.level;
    look.hintShown = controlsHintShown();
    look.closingShown = ending.shown;
    polygonPoints(cx, cy, outerRadius, angle, playerBody.sides, look.outer);
    polygonPoints(cx, cy, innerRadius, angle, playerBody.sides, look.inner);
    return look;
}

void drawScene()
{
    SDL_Rect background = sdlRect(0, 0, frameWidth, frameHeight);

    fillRect(screen, &background, SDL_MapRGB(screen->format, 255, 255, 255));

    const char *const *lines = narrativeLines(levelGeometry.level);
    for (int k = 0; lines[k]; k++)
        drawText(storyX, storyY + storyLineStep * k, lines[k], 1);
    if (controlsHintShown())
        drawText(storyX, hintY, controlsHintText, 1);
    if (ending.shown)
    {
        for (int k = 0; closingLines[k]; k++)
            drawText(closingX, closingY + closingLineStep * k, closingLines[k], 1);
    }

    int cx = worldToScreen(playerBody.x);
    int cy = worldToScreen(playerBody.y);
    float angle = -playerBody.angle;

    drawPolygon(cx, cy, outerRadius, angle, SDL_MapRGB(screen->format, 0, 0, 0));
    drawPolygon(cx, cy, innerRadius, angle, SDL_MapRGB(screen->format, bodyGrey, bodyGrey, bodyGrey));

    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect &r = *levelGeometry.rects[i];
        SDL_Rect wall = sdlRect(worldToScreen(r.x), worldToScreen(r.y),
                                   worldToScreen(r.w), worldToScreen(r.h));

        fillRect(screen, &wall, wallPixel | screen->format->Amask);
    }
}
