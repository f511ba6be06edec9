// The shipped levels can be played from the first screen to the last and back,
// by a search over held rolls and jumps that drives the real updatePlayer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/level_play.h"

namespace
{

using namespace levelplay;

constexpr int windowsPerSecond = 8; // how often the searching player may change its mind
constexpr int searchBudget = 60000; // nodes per crossing before giving up
constexpr int escapeBudget = 20000; // nodes per way out of a resting place
constexpr double restingCell = 8;   // world units across: places closer count as one

int windowStepsAt(int32_t fps) { return std::max(2, static_cast<int>(fps) / windowsPerSecond); }

class Playthrough : public testing::TestWithParam<int32_t>
{
};

// Searches one crossing at a time, then replays the whole tape from a fresh
// start to show that the saved and restored states were the real game's.
TEST_P(Playthrough, ReachesTheLastScreenAndWalksBackToTheFirst)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = GetParam();
    int windowSteps = windowStepsAt(frameClock.fps);

    std::vector<int32_t> route;
    for (int32_t level = 2; level <= levelCount; level++)
        route.push_back(level);
    for (int32_t level = levelCount - 1; level >= 1; level--)
        route.push_back(level);

    startAtTheBeginning();
    ASSERT_GT(levelGeometry.count, 0) << "level 1 has no walls: is Media/Game missing?";

    std::vector<Window> tape;
    std::string report;
    int total = 0;

    for (int32_t target : route)
    {
        int32_t from = levelGeometry.level;
        Crossing crossing = searchCrossing(captureState(), target, windowSteps, searchBudget);

        ASSERT_TRUE(crossing.found) << "no way found from level " << from << " to level " << target
                                    << " at " << frameClock.fps << " fps, from (" << playerBody.x
                                    << ", " << playerBody.y << ") after " << crossing.expanded
                                    << " search nodes";
        tape.insert(tape.end(), crossing.tape.begin(), crossing.tape.end());
        total += crossing.steps;
        report += " " + std::to_string(from) + "->" + std::to_string(target) + ":" +
                  std::to_string(crossing.steps);
    }
    printf("playthrough at %d fps, steps per crossing:%s; %d steps in all\n",
           static_cast<int>(frameClock.fps), report.c_str(), total);
    RecordProperty("steps", total);

    startAtTheBeginning();
    EXPECT_EQ(replay(tape), route) << "the tape does not replay the searched path";
    EXPECT_EQ(levelGeometry.level, 1);
    EXPECT_EQ(playerBody.sides, 4);
}

// No pit or ledge keeps the player: from every place where a fall comes to
// rest, the search finds a way off the screen on each side that has a neighbour.
TEST_P(Playthrough, LeavesEveryRestingPlaceOnBothSides)
{
    ASSERT_TRUE(enterSourceTree());
    frameClock.fps = GetParam();
    int windowSteps = windowStepsAt(frameClock.fps);

    std::set<std::tuple<int32_t, int, int>> seen;
    std::vector<PlayState> places;
    for (int32_t level = 1; level <= levelCount; level++)
    {
        for (const Drop &drop : dropsOver(level))
        {
            const PlayerBody &b = drop.end.body;
            auto cell = std::make_tuple(drop.end.level, static_cast<int>(b.x / restingCell), static_cast<int>(b.y));
            if (drop.settled && seen.insert(cell).second)
                places.push_back(drop.end);
        }
    }
    ASSERT_GT(places.size(), static_cast<size_t>(levelCount));

    int searches = 0;
    for (const PlayState &place : places)
    {
        for (int32_t target : {place.level - 1, place.level + 1})
        {
            if (target < 1 || target > levelCount)
                continue;
            restoreState(place);
            Crossing crossing = searchCrossing(place, target, windowSteps, escapeBudget);
            searches++;
            EXPECT_TRUE(crossing.found) << "stuck in level " << place.level << " at (" << place.body.x
                                        << ", " << place.body.y << "): no way to level " << target;
        }
    }
    printf("%zu resting places, %d ways out found at %d fps\n", places.size(), searches,
           static_cast<int>(frameClock.fps));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Playthrough, testing::Values(40, 60, 62),
                         [](const testing::TestParamInfo<int32_t> &info) {
                             return std::to_string(info.param) + "fps";
                         });

} // namespace
