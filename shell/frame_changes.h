// What changed in the frame since it was last sent to the display, for both
// targets' presents: the desktop's window (shell/window_present.h) and the
// browser's canvas (shell/platform_web.cpp) take only those parts.
#ifndef SHELL_FRAME_CHANGES_H
#define SHELL_FRAME_CHANGES_H

#include <cstdint>

// A box of frame pixels, edges included.
struct FrameBox
{
    int left;
    int top;
    int right;
    int bottom;
};

constexpr int maxPresentBoxes = 8;

// What the next present sends: the one state of the change tracking.
enum class FrameSend
{
    // The boxes in which the frame differs from the copy of what was sent
    // last, each copied into the copy; nothing when the frame is unchanged.
    Changes,
    // The whole frame, copied: the copy is out of date, the display is not.
    // Follows a whole frame that was sent without being copied.
    Resend,
    // The whole frame, copied, and on the desktop the window's borders too:
    // the display lost what it showed (a new video mode, an uncovered
    // window, a canvas handed back blank). Nothing overrides it.
    Repaint,
    // The whole frame, neither compared nor copied: it changed all over, as
    // while the overlay fades, so the comparison and the copy would each
    // cost a sweep of the frame and find it all changed.
    Unkept,
    // Nothing, and nothing compared: the pass drew nothing, so the frame is
    // the one already sent. Only ever follows Changes.
    Unchanged,
};

// Changes at start; every takeChangedBoxes moves it on.
extern FrameSend nextFrameSend;

// The boxes that cover every pixel in which frame and shown differ, both
// width x height pixels of bytesPerPixel with the given row pitches: runs of
// changed rows (short unchanged gaps included), each as wide as its changes.
// At most maxBoxes (at least 1), the last one stretched over any further
// changes; 0 when the two are identical.
int findChangedBoxes(const uint8_t *frame, int framePitch, const uint8_t *shown, int shownPitch,
                     int width, int height, int bytesPerPixel, FrameBox *boxes, int maxBoxes);

// The boxes of `screen` that the next present sends, as nextFrameSend says;
// the caller must show every box it is given. boxes holds maxPresentBoxes;
// 0 when nothing changed. Leaves nextFrameSend at Changes, or at Resend
// after an Unkept send.
int takeChangedBoxes(FrameBox *boxes);
// The display lost what it showed: the next present repaints all of it.
void requestFullPresent();
// The frame drawn in this pass has changes all over it: the next present
// sends it whole without comparing or keeping it, unless it repaints.
void frameChangedThroughout();
// This pass drew nothing: the next present sends nothing and compares
// nothing, unless something is owed from before.
void frameUnchanged();

#endif
