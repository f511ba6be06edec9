// Playing the shipped levels through the real updatePlayer: saving and
// restoring the world, holding inputs, letting the player settle, a
// best-first search over held inputs that finds a way off a screen or to a
// place on it, and an audit of every state that play passes through.
#ifndef TESTS_CONTENT_LEVEL_PLAY_H
#define TESTS_CONTENT_LEVEL_PLAY_H

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <utility>
#include <vector>

#include "draw/shared_records.h"
#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/narrative.h"
#include "world/scene.h"

namespace levelplay
{

constexpr double bodyRadius = 15;   // world units
constexpr double bottomBound = 225; // world units, lowest centre
constexpr double topSpeed = 3;      // world units per 1/60 s, the limit of a held roll
constexpr double longestStep = 3.125; // world units per 1/60 s: top speed plus one push
constexpr double skyTop = -40;      // world units, higher than any jump reaches
constexpr int settleSteps = 1200;   // longer than any fall and roll takes

// The end of the journey: screen 13's way stops at a wall that rises to the
// top of the screen, with a hollow before it where the body comes to rest.
constexpr int endWallColumn = 72;     // map column (from 0) where the wall starts
constexpr double endWallLeft = 288;   // world units, its face: 4 x endWallColumn
constexpr double hollowRight = endWallLeft - bodyRadius; // world units: the hollow's
// other bounds, hollowLeft and hollowTop, are the game's own (world/ending.h)

// The whole state of play: the body and the level whose walls are loaded.
struct PlayState
{
    PlayerBody body;
    int32_t level;
};

// loadLevel finds Media/ relative to the working directory.
inline bool enterSourceTree() { return chdir(ZORVO_SOURCE_DIR) == 0; }

inline PlayState captureState() { return {playerBody, levelGeometry.level}; }

// The walls of each level as loadLevel built them from the shipped images,
// slot for slot; read once, in the source tree.
inline std::vector<LevelRect> &wallsOf(int32_t level)
{
    static std::vector<LevelRect> walls[lastLevel + 1];
    std::vector<LevelRect> &w = walls[level];
    if (w.empty())
    {
        levelGeometry.level = level;
        loadLevel();
        for (int i = 0; i < levelGeometry.count; i++)
            w.push_back(*levelGeometry.rects[i]);
    }
    return w;
}

// Reads every level once; false if one of them has no walls (no Media/?).
inline bool readEveryLevel()
{
    bool all = true;
    for (int32_t level = firstLevel; level <= lastLevel; level++)
        all = !wallsOf(level).empty() && all;
    return all;
}

// Gives levelGeometry the genuine walls of a level, as loadLevel would.
inline void installWalls(int32_t level)
{
    const std::vector<LevelRect> &walls = wallsOf(level);
    levelGeometry.level = level;
    clearLevel();
    for (const LevelRect &wall : walls)
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(wall);
}

// Puts back a saved state. A search keeps wandering into neighbouring levels,
// so the walls come from the copies above rather than from the images.
inline void restoreState(const PlayState &state)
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
inline void advance()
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

// What startGame does for the world, without opening audio.
inline void startAtTheBeginning()
{
    playerBody = PlayerBody{};
    playerBody.x = bodyStartX;
    playerBody.y = bodyStartY;
    controlsHint = ControlsHint{};
    installWalls(firstLevel);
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
constexpr Hold autopilot = {Roll::Right, true};

inline void holdInputs(Hold hold)
{
    inputState.keys[keyLeft] = hold.roll == Roll::Left ? Held : Released;
    inputState.keys[keyRight] = hold.roll == Roll::Right ? Held : Released;
    inputState.keys[keySpace] = hold.jump ? Held : Released;
}

// A hold kept for a number of steps; a tape of them replays a path.
struct Window
{
    Hold hold;
    int steps;
};

// How often a player changes what they hold: never sooner than 8 passes, and
// never sooner than a sixth of a second, as fingers on keys do.
inline int holdStepsAt(int32_t fps) { return std::max(8, static_cast<int>(fps) / 6); }

// ---------------------------------------------------------------------------
// What the screen shows must stay readable: the body, drawn as a polygon of
// radius 30 pixels around twice its centre, never reaches a line of the
// level's narrative, each line taken as the box from its x to x + 11 per
// character and 21 pixels high; on the first screen the line of controls
// counts as well, and on the last the closing, as if it always showed.

constexpr int lineLeft = 40;     // pixels
constexpr int lineTop = 50;      // pixels, the first line
constexpr int lineStep = 30;     // pixels
constexpr int lineHeight = 21;   // pixels
constexpr int lineAdvance = 11;  // pixels per character
constexpr int hintTop = 110;     // pixels
constexpr double drawnRadius = 30; // pixels

struct TextBox
{
    int left, top, right, bottom;
};

inline std::vector<TextBox> textBoxesOf(int32_t level)
{
    std::vector<TextBox> boxes;
    auto add = [&](int top, const char *text) {
        boxes.push_back({lineLeft, top, lineLeft + lineAdvance * static_cast<int>(strlen(text)), top + lineHeight});
    };
    const char *const *lines = narrativeLines(level);
    for (int k = 0; lines[k]; k++)
        add(lineTop + lineStep * k, lines[k]);
    if (level == 1)
        add(hintTop, controlsHintText);
    if (level == endingLevel)
    {
        for (int k = 0; closingLines[k]; k++)
            add(closingY + closingLineStep * k, closingLines[k]);
    }
    return boxes;
}

inline bool coversText(int32_t level, float x, float y)
{
    struct Story
    {
        std::vector<TextBox> boxes;
        double clearBelow = 0; // world units: a centre lower than this covers nothing
    };
    static std::vector<Story> stories(lastLevel + 1);
    if (level < firstLevel || level > lastLevel)
        return false;
    Story &story = stories[level];
    if (story.boxes.empty())
    {
        story.boxes = textBoxesOf(level);
        for (const TextBox &b : story.boxes)
            story.clearBelow = std::max(story.clearBelow, (b.bottom + drawnRadius) / 2 + 1);
    }
    // Nearly every state of play is far below the story.
    if (y > story.clearBelow)
        return false;

    double cx = worldToScreen(x);
    double cy = worldToScreen(y);
    for (const TextBox &b : story.boxes)
    {
        double dx = cx - std::clamp(cx, static_cast<double>(b.left), static_cast<double>(b.right));
        double dy = cy - std::clamp(cy, static_cast<double>(b.top), static_cast<double>(b.bottom));
        if (dx * dx + dy * dy < drawnRadius * drawnRadius)
            return true;
    }
    return false;
}

// Whether the body reaches into screen 13's last wall (by more than the half
// unit that float rounding of a push can leave).
inline bool pastTheEnd(int32_t level, float x)
{
    return level == endingLevel && x + bodyRadius > endWallLeft + 0.5;
}

// Every state that the searches and the scripted players below pass
// through is looked at; the tests read and reset this record.
struct Sighting
{
    long count = 0;
    PlayState first{};
};

struct Audit
{
    Sighting textCovered;
    Sighting pastTheEnd;
};

inline Audit &audit()
{
    static Audit record;
    return record;
}

inline void noteState()
{
    Audit &a = audit();
    auto sight = [](Sighting &s) {
        if (s.count++ == 0)
            s.first = captureState();
    };
    if (coversText(levelGeometry.level, playerBody.x, playerBody.y))
        sight(a.textCovered);
    if (pastTheEnd(levelGeometry.level, playerBody.x))
        sight(a.pastTheEnd);
}

// One step of play, looked at.
inline void step()
{
    advance();
    noteState();
}

// ---------------------------------------------------------------------------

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

// Where a search is headed: into level `level`, and there at or beyond x in
// the direction given (x infinite: anywhere in that level), no higher than y.
struct Goal
{
    int32_t level;
    double x;
    bool rightward;
    double y = -std::numeric_limits<double>::infinity();
};

inline Goal crossingTo(int32_t from, int32_t target)
{
    bool rightward = target > from;
    return {target, rightward ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity(),
            rightward};
}

inline bool reached(const Goal &goal)
{
    return levelGeometry.level == goal.level && (goal.rightward ? playerBody.x >= goal.x : playerBody.x <= goal.x) &&
           playerBody.y >= goal.y;
}

// States closer than a cell's sizes count as one: x and y in world units,
// vx and vy in world units per 1/60 s.
struct Cells
{
    double x, y, vx, vy;
};
constexpr Cells searchCells = {4, 4, 0.6, 0.8};
constexpr Cells fineCells = {2, 2, 0.3, 0.4};

// How far the body still has to travel sideways to reach a goal, over the
// open space of its level: the least sideways travel along any way through
// places the body fits, with falls and climbs free. No step carries the body
// further sideways than longestStep, so this over longestStep never overrates
// the steps left; it also steers a search round shelves and down holes.
class SidewaysDistance
{
public:
    SidewaysDistance(int32_t level, const Goal &goal) : distance(columns * rows, unreachable)
    {
        const std::vector<LevelRect> &walls = wallsOf(level);
        std::vector<bool> open(columns * rows);
        std::deque<int> queue;
        for (int row = 0; row < rows; row++)
        {
            for (int column = 0; column < columns; column++)
            {
                int i = row * columns + column;
                double x = centreX(column);
                double y = centreY(row);
                open[i] = fits(walls, x, y);
                bool there = level == goal.level ? (goal.rightward ? x >= goal.x : x <= goal.x) && y >= goal.y
                                                 : (goal.rightward ? x > rightExit : x < leftExit);
                if (open[i] && there)
                {
                    distance[i] = 0;
                    queue.push_back(i);
                }
            }
        }
        // Breadth first with free vertical moves: those go to the front.
        while (!queue.empty())
        {
            int i = queue.front();
            queue.pop_front();
            int row = i / columns;
            int column = i % columns;
            const struct
            {
                int dRow, dColumn;
                double cost;
            } moves[] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, cell}, {0, 1, cell}};
            for (const auto &move : moves)
            {
                int r = row + move.dRow;
                int c = column + move.dColumn;
                if (r < 0 || r >= rows || c < 0 || c >= columns)
                    continue;
                int j = r * columns + c;
                if (!open[j] || distance[j] <= distance[i] + move.cost)
                    continue;
                distance[j] = distance[i] + move.cost;
                if (move.cost == 0)
                    queue.push_front(j);
                else
                    queue.push_back(j);
            }
        }
    }

