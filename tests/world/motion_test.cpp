// One motion step at a time: scale, roll, gravity, ground test, bounds, exits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "records/shared_records.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "support/test_support.h"
#include "world/controls_hint.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

// A floor whose top is 15 units under the start centre, so the body rests at y 120.
const LevelRect floorUnderStart = {100, 135, 120, 20};

// Each test sets the global body, level, frame rate and inputs, runs updatePlayer and reads the
// globals back. Walls are set separately from the rest, through setWalls.
class Motion : public ::testing::Test
{
protected:
    // Level changes load images relative to the working directory; here there
    // are none unless a test writes one, so new levels come without walls.
    TempDir dir{true};

    // Clears all inputs, so keys and buttons must be set after this call. The walls are left as
    // they are, and setting the level number loads nothing.
    void place(int32_t level, float x, float y, float vx = 0, float vy = 0, int32_t fps = 60)
    {
        playerBody = PlayerBody{};
        playerBody.x = x;
        playerBody.y = y;
        playerBody.vx = vx;
        playerBody.vy = vy;
        levelGeometry.level = level;
        frameClock.fps = fps;
        inputState = InputState{};
        controlsHint = ControlsHint{};
    }

    void hold(const std::vector<int> &keys, const std::vector<int> &buttons, PressState state = Held)
    {
        for (int key : keys)
            inputState.keys[key] = state;
        for (int button : buttons)
            inputState.joystickButtons[button] = state;
    }

    // Slots are filled from count upwards, so clearLevel has to come first. Each wall is a new
    // heap copy handed over to levelGeometry.
    void setWalls(const std::vector<LevelRect> &walls)
    {
        clearLevel();
        for (const LevelRect &w : walls)
            levelGeometry.rects[levelGeometry.count++] = new LevelRect(w);
    }
};

} // namespace

// With scale 3, gravity adds 0.07 x 3 = 0.21 to the speed and the body falls 0.21 x 3 = 0.63. The
// speed is then measured back from the stored positions and damped by 1 - 0.005 x 3, giving about
// 0.20685. The last digits come from the rounding of y near 120.
TEST_F(Motion, TheFirstStepFromRestUsesTheLargestScale)
{
    // As after start-up: fps 0 before the first endFrame, nothing in reach.
    place(1, bodyStartX, bodyStartY, 0, 0, 0);
    updatePlayer();

    EXPECT_EQ(playerBody.y, 120.63f);
    EXPECT_EQ(playerBody.vy, 0.2068491f);
    EXPECT_EQ(playerBody.x, 160.0f);
    EXPECT_EQ(playerBody.vx, 0.0f);
    EXPECT_EQ(playerBody.sides, 4);
}

// The scale is 60 / fps held between 0.2 and 3, and at speed 1 the body moves by exactly that
// much. So 21 fps gives 2.857 while 20 and below give 3; 299 gives 0.20067 while 300 and above
// give 0.2. A rate of 0 takes the largest scale, and a negative one the smallest.
TEST_F(Motion, FrameRateScalesTheStep)
{
    const struct
    {
        int32_t fps;
        float x;
    } cases[] = {
        {0, 163}, {-5, 160.2f}, {1, 163}, {20, 163}, {21, 162.857147f}, {30, 162},
        {60, 161}, {120, 160.5f}, {299, 160.200668f}, {300, 160.2f}, {1000, 160.2f},
    };

    for (const auto &c : cases)
    {
        // Moving right at 1 unit per 1/60 s, nothing held, nothing in reach.
        place(1, bodyStartX, bodyStartY, 1, 0, c.fps);
        updatePlayer();
        EXPECT_EQ(playerBody.x, c.x) << "fps " << c.fps;
    }
}

