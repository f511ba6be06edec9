// Level geometry: the walls of the current level as merged solid rectangles.
#ifndef WORLD_LEVEL_MAP_H
#define WORLD_LEVEL_MAP_H

#include <SDL.h>
#include <cstdint>

#include "draw/platform_services.h"

struct LevelRect
{
    float x; // world units, left edge
    float y; // world units, top edge
    float w; // world units, one more than the run of solid pixels
    float h; // world units, rows covered
};

// The levels, numbered from the first screen to the hollow's.
constexpr int32_t firstLevel = 1;
constexpr int32_t lastLevel = 13;

// The world every level map covers, one image pixel per world unit.
constexpr int worldWidth = 320;  // world units
constexpr int worldHeight = 240; // world units

constexpr int levelRectSlots = 10000;
constexpr int levelRectLimit = 9990;

struct LevelGeometry
{
    int32_t level;                     // firstLevel to lastLevel; 0 before startGame
    LevelRect *rects[levelRectSlots];  // owning, slots 0 to count - 1
    int32_t count;
};

// Empty at start; startGame and updatePlayer set level, loadLevel replaces rects.
extern LevelGeometry levelGeometry;

// Frees the previous rectangles and builds those of levelGeometry.level from
// "Media/Game/level<N>.bmp". An unreadable image leaves the level without walls.
void loadLevel();

// The image-independent half of loadLevel: frees the previous rectangles, then
// merges the solid pixels of image, locked while it is read. Returns false,
// leaving the level without walls, when image is null or its pixel memory
// cannot be walked safely (see surfaceIsWalkable).
bool buildLevelFromSurface(SDL_Surface *image);

// The same from pixels already read: frees the previous rectangles and merges
// the solid pixels of image. False, leaving no walls, when the grid cannot be
// allocated.
bool buildLevelFromPixels(const RawImage &image);

// Greedy row-by-row merge of a width x height grid (1 = solid, not yet taken)
// into levelGeometry, appending after its current count. Clears taken cells.
void mergeSolidCells(uint8_t *grid, int width, int height);

// Deletes every rectangle and empties the list.
void clearLevel();

#endif
