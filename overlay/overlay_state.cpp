// Overlay state and transition: freeze, fade and slide, one step per frame.
#include "overlay/overlay_state.h"

#include <SDL.h>

#include "draw/blit.h"
#include "draw/images.h"
#include "overlay/backdrop.h"
#include "overlay/menu_focus.h"
#include "records/bindings.h"
#include "records/shared_records.h"

OverlayState overlayState;

namespace
{

constexpr float closedProgress = 0;
constexpr float shownProgress = 100;
constexpr double stepDivisor = 15;    // each step covers 1/15 of what remains
constexpr double stepRemainder = 14;
constexpr double stepNudge = 0.5;     // progress units; makes the step land exactly
constexpr double fullAlpha = 255;
constexpr float percent = 0.01f;      // single precision on purpose

// Blits a whole surface onto another at (0, 0); the blit clips dest in place.
void blitWhole(SDL_Surface *from, SDL_Surface *to, const Blend &blend)
{
    SDL_Rect dest;

    dest.x = 0;
    dest.y = 0;
    dest.w = 0;
    dest.h = 0;
    blitSurface(from, nullptr, to, &dest, blend);
}

void toggle()
{
    if (!actionJustPressed(Pause))
        return;
    if (overlayState.open)
    {
        overlayState.open = false;
        return;
    }
    overlayState.open = true;
    // A reversal mid-way keeps the frame frozen when the overlay first opened.
    if (overlayState.progress == closedProgress)
    {
        resetMenuFocus();
        blitWhole(screen, overlayAssets.snapshot, plainCopy);
        buildBackdrop();
    }
}

void paint()
{
    float p = overlayState.progress;

    if (p == closedProgress)
        return;
    blitWhole(overlayAssets.backdrop, screen, plainCopy);
    // The snapshot's alpha is given with this blit alone: the snapshot itself
    // stays opaque for screenshots and later fades.
    if (snapshotFades(p))
        blitWhole(overlayAssets.snapshot, screen, atSurfaceAlpha(static_cast<Uint8>(snapshotAlpha(p))));
}

} // namespace

float stepProgress(float progress, bool open)
{
    double p = progress;
    float next;

    if (!open)
    {
        next = static_cast<float>((p * stepRemainder + closedProgress) / stepDivisor - stepNudge);
        if (next < closedProgress)
            next = closedProgress;
    }
    else
    {
        next = static_cast<float>((p * stepRemainder + shownProgress) / stepDivisor + stepNudge);
        if (next > shownProgress)
            next = shownProgress;
    }
    return next;
}

bool snapshotFades(float progress)
{
    return progress > closedProgress && progress < shownProgress;
}

int snapshotAlpha(float progress)
{
    return static_cast<int>((shownProgress - static_cast<double>(progress)) * fullAlpha * percent);
}

void updateOverlay()
{
    toggle();
    paint();
    overlayState.progress = stepProgress(overlayState.progress, overlayState.open);
}
