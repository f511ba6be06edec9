// Playing the shipped levels through the real updatePlayer: saving and
// restoring the world, holding inputs, letting the player settle, and a
// best-first search over held inputs that finds a way off a screen.
#ifndef TESTS_CONTENT_LEVEL_PLAY_H
#define TESTS_CONTENT_LEVEL_PLAY_H

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>
#include <utility>
#include <vector>

#include "shell/game_main.h"
#include "shell/input_state.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace levelplay
{

constexpr int levelCount = 13;
constexpr float startX = 160;       // world units, where startGame puts the player
constexpr float startY = 120;       // world units
constexpr double bodyRadius = 15;   // world units
constexpr double bottomBound = 225; // world units, lowest centre
constexpr double rightExit = 302;   // world units, strictly beyond it leaves the screen
constexpr double leftExit = 18;     // world units, strictly below it leaves the screen
constexpr double topSpeed = 3;      // world units per 1/60 s, the limit of a held roll
constexpr double skyTop = -40;      // world units, higher than any jump reaches
constexpr int settleSteps = 1200;   // longer than any fall and roll takes

// The whole state of play: the body and the level whose walls are loaded.
struct PlayState
{
    PlayerBody body;
    int32_t level;
};

// loadLevel finds Media/ relative to the working directory.
inline bool enterSourceTree() { return chdir(ZORVO_SOURCE_DIR) == 0; }

inline PlayState captureState() { return {playerBody, levelGeometry.level}; }

// The walls of each level as loadLevel built them, slot for slot.
inline std::vector<LevelRect> &wallsOf(int32_t level)
{
    static std::vector<LevelRect> walls[levelCount + 1];
    return walls[level];
}

// Puts back a saved state. The walls come from loadLevel the first time a
// level is needed and from a copy of its result after that: a search keeps
// wandering into neighbouring levels, and reading the image every time would
// cost most of the run.
inline void restoreState(const PlayState &state)
{
    playerBody = state.body;
    if (levelGeometry.level == state.level)
        return;

    std::vector<LevelRect> &walls = wallsOf(state.level);
    levelGeometry.level = state.level;
    if (walls.empty())
    {
        loadLevel();
        for (int i = 0; i < levelGeometry.count; i++)
            walls.push_back(*levelGeometry.rects[i]);
        return;
    }
    clearLevel();
    for (const LevelRect &wall : walls)
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(wall);
}

// What startGame does for the world, without opening audio.
inline void startAtTheBeginning()
{
    playerBody = PlayerBody{};
    playerBody.x = startX;
    playerBody.y = startY;
    levelGeometry.level = 1;
    loadLevel();
}

enum class Roll
{
    None,
    Left,
    Right
};

struct Hold
{
    Roll roll;
    bool jump;
};

const Hold everyHold[] = {{Roll::Right, false}, {Roll::Right, true}, {Roll::None, false},
                          {Roll::None, true},   {Roll::Left, false}, {Roll::Left, true}};

inline void holdInputs(Hold hold)
{
    inputState.keys[SDLK_LEFT] = hold.roll == Roll::Left ? Held : Released;
    inputState.keys[SDLK_RIGHT] = hold.roll == Roll::Right ? Held : Released;
    inputState.keys[SDLK_SPACE] = hold.jump ? Held : Released;
}

// A hold kept for a number of steps; a tape of them replays a path.
struct Window
{
    Hold hold;
    int steps;
};

// True when the circle at (x, y) reaches into a wall of the loaded level, by
// the same edges resolveCollisions uses (a circle merely touching is clear).
inline bool circleInWall(double x, double y)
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

// Lets the player roll and fall with no input until it stays put, in
// whatever level it rolls into. Returns true if it comes to rest on a wall,
// false if it ends on the world's lower bound (where no jump is possible) or
// never settles.
inline bool settlesOnFloor(int maxSteps)
{
    constexpr int stillSteps = 10;     // steps in a row without moving
    constexpr double stillness = 1e-3; // world units per step
    int still = 0;

    holdInputs({Roll::None, false});
    for (int i = 0; i < maxSteps; i++)
    {
        PlayState before = captureState();

        updatePlayer();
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

// A fall that came to rest, or the place it started from when it did not.
struct Drop
{
    PlayState start;
    PlayState end;
    bool settled;
};

// Drops the body at rest from a grid of open places over the level (and the
// sky above it) and lets each fall run out, wherever it rolls.
inline std::vector<Drop> dropsOver(int32_t level)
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

struct Crossing
{
    bool found = false;
    std::vector<Window> tape; // from the start state to the step that changed level
    int steps = 0;
    int expanded = 0;         // search nodes taken from the queue
};

// Best-first search over held inputs from start until the level becomes
// target (one more or one less). Every trial runs the real updatePlayer; a
// path that enters any other level is dropped. On success the game is left
// in the state right after the crossing.
inline Crossing searchCrossing(const PlayState &start, int32_t target, int windowSteps, int maxExpanded)
{
    constexpr double greed = 2;       // weight of the distance still to go
    constexpr double cellX = 2;       // world units
    constexpr double cellY = 2;       // world units
    constexpr double cellVx = 0.3;    // world units per 1/60 s
    constexpr double cellVy = 0.4;    // world units per 1/60 s

    struct Node
    {
        PlayState state;
        int parent;
        Window window;
        int steps;
    };

    double scale = frameScale(frameClock.fps);
    bool rightward = target > start.level;
    auto remaining = [&](const PlayerBody &b) {
        double gap = rightward ? rightExit - b.x : b.x - leftExit;
        return gap > 0 ? gap : 0.0;
    };
    auto cellOf = [](const PlayerBody &b) {
        auto bin = [](double v, double cell) { return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / cell)) & 0xffff); };
        return bin(b.x, cellX) | bin(b.y, cellY) << 16 | bin(b.vx, cellVx) << 32 | bin(b.vy, cellVy) << 48;
    };

    std::vector<Node> nodes{{start, -1, {{Roll::None, false}, 0}, 0}};
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_set<uint64_t> seen{cellOf(start.body)};
    Crossing result;

    open.push({0, 0});
    while (!open.empty() && result.expanded < maxExpanded)
    {
        int index = open.top().second;
        open.pop();
        result.expanded++;
        Node from = nodes[index];

        for (Hold hold : everyHold)
        {
            restoreState(from.state);
            holdInputs(hold);
            for (int k = 1; k <= windowSteps; k++)
            {
                updatePlayer();
                if (levelGeometry.level == target)
                {
                    result.found = true;
                    result.steps = from.steps + k;
                    result.tape.push_back({hold, k});
                    for (int i = index; nodes[i].parent >= 0; i = nodes[i].parent)
                        result.tape.insert(result.tape.begin(), nodes[i].window);
                    return result;
                }
                if (levelGeometry.level != start.level)
                    break;
            }
            if (levelGeometry.level != start.level || !seen.insert(cellOf(playerBody)).second)
                continue;

            int steps = from.steps + windowSteps;
            double estimate = steps * scale + greed * remaining(playerBody) / topSpeed;
            nodes.push_back({captureState(), index, {hold, windowSteps}, steps});
            open.push({estimate, static_cast<int>(nodes.size()) - 1});
        }
    }
    restoreState(start);
    return result;
}

// Plays a tape from the current state; returns the levels entered, in order.
inline std::vector<int32_t> replay(const std::vector<Window> &tape)
{
    std::vector<int32_t> entered;

    for (const Window &w : tape)
    {
        holdInputs(w.hold);
        for (int k = 0; k < w.steps; k++)
        {
            int32_t before = levelGeometry.level;
            updatePlayer();
            if (levelGeometry.level != before)
                entered.push_back(levelGeometry.level);
        }
    }
    return entered;
}

} // namespace levelplay

#endif
