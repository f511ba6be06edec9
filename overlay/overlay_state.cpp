// Overlay state and transition: freeze, fade and slide, one step per frame.
#include "overlay/overlay_state.h"

#include <SDL.h>

#include "draw/images.h"
#include "draw/shared_records.h"
#include "overlay/backdrop.h"
#include "overlay/menu_focus.h"

OverlayState overlayState;

namespace
{

constexpr int escapeKey = 27;
// Start: button 7 on an Xbox-style pad on both SDL libraries, 9 on a pad
// in the browser's standard mapping. Under sdl12-compat's controller layout
// Start is 6, which rolls right, so there pause falls on the left stick's
// click (7) and the left shoulder (9).
const int padPauseButtons[] = {7, 9};
constexpr float closedProgress = 0;
constexpr float shownProgress = 100;
constexpr double stepDivisor = 15;    // each step covers 1/15 of what remains
constexpr double stepRemainder = 14;
constexpr double stepNudge = 0.5;     // progress units; makes the step land exactly
constexpr double fullAlpha = 255;
constexpr float percent = 0.01f;      // single precision on purpose
constexpr Uint8 opaque = 255;

// Copies a whole surface onto another at (0, 0); SDL clips dest in place.
void blitWhole(SDL_Surface *from, SDL_Surface *to)
{
    SDL_Rect dest;

    dest.x = 0;
    dest.y = 0;
    dest.w = 0;
    dest.h = 0;
    SDL_UpperBlit(from, nullptr, to, &dest);
}

bool pausePressed()
{
    for (int button : padPauseButtons)
    {
        if (isJustPressed(inputState.joystickButtons[button]))
            return true;
    }
    return isJustPressed(inputState.keys[escapeKey]);
}

void toggle()
{
    if (!pausePressed())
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
        blitWhole(screen, overlayAssets.snapshot);
        buildBackdrop();
    }
}

void paint()
{
    float p = overlayState.progress;

    if (p == closedProgress)
        return;
    blitWhole(overlayAssets.backdrop, screen);
    if (!snapshotFades(p) || !overlayAssets.snapshot)
        return;
    SDL_SetAlpha(overlayAssets.snapshot, SDL_SRCALPHA, static_cast<Uint8>(snapshotAlpha(p)));
    blitWhole(overlayAssets.snapshot, screen);
    // Saved screenshots and later fades expect the snapshot opaque.
    SDL_SetAlpha(overlayAssets.snapshot, SDL_SRCALPHA, opaque);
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
