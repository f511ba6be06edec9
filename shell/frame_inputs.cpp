// The last drawn pass's inputs, compared byte for byte: every field is a
// whole 32-bit number, so equal bytes are equal inputs.
#include "shell/frame_inputs.h"

#include <cstring>
#include <type_traits>

#include "overlay/widgets.h"
#include "shell/frame_changes.h"

static_assert(std::has_unique_object_representations_v<FrameInputs>,
              "compared with memcmp: no padding, no floating-point fields");

namespace
{

FrameInputs shown;
bool anyShown;

FrameInputs common()
{
    FrameInputs inputs{};

    inputs.input = inputState;
    inputs.pointerShows = pointerShows();
    return inputs;
}

} // namespace

FrameInputs sceneFrameInputs()
{
    FrameInputs inputs = common();

    inputs.scene = sceneLook();
    return inputs;
}

FrameInputs overlayFrameInputs(time_t now, int32_t nowMs)
{
    FrameInputs inputs = common();

    inputs.overlayShown = 1;
    inputs.overlay = overlayLook(now, nowMs);
    return inputs;
}

bool frameAlreadyShown(const FrameInputs &inputs)
{
    if (anyShown && nextFrameSend == FrameSend::Changes && memcmp(&inputs, &shown, sizeof inputs) == 0)
        return true;
    shown = inputs;
    anyShown = true;
    return false;
}

void forgetShownFrame()
{
    anyShown = false;
}
