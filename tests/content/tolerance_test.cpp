// Each crossing as a person plays it: the route its map designs, replayed
// many times with every held input a little longer or shorter than written,
// as fingers on keys are, must still get across. The routes chain: each
// starts where the one before it arrived, forward to the hollow at the end
// and from there back to the first screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "content/level_play.h"

namespace
{

using namespace levelplay;

constexpr int gameFps = 60;
constexpr int replays = 200;           // wobbled replays of each route
constexpr int wobble = 2;              // passes a hold may be longer or shorter, either way
constexpr double crossedWanted = 0.8;  // of the replays, on every crossing
constexpr uint32_t wobbleSeed = 20261218;

struct Leg
{
    int32_t from;
    Goal goal;
    std::vector<Window> route;
    PlayState start;
    std::string name;
};

// Every hold lengthened or shortened by 0 to `wobble` passes, each count as
// likely as the others.
std::vector<Window> wobbled(const std::vector<Window> &route, std::mt19937 &random)
{
    std::vector<Window> tape;
    for (const Window &w : route)
    {
        int steps = w.steps + static_cast<int>(random() % (2 * wobble + 1)) - wobble;
        if (steps > 0)
            tape.push_back({w.hold, steps});
    }
    return tape;
}

class Tolerance : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enterSourceTree());
        ASSERT_TRUE(readEveryLevel()) << "a level has no walls: is Media/Game missing?";
        frameClock.fps = gameFps;
        audit() = Audit{};
    }

    // Plays one leg's route as written from where the last one ended, and
    // keeps it; the next leg starts where this one got to.
    void chain(int32_t from, const Goal &goal, const std::vector<Window> &route, const std::string &name)
    {
        ASSERT_FALSE(route.empty()) << "level " << from << " designs no route for " << name;
        Leg leg{from, goal, route, captureState(), name};
        ASSERT_EQ(leg.start.level, from) << name << " does not start in level " << from;
        ASSERT_TRUE(tapeReaches(route, goal)) << name << " does not get there as written: " << describeTape(route)
                                              << "; it stops in level " << levelGeometry.level << " at ("
                                              << playerBody.x << ", " << playerBody.y << ")";
        legs.push_back(leg);
    }

    std::vector<Leg> legs;
};

TEST_F(Tolerance, EveryDesignedRouteCrossesWithEveryHoldWobbled)
{
    const Goal hollow{endingLevel, hollowLeft, true, hollowTop};

    startAtTheBeginning();
    for (int32_t level = firstLevel; level <= lastLevel; level++)
    {
        DesignedRoutes routes = designedRoutes(level);
        ASSERT_TRUE(routes.error.empty()) << "level " << level << ": " << routes.error;
        bool last = level == lastLevel;
        chain(level, last ? hollow : crossingTo(level, level + 1), routes.wayOn,
              std::to_string(level) + (last ? "->hollow" : "->" + std::to_string(level + 1)));
    }
    // A person at the end rests before turning back.
    ASSERT_TRUE(settlesOnFloor(settleSteps));
    for (int32_t level = lastLevel; level > firstLevel; level--)
    {
        DesignedRoutes routes = designedRoutes(level);
        chain(level, crossingTo(level, level - 1), routes.wayBack,
              std::to_string(level) + "->" + std::to_string(level - 1));
    }
    EXPECT_EQ(audit().textCovered.count, 0) << "a designed route carries the body over the story";
    EXPECT_EQ(audit().pastTheEnd.count, 0) << "a designed route carries the body into the last wall";

    std::mt19937 random(wobbleSeed);
    std::string table;
    for (const Leg &leg : legs)
    {
        int crossed = 0;
        for (int i = 0; i < replays; i++)
        {
            restoreState(leg.start);
            if (tapeReaches(wobbled(leg.route, random), leg.goal))
                crossed++;
        }
        double share = crossed / static_cast<double>(replays);
        char row[80];
        snprintf(row, sizeof row, " %s %.0f%%", leg.name.c_str(), 100 * share);
        table += row;
        EXPECT_GE(share, crossedWanted) << leg.name << " crosses in " << crossed << " of " << replays
                                        << " wobbled replays of " << describeTape(leg.route);
    }
    printf("designed routes with every hold wobbled by up to %d passes, %d replays each, share crossed:%s\n", wobble,
           replays, table.c_str());
}

} // namespace
