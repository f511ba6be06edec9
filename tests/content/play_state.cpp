// The play itself: saving and restoring the world, holding inputs, the step
// of motion without image reads, and falls left to come to rest.
#include "content/level_play.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "world/controls_hint.h"

namespace levelplay
{

namespace
{

// The copies of wallsOf, one per level.
std::vector<LevelRect> copiedWalls[lastLevel + 1];

// Gives levelGeometry the genuine walls of a level, as loadLevel would.
void installWalls(int32_t level)
{
    const std::vector<LevelRect> &walls = wallsOf(level);
    levelGeometry.level = level;
    clearLevel();
    for (const LevelRect &wall : walls)
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(wall);
}

} // namespace

bool enterSourceTree() { return chdir(ZORVO_SOURCE_DIR) == 0; }

PlayState captureState() { return {playerBody, levelGeometry.level}; }

const std::vector<LevelRect> &wallsOf(int32_t level)
{
    std::vector<LevelRect> &w = copiedWalls[level];
    if (w.empty())
    {
        levelGeometry.level = level;
        loadLevel();
        for (int i = 0; i < levelGeometry.count; i++)
            w.push_back(*levelGeometry.rects[i]);
    }
    return w;
}

bool readEveryLevel()
{
    bool all = true;
    for (int32_t level = firstLevel; level <= lastLevel; level++)
        all = !wallsOf(level).empty() && all;
    return all;
}

void restoreState(const PlayState &state)
{
    playerBody = state.body;
    if (levelGeometry.level != state.level)
        installWalls(state.level);
}

// One step of the game's motion, as updatePlayer makes it, without its
// image read. updatePlayer calls loadLevel when the body leaves the screen;
// a search does that tens of thousands of times, so here the level number is
// held, for the step, at the end of the line that has no exit on the side
// the body is on (a body in the left half cannot reach the right exit in one
// step, nor one in the right half the left exit), and the game's own rule
// for leaving a level is then applied with the copied walls. replay() plays
// the real thing, image reads included.
void advance()
{
    const int32_t level = levelGeometry.level;
    const float x0 = playerBody.x;
    levelGeometry.level = x0 < 160 ? firstLevel : lastLevel;
    updatePlayer();
    levelGeometry.level = level;
    LevelPlace place = placeAfterExits(level, playerBody.x);
    if (place.level != level)
    {
        playerBody.x = place.x;
        installWalls(place.level);
    }
    playerBody.sides = sidesForLevel(levelGeometry.level);
}

void startAtTheBeginning()
{
    playerBody = PlayerBody{};
    playerBody.x = bodyStartX;
    playerBody.y = bodyStartY;
    controlsHint = ControlsHint{};
    installWalls(firstLevel);
}

void holdInputs(Hold hold)
{
    inputState.keys[keyLeft] = hold.roll == Roll::Left ? Held : Released;
    inputState.keys[keyRight] = hold.roll == Roll::Right ? Held : Released;
    inputState.keys[keySpace] = hold.jump ? Held : Released;
}

int holdStepsAt(int32_t fps) { return std::max(8, static_cast<int>(fps) / 6); }

bool circleInWall(double x, double y)
{
    for (int i = 0; i < levelGeometry.count; i++)
    {
        const LevelRect &r = *levelGeometry.rects[i];
        double nearestX = std::fmax(r.x, std::fmin(x, static_cast<double>(r.x) + r.w));
        double nearestY = std::fmax(r.y, std::fmin(y, static_cast<double>(r.y) + r.h));
        double dx = x - nearestX;
        double dy = y - nearestY;

        if (dx * dx + dy * dy < bodyRadius * bodyRadius)
            return true;
    }
    return false;
}

bool settlesOnFloor(int maxSteps)
{
    constexpr int stillSteps = 10;     // steps in a row without moving
    constexpr double stillness = 1e-3; // world units per step
    int still = 0;

    holdInputs({Roll::None, false});
    for (int i = 0; i < maxSteps; i++)
    {
        PlayState before = captureState();

        advance();
        bool moved = levelGeometry.level != before.level ||
                     std::fabs(playerBody.x - before.body.x) > stillness ||
                     std::fabs(playerBody.y - before.body.y) > stillness;
        still = moved ? 0 : still + 1;
        // Gravity pulls every step, so staying put above the bound means a floor.
        if (still == stillSteps)
            return playerBody.y < bottomBound;
    }
    return false;
}

std::vector<Drop> dropsOver(int32_t level)
{
    constexpr double gridLeft = 20;   // world units, clear of both exits
    constexpr double gridRight = 300; // world units
    constexpr double gridX = 4;       // world units
    constexpr double gridY = 6;       // world units
    std::vector<Drop> drops;

    for (double x = gridLeft; x <= gridRight; x += gridX)
    {
        for (double y = skyTop; y < bottomBound; y += gridY)
        {
            PlayState start{PlayerBody{}, level};
            start.body.x = static_cast<float>(x);
            start.body.y = static_cast<float>(y);
            restoreState(start);
            if (circleInWall(x, y))
                continue;
            bool settled = settlesOnFloor(settleSteps);
            drops.push_back({start, captureState(), settled});
        }
    }
    return drops;
}

void step()
{
    advance();
    noteState();
}

std::vector<int32_t> replay(const std::vector<Window> &tape)
{
    std::vector<int32_t> entered;

    for (const Window &w : tape)
    {
        holdInputs(w.hold);
        for (int k = 0; k < w.steps; k++)
        {
            int32_t before = levelGeometry.level;
            updatePlayer();
            noteState();
            if (levelGeometry.level != before)
                entered.push_back(levelGeometry.level);
        }
    }
    return entered;
}

} // namespace levelplay