    // For a body at (x, y): the nearest open place's distance.
    double at(double x, double y) const
    {
        int column = std::clamp(static_cast<int>(std::floor(x / cell)), 0, columns - 1);
        int row = std::clamp(static_cast<int>(std::floor((y - skyTop) / cell)), 0, rows - 1);
        double best = unreachable;
        for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1); r++)
        {
            for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1); c++)
                best = std::min(best, distance[r * columns + c]);
        }
        return best;
    }

private:
    static constexpr double cell = 2;            // world units
    static constexpr int columns = 160;          // across the world
    static constexpr int rows = 140;             // from skyTop to the bottom
    static constexpr double fitRadius = 13;      // a little under the body's, to let tight ways count
    static constexpr double unreachable = 1e6;   // world units
    std::vector<double> distance;

    static double centreX(int column) { return (column + 0.5) * cell; }
    static double centreY(int row) { return skyTop + (row + 0.5) * cell; }
    static bool fits(const std::vector<LevelRect> &walls, double x, double y)
    {
        if (x < bodyRadius - cell || x > 320 - bodyRadius + cell || y > bottomBound + cell)
            return false;
        for (const LevelRect &r : walls)
        {
            double dx = x - std::clamp(x, static_cast<double>(r.x), static_cast<double>(r.x) + r.w);
            double dy = y - std::clamp(y, static_cast<double>(r.y), static_cast<double>(r.y) + r.h);
            if (dx * dx + dy * dy < fitRadius * fitRadius)
                return false;
        }
        return true;
    }
};

