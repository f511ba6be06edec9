// The body's sounds as the loop plays them: whole passes of runPass with the
// shipped sounds loaded into a sound device that holds still, so that a
// sound started in a pass is still playing when the test looks.
#include "shell/sound_effects.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "overlay/overlay_fixture.h"
#include "overlay/overlay_state.h"
#include "shell/game_main.h"
#include "shell/pushed_events.h"
#include "world/body_events.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace
{

constexpr int passLimit = 3000; // passes: far more than a jump's flight at the shortest step

bool anySoundPlaying()
{
    for (int channel = 0; channel < soundEffectCount; channel++)
        if (Mix_Playing(channel))
            return true;
    return false;
}

// The sound device open on the dummy driver, paused: the mixer never takes a
// sample, so every sound stays at its start.
class HeldDevice
{
public:
    HeldDevice()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
        if (opened)
            SDL_PauseAudio(1);
    }
    ~HeldDevice()
    {
        if (opened)
            Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool opened;
};

class BodySounds : public ::testing::Test
{
protected:
    OverlayKit kit;
    HeldDevice device;
    std::string previous;

    // At rest on a floor in the middle of the first screen, the sounds loaded
    // from the repository's Media, as the game finds them in its folder.
    void SetUp() override
    {
        ASSERT_TRUE(device.opened) << Mix_GetError();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous = here;
        ASSERT_EQ(chdir(ZORVO_SOURCE_DIR), 0);
        startSoundEffects();
        for (int channel = 0; channel < soundEffectCount; channel++)
            ASSERT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "channel " << channel;

        clearLevel();
        levelGeometry.rects[levelGeometry.count++] = new LevelRect{0, 135, 320, 20};
        levelGeometry.level = 1;
        playerBody = PlayerBody{bodyStartX, bodyStartY, 0, 0, 0, 4};
        bodyEvents = BodyEvents{true, false, false, 0, false};
        musicState = MusicState{};
    }
    void TearDown() override
    {
        clearLevel();
        Mix_HaltChannel(-1);
        if (!previous.empty())
        {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }
    void pressAndPass(int key)
    {
        push(Kind::Key, true, key);
        runPass();
        push(Kind::Key, false, key);
    }
};

} // namespace

TEST(LandingVolume, AHardLandingIsALittleLouderThanASoftOne)
{
    const struct
    {
        float speed; // world units per 1/60 s
        int volume;  // of 128
    } cases[] = {
        {softestLanding, softestLandingVolume},
        {0, softestLandingVolume},
        {(softestLanding + hardLanding) / 2, (softestLandingVolume + MIX_MAX_VOLUME) / 2},
        {hardLanding, MIX_MAX_VOLUME},
        {20, MIX_MAX_VOLUME},
    };
    for (const auto &c : cases)
        EXPECT_EQ(landingVolume(c.speed), c.volume) << c.speed;
    int previous = 0;
    for (float speed = softestLanding; speed <= hardLanding; speed += 0.1f)
    {
        EXPECT_GE(landingVolume(speed), previous) << speed;
        previous = landingVolume(speed);
    }
    EXPECT_LT(softestLandingVolume, MIX_MAX_VOLUME);
}

// The pass that jumps also opens the overlay: its record says the body
// jumped for as long as the world stands still, and no pass plays it again.
// Once the overlay has gone the world moves on, and its landing sounds. (The
// pad's jump button, as Space would press the overlay's first button at once.)
TEST_F(BodySounds, NothingSoundsWhileTheOverlayFreezesTheWorld)
{
    constexpr int padJump = 12;
    push(Kind::Joystick, true, padJump);
    push(Kind::Key, true, SDLK_ESCAPE);
    runPass();
    push(Kind::Joystick, false, padJump);
    push(Kind::Key, false, SDLK_ESCAPE);
    ASSERT_TRUE(bodyEvents.jumped);
    ASSERT_TRUE(overlayState.open);
    EXPECT_TRUE(Mix_Playing(JumpSound));
    EXPECT_FALSE(Mix_Playing(LandSound));
    Mix_HaltChannel(-1);

    for (int i = 0; i < 50; i++)
    {
        runPass();
        ASSERT_NE(overlayState.progress, 0) << "pass " << i;
        EXPECT_FALSE(anySoundPlaying()) << "pass " << i;
    }
    ASSERT_TRUE(bodyEvents.jumped) << "the world moved under the overlay";

    pressAndPass(SDLK_ESCAPE);
    int pass = 0;
    while (!bodyEvents.landed && pass++ < passLimit)
    {
        runPass();
        EXPECT_FALSE(Mix_Playing(JumpSound)) << "pass " << pass;
    }
    ASSERT_TRUE(bodyEvents.landed) << "no landing after " << passLimit << " passes";
    EXPECT_TRUE(Mix_Playing(LandSound));
    EXPECT_EQ(Mix_Volume(LandSound, -1), landingVolume(bodyEvents.landingSpeed));
}

// M silences the body with the music: what rings stops, and a muted jump
// plays nothing; M again brings the sounds back.
TEST_F(BodySounds, MSilencesThem)
{
    pressAndPass(SDLK_SPACE);
    ASSERT_TRUE(bodyEvents.jumped);
    ASSERT_TRUE(Mix_Playing(JumpSound));

    pressAndPass(SDLK_m);
    ASSERT_TRUE(musicState.muted);
    EXPECT_FALSE(anySoundPlaying());

    // Down again, then a jump while muted.
    int pass = 0;
    while (!bodyEvents.landed && pass++ < passLimit)
        runPass();
    ASSERT_TRUE(bodyEvents.landed);
    EXPECT_FALSE(anySoundPlaying());
    runPass();
    pressAndPass(SDLK_SPACE);
    ASSERT_TRUE(bodyEvents.jumped);
    EXPECT_FALSE(anySoundPlaying());

    pressAndPass(SDLK_m);
    ASSERT_FALSE(musicState.muted);
    while (!bodyEvents.landed && pass++ < passLimit)
        runPass();
    ASSERT_TRUE(bodyEvents.landed);
    EXPECT_TRUE(Mix_Playing(LandSound));
}
