// The closing at the journey's end: two still seconds in the hollow bring
// it, at any frame rate; moving resets the wait; leaving the hollow hides it.
#include "world/ending.h"

#include <gtest/gtest.h>

#include "shell/input_state.h"
#include "support/test_support.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

// A floor across the hollow: a centre at y 210 rests on it, with no slope.
const LevelRect hollowFloor = {200, 225, 120, 15};

struct EndingSteps : ::testing::Test
{
    TempDir dir{true}; // no level images: a level change would find no walls

    void restAt(int32_t level, float x, int32_t fps)
    {
        clearLevel();
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(hollowFloor);
        levelGeometry.level = level;
        playerBody = PlayerBody{};
        playerBody.x = x;
        playerBody.y = hollowFloor.y - 15;
        frameClock.fps = fps;
        inputState = InputState{};
        ending = Ending{};
    }
    // Steps with nothing held; true if the closing showed after the last one.
    bool stepStill(int steps)
    {
        for (int i = 0; i < steps; i++)
            updatePlayer();
        return ending.shown;
    }
    void TearDown() override { clearLevel(); }
};

} // namespace

TEST_F(EndingSteps, TwoStillSecondsInTheHollowBringTheClosingAtAnyFrameRate)
{
    const struct
    {
        int32_t fps;
        int stepsToTwoSeconds; // of motion: 120 sixtieths at 60 / fps each
    } cases[] = {{60, 120}, {40, 80}, {30, 60}, {20, 40}};

    for (const auto &c : cases)
    {
        restAt(endingLevel, 260, c.fps);
        EXPECT_FALSE(stepStill(c.stepsToTwoSeconds - 1)) << c.fps << " fps, a step early";
        EXPECT_TRUE(stepStill(1)) << c.fps << " fps";
        EXPECT_TRUE(stepStill(600)) << c.fps << " fps: it stays while the body stays";
    }
}

TEST_F(EndingSteps, NoClosingOutsideTheHollow)
{
    const struct
    {
        int32_t level;
        float x;
    } places[] = {{endingLevel, hollowLeft - 1}, {endingLevel - 1, 260}, {1, 260}};

    for (const auto &p : places)
    {
        restAt(p.level, p.x, 60);
        EXPECT_FALSE(stepStill(1200)) << "level " << p.level << " at x " << p.x;
    }
    EXPECT_TRUE(inTheHollow(endingLevel, hollowLeft, hollowTop));
    EXPECT_FALSE(inTheHollow(endingLevel, hollowLeft, hollowTop - 0.5f));
}

// A roll before the closing starts the wait again once the body lies still;
// a roll after it leaves it up, until the body has rolled out of the hollow.
TEST_F(EndingSteps, MovingRestartsTheWaitAndLeavingHidesTheClosing)
{
    restAt(endingLevel, 260, 60);
    ASSERT_FALSE(stepStill(100));
    inputState.keys[SDLK_RIGHT] = Held;
    updatePlayer();
    inputState.keys[SDLK_RIGHT] = Released;
    EXPECT_FALSE(stepStill(119)) << "the wait went on through the roll";
    EXPECT_TRUE(stepStill(300)) << "no closing once the body had settled again";

    inputState.keys[SDLK_RIGHT] = Held;
    updatePlayer();
    inputState.keys[SDLK_RIGHT] = Released;
    EXPECT_TRUE(ending.shown) << "a nudge in the hollow hid the closing";

    inputState.keys[SDLK_LEFT] = Held;
    int steps = 0;
    while (playerBody.x >= hollowLeft && steps++ < 600)
        updatePlayer();
    ASSERT_LT(playerBody.x, hollowLeft);
    EXPECT_FALSE(ending.shown);
    EXPECT_EQ(ending.stillSixtieths, 0);
}