// One distance per level and goal, worked out when first needed.
inline const SidewaysDistance &sidewaysTo(int32_t level, const Goal &goal)
{
    using Key = std::tuple<int32_t, int32_t, double, bool, double>;
    static std::map<Key, SidewaysDistance> known;
    Key key{level, goal.level, goal.x, goal.rightward, goal.y};
    auto found = known.find(key);
    if (found == known.end())
        found = known.emplace(key, SidewaysDistance(level, goal)).first;
    return found->second;
}

struct SearchSettings
{
    int windowSteps;  // passes each hold lasts
    int maxExpanded;  // search nodes before giving up
    double greed;     // weight of the distance still to go: 1 searches for the fastest way
    Cells cells = searchCells;
};

struct Crossing
{
    bool found = false;
    bool exhausted = false;   // every cell reachable from the start was tried
    std::vector<Window> tape; // from the start state to the step that reached the goal
    int steps = 0;
    int startIndex = 0;       // which of the starts the tape begins from
    int expanded = 0;         // search nodes taken from the queue
};

inline uint64_t cellKey(const PlayState &s, const Cells &cells)
{
    auto bin = [](double v, double size) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / size)) & 0x3fff);
    };
    const PlayerBody &b = s.body;
    return bin(b.x, cells.x) | bin(b.y, cells.y) << 14 | bin(b.vx, cells.vx) << 28 | bin(b.vy, cells.vy) << 42 |
           static_cast<uint64_t>(s.level & 0xf) << 56;
}

