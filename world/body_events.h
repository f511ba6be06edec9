// What the body did in a motion step that the player may hear: a jump, a
// landing from a fall, and the settling in the last screen's hollow.
#ifndef WORLD_BODY_EVENTS_H
#define WORLD_BODY_EVENTS_H

struct BodyEvents
{
    bool grounded;      // the walls held the body up in the step
    bool jumped;        // the body left the ground by a jump
    bool landed;        // the walls caught the body from the air at softestLanding or faster
    float landingSpeed; // world units per 1/60 s, downward, as it was caught; 0 unless landed
    bool settled;       // the body came to rest in the hollow: the closing began
};

// Zero at start; updatePlayer writes it afresh in every step, and
// noteEndingStep adds `settled`. The shell plays it right after the step:
// while the world stands still, nothing reads it.
extern BodyEvents bodyEvents;

// Slower than this, the body was rolling over a bump or dropping off a low
// step, not landing: a fall of some 10 units, two thirds of its radius, is
// caught at about this speed, one of 4 units at 0.75.
constexpr float softestLanding = 1.2f; // world units per 1/60 s

// The record of a step after the step `before`: whether the walls held the
// body up (grounded) while it fell into them at fallSpeed, and whether it
// jumped. A landing is caught from the air; a body that stays on the ground
// lands again in no step, however fast its velocity says it falls.
BodyEvents stepEvents(const BodyEvents &before, bool grounded, float fallSpeed, bool jumped);

#endif
