// The closing at the journey's end: it begins 1.5 s after the player lets
// the body rest in the hollow, at any frame rate; its lines and then the
// card arrive at a reading pace, each fading in; any roll or jump takes it
// all away at once, and pushing into the end wall never starts it.
#include "world/ending.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "shell/input_state.h"
#include "support/test_support.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

// A floor across the hollow, and the end wall: a centre at y 210 rests on
// the floor, with no slope; one at x 273 touches the wall.
const LevelRect hollowFloor = {200, 225, 120, 15};
const LevelRect endWall = {288, 0, 32, 240};

struct Input
{
    const char *name;
    bool rollsRight;
    std::function<void(PressState)> set;
};

// Every roll and jump input that updatePlayer reads.
const Input steering[] = {
    {"Left", false, [](PressState s) { inputState.keys[keyLeft] = s; }},
    {"Right", true, [](PressState s) { inputState.keys[keyRight] = s; }},
    {"A", false, [](PressState s) { inputState.keys[keyA] = s; }},
    {"D", true, [](PressState s) { inputState.keys[keyD] = s; }},
    {"Space", false, [](PressState s) { inputState.keys[keySpace] = s; }},
    {"pad button 0", false, [](PressState s) { inputState.joystickButtons[0] = s; }},
    {"pad button 2", false, [](PressState s) { inputState.joystickButtons[2] = s; }},
    {"pad button 6", true, [](PressState s) { inputState.joystickButtons[6] = s; }},
    {"pad button 15", false, [](PressState s) { inputState.joystickButtons[15] = s; }},
    {"pad left", false, [](PressState s) { inputState.padDirections[PadLeft] = s; }},
    {"pad right", true, [](PressState s) { inputState.padDirections[PadRight] = s; }},
};

bool nothingShows(const ClosingLook &look)
{
    ClosingLook none{};
    return memcmp(&look, &none, sizeof look) == 0;
}

std::string describe(const ClosingLook &look)
{
    std::string text = "lines";
    for (int32_t ink : look.lineInk)
        text += " " + std::to_string(ink);
    return text + ", card " + std::to_string(look.cardInk);
}

struct EndingSteps : ::testing::Test
{
    TempDir dir{true}; // no level images: a level change would find no walls

    void restAt(int32_t level, float x, int32_t fps)
    {
        clearLevel();
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(hollowFloor);
        levelGeometry.rects[levelGeometry.count++] = new LevelRect(endWall);
        levelGeometry.level = level;
        playerBody = PlayerBody{};
        playerBody.x = x;
        playerBody.y = hollowFloor.y - 15;
        frameClock.fps = fps;
        inputState = InputState{};
        ending = Ending{};
    }
    void steps(int count)
    {
        for (int i = 0; i < count; i++)
            updatePlayer();
    }
    void TearDown() override
    {
        clearLevel();
        inputState = InputState{};
        ending = Ending{};
    }
};

} // namespace

// Each item waits for the one before to fade in (45/60 s) and be read (30/60
// s, and 4/60 s a character more); the first comes 90/60 s after letting go.
TEST(ClosingLook, LinesAndThenTheCardFadeInAtAReadingPace)
{
    const char *const oneLine[] = {"abcde", nullptr};
    const char *const twoLines[] = {"a", "abcdefghij", nullptr};
    const char *const threeLines[] = {"a", "b", "c", "not a fourth", nullptr};
    const struct
    {
        const char *what;
        const char *const *lines;
        int32_t arrivals[closingMaxLines + 1]; // 1/60 s: each line, then the card
        int32_t end;                           // 1/60 s: the card fully in
    } fixtures[] = {
        {"one line", oneLine, {90, 185}, 245},
        {"two lines", twoLines, {90, 169, 284}, 344},
        {"three lines, a fourth left out", threeLines, {90, 169, 248, 327}, 387},
    };
    for (const auto &f : fixtures)
    {
        int lines = 0;
        while (lines < closingMaxLines && f.lines[lines])
            lines++;
        for (int k = 0; k <= lines; k++)
            EXPECT_EQ(closingArrival(f.lines, k), f.arrivals[k]) << f.what << ", item " << k;
        EXPECT_EQ(closingEnd(f.lines), f.end) << f.what;
    }

    // In thousandths of 1/60 s: ink = 255 x time since arrival / fade, down.
    const struct
    {
        int32_t rest;
        ClosingLook look;
    } moments[] = {
        {0, {{0, 0, 0}, 0}},
        {89999, {{0, 0, 0}, 0}},
        {90000, {{0, 0, 0}, 0}},            // the first line is on its way
        {90177, {{1, 0, 0}, 0}},            // its first step of ink
        {112500, {{127, 0, 0}, 0}},         // half its fade
        {135000, {{255, 0, 0}, 0}},         // in, and read until 169
        {169000, {{255, 0, 0}, 0}},
        {191500, {{255, 127, 0}, 0}},
        {284000, {{255, 255, 0}, 0}},
        {314000, {{255, 255, 0}, 127}},     // half the card's fade
        {344000, {{255, 255, 0}, 255}},
        {2000000000, {{255, 255, 0}, 255}},
    };
    for (const auto &m : moments)
    {
        ClosingLook look = closingLookAt(twoLines, m.rest);
        EXPECT_EQ(memcmp(&look, &m.look, sizeof look), 0)
            << "after " << m.rest << ": " << describe(look) << ", not " << describe(m.look);
    }
}

