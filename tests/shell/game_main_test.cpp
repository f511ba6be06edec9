// The loop's pure helpers: frames per second from a frame time, and pacing.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "shell/game_main.h"
#include "world/motion.h"

TEST(FrameClock, FpsIsThousandOverFrameMsTruncated)
{
    const struct
    {
        int32_t frameMs;
        int32_t fps;
    } cases[] = {
        {16, 62}, {17, 58}, {25, 40}, {1000, 1}, {999, 1}, {1001, 0}, {5000, 0},
        {1, 1000}, {3, 333}, {std::numeric_limits<int32_t>::max(), 0},
        // A clock that ran backwards (wrapped ticks) still gives a finite whole number.
        {-1, -1000}, {-16, -62}, {-1001, 0}, {std::numeric_limits<int32_t>::min(), 0},
    };

    for (const auto &c : cases)
        EXPECT_EQ(fpsFromFrameMs(c.frameMs), c.fps) << "frameMs " << c.frameMs;
}

TEST(FrameClock, ZeroFrameMsCountsAsOneMillisecond)
{
    EXPECT_EQ(fpsFromFrameMs(0), 1000);
    // The motion step then takes its shortest step rather than an undefined one.
    EXPECT_EQ(frameScale(fpsFromFrameMs(0)), 0.2f);
}

TEST(FrameClock, PacingFillsTheSixteenMillisecondSlot)
{
    const struct
    {
        int32_t elapsed;
        int32_t delay;
    } cases[] = {{0, 16}, {5, 11}, {15, 1}, {16, 0}, {17, 0}, {1000, 0},
                 {std::numeric_limits<int32_t>::max(), 0}};

    for (const auto &c : cases)
        EXPECT_EQ(pacingDelayMs(c.elapsed), c.delay) << "elapsed " << c.elapsed;
}
