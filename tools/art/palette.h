// The kit's colours, shared so every image keeps one calm palette: slate ink,
// cool paper greys and one soft teal for what the pointer is about to touch.
#ifndef TOOLS_ART_PALETTE_H
#define TOOLS_ART_PALETTE_H

#include "canvas.h"

inline Rgba inkColour() { return rgb(31, 38, 48); }        // near-black slate
inline Rgba haloColour() { return rgb(250, 251, 252); }    // paper white
inline Rgba slateLine() { return rgb(74, 88, 106); }       // rims and rules
inline Rgba paperLight() { return rgb(246, 248, 250); }
inline Rgba paperShade() { return rgb(226, 232, 238); }
inline Rgba tealLight() { return rgb(222, 240, 238); }
inline Rgba tealShade() { return rgb(184, 218, 214); }
inline Rgba tealLine() { return rgb(38, 110, 112); }
inline Rgba shadowColour() { return rgb(20, 26, 34); }
inline Rgba playerGrey() { return rgb(175, 175, 175); }    // the game's own body grey
inline Rgba playerRim() { return rgb(0, 0, 0); }

#endif
