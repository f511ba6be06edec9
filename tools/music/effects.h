// The body's short sounds, in the track's key and hall: a jump, a landing and
// the settling at the journey's end.
#ifndef TOOLS_MUSIC_EFFECTS_H
#define TOOLS_MUSIC_EFFECTS_H

#include "shell/sound_effects.h"
#include "tools/music/synth.h"

// The loudest sample each sound is scaled to, full scale 1: all well under
// the track's, which the game plays at 100 of 128, while the game plays these
// at up to 128.
double effectPeak(SoundEffect effect);

// One sound, scaled to its peak, from silence to silence.
StereoBuffer renderEffect(SoundEffect effect);

// What the file's title tag says.
const char *effectTitle(SoundEffect effect);

#endif