TEST_F(Motion, StoresAndConstantsAreSinglePrecision)
{
    // Free flight, nothing held. Each case lands one float step away from these
    // figures if the named value is taken at double precision instead.
    const struct
    {
        const char *sensitiveTo;
        int32_t fps;
        // Several rows start near y 0, where floats lie far closer together than near 120, so a
        // tiny difference in gravity or damping survives being stored in y. The body stays there
        // although its circle reaches above y 0: the top of the world does not hold it.
        float y, vx, vy;
        // The gravity row, traced: 60 / 40 = 1.5, speed 0.07 x 1.5 = 0.105, fall 0.105 x 1.5 =
        // 0.1575, so y is 0.6575; damping by 1 - 0.0075 leaves 0.10421. In the rolling row x moves
        // 3 x 3 = 9, vx keeps 1 - 0.04 x 3 = 0.88 of itself, and the angle turns by -9 x 0.04 =
        // -0.36.
        float toX, toY, toVx, toVy, toAngle;
    } cases[] = {
        {"gravity 0.07", 40, 0.5f, 0, 0, 160, 0.657500029f, 0, 0.104212523f, 0},
        {"vertical damping 0.005", 60, 1, 0, 0.9f, 160, 1.97000003f, 0, 0.965150058f, 0},
        {"rolling factor 0.04", 0, 120, 3, 0, 169, 120.629997f, 2.6400001f, 0.206849098f, -0.359999985f},
        {"lower scale bound 0.2", 1000, 1, 1, 0.25f, 160.199997f, 1.05280006f, 0.991984844f, 0.263736308f,
         -0.00799987745f},
        {"scale stored as float", 23, 120, 1, 0, 162.608688f, 120.476372f, 0.895649612f, 0.180227309f,
         -0.104347527f},
    };

    for (const auto &c : cases)
    {
        place(1, 160, c.y, c.vx, c.vy, c.fps);
        updatePlayer();
        EXPECT_EQ(playerBody.x, c.toX) << c.sensitiveTo;
        EXPECT_EQ(playerBody.y, c.toY) << c.sensitiveTo;
        EXPECT_EQ(playerBody.vx, c.toVx) << c.sensitiveTo;
        EXPECT_EQ(playerBody.vy, c.toVy) << c.sensitiveTo;
        EXPECT_EQ(playerBody.angle, c.toAngle) << c.sensitiveTo;
    }
}

// One step of roll adds 0.125 to vx. The body moves that far, turns by -0.125 x 0.04 = -0.005 and
// keeps 0.96 of the speed, 0.12. Gravity pulls it into the floor, whose push brings y back to 120;
// since y has not changed over the step, vy comes out as 0.
TEST_F(Motion, RollingRightOnAFloor)
{
    setWalls({floorUnderStart});
    place(1, bodyStartX, bodyStartY);
    inputState.keys[keyRight] = JustPressed;
    updatePlayer();

    EXPECT_EQ(playerBody.x, 160.125f);
    EXPECT_EQ(playerBody.vx, 0.12f);
    EXPECT_EQ(playerBody.angle, -0.005f);
    EXPECT_EQ(playerBody.y, 120.0f);
    EXPECT_EQ(playerBody.vy, 0.0f);
}

TEST_F(Motion, EveryRollInputCountsAndOppositeInputsCancel)
{
    const struct
    {
        const char *name;
        std::vector<int> keys;
        std::vector<int> buttons;
        float vx;
        // The default lets rows without a pad direction leave this field out.
        std::vector<PadDirection> directions = {};
    } cases[] = {
        {"left arrow", {keyLeft}, {}, -0.12f},
        {"a", {keyA}, {}, -0.12f},
        {"button 2", {}, {2}, -0.12f},
        {"pad left", {}, {}, -0.12f, {PadLeft}},
        {"right arrow", {keyRight}, {}, 0.12f},
        {"d", {keyD}, {}, 0.12f},
        {"button 6", {}, {6}, 0.12f},
        {"pad right", {}, {}, 0.12f, {PadRight}},
        {"left and d", {keyLeft, keyD}, {}, 0},
        {"pad left and d", {keyD}, {}, 0, {PadLeft}},
        {"two left inputs count once", {keyLeft, keyA}, {2}, -0.12f, {PadLeft}},
        {"other keys, buttons and directions", {keyUp, keyDown, SDLK_w, keyM}, {0, 1, 3, 7, 9}, 0,
         {PadUp, PadDown}},
    };

    for (const auto &c : cases)
    {
        setWalls({floorUnderStart});
        place(1, bodyStartX, bodyStartY);
        // Inputs go in after place, which would wipe them. The last row holds button 0, a jump
        // input, on the floor: it must leave vx at 0.
        hold(c.keys, c.buttons);
        for (PadDirection d : c.directions)
            inputState.padDirections[d] = Held;
        updatePlayer();
        EXPECT_EQ(playerBody.vx, c.vx) << c.name;
    }
}

