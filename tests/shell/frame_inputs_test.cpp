// A pass is held (draws and compares nothing) only when nothing its frame is
// made from has changed since the last pass that drew: every input, changed
// alone, must make the next pass draw.
#include <gtest/gtest.h>

#include <functional>

#include "overlay/menu_focus.h"
#include "overlay/overlay_state.h"
#include "overlay/screenshot.h"
#include "records/shared_records.h"
#include "shell/frame_changes.h"
#include "shell/frame_inputs.h"
#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

constexpr time_t aSecond = 1700000000;
constexpr int32_t aTick = 50000; // ms

struct Row
{
    const char *input;
    std::function<void()> change;
};

// A body at rest on the first screen, or the overlay shown over it, with
// nothing owed to the display.
void startAtRest()
{
    inputState = InputState{};
    inputState.mouseX = 320;
    inputState.mouseY = 240;
    levelGeometry.level = 1;
    playerBody = PlayerBody{bodyStartX, bodyStartY, 0, 0, 0.5f, 4};
    controlsHint = ControlsHint{};
    ending = Ending{};
    overlayState = OverlayState{};
    menuFocus = MenuFocus{};
    saveReport = SaveReport{};
    musicState = MusicState{};
    nextFrameSend = FrameSend::Changes;
    forgetShownFrame();
}

void startOverlayShown()
{
    startAtRest();
    overlayState.open = true;
    overlayState.progress = 100;
}

// Draws once, checks that the same inputs are then held, makes the change,
// and says whether the next pass draws.
bool drawsAfter(const std::function<FrameInputs()> &inputsNow, const std::function<void()> &change)
{
    EXPECT_FALSE(frameAlreadyShown(inputsNow())) << "the first pass draws";
    EXPECT_TRUE(frameAlreadyShown(inputsNow())) << "an unchanged pass is held";
    change();
    return !frameAlreadyShown(inputsNow());
}

} // namespace

TEST(FrameInputs, EveryChangeToTheWorldsFrameIsDrawn)
{
    const Row rows[] = {
        {"the level", [] { levelGeometry.level = 2; }},
        {"the body one pixel right", [] { playerBody.x += 0.5f; }},
        {"the body one pixel down", [] { playerBody.y += 0.5f; }},
        {"the body turned", [] { playerBody.angle += 0.1f; }},
        {"the body's sides", [] { playerBody.sides = 3; }},
        {"the controls line dismissed", [] { controlsHint.playerHasMoved = true; }},
        {"the pointer moved", [] { inputState.mouseX++; }},
        {"a key pressed", [] { inputState.keys[keyRight] = JustPressed; }},
        {"a key held after its press", [] { inputState.keys[keyRight] = Held; }},
        {"a mouse button pressed", [] { inputState.mouseButtons[1] = JustPressed; }},
        {"a pad button pressed", [] { inputState.joystickButtons[0] = JustPressed; }},
        {"a pad direction pressed", [] { inputState.padDirections[PadLeft] = JustPressed; }},
        {"a repaint owed", [] { requestFullPresent(); }},
    };
    for (const Row &row : rows)
    {
        startAtRest();
        EXPECT_TRUE(drawsAfter(sceneFrameInputs, row.change)) << row.input;
    }
}

TEST(FrameInputs, EveryChangeToTheOverlaysFrameIsDrawn)
{
    time_t second = aSecond;
    int32_t tick = aTick;
    auto inputsNow = [&] { return overlayFrameInputs(second, tick); };
    const Row rows[] = {
        {"the progress stepped", [] { overlayState.progress = 99.5f; }},
        {"the overlay told to close", [] { overlayState.open = false; }},
        {"the focus moved", [] { menuFocus.button = 1; }},
        {"the focus drawn", [] { menuFocus.drawn = true; }},
        {"the clock's next second", [&] { second++; }},
        {"a save reported",
         [&] {
             saveReport.made = true;
             saveReport.madeAtMs = tick;
         }},
        {"the music off", [] { musicState.muted = true; }},
        {"the pointer moved", [] { inputState.mouseY--; }},
        {"a key pressed", [] { inputState.keys[keyDown] = JustPressed; }},
        {"a repaint owed", [] { requestFullPresent(); }},
    };
    for (const Row &row : rows)
    {
        startOverlayShown();
        second = aSecond;
        tick = aTick;
        EXPECT_TRUE(drawsAfter(inputsNow, row.change)) << row.input;
    }
}

TEST(FrameInputs, TheSaveWordGoingIsDrawnAndTheClockWithinASecondIsNot)
{
    startOverlayShown();
    saveReport.made = true;
    saveReport.madeAtMs = aTick;
    EXPECT_FALSE(frameAlreadyShown(overlayFrameInputs(aSecond, aTick)));
    // The frame clock runs on within the save word's 3 s and the second: held.
    EXPECT_TRUE(frameAlreadyShown(overlayFrameInputs(aSecond, aTick + 900)));
    // Past the 3 s the credit line comes back, with no input at all.
    EXPECT_FALSE(frameAlreadyShown(overlayFrameInputs(aSecond, aTick + 3000)));
}

// The closing's frame follows its stage and fade alone: the count of the
// wait before it, and of the reading pause between two lines, draws nothing.
TEST(FrameInputs, EveryStepOfTheClosingIsDrawnAndTheWaitsAreHeld)
{
    startAtRest();
    levelGeometry.level = endingLevel;
    int lines = 0;
    while (closingLines[lines])
        lines++;
    const int32_t next = closingArrival(closingLines, 1) * 1000; // the second line, or the card
    const int32_t card = closingArrival(closingLines, lines) * 1000;
    const int32_t end = closingEnd(closingLines) * 1000;
    const struct
    {
        const char *moment;
        int32_t rest; // thousandths of 1/60 s
        bool drawn;
    } moments[] = {
        {"the rest begun", 0, true},
        {"the wait going on", 60000, false},
        {"the wait at its end", 90000, false},
        {"the first line's first ink", 90500, true},
        {"a step of its fade", 91500, true},
        {"its fade going on", 120000, true},
        {"in", next - 2000, true},
        {"read", next - 1000, false},
        {"what follows arriving", next + 1000, true},
        {"the card arriving", card + 1000, true},
        {"the card a step on", card + 2000, true},
        {"the card in", end, true},
        {"the count held at the end", end, false},
    };
    for (const auto &m : moments)
    {
        ending.restThousandths = m.rest;
        EXPECT_EQ(!frameAlreadyShown(sceneFrameInputs()), m.drawn) << m.moment;
    }
}

TEST(FrameInputs, MotionTooSmallToMoveAPixelIsHeld)
{
    // The body as drawn is what counts: a creep that moves no corner and no
    // centre pixel leaves the frame as it was.
    startAtRest();
    EXPECT_FALSE(frameAlreadyShown(sceneFrameInputs()));
    playerBody.x += 0.001f;
    playerBody.vx = 0.0001f;
    EXPECT_TRUE(frameAlreadyShown(sceneFrameInputs()));
}

TEST(FrameInputs, TheWorldAndTheOverlayAreNeverTakenForEachOther)
{
    startAtRest();
    EXPECT_FALSE(frameAlreadyShown(sceneFrameInputs()));
    overlayState.open = true;
    overlayState.progress = 100;
    EXPECT_FALSE(frameAlreadyShown(overlayFrameInputs(aSecond, aTick)));
    overlayState = OverlayState{};
    EXPECT_FALSE(frameAlreadyShown(sceneFrameInputs()));
}
