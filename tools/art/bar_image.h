// The picture of both overlay bars: rows 0 to 60 the bottom bar, rows 70 to
// 130 the top bar, cyan everywhere else (the game's colour key).
#ifndef TOOLS_ART_BAR_IMAGE_H
#define TOOLS_ART_BAR_IMAGE_H

#include "canvas.h"

constexpr int barWidth = 640;        // pixels
constexpr int barHeight = 131;       // pixels; row 131 would show with the bars pushed off
constexpr int bottomBarTop = 0;      // image row
constexpr int bottomBarRows = 61;    // drawn at screen row 419
constexpr int topBarTop = 70;        // image row, drawn at screen row 0
constexpr int topBarRows = 61;

Canvas makeBarImage();
// The key colour, 0, 255, 255.
Rgba barKeyColour();

#endif