// anySteeringDown is true for exactly the inputs that move the body: every
// key, pad button and pad direction alone, held on a floor.
TEST_F(Motion, SteeringIsExactlyWhatMovesTheBody)
{
    struct Input
    {
        // Points into the global inputState. It stays valid through each place call, because that
        // assigns over the same object and does not create another.
        PressState *state;
        std::string name;
    };
    std::vector<Input> inputs;
    for (int key = 0; key < keyCount; key++)
        inputs.push_back({&inputState.keys[key], "key " + std::to_string(key)});
    for (int button = 0; button < joystickButtonCount; button++)
        inputs.push_back({&inputState.joystickButtons[button], "pad button " + std::to_string(button)});
    for (int d = 0; d < padDirectionCount; d++)
        inputs.push_back({&inputState.padDirections[d], "pad direction " + std::to_string(d)});

    int steering = 0;
    for (const Input &input : inputs)
    {
        setWalls({floorUnderStart});
        place(1, bodyStartX, bodyStartY);
        *input.state = JustPressed;
        bool down = anySteeringDown();
        updatePlayer();
        // On this floor a body without input ends the step with both speeds at 0. A vx other than
        // 0 therefore means a roll and a negative vy means a jump; falling would make vy positive.
        EXPECT_EQ(playerBody.vx != 0 || playerBody.vy < 0, down) << input.name;
        steering += down;
    }
    // Left, A, Right, D, Space; pad buttons 0, 2, 6, 12 to 15; pad left and right.
    EXPECT_EQ(steering, 5 + 7 + 2);
    inputState = InputState{};
    EXPECT_FALSE(anySteeringDown());
}

// Each step turns vx into (vx + 0.125) x 0.96. That stands still at 3, since 3.125 x 0.96 = 3, and
// the gap to it shrinks by 4 % a step, so 400 steps are ample.
TEST_F(Motion, HeldRollApproachesThreeUnitsPerSixtieth)
{
    place(1, bodyStartX, bodyStartY);
    inputState.keys[keyRight] = Held;
    float previous = 0;

    for (int step = 0; step < 400; step++)
    {
        // Keep the body away from the bounds; only its speed matters here.
        playerBody.x = 160;
        updatePlayer();
        // Equal values are allowed: close to the limit the gain of a step is smaller than the
        // float can hold.
        ASSERT_GE(playerBody.vx, previous) << "step " << step;
        previous = playerBody.vx;
    }
    // Velocity comes back from a displacement stored near x 163, so it settles
    // a few units of that float's precision short of 3.
    EXPECT_NEAR(playerBody.vx, 3.0, 1e-3);
    EXPECT_LE(playerBody.vx, 3.0f);
}

// The three rates give scales 1, 3 and 0.2, yet vy is -3.25 each time: the jump speed is neither
// scaled nor damped in the step that sets it. The body is still at y 120 after that step and rises
// only from the next one.
TEST_F(Motion, SpaceOnAFloorJumpsAtAnUnscaledSpeed)
{
    for (int32_t fps : {60, 0, 300})
    {
        setWalls({floorUnderStart});
        place(1, bodyStartX, bodyStartY, 0, 0, fps);
        inputState.keys[keySpace] = JustPressed;
        updatePlayer();

        EXPECT_EQ(playerBody.vy, -3.25f) << "fps " << fps;
        EXPECT_EQ(playerBody.y, 120.0f) << "fps " << fps;
    }
}

TEST_F(Motion, EveryJumpInputWorks)
{
    for (int button : {0, 12, 13, 14, 15})
    {
        setWalls({floorUnderStart});
        place(1, bodyStartX, bodyStartY);
        inputState.joystickButtons[button] = Held;
        updatePlayer();
        EXPECT_EQ(playerBody.vy, -3.25f) << "button " << button;
    }
}

