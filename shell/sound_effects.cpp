// The body's sounds, played from the record of the step.
#include "shell/sound_effects.h"

#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "records/shared_records.h"
#include "world/body_events.h"

namespace
{

Mix_Chunk *sounds[soundEffectCount];

// A sound already ringing on its channel starts again from the top.
void play(SoundEffect effect, int volume)
{
    if (!sounds[effect])
        return;
    // The browser's mixer sets no volume on a chunk, only on a channel.
    Mix_Volume(effect, volume);
    Mix_PlayChannel(effect, sounds[effect], 0);
}

} // namespace

void startSoundEffects()
{
    Mix_AllocateChannels(soundEffectCount);
    for (int effect = 0; effect < soundEffectCount; effect++)
        sounds[effect] = Mix_LoadWAV(soundEffectPaths[effect]);
}

int landingVolume(float speed)
{
    double share = (speed - static_cast<double>(softestLanding)) / (hardLanding - softestLanding);
    double volume = softestLandingVolume + std::clamp(share, 0.0, 1.0) * (MIX_MAX_VOLUME - softestLandingVolume);
    return static_cast<int>(std::lround(volume));
}

void playBodySounds()
{
    if (musicState.muted)
        return;
    if (bodyEvents.jumped)
        play(JumpSound, MIX_MAX_VOLUME);
    if (bodyEvents.landed)
        play(LandSound, landingVolume(bodyEvents.landingSpeed));
    if (bodyEvents.settled)
        play(SettleSound, MIX_MAX_VOLUME);
}

void silenceSoundEffects()
{
    Mix_HaltChannel(-1);
}
