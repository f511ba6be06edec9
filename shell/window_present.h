// The desktop's path from the frame to its window: where the frame lies in
// the window, how a window position maps back onto it, and a present that
// sends the window only what changed since the last one. The browser's
// canvas is the frame itself (shell/platform_web.cpp).
#ifndef SHELL_WINDOW_PRESENT_H
#define SHELL_WINDOW_PRESENT_H

#include <SDL.h>
#include <cstdint>

#include "records/shared_records.h"
#include "shell/frame_changes.h"

// Each frame pixel is shown as a scale x scale block, the frame's top-left
// corner at (offsetX, offsetY) of the window; the rest of the window is a
// black border.
struct PresentView
{
    int scale;   // window pixels per frame pixel, each way
    int offsetX; // window pixels
    int offsetY; // window pixels
};

// {1, 0, 0} at start; startPresenting sets it each time a mode is set.
extern PresentView presentView;

// Largest N for which 640N x 480N fits within 90% of the desktop each way;
// at least 1, also when the desktop size is unknown (0).
int windowScaleForDesktop(int desktopWidth, int desktopHeight);
// Largest N for which 640N x 480N fits inside width x height; 0 when even
// the plain frame does not.
int largestFittingScale(int width, int height);
// The frame at scale, centred in a width x height window.
PresentView centredView(int width, int height, int scale);

// The frame pixel under a window position, or false when the position lies
// on a border (or outside the window) and so outside the frame.
bool windowToFrame(const PresentView &view, int windowX, int windowY, int *frameX, int *frameY);

// Writes each of the first `pixels` pixels of src scale times in a row to dst.
void widenRow(const uint8_t *src, uint8_t *dst, int pixels, int bytesPerPixel, int scale);

// Copies one box of frame into window, scaled and placed by view. Both
// surfaces have the same pixel format; the window is big enough for the view.
void copyScaled(const SDL_Surface *frame, SDL_Surface *window, const PresentView &view,
                const FrameBox &box);

// Presents `screen` into window from now on, placed by view: the next
// present repaints the whole window, borders black. Call it after every
// video mode set; a null window stops presenting. False when the frame and
// the window do not fit together (nothing will be presented then).
bool startPresenting(SDL_Surface *window, const PresentView &view);
// Puts on the window what nextFrameSend says of `screen`, and tells SDL to
// show just those parts (all of the window when it repaints). Returns the
// number of boxes sent, 0 when the frame is unchanged.
int presentChanges();

#endif
