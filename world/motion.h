// The player's body: motion, jumping and moving between levels.
#ifndef WORLD_MOTION_H
#define WORLD_MOTION_H

#include <cstdint>

struct PlayerBody
{
    float x;       // world units, centre; kept within 15 to 305
    float y;       // world units, centre; at most 225, y grows downward
    float vx;      // world units per 1/60 s
    float vy;      // world units per 1/60 s
    float angle;   // radians, unbounded; falls while moving right
    int32_t sides; // of the drawn polygon, from the level number
};

// Zero at start; startGame places it, only updatePlayer moves it.
extern PlayerBody playerBody;

constexpr int32_t firstLevel = 1;
constexpr int32_t lastLevel = 13;

// One step: inputs, gravity, move, collisions, bounds, damping, jump, exits.
void updatePlayer();

// The motion scale for a measured frame rate, clamped to 0.2 .. 3.
float frameScale(int32_t fps);
// Polygon side count for a level number.
int32_t sidesForLevel(int32_t level);

#endif
