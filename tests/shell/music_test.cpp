// The track's fade under the closing: slow out, quick back, never past its ends.
#include "shell/music.h"

#include <gtest/gtest.h>

TEST(MusicFade, MovesTowardSilenceOrFullVolumeByTheTimePassed)
{
    const struct
    {
        float volume;
        bool quiet;
        // Fading out takes 4000 ms for the full range, so 16 ms costs 0.4 and leaves 99.6. Fading
        // in takes 1000 ms, so 16 ms adds 1.6. Negative time changes nothing, and huge times stop
        // at 0 or 100.
        int32_t ms;
        float after;
    } cases[] = {
        {100, true, 0, 100},      {100, true, 16, 99.6f},  {100, true, 2000, 50},   {100, true, 4000, 0},
        {10, true, 4000, 0},      {0, true, 16, 0},        {0, false, 16, 1.6f},    {0, false, 500, 50},
        {50, false, 1000, 100},   {100, false, 16, 100},   {100, true, -16, 100},   {40, false, -1000, 40},
        {100, true, 1 << 30, 0},  {0, false, 1 << 30, 100},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(musicVolumeAfter(c.volume, c.quiet, c.ms), c.after)
            << c.volume << (c.quiet ? " fading out" : " fading in") << " for " << c.ms << " ms";
    // The calculation must not touch the global volume.
    EXPECT_EQ(musicVolume, 100);
}
