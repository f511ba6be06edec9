// The pointer sheet: four 96 x 96 frames whose hot spot is the frame's centre.
#ifndef TOOLS_ART_POINTER_SHEET_H
#define TOOLS_ART_POINTER_SHEET_H

#include "canvas.h"

constexpr int pointerFrame = 96;     // pixels
constexpr int pointerFrames = 4;
constexpr int pointerHotSpot = 48;   // pixels from the frame's top-left, both ways
constexpr int pointerInUse = 3;      // the frame the game draws

Canvas makePointerSheet();

#endif