// Best-first search over held inputs from the starts (all in one level)
// until the goal is reached. Every trial runs the game's motion; a path that
// enters any level but the start's and the goal's is dropped. With a greed
// of 1 the estimate never overrates what is left (see SidewaysDistance), and
// a cell reached again more quickly is searched again, so the first path
// found is the quickest the cells tell apart. With `known`, the cells from
// which an earlier search reached the same goal, reaching one of them counts
// as reaching the goal, and the cells of the path found are added to it. On
// success the game is left in the state at the end of the path.
inline Crossing searchWay(const std::vector<PlayState> &starts, const Goal &goal, const SearchSettings &settings,
                          std::unordered_set<uint64_t> *known = nullptr)
{
    struct Node
    {
        PlayState state;
        int parent; // -1 - index of the start for a start
        Window window;
        int steps;
    };

    const int32_t home = starts.front().level;
    const double scale = frameScale(frameClock.fps);
    const bool quickest = settings.greed <= 1;
    const SidewaysDistance &sideways = sidewaysTo(home, goal);
    auto remaining = [&](const PlayState &s) { return sideways.at(s.body.x, s.body.y); };
    auto cellOf = [&](const PlayState &s) { return cellKey(s, settings.cells); };

    std::vector<Node> nodes;
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_map<uint64_t, int> fastest; // steps to each cell seen
    Crossing result;

    // The path to node `index`, then a last hold of `last` steps.
    auto finish = [&](int index, Window last, int steps) {
        result.found = true;
        result.steps = steps;
        if (last.steps > 0)
            result.tape.push_back(last);
        int i = index;
        for (; nodes[i].parent >= 0; i = nodes[i].parent)
        {
            result.tape.insert(result.tape.begin(), nodes[i].window);
            if (known)
                known->insert(cellOf(nodes[i].state));
        }
        result.startIndex = -1 - nodes[i].parent;
        if (known)
            known->insert(cellOf(nodes[i].state));
        return result;
    };

    for (size_t i = 0; i < starts.size(); i++)
    {
        nodes.push_back({starts[i], -1 - static_cast<int>(i), {{Roll::None, false}, 0}, 0});
        if (known && known->count(cellOf(starts[i])))
            return finish(static_cast<int>(i), {{Roll::None, false}, 0}, 0);
        fastest.emplace(cellOf(starts[i]), 0);
        open.push({settings.greed * remaining(starts[i]) / longestStep, static_cast<int>(i)});
    }
    while (!open.empty() && result.expanded < settings.maxExpanded)
    {
        int index = open.top().second;
        open.pop();
        Node from = nodes[index];
        if (quickest && fastest[cellOf(from.state)] < from.steps)
            continue; // a quicker way into this cell came later
        result.expanded++;

        for (Hold hold : everyHold)
        {
            restoreState(from.state);
            holdInputs(hold);
            for (int k = 1; k <= settings.windowSteps; k++)
            {
                step();
                if (reached(goal))
                    return finish(index, {hold, k}, from.steps + k);
                if (levelGeometry.level != home)
                    break;
            }
            if (levelGeometry.level != home)
                continue;

            int steps = from.steps + settings.windowSteps;
            PlayState reachedState = captureState();
            auto seen = fastest.emplace(cellOf(reachedState), steps);
            if (!seen.second)
            {
                if (!quickest || seen.first->second <= steps)
                    continue;
                seen.first->second = steps;
            }
            double estimate = steps * scale + settings.greed * remaining(reachedState) / longestStep;
            nodes.push_back({reachedState, index, {hold, settings.windowSteps}, steps});
            if (known && known->count(seen.first->first))
                return finish(static_cast<int>(nodes.size()) - 1, {{Roll::None, false}, 0}, steps);
            open.push({estimate, static_cast<int>(nodes.size()) - 1});
        }
    }
    result.exhausted = open.empty();
    restoreState(starts.front());
    return result;
}

