// The background track and its fade at the journey's end.
#include "shell/music.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "records/bindings.h"
#include "records/shared_records.h"
#include "shell/sound_effects.h"
#include "world/ending.h"

namespace
{

const char *const musicPath = "Media/Game/Ethereal Winds.ogg";
// The track leaves slowly once the ending has begun, under its lines, and is
// back at once when the player moves on.
constexpr double fadeOutMs = 4000; // milliseconds from full volume to silence
constexpr double fadeInMs = 1000;  // milliseconds from silence to full volume

Mix_Music *music;
float volume = musicVolume;
int volumeSet = musicVolume; // what SDL_mixer was last told

} // namespace

void startMusic()
{
    // Without a sound device the game plays on in silence; one line says so.
    // Classic SDL can fail here without a word of its own.
    if (Mix_OpenAudio(0, 0, 0, 0) != 0)
    {
        const char *why = Mix_GetError();
        fprintf(stderr, "zorvo: no sound: %s\n", why[0] ? why : "no audio device can be opened");
    }
    music = Mix_LoadMUS(musicPath);
    Mix_VolumeMusic(musicVolume);
    // SDL_mixer refuses a missing track by itself; the browser's mixer would
    // stop the page instead.
    if (music)
        Mix_PlayMusic(music, -1);
}

float musicVolumeAfter(float current, bool quiet, int32_t ms)
{
    // A long pass (a level load, a stall) fades no further than its length
    // says, and a clock that ran backwards fades nothing.
    double span = std::max(0, ms);
    double next = quiet ? current - musicVolume * span / fadeOutMs : current + musicVolume * span / fadeInMs;
    return static_cast<float>(std::clamp(next, 0.0, static_cast<double>(musicVolume)));
}

void updateMusic(int32_t ms)
{
    if (actionJustPressed(Mute))
    {
        musicState.muted = !musicState.muted;
        // The body's sounds still ringing go with the music.
        if (musicState.muted)
            silenceSoundEffects();
    }
    volume = musicVolumeAfter(volume, endingBegun(), ms);
    // Muting is at once and keeps the fade going underneath, so unmuting
    // finds the track where the closing has taken it.
    // SDL_mixer takes the audio lock for every change: tell it only of whole
    // steps, and nothing at all while the volume holds.
    int whole = musicState.muted ? 0 : static_cast<int>(std::lround(volume));
    if (whole != volumeSet)
    {
        Mix_VolumeMusic(whole);
        volumeSet = whole;
    }
}
