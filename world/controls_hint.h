// The line of controls on the first screen, shown until the player first
// rolls or jumps.
#ifndef WORLD_CONTROLS_HINT_H
#define WORLD_CONTROLS_HINT_H

struct ControlsHint
{
    bool playerHasMoved; // false at start; updatePlayer sets it, nothing clears it
};

// Zero at start, so a run opens with the hint showing.
extern ControlsHint controlsHint;

extern const char *const controlsHintText;

// Level 1 only, and only until the player has moved.
bool controlsHintShown();

#endif