// A flight takes about 2 x 3.25 / 0.07 = 93 steps before damping is counted, so 600 steps leave
// room for at least 5 jumps.
TEST_F(Motion, HeldSpaceJumpsAgainAtEveryLanding)
{
    setWalls({floorUnderStart});
    place(1, bodyStartX, bodyStartY);
    inputState.keys[keySpace] = Held;
    int jumps = 0;
    float highest = 120;

    for (int step = 0; step < 600; step++)
    {
        updatePlayer();
        // An exact match picks out the step that jumps, because a jump sets vy to precisely this
        // value.
        if (playerBody.vy == -3.25f)
        {
            jumps++;
            // Every jump after the first starts from the floor again.
            EXPECT_EQ(playerBody.y, 120.0f) << "jump " << jumps;
        }
        if (playerBody.y < highest)
            highest = playerBody.y;
    }
    EXPECT_GE(jumps, 5);
    EXPECT_LT(highest, 60.0f);
}

// A jump needs a rectangle that moved the body up in the same step. Both corner cases lie 10
// across and 10 up or down from the centre, a distance of 14.14 and so inside the radius of 15.
// The lower corner pushes up and to the left, which grounds; the upper one pushes down and does
// not.
TEST_F(Motion, OnlyAnUpwardPushGrounds)
{
    const struct
    {
        const char *name;
        std::vector<LevelRect> walls;
        float x, y, vx, vy;
        bool jumps;
    } cases[] = {
        {"floor", {floorUnderStart}, 160, 120, 0, 0, true},
        {"resting on the bottom of the world", {}, 160, 225, 0, 0, false},
        {"ceiling", {{100, 90, 120, 20}}, 160, 124, 0, -2, false},
        {"wall to the right", {{170, 0, 20, 240}}, 160, 120, 1, 0, false},
        {"wall to the left", {{130, 0, 20, 240}}, 160, 120, -1, 0, false},
        {"corner below and to the right", {{170, 130, 20, 20}}, 160, 120, 0, 0, true},
        {"corner above and to the right", {{170, 90, 20, 20}}, 160, 120, 0, 0, false},
        {"nothing", {}, 160, 120, 0, 0, false},
    };

    for (const auto &c : cases)
    {
        setWalls(c.walls);
        place(1, c.x, c.y, c.vx, c.vy);
        inputState.keys[keySpace] = Held;
        updatePlayer();
        EXPECT_EQ(playerBody.vy == -3.25f, c.jumps) << c.name << ": vy " << playerBody.vy;
    }
}

// The bound puts y back to 225, so the measured fall is 0 and vy with it. If the bound counted as
// ground, the held space would make vy -3.25.
TEST_F(Motion, TheBottomOfTheWorldStopsTheFallWithoutGrounding)
{
    place(1, 160, 225);
    inputState.keys[keySpace] = Held;
    updatePlayer();

    EXPECT_EQ(playerBody.y, 225.0f);
    EXPECT_EQ(playerBody.vy, 0.0f);
}

// An exit needs x strictly below 18 or above 302 after the move. From 18.5 at speed -1 the body
// reaches 17.5 and leaves, while from 19 it stops at exactly 18 and stays. Level 1 has no exit on
// the left and level 13 none on the right, so there x simply keeps its value.
TEST_F(Motion, LeavingAtAnEdgeEntersTheNeighbouringLevel)
{
    const struct
    {
        int32_t level;
        float x, vx;
        int32_t toLevel;
        float toX;
    } cases[] = {
        {3, 18.5f, -1, 2, enterFromRight},
        {3, 301.5f, 1, 4, enterFromLeft},
        {3, 19, -1, 3, 18},   // exactly 18: no exit
        {3, 301, 1, 3, 302},  // exactly 302: no exit
        {1, 18.5f, -1, 1, 17.5f},
        {13, 301.5f, 1, 13, 302.5f},
        {12, 301.5f, 1, 13, enterFromLeft},
        {2, 18.5f, -1, 1, enterFromRight},
    };

    for (const auto &c : cases)
    {
        // The same step away from the edges: only x and the level may differ.
        setWalls({});
        place(c.level, 160, 100, c.vx, 0.5f);
        updatePlayer();
        PlayerBody control = playerBody;

        place(c.level, c.x, 100, c.vx, 0.5f);
        updatePlayer();
        EXPECT_EQ(levelGeometry.level, c.toLevel) << "from " << c.x << " in " << c.level;
        EXPECT_EQ(playerBody.x, c.toX) << "from " << c.x << " in " << c.level;
        // The jump in x to the other side must not enter the speed, so vx has to be measured
        // before the body is placed in the new level.
        EXPECT_EQ(playerBody.vx, c.vx * 0.96f) << "from " << c.x;
        EXPECT_EQ(playerBody.y, control.y);
        EXPECT_EQ(playerBody.vy, control.vy);
        EXPECT_EQ(playerBody.angle, control.angle);
    }
}

