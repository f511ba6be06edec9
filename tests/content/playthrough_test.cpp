// The shipped levels played by a search over held rolls and jumps that drives
// the real updatePlayer: from the first screen to the hollow at the end of the
// last and back, out of every resting place play can reach, never over the
// story and never past the last wall; what holding Right and Space does on
// each screen; and how quickly each screen can be crossed at best.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/level_play.h"

namespace
{

using namespace levelplay;

constexpr int searchBudget = 200000; // nodes per crossing before giving up
constexpr int escapeBudget = 100000; // nodes per way out of a resting place
constexpr double searchGreed = 10;   // the distance still to go weighs far more than the steps taken
constexpr double restingCell = 8;    // world units across: resting places closer count as one
constexpr int gameFps = 60;
constexpr int autopilotSeconds = 20;
constexpr int autopilotFailuresWanted = 8; // of the 12 forward crossings
constexpr double readingSeconds = 3;       // the least time a crossing may take, from screen 3 on
constexpr int firstReadingScreen = 3;
constexpr int quickestHold = 8;            // passes: the shortest hold a player makes
constexpr int quickestBudget = 1000000;    // nodes

const Goal hollow{endingLevel, hollowLeft, true, hollowTop};

SearchSettings searchAt(int32_t fps, int budget)
{
    return {holdStepsAt(fps), budget, searchGreed};
}

std::string describe(const PlayState &s)
{
    char text[96];
    snprintf(text, sizeof text, "level %d at (%.1f, %.1f) moving (%.2f, %.2f)", static_cast<int>(s.level), s.body.x,
             s.body.y, s.body.vx, s.body.vy);
    return text;
}

// Nothing the play since the last call went through covered the story or
// passed the last wall.
void expectNothingSightedSince(const char *what)
{
    Audit &a = audit();
    EXPECT_EQ(a.textCovered.count, 0) << what << ": the body covers the story, first at "
                                      << describe(a.textCovered.first);
    EXPECT_EQ(a.pastTheEnd.count, 0) << what << ": the body passes the last wall, first at "
                                     << describe(a.pastTheEnd.first);
    a = Audit{};
}

// From the first screen to the last, crossing by crossing; the state right
// after each crossing is kept, indexed by the level entered (1: the start).
struct Journey
{
    bool complete = false;
    std::vector<PlayState> arrivals = std::vector<PlayState>(lastLevel + 1);
    std::vector<Window> tape;
    std::vector<int32_t> route;
    std::string report;
    std::vector<std::string> legs; // each crossing's held inputs, for the log
    int steps = 0;
};

void searchLeg(Journey &journey, const Goal &goal, const SearchSettings &settings)
{
    PlayState from = captureState();
    Crossing leg = searchWay({from}, goal, settings);
    if (!leg.found)
    {
        ADD_FAILURE() << "no way found from " << describe(from) << " to level " << goal.level << " at "
                      << frameClock.fps << " fps after " << leg.expanded << " search nodes";
        journey.complete = false;
        return;
    }
    journey.tape.insert(journey.tape.end(), leg.tape.begin(), leg.tape.end());
    journey.legs.push_back(std::to_string(from.level) + "->" +
                           (goal.level == from.level ? std::string("end") : std::to_string(goal.level)) + ": " +
                           describeTape(leg.tape));
    journey.steps += leg.steps;
    journey.report += " " + std::to_string(from.level) + "->" +
                      (goal.level == from.level ? std::string("end") : std::to_string(goal.level)) + ":" +
                      std::to_string(leg.steps);
    if (goal.level != from.level)
    {
        journey.route.push_back(goal.level);
        journey.arrivals[goal.level] = captureState();
    }
}

Journey travelForward(int32_t fps)
{
    Journey journey;
    journey.complete = true;
    startAtTheBeginning();
    journey.arrivals[firstLevel] = captureState();
    for (int32_t target = firstLevel + 1; target <= lastLevel && journey.complete; target++)
        searchLeg(journey, crossingTo(target - 1, target), searchAt(fps, searchBudget));
    return journey;
}

// The look at every state sees a body over a line of the story, the first
// screen's line of controls included, and a body reaching into the last wall.
TEST(Audit, SeesTheBodyOverTheStoryAndInTheLastWall)
{
    const struct
    {
        int32_t level;
        float x, y;
        bool covers;
    } bodies[] = {
        {1, bodyStartX, bodyStartY, false}, // the start, under the line of controls
        {1, 160, 80, true},         // 29 pixels under the line of controls
        {1, 160, 80.5f, false},     // 30 pixels under it
        {1, 300, 60, false},        // right of it
        {4, 140, 95, true},         // under the end of "I grow sure of myself."
        {4, 150, 95, false},        // beyond it: 34 pixels off its corner
        {13, 60, 40, true},         // on "Here, I settle."
        {13, 60, 54, true},         // over the closing's first row
        {13, 283, 90, true},        // 20 pixels past a row as long as a row may be
        {13, 288, 90, false},       // 30 pixels past it
        {13, 60, 110, true},        // 29 pixels under its last row
        {13, 60, 110.5f, false},    // 30 pixels under it
        {13, 290, 30, true},        // 20 pixels right of the card
        {13, 296, 30, false},       // 32 pixels right of it
        {0, 60, 40, false},         // no level, no story
    };
    for (const auto &b : bodies)
        EXPECT_EQ(coversText(b.level, b.x, b.y), b.covers) << b.level << " (" << b.x << ", " << b.y << ")";

    EXPECT_FALSE(pastTheEnd(endingLevel, static_cast<float>(endWallLeft - bodyRadius)));
    EXPECT_TRUE(pastTheEnd(endingLevel, static_cast<float>(endWallLeft - bodyRadius + 1)));
    EXPECT_FALSE(pastTheEnd(endingLevel - 1, 300));
}

class Playthrough : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enterSourceTree());
        ASSERT_TRUE(readEveryLevel()) << "a level has no walls: is Media/Game missing?";
        frameClock.fps = GetParam();
        audit() = Audit{};
    }
};

