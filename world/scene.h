// Drawing the game world: background, story, the closing, player and walls.
#ifndef WORLD_SCENE_H
#define WORLD_SCENE_H

#include <cstdint>

#include "draw/polygon.h"
#include "world/ending.h"

// The body's fill: this level in red, green and blue alike.
constexpr uint8_t bodyGrey = 175;

// Repaints the whole of screen from levelGeometry and playerBody.
void drawScene();

// Everything drawScene's picture is made from, as it would draw it now: two
// equal looks give the same frame. The walls follow from the level.
struct SceneLook
{
    int32_t level;
    int32_t hintShown;
    ClosingLook closing; // the ink of each closing line and of the card
    PolygonPoint outer[polygonPointCapacity]; // the body's corners as drawn; unused ones 0
    PolygonPoint inner[polygonPointCapacity];
};
SceneLook sceneLook();

// World units to screen pixels: doubled, then truncated toward zero.
int worldToScreen(float v);

#endif