// The rule alone, at the float on either side of each exit and at the ends
// of the line. The place a crossing gives is never past an exit itself, so
// applying the rule again keeps it: a step changes the level at most once.
TEST(LevelExits, MoveTheBodyPastAnExitIntoTheNeighbourOnly)
{
    // The end levels are tested well past their missing exits, at x 15 and 305, where the world's
    // bounds stop the body.
    const struct
    {
        const char *name;
        int32_t level;
        float x;
        int32_t toLevel;
        float toX;
    } cases[] = {
        {"just past the left exit", 5, std::nextafter(18.0f, 0.0f), 4, enterFromRight},
        {"exactly at the left exit", 5, 18, 5, 18},
        {"exactly at the right exit", 5, 302, 5, 302},
        {"just past the right exit", 5, std::nextafter(302.0f, 400.0f), 6, enterFromLeft},
        {"the first level has no left neighbour", firstLevel, 15, firstLevel, 15},
        {"the first level's right exit", firstLevel, 305, firstLevel + 1, enterFromLeft},
        {"the last level has no right neighbour", lastLevel, 305, lastLevel, 305},
        {"the last level's left exit", lastLevel, 15, lastLevel - 1, enterFromRight},
    };

    for (const auto &c : cases)
    {
        LevelPlace place = placeAfterExits(c.level, c.x);
        EXPECT_EQ(place.level, c.toLevel) << c.name;
        EXPECT_EQ(place.x, c.toX) << c.name;

        // A place beyond the opposite exit would send the body straight back on the next step.
        LevelPlace again = placeAfterExits(place.level, place.x);
        EXPECT_EQ(again.level, place.level) << c.name;
        EXPECT_EQ(again.x, place.x) << c.name;
    }
}

TEST_F(Motion, NewWallsTakeEffectFromTheNextStep)
{
    ASSERT_EQ(mkdir("Media", 0755), 0);
    ASSERT_EQ(mkdir("Media/Game", 0755), 0);
    // Level 2 has a wall within reach of where the player arrives.
    std::vector<uint32_t> values(worldWidth * worldHeight, 0);
    for (int y = 90; y < 110; y++)
    {
        for (int x = 300; x < 310; x++)
            values[y * worldWidth + x] = 1;
    }
    writeRawBmp("Media/Game/level2.bmp", worldWidth, worldHeight, 8, values);

    place(3, 18.5f, 100, -1, 0);
    updatePlayer();
    EXPECT_EQ(levelGeometry.level, 2);
    // The block of 10 x 20 pixels merges into one rectangle with its left side at x 300.
    ASSERT_EQ(levelGeometry.count, 1);
    // The arrival is within reach of the wall and still not corrected: collisions were resolved
    // before the new level was loaded.
    EXPECT_EQ(playerBody.x, enterFromRight);

    updatePlayer();
    // The next step pushes the body out through the wall's left side, to 300 - 15 = 285.
    EXPECT_EQ(playerBody.x, 285.0f);
}

