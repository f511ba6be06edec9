// A first-time player learns the keys from the first screen; once they have
// rolled or jumped they know, so the line goes for the rest of the run.
#include "world/controls_hint.h"

#include "world/level_map.h"

ControlsHint controlsHint;

const char *const controlsHintText = "Arrows or A/D roll - Space jumps - Esc pauses";

bool controlsHintShown()
{
    return levelGeometry.level == 1 && !controlsHint.playerHasMoved;
}
