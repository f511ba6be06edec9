// The game's icon: the player's grey square standing on a corner, black rim.
#ifndef TOOLS_ART_ICON_H
#define TOOLS_ART_ICON_H

#include <string>

#include "canvas.h"

Canvas makeIcon(int size);
// The same picture as an SVG document on a 256-unit square.
std::string iconSvg();

#endif
