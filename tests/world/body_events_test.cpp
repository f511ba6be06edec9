// What the body did, step by step, as the sounds hear it: a jump, a landing
// from a fall worth hearing, and the settling that brings the closing.
#include "world/body_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

// Level 13 has no exit on the right, so a roll stops at the bound; every
// floor here lies above its hollow.
constexpr int32_t level = lastLevel;
// A floor across the world whose top is 15 units under y 120.
const LevelRect wideFloor = {0, 135, 320, 20};

struct Tally
{
    int jumps = 0;
    int landings = 0;
    int both = 0;               // steps that land and jump again
    float firstLanding = 0;     // world units per 1/60 s
};

class BodyEventSteps : public ::testing::Test
{
protected:
    TempDir dir{true}; // no level images: nothing to load

    void place(const std::vector<LevelRect> &walls, float x, float y, int32_t fps)
    {
        clearLevel();
        for (const LevelRect &w : walls)
            levelGeometry.rects[levelGeometry.count++] = new LevelRect(w);
        levelGeometry.level = level;
        playerBody = PlayerBody{};
        playerBody.x = x;
        playerBody.y = y;
        frameClock.fps = fps;
        inputState = InputState{};
        bodyEvents = BodyEvents{};
        ending = Ending{};
    }

    // `steps` steps, with `key` down (if not 0) through the first `held` of them.
    Tally run(int steps, int key, int held)
    {
        Tally t;
        for (int i = 0; i < steps; i++)
        {
            if (key != 0)
                inputState.keys[key] = i == 0 ? JustPressed : i < held ? Held : Released;
            updatePlayer();
            t.jumps += bodyEvents.jumped;
            t.both += bodyEvents.jumped && bodyEvents.landed;
            if (bodyEvents.landed && t.landings++ == 0)
                t.firstLanding = bodyEvents.landingSpeed;
            EXPECT_EQ(bodyEvents.landingSpeed != 0, bodyEvents.landed) << "step " << i;
            EXPECT_FALSE(bodyEvents.settled) << "step " << i;
        }
        return t;
    }

    void TearDown() override { clearLevel(); }
};

} // namespace

TEST_F(BodyEventSteps, JumpsAndLandingsFromFallsOfSomeHeight)
{
    // A step down from x 160: its lower floor `drop` units below the upper one.
    auto stepDown = [](float drop) {
        return std::vector<LevelRect>{{0, 135, 160, 20}, {160, 135 + drop, 160, 20}};
    };
    const float none = 0;
    const struct
    {
        const char *name;
        std::vector<LevelRect> walls;
        float x, y;
        int32_t fps;
        int key;    // held through the first `held` steps
        int held;
        int steps;
        int jumps, landings, both;
        float slowest, fastest; // the first landing's speed, world units per 1/60 s
    } cases[] = {
        {"a jump from a floor", {wideFloor}, 160, 120, 60, keySpace, 1, 1, 1, 0, 0, none, none},
        {"the jump comes down again", {wideFloor}, 160, 120, 60, keySpace, 1, 150, 1, 1, 0, 2.7f, 2.9f},
        {"a fall of 40 units", {wideFloor}, 160, 80, 60, 0, 0, 120, 0, 1, 0, 2.1f, 2.4f},
        {"a fall of 40 units at 30 fps", {wideFloor}, 160, 80, 30, 0, 0, 60, 0, 1, 0, 2.1f, 2.4f},
        {"a fall of 40 units at 20 fps", {wideFloor}, 160, 80, 20, 0, 0, 40, 0, 1, 0, 2.1f, 2.4f},
        {"a drop of 8 units, half the body", {wideFloor}, 160, 112, 60, 0, 0, 120, 0, 0, 0, none, none},
        {"rolling along a flat floor", {wideFloor}, 40, 120, 60, keyRight, 300, 300, 0, 0, 0, none, none},
        {"rolling off a 4-unit step", stepDown(4), 40, 120, 60, keyRight, 300, 300, 0, 0, 0, none, none},
        {"rolling off a 4-unit step at 30 fps", stepDown(4), 40, 120, 30, keyRight, 150, 150, 0, 0, 0, none, none},
        {"rolling off a 16-unit step", stepDown(16), 40, 120, 60, keyRight, 300, 300, 0, 1, 0, 1.3f, 1.6f},
        {"Space held: each landing jumps again", {wideFloor}, 160, 120, 60, keySpace, 300, 300, 4, 3, 3, 2.7f,
         2.9f},
        // The ceiling's underside 4 units over the body's top: the jump
        // bumps it and drops back those few units.
        {"a jump under a low ceiling", {wideFloor, {0, 81, 320, 20}}, 160, 120, 60, keySpace, 1, 120, 1, 0, 0,
         none, none},
        // No wall beneath, so the body is never held up there (and no level
        // lacks a floor).
        {"a fall onto the world's bottom", {}, 160, 150, 60, 0, 0, 120, 0, 0, 0, none, none},
    };

    for (const auto &c : cases)
    {
        place(c.walls, c.x, c.y, c.fps);
        Tally t = run(c.steps, c.key, c.held);
        EXPECT_EQ(t.jumps, c.jumps) << c.name;
        EXPECT_EQ(t.landings, c.landings) << c.name;
        EXPECT_EQ(t.both, c.both) << c.name;
        if (c.landings > 0)
        {
            EXPECT_GE(t.firstLanding, c.slowest) << c.name;
            EXPECT_LE(t.firstLanding, c.fastest) << c.name;
        }
    }
}

TEST_F(BodyEventSteps, ARecordHoldsOnlyItsOwnStep)
{
    place({wideFloor}, 160, 80, 60);
    run(120, 0, 0);
    ASSERT_TRUE(bodyEvents.grounded);

    // The step that lands, then the next one: the record says it once.
    place({wideFloor}, 160, 80, 60);
    int landedAt = -1;
    for (int i = 0; i < 120 && landedAt < 0; i++)
    {
        updatePlayer();
        if (bodyEvents.landed)
            landedAt = i;
    }
    ASSERT_GE(landedAt, 0);
    updatePlayer();
    EXPECT_FALSE(bodyEvents.landed);
    EXPECT_EQ(bodyEvents.landingSpeed, 0.0f);

    inputState.keys[keySpace] = JustPressed;
    updatePlayer();
    EXPECT_TRUE(bodyEvents.jumped);
    inputState.keys[keySpace] = Released;
    updatePlayer();
    EXPECT_FALSE(bodyEvents.jumped);
    EXPECT_FALSE(bodyEvents.grounded);
}

TEST_F(BodyEventSteps, TheSettlingComesInTheStepTheClosingDoes)
{
    // A floor across the hollow: a centre at y 210 rests on it.
    const LevelRect hollowFloor = {200, 225, 120, 15};

    for (int round = 0; round < 2; round++)
    {
        if (round == 0)
            place({hollowFloor}, 260, 210, 60);
        else
        {
            // Out of the hollow for a step, which hides the closing, and back.
            playerBody.x = hollowLeft - 10;
            updatePlayer();
            ASSERT_FALSE(endingBegun());
            playerBody.x = 260;
        }
        int settled = 0;
        bool shownBefore = endingBegun();
        for (int i = 0; i < 600; i++)
        {
            updatePlayer();
            settled += bodyEvents.settled;
            EXPECT_EQ(bodyEvents.settled, endingBegun() && !shownBefore) << "round " << round << ", step " << i;
            shownBefore = endingBegun();
        }
        EXPECT_TRUE(endingBegun()) << "round " << round;
        EXPECT_EQ(settled, 1) << "round " << round;
    }
}
