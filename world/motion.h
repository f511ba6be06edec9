// The player's body: motion, jumping and moving between levels.
#ifndef WORLD_MOTION_H
#define WORLD_MOTION_H

#include <cstdint>

#include "draw/shared_records.h"

constexpr int32_t firstLevel = 1;
constexpr int32_t lastLevel = 13;

// One step: inputs, gravity, move, collisions, bounds, damping, jump, exits.
void updatePlayer();

// The motion scale for a measured frame rate, clamped to 0.2 .. 3.
float frameScale(int32_t fps);
// Polygon side count for a level number.
int32_t sidesForLevel(int32_t level);

#endif