// Everything the searching player can reach from a state, across levels:
// a flood over the same held inputs as the searches, with each state kept
// once per coarse cell of position and speed. Every step is looked at
// (noteState), and the places the body passed through are kept, so that
// resting places that play never reaches (the top of a roof) can be told
// from those it does.
struct Reach
{
    static constexpr int cell = 4;     // world units across a place
    static constexpr int rows = 80;    // places down, from skyTop
    static constexpr int columns = 80; // places across
    long nodes = 0;
    std::vector<std::vector<bool>> passed =
        std::vector<std::vector<bool>>(lastLevel + 1, std::vector<bool>(rows * columns, false));

    static int placeOf(double x, double y)
    {
        int column = std::clamp(static_cast<int>(std::floor(x / cell)), 0, columns - 1);
        int row = std::clamp(static_cast<int>(std::floor((y - skyTop) / cell)), 0, rows - 1);
        return row * columns + column;
    }
    void pass(const PlayState &s) { passed[s.level][placeOf(s.body.x, s.body.y)] = true; }
    // Whether the body passed through the place of s or one next to it.
    bool reachedNear(const PlayState &s) const
    {
        for (int dy = -cell; dy <= cell; dy += cell)
        {
            for (int dx = -cell; dx <= cell; dx += cell)
            {
                if (passed[s.level][placeOf(s.body.x + dx, s.body.y + dy)])
                    return true;
            }
        }
        return false;
    }
};

inline Reach floodFrom(const PlayState &start, int windowSteps)
{
    const Cells floodCells = {4, 4, 0.6, 0.8};
    auto cellOf = [&](const PlayState &s) { return cellKey(s, floodCells); };

    Reach reach;
    // One queue per level, emptied one level at a time, so that the walls
    // are put back only when the level changes.
    std::vector<std::deque<PlayState>> pending(lastLevel + 1);
    std::unordered_set<uint64_t> seen{cellOf(start)};
    pending[start.level].push_back(start);
    reach.pass(start);

    for (int32_t level = start.level; level > 0;)
    {
        while (!pending[level].empty())
        {
            PlayState from = pending[level].front();
            pending[level].pop_front();
            reach.nodes++;
            for (Hold hold : everyHold)
            {
                restoreState(from);
                holdInputs(hold);
                for (int k = 0; k < windowSteps && levelGeometry.level == level; k++)
                {
                    step();
                    reach.pass(captureState());
                }
                PlayState reached = captureState();
                if (seen.insert(cellOf(reached)).second)
                    pending[reached.level].push_back(reached);
            }
        }
        level = 0;
        for (int32_t next = firstLevel; next <= lastLevel && level == 0; next++)
        {
            if (!pending[next].empty())
                level = next;
        }
    }
    return reach;
}

// Plays a tape from the current state through updatePlayer itself, level
// images read as the game reads them; returns the levels entered, in order.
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
            noteState();
            if (levelGeometry.level != before)
                entered.push_back(levelGeometry.level);
        }
    }
    return entered;
}

// Ways into a level from its left edge, as a crossing left the body: at rest
// on the entry floor, and moving right at top speed at every third step of a
// jump from that floor, rising and falling, besides the state given.
inline std::vector<PlayState> entriesLike(const PlayState &arrived)
{
    std::vector<PlayState> entries{arrived};
    PlayState rest = arrived;
    rest.body.x = enterFromLeft;
    rest.body.vx = 0;
    rest.body.vy = 0;
    restoreState(rest);
    if (!settlesOnFloor(settleSteps) || levelGeometry.level != arrived.level)
        return entries;
    rest = captureState();
    entries.push_back(rest);

    holdInputs({Roll::None, true});
    advance();
    holdInputs({Roll::None, false});
    constexpr int longestJump = 400; // steps, far more than any jump lasts
    for (int i = 0; (playerBody.y < rest.body.y || i == 0) && i < longestJump; i++)
    {
        if (i % 3 == 0)
        {
            PlayState phase = rest;
            phase.body.y = playerBody.y;
            phase.body.vy = playerBody.vy;
            phase.body.vx = static_cast<float>(topSpeed);
            entries.push_back(phase);
        }
        advance();
    }
    return entries;
}

// Holds one set of inputs from a state for a number of steps; returns the
// number of steps it took to reach the goal, or 0 if it never did.
inline int holdUntil(const PlayState &start, Hold hold, const Goal &goal, int steps)
{
    restoreState(start);
    holdInputs(hold);
    for (int i = 1; i <= steps; i++)
    {
        step();
        if (reached(goal))
            return i;
    }
    return 0;
}

} // namespace levelplay

#endif