// 1.5 s of rest is 90 steps at 60 fps, 60 at 40 and 93 at 62 (90.02 of
// motion); from there every step moves the closing on by the same time, and
// once the card is in the count holds.
TEST_F(EndingSteps, TheClosingBeginsAndMovesOnAtItsTimesAtAnyFrameRate)
{
    const struct
    {
        int32_t fps;
        int stepsToBegin;
        int32_t perStep; // thousandths of 1/60 s: 60 / fps, rounded
    } rates[] = {{60, 90, 1000}, {40, 60, 1500}, {62, 93, 968}};
    const int32_t end = closingEnd(closingLines) * 1000;

    for (const auto &r : rates)
    {
        restAt(endingLevel, 260, r.fps);
        steps(r.stepsToBegin - 1);
        EXPECT_FALSE(endingBegun()) << r.fps << " fps, a step early";
        steps(1);
        EXPECT_TRUE(endingBegun()) << r.fps << " fps";

        int n = r.stepsToBegin;
        for (; n * r.perStep < end + 3 * r.perStep; n++)
        {
            ClosingLook want = closingLookAt(closingLines, std::min(n * r.perStep, end));
            ClosingLook look = closingLook();
            ASSERT_EQ(memcmp(&look, &want, sizeof look), 0)
                << r.fps << " fps, step " << n << ": " << describe(look) << ", not " << describe(want);
            steps(1);
        }
        EXPECT_EQ(ending.restThousandths, end) << r.fps << " fps: the count goes on past the card";
        EXPECT_EQ(closingLook().cardInk, fullInk) << r.fps << " fps";
    }
}

TEST_F(EndingSteps, PushingIntoTheEndWallNeverStartsIt)
{
    for (const Input &input : steering)
    {
        if (!input.rollsRight)
            continue;
        restAt(endingLevel, 273, 60);
        input.set(Held);
        steps(1200);
        EXPECT_NEAR(playerBody.x, endWall.x - 15, 0.5) << input.name << ": the body against the wall";
        EXPECT_EQ(ending.restThousandths, 0) << input.name;
        EXPECT_FALSE(endingBegun()) << input.name;
    }
}

// Any input before the start restarts the wait; any input after it takes the
// lines and the card away in the very step that reads it.
TEST_F(EndingSteps, AnyRollOrJumpInputRestartsTheWaitOrClearsTheClosingAtOnce)
{
    for (const Input &input : steering)
    {
        restAt(endingLevel, 260, 60);
        steps(89);
        ASSERT_FALSE(endingBegun());
        input.set(JustPressed);
        steps(1);
        EXPECT_EQ(ending.restThousandths, 0) << input.name << " before the start";
        input.set(Released);
        restAt(endingLevel, 260, 60);
        steps(90);
        EXPECT_TRUE(endingBegun()) << "the wait starts again from nothing";

        steps(600);
        ASSERT_EQ(closingLook().cardInk, fullInk);
        input.set(JustPressed);
        steps(1);
        EXPECT_TRUE(nothingShows(closingLook())) << input.name << ": " << describe(closingLook());
        EXPECT_FALSE(endingBegun()) << input.name;
        input.set(Released);
    }
}

// Before the start only a body lying still counts; once begun, a creep the
// body has left without input goes on under the closing.
TEST_F(EndingSteps, ACreepRestartsTheWaitButNotTheClosing)
{
    restAt(endingLevel, 260, 60);
    steps(60);
    playerBody.vx = -0.2f;
    steps(1);
    EXPECT_EQ(ending.restThousandths, 0);

    playerBody.vx = 0;
    steps(120);
    ASSERT_TRUE(endingBegun());
    int32_t before = ending.restThousandths;
    playerBody.vx = -0.2f;
    steps(1);
    EXPECT_EQ(ending.restThousandths, before + 1000);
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
        steps(1200);
        EXPECT_EQ(ending.restThousandths, 0) << "level " << p.level << " at x " << p.x;
    }
    EXPECT_TRUE(inTheHollow(endingLevel, hollowLeft, hollowTop));
    EXPECT_FALSE(inTheHollow(endingLevel, hollowLeft, hollowTop - 0.5f));

    // A count left over elsewhere shows nothing off the ending's screen.
    levelGeometry.level = endingLevel - 1;
    ending.restThousandths = closingEnd(closingLines) * 1000;
    EXPECT_TRUE(nothingShows(closingLook()));
}

// The lead's words change; the room for them does not.
TEST(ClosingLines, OneToThreeLinesOfPrintableTextThatFitTheirRows)
{
    int count = 0;
    for (; closingLines[count]; count++)
    {
        size_t length = strlen(closingLines[count]);
        EXPECT_GT(length, 0u) << "line " << count;
        EXPECT_LE(length, static_cast<size_t>(closingMaxLength)) << closingLines[count];
        for (size_t i = 0; i < length; i++)
            EXPECT_TRUE(closingLines[count][i] >= 32 && closingLines[count][i] <= 126) << closingLines[count];
    }
    EXPECT_GE(count, 1);
    EXPECT_LE(count, closingMaxLines);
}
