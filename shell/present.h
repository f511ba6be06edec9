// The path from the 640 x 480 frame to the display: where the frame lies in
// the window, how a window position maps back onto it, and a present that
// sends the display only what changed since the last one.
#ifndef SHELL_PRESENT_H
#define SHELL_PRESENT_H

#include <SDL.h>
#include <cstdint>

constexpr int frameWidth = 640;  // pixels
constexpr int frameHeight = 480; // pixels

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

// A box of frame pixels, edges included.
struct FrameBox
{
    int left;
    int top;
    int right;
    int bottom;
};

constexpr int maxPresentBoxes = 8;

// The boxes that cover every pixel in which frame and shown differ, both
// width x height pixels of bytesPerPixel with the given row pitches: runs of
// changed rows (short unchanged gaps included), each as wide as its changes.
// At most maxBoxes (at least 1), the last one stretched over any further
// changes; 0 when the two are identical.
int findChangedBoxes(const uint8_t *frame, int framePitch, const uint8_t *shown, int shownPitch,
                     int width, int height, int bytesPerPixel, FrameBox *boxes, int maxBoxes);

// The boxes of `screen` that changed since the last call (the whole frame
// when whole is set, as for a display that kept nothing), each remembered as
// shown from now on. The caller must show every box it is given; 0 when the
// frame is unchanged. boxes holds maxPresentBoxes. After
// frameChangedThroughout, the whole frame, and nothing is remembered.
int takeChangedBoxes(bool whole, FrameBox *boxes);

// Copies one box of frame into window, scaled and placed by view. Both
// surfaces have the same pixel format; the window is big enough for the view.
void copyScaled(const SDL_Surface *frame, SDL_Surface *window, const PresentView &view,
                const FrameBox &box);

// Presents `screen` into window from now on, placed by view: the window is
// painted black and the next present is a whole one. Call it after every
// video mode set; a null window stops presenting. False when the copy of
// the last presented frame cannot be had (nothing will be presented then).
bool startPresenting(SDL_Surface *window, const PresentView &view);
// The next present sends the whole window, changed or not: for a window
// that was uncovered, restored or shown again.
void requestFullPresent();
// The frame drawn in this pass has changes all over it, as while the
// overlay fades, so that its boxes would cover nearly all of it: the next
// present sends it whole without comparing, and keeps no copy of it. The
// first present that compares again sends its frame whole as well, the copy
// being out of date.
void frameChangedThroughout();
// Puts on the window what changed in `screen` since the last present, and
// tells SDL to show just those parts. Returns the number of rectangles
// sent, 0 when the frame is unchanged.
int presentChanges();

#endif
