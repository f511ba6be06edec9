// The pause overlay's target state and transition progress.
#ifndef OVERLAY_OVERLAY_STATE_H
#define OVERLAY_OVERLAY_STATE_H

struct OverlayState
{
    bool open;      // target: opening or shown when true
    float progress; // 0 closed .. 100 shown; lands exactly on both
};

// Closed at start; updateOverlay moves it, the Resume button clears open.
extern OverlayState overlayState;

// Escape toggles the target; paints backdrop and fading snapshot; steps progress.
void updateOverlay();

// One frame's step of the progress towards its target, stored and clamped.
float stepProgress(float progress, bool open);
// Whether a frame painted at progress blends the frozen frame in: strictly
// between closed and shown.
bool snapshotFades(float progress);
// Per-surface alpha of the fading snapshot at a progress strictly inside 0..100.
int snapshotAlpha(float progress);

#endif