// Starting at y 225, the body already rests on the bottom and only rolls. It covers 145 units at
// close to 3 a step, so 300 steps bring it to the bound, and there it must stay without leaving
// the level.
TEST_F(Motion, TheFirstAndLastLevelsHoldThePlayerInside)
{
    const struct
    {
        int32_t level;
        int key;
        float stop;
    } cases[] = {{1, keyLeft, 15}, {13, keyRight, 305}};

    for (const auto &c : cases)
    {
        place(c.level, 160, 225);
        inputState.keys[c.key] = Held;
        for (int step = 0; step < 300; step++)
            updatePlayer();
        EXPECT_EQ(playerBody.x, c.stop) << "level " << c.level;
        EXPECT_EQ(levelGeometry.level, c.level);
    }
}

TEST_F(Motion, SidesFollowTheLevel)
{
    // Indexed by level number; entry 0 only fills the place of a level that is not tested.
    const int32_t sides[] = {0, 4, 4, 4, 4, 4, 4, 4, 4, 3, 5, 7, 8, 20};

    for (int32_t level = 1; level <= 13; level++)
    {
        place(level, bodyStartX, bodyStartY);
        updatePlayer();
        EXPECT_EQ(playerBody.sides, sides[level]) << "level " << level;
    }
}

// The shape follows the level the body ends the step in, so it has to be chosen after the exit is
// handled.
TEST_F(Motion, CrossingBetweenEightAndNineChangesTheShapeInThatStep)
{
    place(8, 301.5f, 120, 1, 0);
    // place resets the body, so the old shape is set by hand to make the change from 4 to 3 a real
    // one.
    playerBody.sides = 4;
    updatePlayer();
    EXPECT_EQ(levelGeometry.level, 9);
    EXPECT_EQ(playerBody.sides, 3);

    // Continues in level 9 without another place call, so the way back starts from the state the
    // first crossing left.
    playerBody.x = 18.5f;
    playerBody.vx = -1;
    updatePlayer();
    EXPECT_EQ(levelGeometry.level, 8);
    EXPECT_EQ(playerBody.sides, 4);
}

// The first screen's hint goes once the player has rolled or jumped: any roll
// input counts, a jump counts only when it happens, and falling does not.
TEST_F(Motion, RollingOrJumpingMarksThePlayerAsMoved)
{
    // Cancelling rolls count although vx stays 0, so the mark depends on the input and not on
    // movement. For jump inputs the ground decides: the same space key marks the player on the
    // floor but not in the air.
    const struct
    {
        const char *name;
        bool onFloor;
        std::vector<int> keys;
        std::vector<int> buttons;
        bool moved;
    } cases[] = {
        {"nothing held, falling", false, {}, {}, false},
        {"nothing held, at rest", true, {}, {}, false},
        {"space in the air", false, {keySpace}, {}, false},
        {"button 12 in the air", false, {}, {12}, false},
        {"space on the floor", true, {keySpace}, {}, true},
        {"button 15 on the floor", true, {}, {15}, true},
        {"left arrow in the air", false, {keyLeft}, {}, true},
        {"d on the floor", true, {keyD}, {}, true},
        {"button 2", true, {}, {2}, true},
        {"left and right cancelling", true, {keyA, keyRight}, {}, true},
        {"button 0 on the floor", true, {}, {0}, true},
        {"escape, M and other keys; pause buttons", true, {keyEscape, keyUp, SDLK_w, keyM}, {7, 9}, false},
    };

    for (const auto &c : cases)
    {
        setWalls(c.onFloor ? std::vector<LevelRect>{floorUnderStart} : std::vector<LevelRect>{});
        place(1, bodyStartX, bodyStartY);
        hold(c.keys, c.buttons, JustPressed);
        updatePlayer();
        EXPECT_EQ(controlsHint.playerHasMoved, c.moved) << c.name;
    }
}

// The mark must survive 120 steps with nothing held, so a step may set it but not clear it. Level
// 2 is used here, so the mark is not tied to the first level.
TEST_F(Motion, OnceMovedThePlayerStaysMoved)
{
    setWalls({floorUnderStart});
    place(2, bodyStartX, bodyStartY);
    inputState.keys[keyRight] = Held;
    updatePlayer();
    ASSERT_TRUE(controlsHint.playerHasMoved);

    inputState.keys[keyRight] = Released;
    for (int step = 0; step < 120; step++)
        updatePlayer();
    EXPECT_TRUE(controlsHint.playerHasMoved);
}
