// What a pass's frame is made from, kept from the last pass that drew it, so
// that a pass whose frame could come out no other way draws and compares
// nothing: a game at rest costs what its window and music cost.
#ifndef SHELL_FRAME_INPUTS_H
#define SHELL_FRAME_INPUTS_H

#include <cstdint>
#include <ctime>

#include "overlay/overlay_screen.h"
#include "records/shared_records.h"
#include "world/scene.h"

struct FrameInputs
{
    // Any key, button, pad direction or pointer move: what the menu, the
    // overlay's toggle and the pointer act on within the pass.
    InputState input;
    int32_t pointerShows;
    int32_t overlayShown; // which of the two looks below the pass draws
    SceneLook scene;
    OverlayLook overlay;
};

// A pass that draws the world, as the world now stands.
FrameInputs sceneFrameInputs();
// A pass that draws the overlay, at the calendar second now and the frame
// clock's nowMs, before updateOverlay steps it.
FrameInputs overlayFrameInputs(time_t now, int32_t nowMs);

// Whether a pass made from `inputs` would draw the frame already shown: the
// last pass that drew had the same inputs, and the next present has nothing
// owed (a repaint, a resend). When not, `inputs` become the last drawn.
bool frameAlreadyShown(const FrameInputs &inputs);
// The next pass draws, whatever its inputs.
void forgetShownFrame();

#endif
