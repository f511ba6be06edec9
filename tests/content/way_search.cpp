// The searches over held inputs: the best-first search for a way to a goal,
// the flood over everything play can reach, and the ways into a level that
// a search may start from.
#include "content/level_play.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace levelplay
{

namespace
{

constexpr double longestStep = 3.125; // world units per 1/60 s: top speed plus one push

const Hold everyHold[] = {{Roll::Right, false}, {Roll::Right, true}, {Roll::None, false},
                          {Roll::None, true},   {Roll::Left, false}, {Roll::Left, true}};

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
const SidewaysDistance &sidewaysTo(int32_t level, const Goal &goal)
{
    using Key = std::tuple<int32_t, int32_t, double, bool, double>;
    static std::map<Key, SidewaysDistance> known;
    Key key{level, goal.level, goal.x, goal.rightward, goal.y};
    auto found = known.find(key);
    if (found == known.end())
        found = known.emplace(key, SidewaysDistance(level, goal)).first;
    return found->second;
}

uint64_t cellKey(const PlayState &s, const Cells &cells)
{
    auto bin = [](double v, double size) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / size)) & 0x3fff);
    };
    const PlayerBody &b = s.body;
    return bin(b.x, cells.x) | bin(b.y, cells.y) << 14 | bin(b.vx, cells.vx) << 28 | bin(b.vy, cells.vy) << 42 |
           static_cast<uint64_t>(s.level & 0xf) << 56;
}

} // namespace

bool reached(const Goal &goal)
{
    return levelGeometry.level == goal.level && (goal.rightward ? playerBody.x >= goal.x : playerBody.x <= goal.x) &&
           playerBody.y >= goal.y;
}

Goal crossingTo(int32_t from, int32_t target)
{
    bool rightward = target > from;
    return {target, rightward ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity(),
            rightward};
}

Crossing searchWay(const std::vector<PlayState> &starts, const Goal &goal, const SearchSettings &settings,
                   std::unordered_set<uint64_t> *known)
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

int Reach::placeOf(double x, double y)
{
    int column = std::clamp(static_cast<int>(std::floor(x / cell)), 0, columns - 1);
    int row = std::clamp(static_cast<int>(std::floor((y - skyTop) / cell)), 0, rows - 1);
    return row * columns + column;
}

void Reach::pass(const PlayState &s) { passed[s.level][placeOf(s.body.x, s.body.y)] = true; }

bool Reach::reachedNear(const PlayState &s) const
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

Reach floodFrom(const PlayState &start, int windowSteps)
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

std::vector<PlayState> entriesLike(const PlayState &arrived)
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
    // Where the way in drops the body off its floor (through a hole, say),
    // it rolls or falls sideways as it settles; no body can run into the
    // place it lands on from the edge, so there are no running entries.
    constexpr double settledInPlace = 1; // world units
    if (std::fabs(rest.body.x - enterFromLeft) > settledInPlace)
        return entries;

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

int holdUntil(const PlayState &start, Hold hold, const Goal &goal, int steps)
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