// Searches one crossing at a time, on into the hollow and back to the first
// screen, then replays the whole tape from a fresh start through updatePlayer
// itself, to show that the saved and restored states were the real game's.
TEST_P(Playthrough, ReachesTheHollowAtTheEndAndWalksBackToTheFirstScreen)
{
    Journey journey = travelForward(frameClock.fps);
    ASSERT_TRUE(journey.complete);
    searchLeg(journey, hollow, searchAt(frameClock.fps, searchBudget));
    for (int32_t target = lastLevel - 1; target >= firstLevel && journey.complete; target--)
        searchLeg(journey, crossingTo(target + 1, target), searchAt(frameClock.fps, searchBudget));
    ASSERT_TRUE(journey.complete);
    printf("playthrough at %d fps, holds of %d passes, steps per crossing:%s; %d steps in all\n",
           static_cast<int>(frameClock.fps), holdStepsAt(frameClock.fps), journey.report.c_str(), journey.steps);
    RecordProperty("steps", journey.steps);
    for (const std::string &leg : journey.legs)
        printf("  %s\n", leg.c_str());
    expectNothingSightedSince("the search");

    startAtTheBeginning();
    EXPECT_EQ(replay(journey.tape), journey.route) << "the tape does not replay the searched path";
    EXPECT_EQ(levelGeometry.level, firstLevel);
    EXPECT_EQ(playerBody.sides, 4);
    expectNothingSightedSince("the replay");
}

// Every state a flood of the same held inputs reaches from the start, on
// every screen, stays off the story and short of the last wall. Wherever a
// fall comes to rest that play can reach, the search finds a way off the
// screen on each side that has a neighbour; out of the hollow too.
TEST_P(Playthrough, ReachesNothingOverTheStoryAndLeavesEveryRestingPlace)
{
    startAtTheBeginning();
    Reach reach = floodFrom(captureState(), holdStepsAt(frameClock.fps));
    expectNothingSightedSince("the flood");

    std::set<std::tuple<int32_t, int, int>> seen;
    std::vector<PlayState> places;
    std::vector<PlayState> unreached;
    for (int32_t level = firstLevel; level <= lastLevel; level++)
    {
        for (const Drop &drop : dropsOver(level))
        {
            const PlayerBody &b = drop.end.body;
            auto cell = std::make_tuple(drop.end.level, static_cast<int>(b.x / restingCell), static_cast<int>(b.y));
            if (!drop.settled || !seen.insert(cell).second)
                continue;
            (reach.reachedNear(drop.end) ? places : unreached).push_back(drop.end);
        }
    }
    ASSERT_GT(places.size(), static_cast<size_t>(lastLevel));
    // Falls that play cannot reach end only on what stands above every place
    // it can, such as the roofs over the story.
    for (const PlayState &perch : unreached)
    {
        for (const PlayState &place : places)
        {
            if (place.level == perch.level)
            {
                ASSERT_LT(perch.body.y, place.body.y)
                    << describe(perch) << " is not reached, though it lies below " << describe(place);
            }
        }
    }

    // Places from which a way out was found, per level and side: a later
    // search that reaches one of them has found its way too.
    std::map<std::pair<int32_t, int32_t>, std::unordered_set<uint64_t>> known;
    int searches = 0;
    for (const PlayState &place : places)
    {
        for (int32_t target : {place.level - 1, place.level + 1})
        {
            if (target < firstLevel || target > lastLevel)
                continue;
            restoreState(place);
            Crossing way = searchWay({place}, crossingTo(place.level, target), searchAt(frameClock.fps, escapeBudget),
                                     &known[{place.level, target}]);
            searches++;
            EXPECT_TRUE(way.found) << "stuck at " << describe(place) << ": no way to level " << target;
        }
    }
    expectNothingSightedSince("the ways out");
    printf("%ld states flooded at %d fps; %zu resting places reached, %zu not; %d ways out found\n", reach.nodes,
           static_cast<int>(frameClock.fps), places.size(), unreached.size(), searches);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Playthrough, testing::Values(40, 60, 62),
                         [](const testing::TestParamInfo<int32_t> &info) {
                             return std::to_string(info.param) + "fps";
                         });

class ScreenByScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(enterSourceTree());
        ASSERT_TRUE(readEveryLevel()) << "a level has no walls: is Media/Game missing?";
        frameClock.fps = gameFps;
        journey = travelForward(gameFps);
        ASSERT_TRUE(journey.complete);
        audit() = Audit{};
    }

    // The ways into a screen: the start of the game for the first, else the
    // searched crossing's arrival and the entries like it.
    std::vector<PlayState> entriesOf(int32_t level)
    {
        if (level == firstLevel)
            return {journey.arrivals[firstLevel]};
        return entriesLike(journey.arrivals[level]);
    }

    Journey journey;
};

// A player who only holds Right and Space gets stuck on most screens: each
// asks for one deliberate act. A crossing counts as failed when no way into
// the screen gets across within 20 s.
TEST_F(ScreenByScreen, HoldingRightAndSpaceFailsOnMostForwardCrossings)
{
    const int steps = autopilotSeconds * gameFps;
    std::string crossed;
    int failures = 0;

    for (int32_t level = firstLevel; level < lastLevel; level++)
    {
        int entries = 0;
        int across = 0;
        for (const PlayState &entry : entriesOf(level))
        {
            entries++;
            if (holdUntil(entry, autopilot, crossingTo(level, level + 1), steps) > 0)
                across++;
        }
        if (across == 0)
            failures++;
        else
            crossed += " " + std::to_string(level) + "->" + std::to_string(level + 1) + " (" +
                       std::to_string(across) + " of " + std::to_string(entries) + ")";
    }
    printf("holding Right and Space for %d s fails on %d of %d forward crossings; crossed:%s\n", autopilotSeconds,
           failures, lastLevel - firstLevel, crossed.c_str());
    RecordProperty("autopilotFailures", failures);
    EXPECT_GE(failures, autopilotFailuresWanted);
    expectNothingSightedSince("holding Right and Space");
}

// A search for the quickest way (holds of 8 passes, the distance still to go
// never overrated) takes at least 3 s over each screen from the third on,
// from whichever way in suits it best; on the last screen, into the hollow.
TEST_F(ScreenByScreen, TakesAtLeastThreeSecondsOverEachScreenFromTheThird)
{
    const int fewestSteps = static_cast<int>(readingSeconds * gameFps);
    std::string report;

    for (int32_t level = firstReadingScreen; level <= lastLevel; level++)
    {
        Goal goal = level < lastLevel ? crossingTo(level, level + 1) : hollow;
        Crossing quickest = searchWay(entriesOf(level), goal, {quickestHold, quickestBudget, 1, fineCells});
        ASSERT_TRUE(quickest.found) << "no way over level " << level << " after " << quickest.expanded << " nodes";
        EXPECT_GE(quickest.steps, fewestSteps) << "level " << level << " is crossed in " << quickest.steps << " steps";
        char figure[48];
        snprintf(figure, sizeof figure, " %d:%d (%.2f s)", static_cast<int>(level), quickest.steps,
                 quickest.steps / static_cast<double>(gameFps));
        report += figure;
    }
    printf("quickest crossing at %d fps, steps per screen:%s\n", gameFps, report.c_str());
    expectNothingSightedSince("the quickest ways");
}

} // namespace
