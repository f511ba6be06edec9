// The body's sounds: a jump, a landing and the settling at the journey's
// end, each on a mixer channel of its own, under the music.
#ifndef SHELL_SOUND_EFFECTS_H
#define SHELL_SOUND_EFFECTS_H

// Each sound plays on the channel of its number.
enum SoundEffect : int
{
    JumpSound,
    LandSound,
    SettleSound,
    soundEffectCount
};

// Relative to the working folder, in SoundEffect order. The music generator
// writes them (tools/music).
inline constexpr const char *soundEffectPaths[soundEffectCount] = {
    "Media/Game/jump.ogg",
    "Media/Game/land.ogg",
    "Media/Game/settle.ogg",
};

// A landing caught at softestLanding (world/body_events.h) plays at
// softestLandingVolume, one at hardLanding or faster at the mixer's full 128,
// and those between in proportion: a hard landing a little louder than a
// soft one. The jump and the settling play at 128; each file holds its own
// level under the music's.
constexpr int softestLandingVolume = 80; // of SDL_mixer's 128
constexpr float hardLanding = 4.0f;      // world units per 1/60 s: a fall of some 130 units, over half the screen

// Loads the sounds and gives them their channels, once the sound device is
// open (startMusic). Without a device or a file, that sound stays silent.
void startSoundEffects();

// Once per pass in which the world moved, right after updatePlayer: plays
// what the body did in the step, unless the player has silenced the sound.
void playBodySounds();

// Stops every sound still ringing: M silences them with the music.
void silenceSoundEffects();

// The channel volume, of 128, of a landing caught at speed (world units per 1/60 s).
int landingVolume(float speed);

#endif
