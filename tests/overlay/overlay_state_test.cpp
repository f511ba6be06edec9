// The overlay's transition: Escape, the frozen frame, the fade and the progress steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "overlay/overlay_state.h"
#include "overlay_fixture.h"
#include "shell/input_state.h"

namespace
{

// One call of updateOverlay, with Escape just pressed or not.
float frame(bool escape)
{
    inputState.keys[keyEscape] = escape ? JustPressed : Released;
    updateOverlay();
    return overlayState.progress;
}

// Escape, then frames until the progress lands on target.
void escapeAndSettle(float target)
{
    frame(true);
    while (overlayState.progress != target)
        frame(false);
}

// The frozen game frame: a dark field with a bright square, so that the
// backdrop differs from it and the fade shows.
void drawGameFrame()
{
    fillAll(screen, 20, 40, 60);
    fillRgb(screen, SDL_Rect{300, 200, 40, 40}, 240, 10, 130);
}

// The fade's alpha goes with each blit: after a paint the snapshot still
// holds the frozen frame as it was, for screenshots and later fades.
void expectSnapshotOpaque(int frameNumber)
{
    SDL_Surface *snapshot = overlayAssets.snapshot;
    EXPECT_EQ(pixelAt(snapshot, 10, 10), SDL_MapRGB(snapshot->format, 20, 40, 60)) << "frame " << frameNumber;
    EXPECT_EQ(pixelAt(snapshot, 320, 220), SDL_MapRGB(snapshot->format, 240, 10, 130)) << "frame " << frameNumber;
}

} // namespace

TEST(OverlayState, OpensAndClosesInThirtyNineFramesLandingExactly)
{
    OverlayKit kit;
    drawGameFrame();

    const struct
    {
        bool opening;
        std::vector<double> firstFour;
        std::vector<double> lastThree;
    } runs[] = {
        {true, {7.1667, 13.8556, 20.0985, 25.9253}, {99.1292, 99.6872, 100}},
        {false, {92.8333, 86.1444, 79.9015, 74.0747}, {0.8708, 0.3128, 0}},
    };

    for (const auto &run : runs)
    {
        std::vector<float> seen;
        for (int i = 0; i < 39; i++)
        {
            seen.push_back(frame(i == 0));
            // The opening pass paints nothing: progress was still 0.
            if (!run.opening || i > 0)
                expectSnapshotOpaque(i);
        }
        EXPECT_EQ(overlayState.open, run.opening);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(seen[i], run.firstFour[i], 1e-4) << "frame " << i;
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(seen[36 + i], run.lastThree[i], 1e-4) << "frame " << 36 + i;
        // Landing means the exact value, one frame after a value short of it.
        EXPECT_EQ(seen[38], run.opening ? 100.0f : 0.0f);
        EXPECT_NE(seen[37], seen[38]);
        for (int i = 1; i < 39; i++)
            EXPECT_EQ(seen[i] > seen[i - 1], run.opening) << "frame " << i;
        // And it stays there.
        EXPECT_EQ(frame(false), seen[38]);
    }
}

TEST(OverlayState, PaintsNothingOnTheOpeningFrameThenFadesThenShowsTheBackdrop)
{
    OverlayKit kit;
    drawGameFrame();
    const uint32_t field = rgb(20, 40, 60);
    const uint32_t brightField = rgb(70, 90, 110); // far from the square, blur leaves it

    frame(true);
    // The pass that opens still shows the game frame it froze.
    EXPECT_EQ(rgbAt(screen, 10, 10), field);
    EXPECT_EQ(rgbAt(overlayAssets.snapshot, 320, 220), rgb(240, 10, 130));
    EXPECT_EQ(rgbAt(overlayAssets.backdrop, 10, 10), brightField);

    // Progress 7.1667 on the next paint: snapshot at alpha 236 of 255 over the backdrop.
    frame(false);
    uint32_t blended = rgbAt(screen, 10, 10);
    const int expected[3] = {70 + (20 - 70) * 236 / 255, 90 + (40 - 90) * 236 / 255,
                             110 + (60 - 110) * 236 / 255};
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(static_cast<int>((blended >> (16 - 8 * c)) & 0xff), expected[c], 2) << "channel " << c;

    while (overlayState.progress != 100)
        frame(false);
    // Shown: the paint is the backdrop alone.
    frame(false);
    EXPECT_EQ(rgbAt(screen, 10, 10), brightField);
    EXPECT_EQ(rgbAt(screen, 320, 220), rgbAt(overlayAssets.backdrop, 320, 220));
    expectSnapshotOpaque(0);
}

