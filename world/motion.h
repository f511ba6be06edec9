// The player's body: motion, jumping and moving between levels.
#ifndef WORLD_MOTION_H
#define WORLD_MOTION_H

#include <cstdint>

#include "records/shared_records.h"
#include "world/level_map.h"
#include "world/steering.h"

// Where startGame puts the body, at the world's centre, and where it lands
// across a level change: leaving a level at its right edge enters the next
// at enterFromLeft, leaving at its left edge enters the previous one at
// enterFromRight. The game, the benchmarks and the tests share them.
constexpr float bodyStartX = 160;     // world units
constexpr float bodyStartY = 120;     // world units
constexpr float enterFromLeft = 23;   // world units
constexpr float enterFromRight = 297; // world units
// The body's reach from its centre, and the lowest its centre goes: the
// bottom of the world.
constexpr float bodyRadius = 15.0f;   // world units
constexpr double bottomBound = 225;   // world units
// A centre strictly beyond an exit has left its level.
constexpr double leftExit = 18;       // world units
constexpr double rightExit = 302;     // world units

// Where a body at x in a level belongs: past an exit toward a neighbouring
// level, that level at its entry x; otherwise the same level and x.
struct LevelPlace
{
    int32_t level;
    float x; // world units
};
LevelPlace placeAfterExits(int32_t level, float x);

// One step: inputs, gravity, move, collisions, bounds, damping, jump, exits.
void updatePlayer();

// The motion scale for a measured frame rate, clamped to 0.2 .. 3.
float frameScale(int32_t fps);
// Polygon side count for a level number.
int32_t sidesForLevel(int32_t level);

#endif
