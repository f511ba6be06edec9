// The piece itself: a slow round of eight chords on soft pads over a low
// drone, sparse glassy chimes, and wind that comes and goes.
#ifndef TOOLS_MUSIC_SCORE_H
#define TOOLS_MUSIC_SCORE_H

#include "tools/music/synth.h"

// The whole loop, mixed and scaled to its target peak. Every layer repeats
// with the loop's length, so playing it end to start is seamless.
StereoBuffer renderTrack();

#endif
