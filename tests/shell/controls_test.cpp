// What the game does with each key and pad input, from real SDL events
// through updateInput to the world, the overlay and the music, pass by pass
// as the loop runs them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "overlay/menu_focus.h"
#include "overlay/overlay_fixture.h"
#include "overlay/overlay_state.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "shell/music.h"
#include "shell/pushed_events.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

enum class Action
{
    RollLeft,
    RollRight,
    Jump,
    OpenOverlay,
    Mute,
};

const char *const actionNames[] = {"roll left", "roll right", "jump", "open the overlay", "mute"};

// A press as it arrives: its down event, and its up event a pass later.
struct Press
{
    const char *name;
    std::function<void()> down;
    std::function<void()> up;
};

Press key(const char *name, int symbol)
{
    return {name, [=] { push(Kind::Key, true, symbol); }, [=] { push(Kind::Key, false, symbol); }};
}

Press button(const char *name, int number)
{
    return {name, [=] { push(Kind::Joystick, true, number); }, [=] { push(Kind::Joystick, false, number); }};
}

Press axis(const char *name, int which, int value)
{
    return {name, [=] { pushAxis(0, which, value); }, [=] { pushAxis(0, which, 0); }};
}

Press hat(const char *name, Uint8 value)
{
    return {name, [=] { pushHat(0, 0, value); }, [=] { pushHat(0, 0, SDL_HAT_CENTERED); }};
}

class Controls : public ::testing::Test
{
protected:
    OverlayKit kit;
    TempDir folder{true};

    // At rest on a floor in the middle of the first screen.
    void SetUp() override
    {
        clearLevel();
        levelGeometry.rects[levelGeometry.count++] = new LevelRect{100, 135, 120, 20};
        levelGeometry.level = 1;
        playerBody = PlayerBody{bodyStartX, bodyStartY, 0, 0, 0, 4};
        musicState = MusicState{};
    }
    void TearDown() override { clearLevel(); }

    // One pass as the loop makes it, without the scene and the present.
    void pass()
    {
        updateInput();
        if (overlayState.progress == 0)
        {
            frameClock.fps = 60;
            updatePlayer();
        }
        updateMusic(16);
        endFrame();
    }

    // What one pass with the press down did.
    std::vector<Action> actionsOf(const Press &press)
    {
        PlayerBody before = playerBody;
        bool wasMuted = musicState.muted;
        press.down();
        pass();
        std::vector<Action> seen;
        if (playerBody.vx < before.vx)
            seen.push_back(Action::RollLeft);
        if (playerBody.vx > before.vx)
            seen.push_back(Action::RollRight);
        if (playerBody.vy == -3.25f)
            seen.push_back(Action::Jump);
        if (overlayState.open)
            seen.push_back(Action::OpenOverlay);
        if (musicState.muted != wasMuted)
            seen.push_back(Action::Mute);
        press.up();
        pass();
        return seen;
    }
};

std::string describe(const std::vector<Action> &actions)
{
    std::string out;
    for (Action a : actions)
        out += std::string(out.empty() ? "" : ", ") + actionNames[static_cast<int>(a)];
    return out.empty() ? "nothing" : out;
}

} // namespace

TEST_F(Controls, EachInputDoesItsOneThing)
{
    const struct
    {
        Press press;
        std::vector<Action> actions;
    } table[] = {
        {key("Left arrow", SDLK_LEFT), {Action::RollLeft}},
        {key("A", SDLK_a), {Action::RollLeft}},
        {button("pad button 2", 2), {Action::RollLeft}},
        {axis("stick left", 0, -30000), {Action::RollLeft}},
        {hat("hat left", SDL_HAT_LEFT), {Action::RollLeft}},
        {key("Right arrow", SDLK_RIGHT), {Action::RollRight}},
        {key("D", SDLK_d), {Action::RollRight}},
        {button("pad button 6", 6), {Action::RollRight}},
        {axis("stick right", 0, 30000), {Action::RollRight}},
        {hat("hat right", SDL_HAT_RIGHT), {Action::RollRight}},
        {key("Space", SDLK_SPACE), {Action::Jump}},
        {button("pad button 0", 0), {Action::Jump}},
        {button("pad button 12", 12), {Action::Jump}},
        {button("pad button 13", 13), {Action::Jump}},
        {button("pad button 14", 14), {Action::Jump}},
        {button("pad button 15", 15), {Action::Jump}},
        {key("Escape", SDLK_ESCAPE), {Action::OpenOverlay}},
        {button("pad button 7 (Start)", 7), {Action::OpenOverlay}},
        {button("pad button 9 (Start in the browser)", 9), {Action::OpenOverlay}},
        {key("M", SDLK_m), {Action::Mute}},
        {key("Up arrow", SDLK_UP), {}},
        {key("Tab", SDLK_TAB), {}},
        {key("Enter", SDLK_RETURN), {}},
        {axis("stick half way left", 0, -16384), {}},
        {axis("stick up", 1, -30000), {}},
        {button("pad button 1", 1), {}},
        {button("pad button 19", 19), {}},
    };

    for (const auto &row : table)
    {
        SetUp();
        overlayState = OverlayState{false, 0};
        EXPECT_EQ(describe(actionsOf(row.press)), describe(row.actions)) << row.press.name;
    }
}

// A pad alone opens the overlay, moves to "Exit" and presses it.
TEST_F(Controls, APadWorksTheOverlay)
{
    actionsOf(button("Start", 7));
    ASSERT_TRUE(overlayState.open);
    while (overlayState.progress != 100)
        pass();
    actionsOf(hat("hat down", SDL_HAT_DOWN));
    EXPECT_EQ(menuFocus.button, 1);
    EXPECT_TRUE(menuFocus.drawn);
    EXPECT_FALSE(quitRequested);
    actionsOf(button("bottom face button", 0));
    EXPECT_TRUE(quitRequested);
}

// M silences the music and a second M brings it back; passes between
// leave it as it is.
TEST_F(Controls, MTogglesTheMute)
{
    actionsOf(key("M", SDLK_m));
    EXPECT_TRUE(musicState.muted);
    for (int i = 0; i < 10; i++)
        pass();
    EXPECT_TRUE(musicState.muted);
    actionsOf(key("M", SDLK_m));
    EXPECT_FALSE(musicState.muted);
}