TEST(OverlayState, SnapshotAlphaTruncatesWithSinglePrecisionHundredth)
{
    float first = stepProgress(0, true);
    float secondLast = first;
    for (int i = 1; i < 38; i++)
        secondLast = stepProgress(secondLast, true);

    const struct
    {
        float progress;
        int alpha;
    } cases[] = {
        {first, 236},
        {secondLast, 0},
        // 40 x 255 x 0.01 is 102 exactly, but the single-precision hundredth
        // is a hair below it, so these land one lower.
        {60, 101},
        {20, 203},
        {50, 127},
    };

    for (const auto &c : cases)
        EXPECT_EQ(snapshotAlpha(c.progress), c.alpha) << "progress " << c.progress;

    // The last step before shown still fades, at alpha 0; closed and shown do not.
    for (float p : {first, secondLast, 50.0f})
        EXPECT_TRUE(snapshotFades(p)) << "progress " << p;
    for (float p : {0.0f, 100.0f})
        EXPECT_FALSE(snapshotFades(p)) << "progress " << p;
}

TEST(OverlayState, EscapeMidWayReversesWithoutANewSnapshot)
{
    OverlayKit kit;
    drawGameFrame();

    frame(true);
    for (int i = 0; i < 9; i++)
        frame(false);
    float before = overlayState.progress;
    uint32_t backdropBefore = rgbAt(overlayAssets.backdrop, 320, 220);

    // Whatever is on the screen now must not become the frozen frame.
    fillAll(screen, 0, 255, 0);
    float after = frame(true);
    EXPECT_FALSE(overlayState.open);
    EXPECT_EQ(after, stepProgress(before, false));
    EXPECT_LT(after, before);

    for (int i = 0; i < 5; i++)
        frame(false);
    float closing = overlayState.progress;
    ASSERT_GT(closing, 0);

    // Escape during the closing reopens, still with the first frozen frame.
    fillAll(screen, 0, 0, 255);
    EXPECT_GT(frame(true), closing);
    EXPECT_TRUE(overlayState.open);
    EXPECT_EQ(rgbAt(overlayAssets.snapshot, 10, 10), rgb(20, 40, 60));
    EXPECT_EQ(rgbAt(overlayAssets.snapshot, 320, 220), rgb(240, 10, 130));
    EXPECT_EQ(rgbAt(overlayAssets.backdrop, 320, 220), backdropBefore);
}

TEST(OverlayState, ReopeningFromClosingKeepsTheFrozenFrameOnceShown)
{
    OverlayKit kit;
    drawGameFrame();

    escapeAndSettle(100);
    frame(true);
    for (int i = 0; i < 20; i++)
        frame(false);
    ASSERT_GT(overlayState.progress, 0);

    fillAll(screen, 0, 255, 0);
    escapeAndSettle(100);
    // The first pass at 100 paints the backdrop alone.
    frame(false);
    EXPECT_EQ(rgbAt(overlayAssets.snapshot, 10, 10), rgb(20, 40, 60));
    EXPECT_EQ(rgbAt(screen, 10, 10), rgb(70, 90, 110));
}

TEST(OverlayState, ANewOpeningFromClosedFreezesTheNewFrame)
{
    OverlayKit kit;
    drawGameFrame();

    escapeAndSettle(100);
    escapeAndSettle(0);

    fillAll(screen, 0, 255, 0);
    frame(true);
    EXPECT_EQ(rgbAt(overlayAssets.snapshot, 10, 10), rgb(0, 255, 0));
    EXPECT_EQ(rgbAt(overlayAssets.backdrop, 10, 10), rgb(50, 255, 50));
}
