// The background track: opened and started once, looped for the whole run,
// and let fall silent once the story's closing has begun.
#ifndef SHELL_MUSIC_H
#define SHELL_MUSIC_H

#include <cstdint>

constexpr int musicVolume = 100; // of SDL_mixer's 128

// Opens the sound device and starts the track looping at musicVolume. Without
// a device or a track the game plays on in silence.
void startMusic();

// Once per pass, ms after the last: M mutes or restores the track at once;
// the volume moves toward silence while the ending goes on and back to
// musicVolume once the player has taken it away.
void updateMusic(int32_t ms);

// The volume ms after one of volume, fading out or back in.
float musicVolumeAfter(float volume, bool quiet, int32_t ms);

#endif
