// The body's events of the latest step, for the shell's sounds.
#include "world/body_events.h"

BodyEvents bodyEvents;

BodyEvents stepEvents(const BodyEvents &before, bool grounded, float fallSpeed, bool jumped)
{
    // A landing takes a step or two to come to rest: the step that catches
    // the body keeps the distance it did fall as its velocity, and the next
    // one is caught again at nearly that speed, from the ground.
    bool landed = grounded && !before.grounded && fallSpeed >= softestLanding;

    return {grounded, jumped, landed, landed ? fallSpeed : 0.0f, false};
}
